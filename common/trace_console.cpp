// Storage of the trace console's shared globals, so that the instrument and
// the driver link without the bench.
#include "trace_console.h"

#include <cstring>

extern "C" {
int testpanel = 0;
int Log1 = 0;
int Log2 = 0;
int Log3 = 0;
int Log4 = 0;
char tempstring[TEMPSTRING_SIZE] = {0};
ViInt16 ESRreturn = 0;

int StringLength(const char *text) {
    return text ? (int)std::strlen(text) : 0;
}
}
