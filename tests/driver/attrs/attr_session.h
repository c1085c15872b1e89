// A driver session made the way session initialisation makes one: an engine
// session for "multimetr", every attribute created, and (unless simulating)
// an I/O session to the simulated instrument stored in IVI_ATTR_IO_SESSION.
#ifndef ATTR_SESSION_H
#define ATTR_SESSION_H

#include "ivi_engine.h"
#include "multimetr.h"
#include "multimetr_internal.h"
#include "multimetr_private.h"
#include "trace_console.h"
#include "trace_sink.h"
#include "visa.h"
#include "visa_custom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Options of a session: the option string handed to the engine.
struct SessionOptions {
    bool simulate = false;
    bool rangeCheck = true;
    bool queryStatus = false;
    bool cache = true;
    bool interchangeCheck = false;
};

// Opens and closes a session around each test; the instrument state, the
// trace switches and ESRreturn start afresh.
class AttrSession : public ::testing::Test {
  protected:
    void SetUp() override { Open(SessionOptions{}); }
    void TearDown() override { Close(); }

    // Opens a session with these options (closing the present one first).
    void Open(const SessionOptions &options);
    void Close();

    // Trace lines recorded since the last call, Log3 only.
    std::vector<std::string> TakeLines();

    ViSession vi = VI_NULL;
    ViSession io = VI_NULL;
};

// An engine session without the driver's attributes, with tracing reset.
ViSession NewBareSession(const char *options);

// True when lines holds line.
bool Contains(const std::vector<std::string> &lines, const std::string &line);

#endif
