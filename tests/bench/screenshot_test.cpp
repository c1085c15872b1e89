// Starts the real ovix on a virtual X screen (xvfb-run), takes screenshots of
// the whole screen into the build folder until the main and configuration
// panels are on it, drawn (not blank or black), within a bound of minutes.
#include <gtest/gtest.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <chrono>
#include <set>
#include <string>

namespace {

// Starts the bench and waits until both windows are mapped; then, for each
// line that the test writes, records the window tree and the screen and
// answers "shot" ("ended" when the bench is no longer running). The end of
// the test's input ends the bench.
const char *const kScript = R"(
out="$1"; ovix="$2"
"$ovix" >"$out/ovix-xvfb.log" 2>&1 &
pid=$!
i=0
while [ $i -lt 1200 ] && kill -0 $pid 2>/dev/null; do
  xwininfo -root -tree >"$out/windows.txt" 2>/dev/null
  if grep -q '"Multimeter driver test bench"' "$out/windows.txt" &&
     grep -q '"Configuration"' "$out/windows.txt"; then break; fi
  sleep 0.1; i=$((i + 1))
done
while read -r request; do
  if ! kill -0 $pid 2>/dev/null; then echo ended; continue; fi
  xwininfo -root -tree >"$out/windows.txt"
  import -window root "$out/bench-screenshot.png"
  echo shot
done
kill $pid
wait $pid 2>/dev/null
exit 0
)";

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

// The window tree and the screenshot that the script recorded last.
struct Screen {
    QString tree;
    QImage shot;
    QRect mainWindow, configWindow;

    static Screen read(const QString &out) {
        Screen s;
        QFile treeFile(out + "/windows.txt");
        if (treeFile.open(QIODevice::ReadOnly))
            s.tree = QString::fromUtf8(treeFile.readAll());
        s.shot = QImage(out + "/bench-screenshot.png");
        s.mainWindow = findWindow(s.tree, "Multimeter driver test bench");
        s.configWindow = findWindow(s.tree, "Configuration");
        return s;
    }
    // Empty when both windows are on the screen, drawn, else what is not.
    std::string missing() const {
        if (shot.isNull())
            return "no screenshot";
        if (!mainWindow.isValid() || !configWindow.isValid())
            return "a window is not in the tree:\n" + tree.toStdString();
        const std::string main = notDrawn(shot, mainWindow, "the main panel");
        return main.empty() ? notDrawn(shot, configWindow, "the configuration panel") : main;
    }
};

TEST(BenchScreen, MainAndConfigurationPanelsAreOnTheScreen) {
    for (const char *tool : {"xvfb-run", "xwininfo", "import"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/setup.sh installs it)";
    const QString out = BENCH_TESTS_OUTPUT_DIR;
    QFile::remove(out + "/bench-screenshot.png");
    QFile::remove(out + "/windows.txt");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name); // ovix takes the X display that xvfb-run gives it
    if (env.contains("ASAN_OPTIONS"))
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") +
                                       ":suppressions=" + BENCH_TESTS_SOURCE_DIR "/xvfb-asan.supp");
    QProcess xvfb;
    xvfb.setProcessEnvironment(env);
    xvfb.start("xvfb-run",
               {"-a", "-s", "-screen 0 1600x1000x24", "sh", "-c", kScript, "sh", out, OVIX_EXE});
    ASSERT_TRUE(xvfb.waitForStarted()) << "xvfb-run did not start";

    // Screenshots until both windows are drawn: they are painted some time
    // after they are mapped, later on a busy machine.
    QDeadlineTimer deadline(std::chrono::minutes(3));
    Screen screen;
    std::string missing = "no screenshot taken";
    std::string answer;
    while (!missing.empty() && !deadline.hasExpired()) {
        xvfb.write("shot\n");
        while (!xvfb.canReadLine() && xvfb.waitForReadyRead(deadline.remainingTime())) {
        }
        answer = xvfb.readLine().trimmed().toStdString();
        if (answer != "shot")
            break;
        screen = Screen::read(out);
        missing = screen.missing();
    }
    xvfb.closeWriteChannel();
    const bool ended = xvfb.waitForFinished(60000);
    if (!ended)
        xvfb.kill();
    if (answer != "shot") {
        QFile log(out + "/ovix-xvfb.log");
        log.open(QIODevice::ReadOnly);
        FAIL() << "the bench ended or the script did not answer (\"" << answer
               << "\"); the bench wrote:\n"
               << log.readAll().data();
    }
    ASSERT_TRUE(ended) << "xvfb-run did not end";
    ASSERT_EQ(xvfb.exitCode(), 0) << xvfb.readAllStandardError().data();

    EXPECT_EQ(missing, "") << "after " << out.toStdString() << "/bench-screenshot.png";
    EXPECT_EQ(screen.shot.size(), QSize(1600, 1000));
    EXPECT_FALSE(screen.mainWindow.intersects(screen.configWindow)) << "the panels overlap";
    // The panels that start hidden were never put on the screen.
    EXPECT_FALSE(screen.tree.contains("\"Settings\"")) << screen.tree.toStdString();
    EXPECT_FALSE(screen.tree.contains("\"About\"")) << screen.tree.toStdString();
}

} // namespace
