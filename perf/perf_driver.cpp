// Benchmarks of the driver: a reading on a session that does not simulate
// (cache on, status query off) with every trace switch off and with all four
// on, against the bare instrument exchange that it contains; a cached
// attribute read against a std::unordered_map look-up; opening and closing a
// simulating session.
#include "perf_ratio.h"
#include "perf_ui.h"

#include "ivi_engine.h"
#include "multimetr.h"
#include "trace_console.h"
#include "visa_custom.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unordered_map>

namespace {

const char kResource[] = "GPIB0::22::INSTR";
const char kInstrument[] = "Simulate=0,RangeCheck=1,QueryInstrStatus=0,Cache=1";
const char kSimulate[] = "Simulate=1,RangeCheck=1,QueryInstrStatus=0,Cache=1";

constexpr int kConsoleMostLines = 200000; // the console is renewed beyond this

void switches(int on) {
    Log1 = Log2 = Log3 = Log4 = on;
}

// A driver session on the simulated instrument, closed at the end of the
// benchmark; skips the benchmark when it cannot be opened.
struct Session {
    ViSession vi = VI_NULL;
    Session(benchmark::State &state, const char *options) {
        ViStatus st = multimetr_InitWithOptions((ViRsrc)kResource, VI_FALSE, VI_FALSE,
                                                (ViString)options, &vi);
        if (st < 0) {
            char text[256];
            multimetr_error_message(VI_NULL, st, text);
            state.SkipWithError(text);
            vi = VI_NULL;
        }
    }
    ~Session() {
        if (vi != VI_NULL)
            multimetr_close(vi);
    }
};

void BM_BareExchange(benchmark::State &state) {
    switches(0);
    Session s(state, kInstrument);
    ViSession io = s.vi != VI_NULL ? Ivi_IOSession(s.vi) : VI_NULL;
    ViReal64 reading = 0.0;
    for (auto _ : state) {
        viCustomPrintf(io, "FETC?", 0);
        viCustomScanf(io, "%le", &reading);
        benchmark::DoNotOptimize(reading);
    }
}

void read(benchmark::State &state, int on) {
    switches(0);
    perfConsoleRenew();
    Session s(state, kInstrument);
    if (s.vi == VI_NULL)
        return;
    switches(on);
    ViReal64 reading = 0.0;
    long n = 0;
    for (auto _ : state) {
        ViStatus st = multimetr_Read(s.vi, 1000, &reading);
        benchmark::DoNotOptimize(reading);
        if (st < 0) {
            state.SkipWithError("multimetr_Read failed");
            break;
        }
        if (on && ++n % 1024 == 0 && perfConsoleLines() > kConsoleMostLines) {
            state.PauseTiming();
            perfConsoleRenew();
            state.ResumeTiming();
        }
    }
    switches(0);
}

void BM_ReadSwitchesOff(benchmark::State &state) {
    read(state, 0);
}

void BM_ReadSwitchesOn(benchmark::State &state) {
    read(state, 1);
    // Lines that one read puts into the console, from one more read.
    Session s(state, kInstrument);
    if (s.vi == VI_NULL)
        return;
    perfConsoleRenew();
    switches(1);
    ViReal64 reading = 0.0;
    multimetr_Read(s.vi, 1000, &reading);
    switches(0);
    state.counters["lines_per_read"] = perfConsoleLines();
    perfConsoleRenew();
}

void BM_CachedAttribute(benchmark::State &state) {
    switches(0);
    Session s(state, kInstrument);
    if (s.vi == VI_NULL)
        return;
    ViReal64 range = 0.0;
    if (multimetr_ConfigureMeasurement(s.vi, MULTIMETR_VAL_DC_VOLTS, 10.0, 0.001) < 0 ||
        multimetr_GetAttributeViReal64(s.vi, "", MULTIMETR_ATTR_RANGE, &range) < 0) {
        state.SkipWithError("the range could not be set and read");
        return;
    }
    for (auto _ : state) {
        multimetr_GetAttributeViReal64(s.vi, "", MULTIMETR_ATTR_RANGE, &range);
        benchmark::DoNotOptimize(range);
    }
}

void BM_UnorderedMapLookup(benchmark::State &state) {
    // As many entries as the driver has attributes, keyed by ids of the
    // same blocks.
    std::unordered_map<int, double> values;
    for (int id = 1250001; id <= 1250100; ++id)
        values[id] = id * 0.5;
    for (int id = 1050101; id <= 1050130; ++id)
        values[id] = id * 0.5;
    int key = MULTIMETR_ATTR_RANGE;
    for (auto _ : state) {
        benchmark::DoNotOptimize(key);
        double v = values.find(key)->second;
        benchmark::DoNotOptimize(v);
    }
}

void BM_OpenCloseSimulating(benchmark::State &state) {
    switches(0);
    for (auto _ : state) {
        ViSession vi = VI_NULL;
        if (multimetr_InitWithOptions((ViRsrc)kResource, VI_TRUE, VI_TRUE, (ViString)kSimulate,
                                      &vi) < 0) {
            state.SkipWithError("multimetr_InitWithOptions failed");
            break;
        }
        multimetr_close(vi);
    }
}

BENCHMARK(BM_BareExchange);
BENCHMARK(BM_ReadSwitchesOff);
BENCHMARK(BM_ReadSwitchesOn);
BENCHMARK(BM_UnorderedMapLookup);
BENCHMARK(BM_CachedAttribute);
BENCHMARK(BM_OpenCloseSimulating)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

const RatioSpec kRatios[] = {
    {"read, switches off / bare exchange", "BM_ReadSwitchesOff", "BM_BareExchange", 0.0,
     RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_AT_MOST, 2.0},
    {"read, all four switches on / bare exchange", "BM_ReadSwitchesOn", "BM_BareExchange", 0.0,
     RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_AT_MOST, 4.0},
    {"read, switches off / switches on", "BM_ReadSwitchesOff", "BM_ReadSwitchesOn", 0.0,
     RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_NONE, 0.0},
    {"cached attribute read / unordered_map look-up", "BM_CachedAttribute", "BM_UnorderedMapLookup",
     0.0, RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_AT_MOST, 10.0},
};

} // namespace

int main(int argc, char **argv) {
    if (!perfConsoleStart())
        return 1;
    return perfMain(argc, argv, kRatios, sizeof kRatios / sizeof kRatios[0]);
}
