// Benchmark of the bench's read operation: Run with Read chosen, on a session
// opened through the bench, when the reading store reaches its 10 000
// readings, with the replot of all of them and both panels drawn, against
// one 60 Hz frame. The bench runs in-process (ovix_lib) on the offscreen
// platform; the benchmarks run inside its event loop.
#include "perf_ratio.h"
#include "perf_ui.h"
#include "strip_chart.h"

#include "ovix.h"
#include "ui_runtime.h"
#include "ui_runtime_qt.h"

#include <benchmark/benchmark.h>

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <cstdio>

namespace {

// Main-panel controls: the run button and the operation selector.
constexpr int kRunButton = 1;
constexpr int kOperation = 7;
constexpr int kOpen = 1;
constexpr int kRead = 4;
constexpr int kClose = 5;
// Configuration-panel control: the strip chart of readings.
constexpr int kChart = 19;

bool sessionOpen = false;

void run(int operation) {
    SetCtrlVal(testpanel, kOperation, operation);
    CommandButtonCB(testpanel, kRunButton, EVENT_COMMIT, nullptr, 0, 0);
}

void drawBothPanels() {
    UiUpdateWidgets();
    UiPanelWindow(configpanel)->repaint();
    UiPanelWindow(testpanel)->repaint();
}

// One read operation, drawn, with storedBefore readings in the store.
void readWithStore(benchmark::State &state, int storedBefore) {
    if (!sessionOpen) {
        state.SkipWithError("the bench did not open a session");
        return;
    }
    for (int i = 0; i < storedBefore; ++i)
        DmmValues.Value[i] = 0.001 * (i % 1000);
    for (auto _ : state) {
        state.PauseTiming();
        DmmValues.ValuesRed = storedBefore;
        drawBothPanels();
        state.ResumeTiming();

        run(kRead);
        drawBothPanels();
    }
    // The chart must hold and draw every reading of the store.
    double last = 0.0;
    int held = 0;
    GetStripChartValues(configpanel, kChart, &last, 1, &held);
    auto *chart = dynamic_cast<StripChart *>(UiControlWidget(configpanel, kChart));
    if (DmmValues.ValuesRed != storedBefore + 1 || held != storedBefore + 1 || chart == nullptr ||
        chart->drawnPoints() != held)
        state.SkipWithError("the read operation did not store, plot and draw its reading");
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
    {"read operation with 10 000 readings, drawn / 60 Hz frame", "BM_BenchReadStoreFull", nullptr,
     kFrameSeconds, RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_AT_MOST, 0.5},
    {"read operation with the first reading, drawn / 60 Hz frame", "BM_BenchReadFirst", nullptr,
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
        run(kOpen);
        sessionOpen = Session[ActiveSession].exist == 1;
        result = perfMain(argc, argv, kRatios, sizeof kRatios / sizeof kRatios[0]);
        run(kClose);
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
