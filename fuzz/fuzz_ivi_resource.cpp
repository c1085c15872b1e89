// Fuzz target: resource-name resolution by Ivi_GetInfoFromResourceName, with
// the configuration store itself taken from the input.
//
// Input: the resource name, a NUL, the caller's option string, a NUL and the
// text of the store (NUL bytes included). Without the second NUL there is no
// store file.
//
// Checks: both outputs stay within their 256 bytes and end in a NUL; a
// failure leaves them "" with the status recorded on VI_NULL; a name that is
// not logical comes back as it went in, with the options unchanged; a session
// made from the options of a logical name carries that name.
#include "ivi_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

char storePath[64];
char absentPath[80];

std::string part(const std::string &input, size_t &at, bool &found) {
    size_t nul = input.find('\0', at);
    found = nul != std::string::npos;
    std::string text = input.substr(at, found ? nul - at : std::string::npos);
    at = found ? nul + 1 : input.size();
    return text;
}

// The name without the blanks around it, as the store's look-up takes it.
std::string trimmed(const std::string &text) {
    const char *blanks = " \t\n\v\f\r";
    const size_t b = text.find_first_not_of(blanks);
    if (b == std::string::npos)
        return std::string();
    return text.substr(b, text.find_last_not_of(blanks) - b + 1);
}

bool terminated(const ViChar *buffer) {
    return memchr(buffer, '\0', 256) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    snprintf(storePath, sizeof storePath, "/tmp/ovix-fuzz-store-%ld.txt", (long)getpid());
    snprintf(absentPath, sizeof absentPath, "/tmp/ovix-fuzz-store-%ld-absent.txt", (long)getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string input(reinterpret_cast<const char *>(data), size);
    size_t at = 0;
    bool found = false;
    std::string name = part(input, at, found);
    std::string options = part(input, at, found);
    bool haveStore = found;
    std::string store = haveStore ? input.substr(at) : std::string();

    if (haveStore) {
        FILE *f = fopen(storePath, "wb");
        if (f == nullptr || fwrite(store.data(), 1, store.size(), f) != store.size())
            abort();
        fclose(f);
        setenv("IVI_CONFIG_STORE", storePath, 1);
    } else {
        setenv("IVI_CONFIG_STORE", absentPath, 1);
    }

    Ivi_ClearErrorInfo(VI_NULL);
    ViChar newName[256];
    ViChar newOptions[256];
    memset(newName, 0x55, sizeof newName);
    memset(newOptions, 0x55, sizeof newOptions);
    ViBoolean logical = 7;
    ViStatus st =
        Ivi_GetInfoFromResourceName(name.c_str(), options.c_str(), newName, newOptions, &logical);
    if (!terminated(newName) || !terminated(newOptions))
        abort();

    if (st < 0) {
        ViStatus primary = 0;
        ViChar elaboration[256];
        memset(elaboration, 0x55, sizeof elaboration);
        if (newName[0] != '\0' || newOptions[0] != '\0')
            abort();
        if (Ivi_GetErrorInfo(VI_NULL, &primary, VI_NULL, elaboration) < 0 || primary != st ||
            !terminated(elaboration))
            abort();
        return 0;
    }
    if (logical == VI_FALSE) {
        if (name != newName || options != newOptions)
            abort();
        return 0;
    }
    if (logical != VI_TRUE)
        abort();

    ViSession vi = VI_NULL;
    if (Ivi_SpecificDriverNew("multimetr", newOptions, &vi) >= 0) {
        ViChar given[256];
        if (Ivi_GetAttributeViString(vi, VI_NULL, IVI_ATTR_LOGICAL_NAME, 0, sizeof given, given) !=
                VI_SUCCESS ||
            strcasecmp(given, trimmed(name).c_str()) != 0)
            abort();
        Ivi_ApplyDefaultSetup(vi);
        if (Ivi_Dispose(vi) != VI_SUCCESS)
            abort();
    }
    return 0;
}
