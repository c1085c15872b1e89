// Collects the real time per iteration of every benchmark run while the
// console reporter prints it, then prints the ratios of perf_ratio.h.
#include "perf_ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Runs the selected benchmarks with a console reporter that also keeps times and errors by
// benchmark name, then turns them into one line per ratio. The library hands finished runs to
// ReportRuns; perfMain looks up the subject and baseline of each spec once the whole run has
// ended. A recorded failure takes precedence over a time, and a pair with a missing time prints
// nothing.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> fastest;     // fastest real time per iteration
    std::map<std::string, double> median;      // the median, when only aggregates are reported
    std::map<std::string, std::string> failed; // why a benchmark failed

    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.error_occurred)
                failed[run.run_name.function_name] = run.error_message;
            if (run.error_occurred || run.iterations == 0)
                continue;
            double perIteration = run.real_accumulated_time / (double)run.iterations;
            // function_name leaves out arguments and suffixes such as the repetition count, so it
            // matches the names in the specs; runs that differ only there share one entry.
            const std::string &name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                auto [it, added] = fastest.emplace(name, perIteration);
                // Repetitions of 2.1, 1.9 and 2.0 us leave 1.9.
                if (!added && perIteration < it->second)
                    it->second = perIteration;
            } else if (run.aggregate_name == "median") {
                median[name] = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of a benchmark, or a negative value when it did not run.
    double seconds(const std::string &name) const {
        auto f = fastest.find(name);
        if (f != fastest.end())
            return f->second;
        auto m = median.find(name);
        return m != median.end() ? m->second : -1.0;
    }
};

const char *goalText(const RatioSpec &r, char *buffer, size_t size) {
    if (r.goalKind == GOAL_NONE)
        snprintf(buffer, size, "no goal");
    else
        snprintf(buffer, size, "goal %s %g", r.goalKind == GOAL_AT_MOST ? "<=" : ">=", r.goal);
    return buffer;
}

} // namespace

int perfMain(int argc, char **argv, const RatioSpec *ratios, size_t count) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    printf("\n");
    for (size_t i = 0; i < count; ++i) {
        const RatioSpec &r = ratios[i];
        char goal[64];
        // A failed benchmark has no ratio: it says so instead.
        const char *broken = r.subject;
        // One failed repetition is enough, even when others were timed. broken moves on to the
        // baseline only when the subject has no failure, so the line names the benchmark whose
        // message it prints.
        auto f = reporter.failed.find(broken);
        if (f == reporter.failed.end() && r.baseline != nullptr)
            f = reporter.failed.find(broken = r.baseline);
        if (f != reporter.failed.end()) {
            printf("ratio  %-58s %10s  %-12s FAILED (%s: %s)\n", r.label, "-",
                   goalText(r, goal, sizeof goal), broken, f->second.c_str());
            continue;
        }
        double subject = reporter.seconds(r.subject);
        double base = r.baseline != nullptr ? reporter.seconds(r.baseline) : r.baselineSeconds;
        // A benchmark that the command line left out gives -1.0, so its ratio is skipped; the test
        // also keeps zero out of the division.
        if (base <= 0.0 || subject <= 0.0)
            continue;
        // With a baseline of 1/60 s, a subject of 0.010 s and a scale of 10000, base / subject is
        // 1.667 and the value 16667, which meets a goal of at least 10000.
        double value = r.form == RATIO_SUBJECT_OVER_BASELINE ? subject / base : base / subject;
        value *= r.scale;
        const char *verdict = "";
        if (r.goalKind == GOAL_AT_MOST)
            verdict = value <= r.goal ? "met" : "MISSED";
        else if (r.goalKind == GOAL_AT_LEAST)
            verdict = value >= r.goal ? "met" : "MISSED";
        printf("ratio  %-58s %10.3f  %-12s %s\n", r.label, value, goalText(r, goal, sizeof goal),
               verdict);
    }
    fflush(stdout);
    return 0;
}
