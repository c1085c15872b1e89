// The driver session of the attribute tests.
#include "attr_session.h"

#include <algorithm>
#include <string>

// With the default options this gives
// "Simulate=0,RangeCheck=1,QueryInstrStatus=0,Cache=1,InterchangeCheck=0".
static std::string OptionString(const SessionOptions &o) {
    std::string s;
    s += std::string("Simulate=") + (o.simulate ? "1" : "0");
    s += std::string(",RangeCheck=") + (o.rangeCheck ? "1" : "0");
    s += std::string(",QueryInstrStatus=") + (o.queryStatus ? "1" : "0");
    s += std::string(",Cache=") + (o.cache ? "1" : "0");
    s += std::string(",InterchangeCheck=") + (o.interchangeCheck ? "1" : "0");
    return s;
}

// EXPECT is used because gtest's ASSERT macros need a void function; if the engine fails, the
// caller gets whatever handle it left, VI_NULL at the start.
ViSession NewBareSession(const char *options) {
    viCustomRestoreInitialState();
    trace_sink_switches(0, 0, 0, 0);
    trace_sink_clear();
    ESRreturn = 0;
    ViSession vi = VI_NULL;
    EXPECT_EQ(Ivi_SpecificDriverNew("multimetr", options, &vi), VI_SUCCESS);
    return vi;
}

void AttrSession::Open(const SessionOptions &options) {
    // A test may call Open again after SetUp, so the old session must go before its handle is
    // overwritten.
    Close();
    vi = NewBareSession(OptionString(options).c_str());
    ASSERT_NE(vi, (ViSession)VI_NULL);
    ASSERT_EQ(multimetr_CreateAttributes(vi), VI_SUCCESS);
    if (!options.simulate) {
        ViSession rm = VI_NULL;
        ASSERT_EQ(Ivi_GetAttributeViSession(vi, VI_NULL, IVI_ATTR_VISA_RM_SESSION, 0, &rm),
                  VI_SUCCESS);
        ASSERT_EQ(viCustomOpen(rm, "GPIB0::1::INSTR", VI_NULL, VI_NULL, &io), VI_SUCCESS);
        ASSERT_EQ(Ivi_SetAttributeViSession(vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, io), VI_SUCCESS);
    }
    // Lines traced while opening are dropped, so a test sees only its own.
    trace_sink_clear();
}

void AttrSession::Close() {
    if (vi != VI_NULL) {
        trace_sink_switches(0, 0, 0, 0);
        // Dispose comes last because it ends the engine session that the driver's close still
        // works on.
        multimetr_CloseSession(vi);
        Ivi_Dispose(vi);
    }
    // Null handles make a second Close, such as TearDown's, do nothing.
    vi = VI_NULL;
    io = VI_NULL;
}

std::vector<std::string> AttrSession::TakeLines() {
    std::vector<std::string> lines = trace_sink_lines();
    trace_sink_clear();
    return lines;
}

bool Contains(const std::vector<std::string> &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
