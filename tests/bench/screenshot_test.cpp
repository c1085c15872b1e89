// Starts the real ovix on a virtual X screen of its own (Xvfb, on a display
// that the server picks itself, so that runs at the same time never share
// one), takes screenshots of the whole screen into the build folder until the
// main and configuration panels are on it, drawn (not blank or black), within
// a bound of minutes, and checks them.
#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <chrono>
#include <set>
#include <string>

namespace {

// Runs one of the X tools on the virtual screen and gives its standard
// output, empty when it failed.
QByteArray runTool(const QProcessEnvironment &env, const QString &program,
                   const QStringList &args) {
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return QByteArray();
    return tool.readAllStandardOutput();
}

// The window's place on the screen, from its line in xwininfo's tree:
//   0x20000d "Configuration": ("ovix" "ovix")  670x640+920+10  +920+10
QRect findWindow(const QString &tree, const QString &title) {
    const QRegularExpression line(
        "\"" + QRegularExpression::escape(title) +
        "\":.*\\s(\\d+)x(\\d+)[+-]-?\\d+[+-]-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)");
    const QRegularExpressionMatch m = line.match(tree);
    if (!m.hasMatch())
        return QRect();
    return QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                 m.captured(2).toInt());
}

// A drawn panel has text, frames and controls: many colours, little black.
// Empty when the window is drawn, else what is wrong with it.
std::string notDrawn(const QImage &shot, const QRect &where, const char *what) {
    const QRect r = where.intersected(shot.rect());
    if (r.isEmpty())
        return std::string(what) + " is off the screen";
    std::set<QRgb> colours;
    long black = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = shot.pixel(x, y) & 0xFFFFFF;
            colours.insert(c);
            black += c == 0;
        }
    const long area = static_cast<long>(r.width()) * r.height();
    if (colours.size() < 16)
        return std::string(what) + " looks blank";
    if (black * 4 >= area)
        return std::string(what) + " is mostly black";
    return std::string();
}

// An X authority file whose one entry holds a fresh random cookie for any
// display (the wildcard family, no display number): the server takes no
// connection from a client that does not show it. Empty when it cannot be
// written.
QString writeAuthority(const QString &file) {
    QByteArray cookie(16, '\0');
    QRandomGenerator::system()->generate(cookie.begin(), cookie.end());
    QByteArray entry;
    const auto put = [&entry](const QByteArray &field) {
        entry.append(char(field.size() >> 8)).append(char(field.size() & 0xFF)).append(field);
    };
    entry.append(char(0xFF)).append(char(0xFF)); // any address
    put(QByteArray());                           // the address
    put(QByteArray());                           // the display number: any
    put("MIT-MAGIC-COOKIE-1");
    put(cookie);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(entry) != entry.size())
        return QString();
    return file;
}

// The window tree and, once both windows are in it, a screenshot; both are
// kept in the build folder for a look after the test.
struct Screen {
    QString tree;
    QImage shot;
    QRect mainWindow, configWindow;

    static Screen take(const QProcessEnvironment &env, const QString &out) {
        Screen s;
        s.tree = QString::fromUtf8(runTool(env, "xwininfo", {"-root", "-tree"}));
        QFile treeFile(out + "/windows.txt");
        if (treeFile.open(QIODevice::WriteOnly))
            treeFile.write(s.tree.toUtf8());
        s.mainWindow = findWindow(s.tree, "Multimeter driver test bench");
        s.configWindow = findWindow(s.tree, "Configuration");
        if (s.mainWindow.isValid() && s.configWindow.isValid()) {
            const QString file = out + "/bench-screenshot.png";
            QFile::remove(file);
            runTool(env, "import", {"-window", "root", file});
            s.shot = QImage(file);
        }
        return s;
    }
    // Empty when both windows are on the screen, drawn, else what is not.
    std::string missing() const {
        if (!mainWindow.isValid() || !configWindow.isValid())
            return "a window is not in the tree:\n" + tree.toStdString();
        if (shot.isNull())
            return "no screenshot";
        const std::string main = notDrawn(shot, mainWindow, "the main panel");
        return main.empty() ? notDrawn(shot, configWindow, "the configuration panel") : main;
    }
};

