// Fuzz target: VISA resource-name resolution. Any text given to viOpen either
// opens a session whose resource name reads back unchanged, or fails with
// VI_ERROR_INV_RSRC_NAME or VI_ERROR_RSRC_NFOUND; every status has a text.
#include "visa.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

ViSession resourceManager() {
    static ViSession rm = [] {
        ViSession s = VI_NULL;
        if (viOpenDefaultRM(&s) != VI_SUCCESS)
            abort();
        return s;
    }();
    return rm;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The name is the input up to its first NUL, as a C caller would pass it.
    std::string name(reinterpret_cast<const char *>(data), size);
    name = name.c_str();

    ViSession rm = resourceManager();
    ViSession vi = VI_NULL;
    ViStatus st = viOpen(rm, name.c_str(), VI_NO_LOCK, 0, &vi);

    ViChar desc[256];
    memset(desc, 0x55, sizeof desc);
    if (viStatusDesc(rm, st, desc) < 0 || memchr(desc, '\0', sizeof desc) == nullptr ||
        desc[0] == '\0')
        abort();

    if (st == VI_ERROR_INV_RSRC_NAME || st == VI_ERROR_RSRC_NFOUND) {
        if (vi != VI_NULL)
            abort();
        return 0;
    }
    if (st != VI_SUCCESS || vi == VI_NULL || name.size() >= VI_FIND_BUFLEN)
        abort();

    ViChar back[VI_FIND_BUFLEN];
    memset(back, 0x55, sizeof back);
    if (viGetAttribute(vi, VI_ATTR_RSRC_NAME, back) != VI_SUCCESS || name != back)
        abort();
    ViUInt16 type = 0;
    if (viGetAttribute(vi, VI_ATTR_INTF_TYPE, &type) != VI_SUCCESS || type < VI_INTF_GPIB ||
        type > VI_INTF_USB)
        abort();
    if (viClose(vi) != VI_SUCCESS || viClose(vi) != VI_ERROR_INV_OBJECT)
        abort();
    return 0;
}
