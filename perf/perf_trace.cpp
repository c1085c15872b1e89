// Benchmarks of the trace console: one trace site with its switch off against
// the same site with it on (the line recorded by the console's model), and
// 100 000 lines appended to the bench's trace console and drawn, against one
// 60 Hz frame.
#include "perf_ratio.h"
#include "perf_ui.h"

#include "trace_console.h"
#include "ui_runtime.h"
#include "ui_runtime_qt.h"
#include "visa_custom.h"

#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstdio>

namespace {

constexpr int kConsoleLines = 100000;
constexpr int kRenewEvery = 1 << 16; // lines kept in the console at most

// The raw write's only work is its "viWrite called" line under Log2.
void traceSite(benchmark::State &state, int logSwitch) {
    Log1 = Log3 = Log4 = 0;
    Log2 = logSwitch;
    ViUInt32 count = 0;
    long n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(viCustomWrite(1, nullptr, 0, &count));
        if (logSwitch && ++n % kRenewEvery == 0) {
            state.PauseTiming();
            perfConsoleRenew();
            state.ResumeTiming();
        }
    }
    Log2 = 0;
    if (logSwitch)
        perfConsoleRenew();
}

void BM_TraceSiteOff(benchmark::State &state) {
    traceSite(state, 0);
}
void BM_TraceSiteOn(benchmark::State &state) {
    traceSite(state, 1);
}

// Lines of the kinds that a read puts into the console.
const char *const kLines[] = {
    "multimetr_Read",    "Ivi_LockSession",
    "viPrintf called",   "FETC?",
    "viScanf called",    ">>> 3.051851e-01",
    "Ivi_UnlockSession", "Attribute written: MULTIMETR_ATTR_RANGE",
};
constexpr int kLineKinds = sizeof kLines / sizeof kLines[0];

// draw: bring the widgets up to date and paint the panel, as one turn of the
// event loop does; without it only the console's model is timed.
void console100k(benchmark::State &state, bool draw) {
    for (auto _ : state) {
        state.PauseTiming();
        perfConsoleRenew();
        DisplayPanel(testpanel);
        QApplication::processEvents();
        state.ResumeTiming();

        for (int i = 0; i < kConsoleLines; ++i)
            InsertTextBoxLine(testpanel, TRACE_TEXTBOX, -1, kLines[i % kLineKinds]);
        if (draw) {
            UiUpdateWidgets();
            UiPanelWindow(testpanel)->repaint();
        }
    }
    if (perfConsoleLines() != kConsoleLines)
        state.SkipWithError("the console lost lines");
    state.counters["lines"] = kConsoleLines;
    HidePanel(testpanel);
    perfConsoleRenew();
}

void BM_Console100k(benchmark::State &state) {
    console100k(state, true);
}
void BM_Console100kModelOnly(benchmark::State &state) {
    console100k(state, false);
}

BENCHMARK(BM_TraceSiteOff);
BENCHMARK(BM_TraceSiteOn);
BENCHMARK(BM_Console100k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Console100kModelOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

const RatioSpec kRatios[] = {
    {"trace site: switch off / switch on", "BM_TraceSiteOff", "BM_TraceSiteOn", 0.0,
     RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_NONE, 0.0},
    {"trace console: lines appended and drawn per 60 Hz frame", "BM_Console100k", nullptr,
     kFrameSeconds, RATIO_BASELINE_OVER_SUBJECT, kConsoleLines, GOAL_AT_LEAST, 10000.0},
    {"trace console: lines appended to the model only, per frame", "BM_Console100kModelOnly",
     nullptr, kFrameSeconds, RATIO_BASELINE_OVER_SUBJECT, kConsoleLines, GOAL_NONE, 0.0},
};

} // namespace

int main(int argc, char **argv) {
    if (!perfConsoleStart())
        return 1;
    return perfMain(argc, argv, kRatios, sizeof kRatios / sizeof kRatios[0]);
}
