// The ratios that the benchmarks are judged by. Each benchmark program names
// the pairs it measures (a subject and its baseline, both timed in the same
// run); after the timings it prints one line per pair:
//
//   ratio  <label>  <value>  goal <= 2  met
//
// Times are the real time per iteration; with --benchmark_repetitions the
// fastest repetition of each benchmark is taken (the median when only
// aggregates are reported).
#ifndef PERF_RATIO_H
#define PERF_RATIO_H

#include <cstddef>

enum RatioForm {
    RATIO_SUBJECT_OVER_BASELINE, // subject time / baseline time
    RATIO_BASELINE_OVER_SUBJECT, // baseline time / subject time (a rate)
};

enum GoalKind { GOAL_NONE, GOAL_AT_MOST, GOAL_AT_LEAST };

struct RatioSpec {
    const char *label;      // what the ratio says
    const char *subject;    // name of the subject benchmark (as registered)
    const char *baseline;   // name of the baseline benchmark, or nullptr
    double baselineSeconds; // fixed baseline when baseline is nullptr (a frame)
    RatioForm form;
    double scale; // the ratio is multiplied by it (e.g. lines per iteration)
    GoalKind goalKind;
    double goal;
};

// 16.7 ms: one frame at 60 Hz.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Runs the benchmarks that the command line selects and prints the ratios
// whose benchmarks ran. Returns the process exit code (0 unless the command
// line is wrong); a missed goal is reported, not failed. A benchmark that
// failed (SkipWithError) gets a FAILED line in place of its ratio.
int perfMain(int argc, char **argv, const RatioSpec *ratios, size_t count);

#endif
