// Benchmarks of logical names: opening a simulating driver session by the
// last logical name of a configuration store of 20 000 names against one of
// 1 000 names (the store is read afresh at each open, so the open may grow
// with the store's size, but no faster), and reading the larger store's file
// alone.
#include "perf_ratio.h"

#include "ivi_engine.h"
#include "multimetr.h"
#include "trace_console.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A store of `names` logical names, each with its resource, options and one
// setup line, written to a file of its own that IVI_CONFIG_STORE names while
// the benchmark runs; removed at its end.
struct StoreFile {
    std::string path;
    std::string last; // the last logical name of the file
    long bytes = 0;

    StoreFile(benchmark::State &state, int names) {
        char pattern[] = "/tmp/ovix_perf_store_XXXXXX";
        const int fd = mkstemp(pattern);
        FILE *file = fd >= 0 ? fdopen(fd, "w") : nullptr;
        if (file == nullptr) {
            state.SkipWithError("the store file cannot be written");
            return;
        }
        path = pattern;
        std::fputs("# logical names of the bench\n", file);
        char name[32];
        for (int i = 0; i < names; ++i) {
            std::snprintf(name, sizeof name, "BenchDmm%05d", i);
            std::fprintf(file,
                         "[%s]\n"
                         "resource = GPIB0::%d::INSTR\n"
                         "options  = Simulate=1, QueryInstrStatus=0\n"
                         "setup    = MULTIMETR_ATTR_TRIGGER_DELAY = 0.5\n"
                         "\n",
                         name, i % 31);
        }
        bytes = std::ftell(file);
        std::fclose(file);
        last = name;
        setenv("IVI_CONFIG_STORE", path.c_str(), 1);
    }
    ~StoreFile() {
        unsetenv("IVI_CONFIG_STORE");
        if (!path.empty())
            std::remove(path.c_str());
    }
};

// Other work between two opens: touches 4 MB, more than a core's own
// caches hold, so that the next open does not find the smaller store (or the
// engine's tables) still there from the open before, as no user's open would.
void otherWork() {
    static std::vector<unsigned char> memory(4u << 20);
    for (size_t i = 0; i < memory.size(); i += 64)
        memory[i] = (unsigned char)(memory[i] + 1);
    benchmark::DoNotOptimize(memory.data());
}

// Opens the store's last logical name; the session's logical name says that
// the open went through the store.
ViSession openLast(benchmark::State &state, const StoreFile &store) {
    ViSession vi = VI_NULL;
    if (multimetr_InitWithOptions((ViRsrc)store.last.c_str(), VI_TRUE, VI_TRUE, "", &vi) < 0) {
        state.SkipWithError("multimetr_InitWithOptions of the logical name failed");
        return VI_NULL;
    }
    return vi;
}

// One multimetr_InitWithOptions of the last logical name of a store of
// `names` names (identity query and reset on, as the open benchmarks of
// perf_driver), from the call to its return: resolution, session, default
// setup of the name. The close that follows is not timed.
void BM_OpenThroughStore(benchmark::State &state, int names) {
    Log1 = Log2 = Log3 = Log4 = 0;
    StoreFile store(state, names);
    if (store.path.empty())
        return;
    ViSession vi = openLast(state, store);
    if (vi == VI_NULL)
        return;
    ViChar logical[256] = "";
    Ivi_GetAttributeViString(vi, VI_NULL, IVI_ATTR_LOGICAL_NAME, 0, sizeof logical, logical);
    multimetr_close(vi);
    if (store.last != logical) {
        state.SkipWithError("the session was not opened by its logical name");
        return;
    }
    for (auto _ : state) {
        vi = openLast(state, store);
        state.PauseTiming();
        if (vi == VI_NULL)
            break;
        multimetr_close(vi);
        otherWork();
        state.ResumeTiming();
    }
    state.counters["store_bytes"] = (double)store.bytes;
}

// Reading the store's file whole, without parsing it: what any open that
// reads the store pays at least.
void BM_ReadStoreFile(benchmark::State &state, int names) {
    StoreFile store(state, names);
    if (store.path.empty())
        return;
    std::string content;
    char chunk[65536];
    for (auto _ : state) {
        content.clear();
        FILE *file = std::fopen(store.path.c_str(), "r");
        if (file == nullptr) {
            state.SkipWithError("the store file cannot be read");
            break;
        }
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            content.append(chunk, got);
        std::fclose(file);
        benchmark::DoNotOptimize(content.data());
    }
}

// The fastest of five repetitions: the machines are shared and noisy.
BENCHMARK_CAPTURE(BM_OpenThroughStore, names_1000, 1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_OpenThroughStore, names_20000, 20000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(BM_ReadStoreFile, names_20000, 20000)->Unit(benchmark::kMicrosecond);

const RatioSpec kRatios[] = {
    {"open through 20 000 logical names / through 1 000", "BM_OpenThroughStore/names_20000",
     "BM_OpenThroughStore/names_1000", 0.0, RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_AT_MOST, 20.0},
    {"open through 20 000 logical names / reading that store's file",
     "BM_OpenThroughStore/names_20000", "BM_ReadStoreFile/names_20000", 0.0,
     RATIO_SUBJECT_OVER_BASELINE, 1.0, GOAL_NONE, 0.0},
};

} // namespace

int main(int argc, char **argv) {
    // The repetitions of the two stores take turns in random order, so that a
    // spell of load on the shared machine falls on both rather than on all
    // repetitions of one; options given on the command line come after.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = (int)args.size();
    args.push_back(nullptr);
    return perfMain(count, args.data(), kRatios, sizeof kRatios / sizeof kRatios[0]);
}
