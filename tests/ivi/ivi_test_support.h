// Helpers shared by the engine's tests: a session that is disposed at the end
// of the test, and reading the calling thread's error record.
#ifndef IVI_TEST_SUPPORT_H
#define IVI_TEST_SUPPORT_H

#include "ivi_engine.h"

#include <string>

struct ScopedSession {
    ViSession vi = VI_NULL;
    ViStatus status = VI_SUCCESS;
    explicit ScopedSession(const char *options = "Simulate=1") {
        status = Ivi_SpecificDriverNew("testdrv", options, &vi);
    }
    ~ScopedSession() {
        if (vi != VI_NULL)
            Ivi_Dispose(vi);
    }
    ScopedSession(const ScopedSession &) = delete;
    ScopedSession &operator=(const ScopedSession &) = delete;
};

struct ErrorInfo {
    ViStatus primary = 0;
    ViStatus secondary = 0;
    std::string elaboration;
};

inline ErrorInfo errorOf(ViSession vi) {
    ErrorInfo e;
    ViChar text[IVI_MAX_MESSAGE_BUF_SIZE] = "";
    Ivi_GetErrorInfo(vi, &e.primary, &e.secondary, text);
    e.elaboration = text;
    return e;
}

#endif // IVI_TEST_SUPPORT_H
