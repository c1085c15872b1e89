// Helpers shared by the engine's tests: a session that is disposed at the end
// of the test, and reading the calling thread's error record.
#ifndef IVI_TEST_SUPPORT_H
#define IVI_TEST_SUPPORT_H

#include "../support/error_record.h"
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

// The engine's tests name the shared error record by these names.
using ErrorInfo = ErrorRecord;

inline ErrorInfo errorOf(ViSession vi) {
    return errorRecord(vi);
}

#endif // IVI_TEST_SUPPORT_H
