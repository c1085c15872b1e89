// Entry of the bench's tests. The application starts headless (offscreen)
// when the first test runs, before the bench's main takes it over, so that
// tests can queue their user actions; listing the tests touches no Qt object.
#include "ui_runtime.h"

#include <gtest/gtest.h>

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstdlib>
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
    static char made[] = "/tmp/bench-tests-XXXXXX";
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
    void SetUp() override {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ensureRuntimeDir();
        static char name[] = "bench_tests";
        static char *argv[] = {name, nullptr};
        ASSERT_NE(InitCVIRTEEx(nullptr, argv, nullptr), 0);
    }
};

} // namespace

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    ::testing::AddGlobalTestEnvironment(new Headless);
    return RUN_ALL_TESTS();
}
