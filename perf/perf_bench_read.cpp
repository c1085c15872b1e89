// Benchmark of the bench's read operation as the user waits for it: the
// bench runs in-process (ovix_lib) with its main and configuration panels
// shown on the offscreen platform, a session open, the read operation chosen
// and the reading store holding 9 999 noisy readings (random between 0 and
// 10). Each iteration times from the run button's click (the commit) until
// the event loop has painted the strip chart with all 10 000 readings and the
// operation and parameter logs with their new lines, and no paint is pending.
// It fails (and its ratio says FAILED) when the chart or a log received no
// paint event, or when the chart does not hold every reading. Measured
// against one 60 Hz frame.
#include "perf_ratio.h"
#include "perf_ui.h"
#include "strip_chart.h"

#include "ovix.h"
#include "ui_runtime.h"
#include "ui_runtime_qt.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

#include <cstdio>
#include <random>

namespace {

// Main-panel controls: the run button, the operation selector and the two
// logs that an operation writes.
constexpr int kRunButton = 1;
constexpr int kOperation = 7;
constexpr int kOperationLog = 2;
constexpr int kParameterLog = 6;
constexpr int kOpen = 1;
constexpr int kRead = 4;
constexpr int kClose = 5;
// Configuration-panel control: the strip chart of readings.
constexpr int kChart = 19;

bool sessionOpen = false;

// What the user does: choose the operation, press the run button.
void choose(int operation) {
    SetCtrlVal(testpanel, kOperation, operation);
}
void clickRun() {
    auto *button = dynamic_cast<QPushButton *>(UiControlWidget(testpanel, kRunButton));
    if (button != nullptr)
        QTest::mouseClick(button, Qt::LeftButton);
}

// One read operation, clicked and painted, with storedBefore noisy readings
// in the store.
void readWithStore(benchmark::State &state, int storedBefore) {
    auto *chart = dynamic_cast<StripChart *>(UiControlWidget(configpanel, kChart));
    auto *button = dynamic_cast<QPushButton *>(UiControlWidget(testpanel, kRunButton));
    if (!sessionOpen || chart == nullptr || button == nullptr) {
        state.SkipWithError("the bench did not open a session or lacks its chart or run button");
        return;
    }
    std::mt19937 noise(20261226);
    std::uniform_real_distribution<double> reading(0.0, 10.0);
    for (int i = 0; i < storedBefore; ++i)
        DmmValues.Value[i] = reading(noise);

    PaintCounter painted;
    painted.watch(chart);
    painted.watch(perfTextBoxSurface(testpanel, kOperationLog));
    painted.watch(perfTextBoxSurface(testpanel, kParameterLog));
    // A paint counts for the chart only when it comes with or after the
    // latest replot (QCustomPlot may paint within its replot).
    QObject::connect(chart, &QCustomPlot::beforeReplot, &painted,
                     [&painted, chart] { painted.forget(chart); });
    choose(kRead);
    bool allPainted = true;
    for (auto _ : state) {
        state.PauseTiming();
        DmmValues.ValuesRed = storedBefore;
        perfTurnUntilPainted(painted);
        painted.forgetAll();
        state.ResumeTiming();

        clickRun();
        allPainted = perfTurnUntilPainted(painted) && allPainted;
    }
    if (!allPainted) {
        state.SkipWithError("the chart or a log was not painted after the read");
        return;
    }
    // The chart must hold and plot every reading of the store.
    double first = 0.0;
    int held = 0;
    GetStripChartValues(configpanel, kChart, &first, 1, &held);
    if (DmmValues.ValuesRed != storedBefore + 1 || held != storedBefore + 1 ||
        chart->line()->data()->size() != held)
        state.SkipWithError("the read operation did not store and plot its reading");
    state.counters["points"] = held;
}

void BM_BenchReadStoreFull(benchmark::State &state) {
    readWithStore(state, MAX_READINGS - 1);
}
void BM_BenchReadFirst(benchmark::State &state) {
    readWithStore(state, 0);
}

BENCHMARK(BM_BenchReadStoreFull)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BenchReadFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

const RatioSpec kRatios[] = {
    {"read operation, 10 000 noisy readings, click to painted / 60 Hz frame",
     "BM_BenchReadStoreFull", nullptr, kFrameSeconds, RATIO_SUBJECT_OVER_BASELINE, 1.0,
     GOAL_AT_MOST, 0.5},
    {"read operation, first reading, click to painted / 60 Hz frame", "BM_BenchReadFirst", nullptr,
     kFrameSeconds, RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_NONE, 0.0},
};

} // namespace

int main(int argc, char **argv) {
    perfUiEnvironment();
    // The application exists before the bench starts, so that the
    // benchmarks can be queued into the bench's event loop.
    if (InitCVIRTEEx(nullptr, nullptr, nullptr) == 0) {
        fprintf(stderr, "perf: the user-interface run time did not start (no usable display)\n");
        return 1;
    }
    int result = 1;
    QTimer::singleShot(0, [&] {
        choose(kOpen);
        clickRun();
        sessionOpen = Session[ActiveSession].exist == 1;
        result = perfMain(argc, argv, kRatios, sizeof kRatios / sizeof kRatios[0]);
        choose(kClose);
        clickRun();
        QuitUserInterface(0);
    });
    static char name[] = "ovix";
    char *benchArgv[] = {name, nullptr};
    if (ovix_main(1, benchArgv) != 0) {
        fprintf(stderr, "perf: the bench did not start\n");
        return 1;
    }
    if (settingspanel > 0)
        DiscardPanel(settingspanel);
    return result;
}