TEST(BenchScreen, MainAndConfigurationPanelsAreOnTheScreen) {
    for (const char *tool : {"Xvfb", "xwininfo", "import"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    const QString out = BENCH_TESTS_OUTPUT_DIR;
    QFile::remove(out + "/bench-screenshot.png");
    QFile::remove(out + "/windows.txt");
    QDeadlineTimer deadline(std::chrono::minutes(3));

    // The server writes its display number once it takes connections. It
    // must not reset when its last client leaves: a reset as the first
    // xwininfo ends can refuse the bench's connection. It takes only the
    // clients that hold the cookie.
    const QString authority = writeAuthority(out + "/xvfb.auth");
    ASSERT_FALSE(authority.isEmpty()) << "cannot write " << out.toStdString() << "/xvfb.auth";
    QProcess xvfb;
    xvfb.setStandardErrorFile(out + "/xvfb.log");
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                        "-noreset", "-auth", authority});
    while (!xvfb.canReadLine() && xvfb.waitForReadyRead(deadline.remainingTime())) {
    }
    const QString display = ":" + QString::fromLatin1(xvfb.readLine().trimmed());
    ASSERT_NE(display, ":") << "Xvfb gave no display; see " << out.toStdString() << "/xvfb.log";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"})
        env.remove(name); // ovix takes the X display
    env.insert("DISPLAY", display);
    env.insert("XAUTHORITY", authority);
    if (env.contains("ASAN_OPTIONS"))
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") +
                                       ":suppressions=" + BENCH_TESTS_SOURCE_DIR "/xvfb-asan.supp");
    QProcess ovix;
    ovix.setProcessEnvironment(env);
    ovix.setProcessChannelMode(QProcess::MergedChannels);
    ovix.setStandardOutputFile(out + "/ovix-xvfb.log");
    ovix.start(OVIX_EXE, QStringList());
    ASSERT_TRUE(ovix.waitForStarted()) << OVIX_EXE " did not start";

    // The windows are mapped and painted some time after the start, later on
    // a busy machine: the screen is looked at until both are drawn, paced by
    // a wait that ends at once when the bench ends.
    Screen screen;
    std::string missing;
    const auto bothRun = [&] {
        return ovix.state() == QProcess::Running && xvfb.state() == QProcess::Running;
    };
    do {
        screen = Screen::take(env, out);
        missing = screen.missing();
    } while (!missing.empty() && !deadline.hasExpired() && bothRun() && !ovix.waitForFinished(100));
    const bool ran = bothRun();
    ovix.terminate();
    if (!ovix.waitForFinished(30000))
        ovix.kill();
    xvfb.terminate();
    if (!xvfb.waitForFinished(30000))
        xvfb.kill();
    if (!ran) {
        QFile log(out + "/ovix-xvfb.log");
        log.open(QIODevice::ReadOnly);
        FAIL() << "the bench or Xvfb ended (" << out.toStdString()
               << "/xvfb.log); the bench wrote:\n"
               << log.readAll().data();
    }

    EXPECT_EQ(missing, "") << "in " << out.toStdString() << "/bench-screenshot.png";
    EXPECT_EQ(screen.shot.size(), QSize(1600, 1000));
    EXPECT_FALSE(screen.mainWindow.intersects(screen.configWindow)) << "the panels overlap";
    // The panels that start hidden were never put on the screen.
    EXPECT_FALSE(screen.tree.contains("\"Settings\"")) << screen.tree.toStdString();
    EXPECT_FALSE(screen.tree.contains("\"About\"")) << screen.tree.toStdString();
}

} // namespace
