// In-memory trace console: every InsertTextBoxLine call is recorded, so that
// tests of the instrument and the driver run without a display.
#ifndef TRACE_SINK_H
#define TRACE_SINK_H

#include <string>
#include <vector>

struct TraceLine {
    int panel;
    int control;
    int index;
    std::string text;
};

// Every call since the last trace_sink_clear(), oldest first.
const std::vector<TraceLine> &trace_sink_calls();
// Only the texts, oldest first.
std::vector<std::string> trace_sink_lines();
void trace_sink_clear();
// Sets Log1..Log4 in one go.
void trace_sink_switches(int log1, int log2, int log3, int log4);

#endif
