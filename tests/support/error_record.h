// The error record that the engine holds for a session (or, for VI_NULL, for
// the calling thread), read in one call: shared by the engine's and the
// driver's tests.
#ifndef TEST_SUPPORT_ERROR_RECORD_H
#define TEST_SUPPORT_ERROR_RECORD_H

#include <string>

#include "ivi_engine.h"

struct ErrorRecord {
    ViStatus primary = 0;
    ViStatus secondary = 0;
    std::string elaboration;
};

inline ErrorRecord errorRecord(ViSession vi) {
    ErrorRecord r;
    ViChar text[IVI_MAX_MESSAGE_BUF_SIZE] = "";
    Ivi_GetErrorInfo(vi, &r.primary, &r.secondary, text);
    r.elaboration = text;
    return r;
}

#endif // TEST_SUPPORT_ERROR_RECORD_H
