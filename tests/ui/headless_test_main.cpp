// Entry of the test programs that need the user-interface run time (the run
// time's own tests and the bench's). The application starts headless
// (offscreen) when the first test runs, so that listing the tests touches no
// Qt object and tests can queue user actions before a bench's main takes the
// application over. "--init-probe" only reports InitCVIRTEEx's result as the
// exit code, for tests that start the program again without a display.
#include "ui_runtime.h"

#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt wants XDG_RUNTIME_DIR to be a folder of mode 0700 owned by the user.
void ensureRuntimeDir() {
    const char *dir = std::getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (dir && ::stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) == 0700 &&
        st.st_uid == ::getuid())
        return;
    static char made[] = "/tmp/ui-tests-XXXXXX";
    if (::mkdtemp(made))
        ::setenv("XDG_RUNTIME_DIR", made, 1);
}

// The offscreen platform warns about every ring list that a test opens
// ("This plugin does not support raise()"); other messages pass.
QtMessageHandler defaultHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.startsWith(QStringLiteral("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

class Headless : public ::testing::Environment {
  public:
    explicit Headless(const char *program) : program_(program) {}
    void SetUp() override {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ensureRuntimeDir();
        char *argv[] = {program_.data(), nullptr};
        ASSERT_NE(InitCVIRTEEx(nullptr, argv, nullptr), 0);
    }

  private:
    std::string program_; // the application keeps its own copy of argv
};

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], "--init-probe") == 0)
        return InitCVIRTEEx(nullptr, argv, nullptr) != 0 ? 1 : 0;
    ::testing::InitGoogleTest(&argc, argv);
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    ::testing::AddGlobalTestEnvironment(new Headless(argc > 0 ? argv[0] : "tests"));
    return RUN_ALL_TESTS();
}
