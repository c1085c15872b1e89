// Benchmarks of the driver: a reading on a session that does not simulate
// (cache on, status query off) with every trace switch off and with all four
// on, against the bare instrument exchange that it contains; a cached
// attribute read on one session and on 255 read in turn, against a
// std::unordered_map look-up over as many keys; opening and closing a
// simulating session with 0 and with 255 other sessions open.
#include "perf_ratio.h"
#include "perf_ui.h"

#include "ivi_engine.h"
#include "multimetr.h"
#include "trace_console.h"
#include "visa_custom.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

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

// The baseline of the reads: the instrument exchange that one reading
// contains, from the call of viCustomPrintf "FETC?" to the return of
// viCustomScanf with the answer.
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

// One multimetr_Read on a session that does not simulate (cache on, status
// query off), from the call to its return; with the switches on this
// includes the console's model taking the lines (renewed, untimed, when it
// grows large).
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

// Driver sessions on the simulated instrument, closed at the end of the
// benchmark; empty (and the benchmark skipped) when one cannot be opened.
struct Sessions {
    std::vector<ViSession> vi;
    Sessions(benchmark::State &state, int count, const char *options) {
        for (int i = 0; i < count; ++i) {
            ViSession s = VI_NULL;
            if (multimetr_InitWithOptions((ViRsrc)kResource, VI_FALSE, VI_FALSE, (ViString)options,
                                          &s) < 0) {
                state.SkipWithError("multimetr_InitWithOptions failed");
                close();
                return;
            }
            vi.push_back(s);
        }
    }
    ~Sessions() { close(); }
    void close() {
        for (ViSession s : vi)
            multimetr_close(s);
        vi.clear();
    }
};

// Times one multimetr_GetAttributeViReal64 of the range, a value that the
// engine holds in its cache, from the call to its return; with several
// sessions open, each iteration reads the next one in turn.
void BM_CachedAttribute(benchmark::State &state, int count) {
    switches(0);
    Sessions s(state, count, kInstrument);
    if ((int)s.vi.size() != count)
        return;
    ViReal64 range = 0.0;
    for (ViSession vi : s.vi) {
        if (multimetr_ConfigureMeasurement(vi, MULTIMETR_VAL_DC_VOLTS, 10.0, 0.001) < 0 ||
            multimetr_GetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, &range) < 0) {
            state.SkipWithError("the range could not be set and read");
            return;
        }
    }
    size_t next = 0;
    ViStatus failed = VI_SUCCESS;
    for (auto _ : state) {
        failed |= multimetr_GetAttributeViReal64(s.vi[next], "", MULTIMETR_ATTR_RANGE, &range);
        benchmark::DoNotOptimize(range);
        if (++next == s.vi.size())
            next = 0;
    }
    if (failed < 0)
        state.SkipWithError("a cached read failed");
}

// The baseline: one look-up in a std::unordered_map that holds as many keys
// as there are sessions (the session handles), the keys taken in the same
// order, from the find to the value read.
void BM_UnorderedMapLookup(benchmark::State &state, int count) {
    switches(0);
    Sessions s(state, count, kSimulate);
    if ((int)s.vi.size() != count)
        return;
    std::unordered_map<ViSession, double> values;
    for (ViSession vi : s.vi)
        values[vi] = vi * 0.5;
    size_t next = 0;
    for (auto _ : state) {
        ViSession key = s.vi[next];
        benchmark::DoNotOptimize(key);
        double v = values.find(key)->second;
        benchmark::DoNotOptimize(v);
        if (++next == s.vi.size())
            next = 0;
    }
}

// Open and close of a simulating session (identity query and reset on) with
// `others` other simulating sessions open. The open is timed from the call
// of multimetr_InitWithOptions to its return, the close from the call of
// multimetr_close to its return; the other half of each cycle is not timed.
void openClose(benchmark::State &state, int others, bool timeClose) {
    switches(0);
    Sessions other(state, others, kSimulate);
    if ((int)other.vi.size() != others)
        return;
    for (auto _ : state) {
        ViSession vi = VI_NULL;
        if (timeClose)
            state.PauseTiming();
        const ViStatus st = multimetr_InitWithOptions((ViRsrc)kResource, VI_TRUE, VI_TRUE,
                                                      (ViString)kSimulate, &vi);
        if (timeClose)
            state.ResumeTiming();
        else
            state.PauseTiming();
        if (st < 0) {
            state.SkipWithError("multimetr_InitWithOptions failed");
            break;
        }
        if (timeClose)
            multimetr_close(vi);
        else {
            multimetr_close(vi);
            state.ResumeTiming();
        }
    }
}

void BM_OpenSimulating(benchmark::State &state, int others) {
    openClose(state, others, false);
}

void BM_CloseSimulating(benchmark::State &state, int others) {
    openClose(state, others, true);
}

BENCHMARK(BM_BareExchange);
BENCHMARK(BM_ReadSwitchesOff);
BENCHMARK(BM_ReadSwitchesOn);
BENCHMARK_CAPTURE(BM_UnorderedMapLookup, keys_1, 1);
BENCHMARK_CAPTURE(BM_CachedAttribute, sessions_1, 1);
BENCHMARK_CAPTURE(BM_UnorderedMapLookup, keys_255, 255);
BENCHMARK_CAPTURE(BM_CachedAttribute, sessions_255, 255);
BENCHMARK_CAPTURE(BM_OpenSimulating, others_0, 0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_OpenSimulating, others_255, 255)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_CloseSimulating, others_0, 0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_CloseSimulating, others_255, 255)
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
    {"cached attribute read, 1 session / unordered_map look-up, 1 key",
     "BM_CachedAttribute/sessions_1", "BM_UnorderedMapLookup/keys_1", 0.0,
     RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_AT_MOST, 10.0},
    {"cached attribute read, 255 sessions in turn / unordered_map look-up, 255 keys",
     "BM_CachedAttribute/sessions_255", "BM_UnorderedMapLookup/keys_255", 0.0,
     RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_AT_MOST, 10.0},
    {"close with 255 others open / close with none", "BM_CloseSimulating/others_255",
     "BM_CloseSimulating/others_0", 0.0, RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_AT_MOST, 1.5},
    {"open with 255 others open / open with none", "BM_OpenSimulating/others_255",
     "BM_OpenSimulating/others_0", 0.0, RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_NONE, 0.0},
};

} // namespace

int main(int argc, char **argv) {
    if (!perfConsoleStart())
        return 1;
    return perfMain(argc, argv, kRatios, sizeof kRatios / sizeof kRatios[0]);
}
