// Starts the real ovix on a virtual X screen (xvfb-run), takes a screenshot of
// the whole screen into the build folder and checks that the main and
// configuration panels are on it, drawn (not blank or black).
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <set>

namespace {

// Waits until both windows are mapped, lets them paint, records the window
// tree and the screen, and ends the bench.
const char *const kScript = R"(
out="$1"; ovix="$2"
"$ovix" >"$out/ovix-xvfb.log" 2>&1 &
pid=$!
i=0
while [ $i -lt 600 ]; do
  xwininfo -root -tree >"$out/windows.txt" 2>/dev/null
  if grep -q '"Multimeter driver test bench"' "$out/windows.txt" &&
     grep -q '"Configuration"' "$out/windows.txt"; then break; fi
  sleep 0.1; i=$((i + 1))
done
sleep 4
xwininfo -root -tree >"$out/windows.txt"
import -window root "$out/bench-screenshot.png"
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
void expectDrawn(const QImage &shot, const QRect &where, const char *what) {
    const QRect r = where.intersected(shot.rect());
    ASSERT_FALSE(r.isEmpty()) << what << " is off the screen";
    std::set<QRgb> colours;
    long black = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = shot.pixel(x, y) & 0xFFFFFF;
            colours.insert(c);
            black += c == 0;
        }
    const long area = static_cast<long>(r.width()) * r.height();
    EXPECT_GE(colours.size(), 16u) << what << " looks blank";
    EXPECT_LT(black * 4, area) << what << " is mostly black";
}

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
    ASSERT_TRUE(xvfb.waitForFinished(180000)) << "xvfb-run did not end";
    ASSERT_EQ(xvfb.exitCode(), 0) << xvfb.readAllStandardError().data();

    QFile treeFile(out + "/windows.txt");
    ASSERT_TRUE(treeFile.open(QIODevice::ReadOnly));
    const QString tree = QString::fromUtf8(treeFile.readAll());
    QImage shot(out + "/bench-screenshot.png");
    ASSERT_FALSE(shot.isNull()) << "no screenshot in " << out.toStdString();
    EXPECT_EQ(shot.size(), QSize(1600, 1000));

    const QRect mainWindow = findWindow(tree, "Multimeter driver test bench");
    const QRect configWindow = findWindow(tree, "Configuration");
    ASSERT_TRUE(mainWindow.isValid()) << tree.toStdString();
    ASSERT_TRUE(configWindow.isValid()) << tree.toStdString();
    EXPECT_FALSE(mainWindow.intersects(configWindow)) << "the panels overlap";
    expectDrawn(shot, mainWindow, "the main panel");
    expectDrawn(shot, configWindow, "the configuration panel");
    // The panels that start hidden were never put on the screen.
    EXPECT_FALSE(tree.contains("\"Settings\"")) << tree.toStdString();
    EXPECT_FALSE(tree.contains("\"About\"")) << tree.toStdString();
}

} // namespace
