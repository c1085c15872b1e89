// A logical name's default setup writes as the user's own write does, status
// check included: with QueryInstrStatus=1 each setup write that reaches the
// instrument is followed by "*ESR?", and an error that the instrument reports
// there fails the open (against the scriptable instrument double).
#include <ostream>
#include <string>

#include "driver_test_support.h"
#include "instrument_double.h"

using namespace drvtest;

namespace {

struct SetupCase {
    const char *name;    // the logical name
    const char *command; // the write format that the setup line sends
    int line;            // the setup line's place in the store
};
void PrintTo(const SetupCase &c, std::ostream *os) {
    *os << c.name;
}

// One logical name per setup line: an integer attribute and a real one.
const char kStore[] = "[IntegerSetup]\n"
                      "resource = GPIB0::9::INSTR\n"
                      "options = Simulate=0,QueryInstrStatus=1,Cache=1\n"
                      "setup = MULTIMETR_ATTR_TRIGGER_SOURCE = 2\n"
                      "[RealSetup]\n"
                      "resource = GPIB0::9::INSTR\n"
                      "options = Simulate=0,QueryInstrStatus=1,Cache=1\n"
                      "setup = MULTIMETR_ATTR_TRIGGER_DELAY = 0.5\n";

const SetupCase kCases[] = {
    {"IntegerSetup", ":TRIG:SOUR %s;", 4},
    {"RealSetup", ":TRIG:DEL %le;", 8},
};

class SetupStatus : public DriverTest, public ::testing::WithParamInterface<SetupCase> {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        double_reset();
        Ivi_ClearErrorInfo(VI_NULL); // a record keeps its first error until cleared
    }
    // Where the setup's write is among the exchanges with the instrument, -1
    // when it is not.
    static int setupWrite(const char *command) {
        const std::vector<Exchange> &all = double_exchanges();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].call == Exchange::PRINTF && all[i].format == command)
                return (int)i;
        return -1;
    }
    ScopedStore store_{kStore};
};

TEST_P(SetupStatus, EachSetupWriteIsFollowedByTheStatusQuery) {
    ViSession vi = VI_NULL;
    ASSERT_EQ(multimetr_InitWithOptions((ViRsrc)GetParam().name, VI_FALSE, VI_FALSE, "", &vi),
              VI_SUCCESS);
    EXPECT_EQ(multimetr_close(vi), VI_SUCCESS);
    const std::vector<Exchange> &all = double_exchanges();
    const int at = setupWrite(GetParam().command);
    ASSERT_GE(at, 0) << GetParam().command << " not written";
    ASSERT_LT(at + 1, (int)all.size()) << "nothing after the setup's write";
    EXPECT_EQ(all[at + 1].call, Exchange::QUERYF) << ::testing::PrintToString(all[at + 1]);
    EXPECT_EQ(all[at + 1].format, "*ESR?");
}

TEST_P(SetupStatus, AnErrorInTheStatusAfterASetupWriteFailsTheOpen) {
    ScriptedAnswer executionError;
    executionError.integer = 0x10; // the standard event status's execution error bit
    double_answer_after(GetParam().command, "*ESR?", executionError);
    ViSession vi = 99;
    const ViStatus status =
        multimetr_InitWithOptions((ViRsrc)GetParam().name, VI_FALSE, VI_FALSE, "", &vi);
    if (status >= 0)
        multimetr_close(vi); // the next case starts without it
    EXPECT_EQ(status, kInstrumentStatus);
    EXPECT_EQ(vi, (ViSession)VI_NULL);
    EXPECT_EQ(Ivi_LiveSessionCount(), 0);
    EXPECT_GE(setupWrite(GetParam().command), 0) << GetParam().command << " not written";
    const ErrorRecord error = errorRecord(VI_NULL);
    EXPECT_EQ(error.primary, kInstrumentStatus);
    const std::string where = "Default setup, line " + std::to_string(GetParam().line) + ": ";
    EXPECT_EQ(error.elaboration.rfind(where, 0), 0u) << error.elaboration;
    EXPECT_NE(error.elaboration.find(" File: " + store_.path()), std::string::npos)
        << error.elaboration;
}

INSTANTIATE_TEST_SUITE_P(IntegerAndReal, SetupStatus, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
