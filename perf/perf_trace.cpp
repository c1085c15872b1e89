// Benchmarks of the trace console, on the bench's main panel shown on the
// offscreen platform:
// - a trace site with its switch off against the same site with it on (the
//   raw write's fixed line "viWrite called" appended to the console's model);
// - 10 000 lines appended with InsertTextBoxLine, with 0 and with 200 000
//   lines already held: each iteration times from the first append until the
//   event loop has painted the console and no paint is pending; it fails
//   when the console received no paint event. Measured as lines per 60 Hz
//   frame;
// - the append alone (InsertTextBoxLine of a fixed line into the model);
// - one line appended and painted the same way, with 0, 20 (the console's
//   page of 15 lines and a few more), 200 000 and 1 000 000 lines held, to
//   show where a frame's time goes as the history grows (no goal); each
//   reports the lines that the console shows at once ("page"), and the
//   20-line case fails when that is no longer a little less than 20.
#include "perf_ratio.h"
#include "perf_ui.h"

#include "trace_console.h"
#include "ui_runtime.h"
#include "ui_runtime_qt.h"
#include "visa_custom.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>

#include <cstdio>

namespace {

constexpr int kBurst = 10000;        // lines appended per iteration
constexpr int kHeldMany = 200000;    // lines held before, the large case
constexpr int kRenewEvery = 1 << 16; // trace-site lines kept in the console at most
constexpr int kHeldHuge = 1000000;   // the one-line frame's largest history
constexpr int kHeldPage = 20;        // the console's page (15 lines) and a few more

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

// The append alone: a fixed line through InsertTextBoxLine into the console's
// model, as a trace site does once its switch is on.
void BM_ConsoleAppendFixedLine(benchmark::State &state) {
    long n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(InsertTextBoxLine(testpanel, TRACE_TEXTBOX, -1, "viWrite called"));
        if (++n % kRenewEvery == 0) {
            state.PauseTiming();
            perfConsoleRenew();
            state.ResumeTiming();
        }
    }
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

void append(int lines) {
    for (int i = 0; i < lines; ++i)
        InsertTextBoxLine(testpanel, TRACE_TEXTBOX, -1, kLines[i % kLineKinds]);
}

// Lines that the console shows at once, once it is shown.
int consolePage() {
    auto *box = qobject_cast<QAbstractScrollArea *>(UiControlWidget(testpanel, TRACE_TEXTBOX));
    return box ? box->verticalScrollBar()->pageStep() : 0;
}

// A fresh console, shown and painted, holding `held` lines.
bool consoleHolding(PaintCounter &painted, int held) {
    if (!perfConsoleRenew())
        return false;
    DisplayPanel(testpanel);
    append(held);
    painted.watch(perfTextBoxSurface(testpanel, TRACE_TEXTBOX));
    return perfTurnUntilPainted(painted);
}

// Appends `lines` lines and turns the loop until the console has painted
// them, with `held` lines in the console before each iteration. Returns the
// console's page (the lines it shows at once).
int appendAndPaint(benchmark::State &state, int held, int lines) {
    PaintCounter painted;
    if (!consoleHolding(painted, held)) {
        state.SkipWithError("the console was not shown and painted");
        return 0;
    }
    bool allPainted = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to `held` lines: take the last ones away, from the end.
        for (int n = perfConsoleLines(); n > held; --n)
            DeleteTextBoxLine(testpanel, TRACE_TEXTBOX, n - 1);
        perfTurnUntilPainted(painted);
        painted.forgetAll();
        state.ResumeTiming();

        append(lines);
        allPainted = perfTurnUntilPainted(painted) && allPainted;
    }
    if (!allPainted)
        state.SkipWithError("the console was not painted after the append");
    else if (perfConsoleLines() != held + lines)
        state.SkipWithError("the console lost lines");
    const int page = consolePage();
    state.counters["lines"] = lines;
    state.counters["page"] = page;
    HidePanel(testpanel);
    perfConsoleRenew();
    return page;
}

void BM_Console10kEmpty(benchmark::State &state) {
    appendAndPaint(state, 0, kBurst);
}
void BM_Console10kHeld200k(benchmark::State &state) {
    appendAndPaint(state, kHeldMany, kBurst);
}
void BM_ConsoleOneLine(benchmark::State &state) {
    const int held = static_cast<int>(state.range(0));
    const int page = appendAndPaint(state, held, 1);
    if (held == kHeldPage && !(page < held && held <= page + 10))
        state.SkipWithError("the console's page is no longer a little less than kHeldPage lines");
}

BENCHMARK(BM_TraceSiteOff);
BENCHMARK(BM_TraceSiteOn);
BENCHMARK(BM_ConsoleAppendFixedLine);
BENCHMARK(BM_Console10kEmpty)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Console10kHeld200k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConsoleOneLine)
    ->Arg(0)
    ->Arg(kHeldPage)
    ->Arg(kHeldMany)
    ->Arg(kHeldHuge)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

const RatioSpec kRatios[] = {
    {"trace site: switch off / switch on", "BM_TraceSiteOff", "BM_TraceSiteOn", 0.0,
     RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_NONE, 0.0},
    {"trace console, 0 held: lines appended and painted per frame", "BM_Console10kEmpty", nullptr,
     kFrameSeconds, RATIO_BASELINE_OVER_SUBJECT, kBurst, GOAL_AT_LEAST, 10000.0},
    {"trace console, 200 000 held: lines appended and painted per frame", "BM_Console10kHeld200k",
     nullptr, kFrameSeconds, RATIO_BASELINE_OVER_SUBJECT, kBurst, GOAL_AT_LEAST, 10000.0},
};

} // namespace

int main(int argc, char **argv) {
    if (!perfConsoleStart())
        return 1;
    return perfMain(argc, argv, kRatios, sizeof kRatios / sizeof kRatios[0]);
}
