// Fuzz target: the simulated instrument's formatted write with any command
// text and argument, followed by a formatted read, a query of the same text
// and a raw read, with every trace switch on.
//
// Input: the command text, optionally followed by a NUL and the argument text.
// A command that begins with a real setting's prefix gets strtod(argument), a
// count setting strtol(argument), a word setting the argument text itself (a
// null pointer when there is none): the types that the driver passes for
// these commands. ":RANG:AUTO " takes its word only in the driver's own
// form ":RANG:AUTO %s;"; with a number in the text it takes no argument.
#include "trace_console.h"
#include "visa_custom.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum ArgKind { ARG_NONE, ARG_REAL, ARG_INT, ARG_TEXT };

struct PrefixKind {
    const char *prefix;
    ArgKind kind;
};

// Commands that take their argument only as the whole text.
const PrefixKind kWholeKinds[] = {
    {":RANG:AUTO %s;", ARG_TEXT},
};

// The instrument's settings, in the order in which it tests them.
const PrefixKind kArgKinds[] = {
    {":RANG:AUTO ", ARG_NONE},
    {":TRIG:DEL %l", ARG_REAL},
    {":AC:MINFREQ ", ARG_REAL},
    {":AC:MAXFREQ ", ARG_REAL},
    {":RTD:RES ", ARG_REAL},
    {":SAMP:INT ", ARG_REAL},
    {":FREQ:VOLT:RANGE ", ARG_REAL},
    {":PWLN;FREQ ", ARG_REAL},
    {":RTD:ALPHA ", ARG_REAL},
    {":THERM:RES ", ARG_REAL},
    {":TC:REFJ:FIXED ", ARG_REAL},
    {":TRIG:DEL %s", ARG_TEXT},
    {":RANG ", ARG_REAL},
    {":TRIG:SOUR ", ARG_TEXT},
    {":ZERO:AUTO ", ARG_TEXT},
    {":SAMP:SOUR ", ARG_TEXT},
    {":TRIG:SLOP ", ARG_TEXT},
    {":TRIG:COUN ", ARG_INT},
    {":RES ", ARG_REAL},
    {":SAMP:COUN ", ARG_INT},
    {":TC:REFJ:TYPE ", ARG_TEXT},
    {":MEASCOM:DEST ", ARG_TEXT},
};

ArgKind argKindOf(const char *command) {
    for (const auto &p : kWholeKinds)
        if (strcmp(command, p.prefix) == 0)
            return p.kind;
    for (const auto &p : kArgKinds)
        if (strncmp(command, p.prefix, strlen(p.prefix)) == 0)
            return p.kind;
    return ARG_NONE;
}

size_t traceLines = 0;

} // namespace

// The trace console: every line must be a readable NUL-terminated text.
extern "C" int InsertTextBoxLine(int panelHandle, int controlID, int index, const char *text) {
    if (text == nullptr || controlID != TRACE_TEXTBOX || index != -1 || panelHandle != testpanel)
        abort();
    traceLines += strlen(text) > 0 ? 1 : 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string input(reinterpret_cast<const char *>(data), size);
    size_t nul = input.find('\0');
    std::string command = input.substr(0, nul);
    bool hasArgument = nul != std::string::npos;
    std::string argument = hasArgument ? input.substr(nul + 1) : std::string();

    viCustomRestoreInitialState();
    Log1 = Log2 = Log3 = Log4 = 1;
    ESRreturn = (ViInt16)(size & 0x3F);

    const ViSession io = 1;
    ViStatus st = VI_SUCCESS;
    switch (argKindOf(command.c_str())) {
    case ARG_REAL:
        st = viCustomPrintf(io, command.c_str(), strtod(argument.c_str(), nullptr));
        break;
    case ARG_INT:
        st = viCustomPrintf(io, command.c_str(), (ViInt32)strtol(argument.c_str(), nullptr, 0));
        break;
    case ARG_TEXT:
        st = viCustomPrintf(io, command.c_str(), hasArgument ? argument.c_str() : nullptr);
        break;
    case ARG_NONE:
        st = viCustomPrintf(io, command.c_str());
        break;
    }
    if (st != VI_SUCCESS)
        abort();

    // Answers go into places big enough for any of the instrument's answers:
    // a number (or a word's length), then a text buffer.
    alignas(8) unsigned char place[16] = {0};
    char text[256] = {0};
    if (viCustomScanf(io, "%le", place, text) != VI_SUCCESS)
        abort();
    if (viCustomQueryf(io, command.c_str(), "%le", place, text) != VI_SUCCESS)
        abort();
    if (memchr(text, '\0', sizeof text) == nullptr)
        abort();

    ViByte raw[16];
    ViUInt32 count = 0;
    ViUInt32 want = (ViUInt32)(size % (sizeof raw + 1));
    if (viCustomRead(io, raw, want, &count) != VI_SUCCESS || count > want)
        abort();
    if (viCustomWrite(io, reinterpret_cast<ViConstBuf>(data), (ViUInt32)size, &count) != VI_SUCCESS)
        abort();
    return 0;
}
