/* Compiled as C: the public headers of the common types, the trace console,
 * the C-locale conversions, the VISA layer and the simulated instrument, used
 * from C code. */
#include "vitypes.h"
#include "trace_console.h"
#include "c_locale.h"
#include "visa.h"
#include "visa_custom.h"

/* Returns 1 when the basic types have their sizes and a formatted write and
 * read made from C reach the instrument; 0 otherwise. */
int headers_as_c_check(void) {
    ViInt32 count = 0;
    ViChar word[16];
    ViStatus (*print)(ViSession, ViConstString, ...) = viCustomPrintf;
    ViStatus (*open)(ViSession, ViConstRsrc, ViAccessMode, ViUInt32, ViSession *) = viOpen;

    if (sizeof(ViSession) != 4 || sizeof(ViStatus) != 4 || sizeof(ViBoolean) != 2 ||
        sizeof(ViInt16) != 2 || sizeof(ViReal64) != 8 || TRACE_TEXTBOX != 17 ||
        TEMPSTRING_SIZE != 255 || VI_ERROR_TMO >= 0 || open == 0)
        return 0;
    if (print(VI_NULL, "ACV;", 0) != VI_SUCCESS || MultFunct != 2)
        return 0;
    if (viCustomPrintf(VI_NULL, "FUNC?", 0) != VI_SUCCESS ||
        viCustomScanf(VI_NULL, "%#s", &count, word) != VI_SUCCESS)
        return 0;
    return count == 3 && word[0] == 'A' && word[1] == 'C' && word[2] == 'V' && word[3] == '\0';
}
