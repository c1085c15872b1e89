// A configuration store of the test's own: a temporary file that the IVI
// engine reads (IVI_CONFIG_STORE names it) while the object lives; removed,
// and the variable unset, at its end. Shared by the engine's and the
// driver's tests.
#ifndef TEST_SUPPORT_SCOPED_STORE_H
#define TEST_SUPPORT_SCOPED_STORE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

class ScopedStore {
  public:
    explicit ScopedStore(const std::string &text = std::string()) {
        char name[] = "/tmp/ovix_test_store_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) {
            ADD_FAILURE() << "no temporary store file";
            return;
        }
        close(fd);
        path_ = name;
        setenv("IVI_CONFIG_STORE", path_.c_str(), 1);
        write(text);
    }
    ~ScopedStore() {
        unsetenv("IVI_CONFIG_STORE");
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    ScopedStore(const ScopedStore &) = delete;
    ScopedStore &operator=(const ScopedStore &) = delete;

    // Replaces the file's contents with text, byte for byte (NUL bytes too).
    void write(const std::string &text) const {
        FILE *file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size())
            ADD_FAILURE() << "cannot write the store " << path_;
        if (file != nullptr)
            std::fclose(file);
    }
    const std::string &path() const { return path_; }

  private:
    std::string path_;
};

#endif // TEST_SUPPORT_SCOPED_STORE_H
