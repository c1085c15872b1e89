// Fuzz target: the engine's option-string parsing. Any text given to
// Ivi_SpecificDriverNew either makes a session, whose switches read back as
// booleans and which disposes once, or fails with VI_NULL in the handle, no
// session left behind and an error record on VI_NULL with a readable text.
// The configuration store is a small fixed file with two logical names.
#include "ivi_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char kStore[] = "# store of the option-string fuzz target\n"
                      "[BenchDmm]\n"
                      "resource = GPIB0::22::INSTR\n"
                      "options = Simulate=1, QueryInstrStatus=1\n"
                      "[Plain]\n"
                      "resource = ASRL1::INSTR\n";

// Option errors: each names the item in its elaboration.
const ViStatus kOptionErrors[] = {IVI_ERROR_BAD_OPTION_NAME, IVI_ERROR_BAD_OPTION_VALUE,
                                  IVI_ERROR_MISSING_OPTION_VALUE, IVI_ERROR_MISSING_OPTION_NAME};

bool isOptionError(ViStatus st) {
    for (ViStatus e : kOptionErrors)
        if (st == e)
            return true;
    return false;
}

bool isBoolean(ViBoolean b) {
    return b == VI_TRUE || b == VI_FALSE;
}

void checkStatusText(ViStatus st) {
    ViChar text[256];
    memset(text, 0x55, sizeof text);
    Ivi_GetSpecificDriverStatusDesc(VI_NULL, st, text, VI_NULL);
    if (memchr(text, '\0', sizeof text) == nullptr || text[0] == '\0')
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    static char path[] = "/tmp/ovix-fuzz-options-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || write(fd, kStore, sizeof kStore - 1) != (ssize_t)(sizeof kStore - 1))
        abort();
    close(fd);
    setenv("IVI_CONFIG_STORE", path, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string options(reinterpret_cast<const char *>(data), size);
    options = options.c_str();

    Ivi_ClearErrorInfo(VI_NULL);
    ViInt32 live = Ivi_LiveSessionCount();
    ViSession vi = 12345;
    ViStatus st = Ivi_SpecificDriverNew("multimetr", options.c_str(), &vi);
    checkStatusText(st);

    if (st < 0) {
        if (vi != VI_NULL || Ivi_LiveSessionCount() != live)
            abort();
        if (isOptionError(st)) {
            ViStatus primary = 0;
            ViChar elaboration[256];
            memset(elaboration, 0x55, sizeof elaboration);
            if (Ivi_GetErrorInfo(VI_NULL, &primary, VI_NULL, elaboration) < 0 || primary != st ||
                memchr(elaboration, '\0', sizeof elaboration) == nullptr || elaboration[0] == '\0')
                abort();
        }
        return 0;
    }

    if (vi == VI_NULL || Ivi_LiveSessionCount() != live + 1)
        abort();
    if (!isBoolean(Ivi_Simulating(vi)) || !isBoolean(Ivi_RangeChecking(vi)) ||
        !isBoolean(Ivi_QueryInstrStatus(vi)))
        abort();
    if (Ivi_Dispose(vi) != VI_SUCCESS || Ivi_Dispose(vi) != IVI_ERROR_INVALID_SESSION_HANDLE ||
        Ivi_LiveSessionCount() != live)
        abort();
    return 0;
}
