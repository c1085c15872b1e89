// In-memory InsertTextBoxLine for the tests of the instrument and the driver.
#include "trace_sink.h"

#include "trace_console.h"

namespace {
// The list is built on first use, so a line inserted during another file's static initialisation
// is still recorded.
std::vector<TraceLine> &calls() {
    static std::vector<TraceLine> c;
    return c;
}
} // namespace

extern "C" int InsertTextBoxLine(int panelHandle, int controlID, int index, const char *text) {
    // A null text is stored as "", since a std::string can't be built from a null pointer.
    calls().push_back({panelHandle, controlID, index, text ? text : ""});
    return 0;
}

// Returns the live list, not a copy: later inserts or a clear show through it and may invalidate
// references to its elements.
const std::vector<TraceLine> &trace_sink_calls() {
    return calls();
}

std::vector<std::string> trace_sink_lines() {
    std::vector<std::string> out;
    out.reserve(calls().size());
    for (const auto &c : calls())
        out.push_back(c.text);
    return out;
}

void trace_sink_clear() {
    calls().clear();
}

void trace_sink_switches(int log1, int log2, int log3, int log4) {
    Log1 = log1;
    Log2 = log2;
    Log3 = log3;
    Log4 = log4;
}
