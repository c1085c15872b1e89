// Opening and closing driver sessions, reset, and the utility functions,
// against the simulated instrument.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "driver_test_support.h"
#include "visa.h"
#include "visa_custom.h"

using namespace drvtest;

namespace {

// Opens, resets and closes driver sessions and calls their utility functions, judging each by its
// status, the error record and the trace lines it writes. These line lists describe the stages of
// an open and a close, and the tests find out how far an open came by looking for them. The
// Simulate option decides whether VISA and the instrument are reached at all. An open that fails
// leaves its error on the thread's record, read through VI_NULL, while a failure on a live session
// stays with that session. The later tests write a configuration store first and open by the
// logical names in it.
const std::vector<std::string> kDescriptorLines = {
    "reads attribute flags : IVI_ATTR_IO_RESOURCE_DESCRIPTOR",
    "writes attribute flags : IVI_ATTR_IO_RESOURCE_DESCRIPTOR flags oldFlag & 0xfffb | 0x0010",
    "writes attribute string : IVI_ATTR_IO_RESOURCE_DESCRIPTOR",
};

// Expected when simulating too, although no I/O session exists then. The first line must stay
// first: the failing opens use it as the sign that the set-up of the I/O session was reached. The
// slice that is compared with this list has the count 6 written out.
const std::vector<std::string> kIoLines = {
    "reads attribute (type session) : IVI_ATTR_VISA_RM_SESSION",
    "writes attribute (type session) : IVI_ATTR_IO_SESSION",
    "writes attribute : VI_ATTR_TMO_VALUE to 5000",
    "sets buffer : VI_READ_BUF | VI_WRITE_BUF to 4000",
    "writes attribute : VI_ATTR_WR_BUF_OPER_MODE to VI_FLUSH_ON_ACCESS",
    "writes attribute : VI_ATTR_RD_BUF_OPER_MODE to VI_FLUSH_ON_ACCESS",
};

// Compared as a whole, so a close may write nothing else. The I/O session attribute is cleared
// while the session is still locked.
const std::vector<std::string> kCloseLines = {
    "locked session",
    "reads attribute : IVI_ATTR_IO_SESSION",
    "writes attribute : IVI_ATTR_IO_SESSION to VI_NULL",
    "unlocked session",
};

// Number of trace lines that attribute creation writes.
const int kCreationLines = 58;

// The restore follows the base set-up and gives each test a simulated instrument in its initial
// state. Tests below change ESRreturn and MultFunct, and most leave them changed.
class Sessions : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        viCustomRestoreInitialState();
    }
};

// Gives an empty list when the stretch does not fit, so a trace that is too short fails the
// comparison instead of being read past its end. The count must not be negative.
std::vector<std::string> slice(const std::vector<std::string> &all, int from, int count) {
    if (from < 0 || from + count > (int)all.size())
        return {};
    return std::vector<std::string>(all.begin() + from, all.begin() + from + count);
}

// The parameter is true for a simulating session and false for one on the instrument.
class OpenAndClose : public Sessions, public ::testing::WithParamInterface<bool> {};

// With every switch on: the descriptor lines, attribute creation, the open
// of the I/O session (not simulating), its set-up lines, the default setup,
// the identification query and the status check, then the close lines.
TEST_P(OpenAndClose, TracesEveryStepInOrder) {
    const bool simulate = GetParam();
    trace_sink_switches(1, 1, 1, 1);
    ViSession vi = VI_NULL;
    ASSERT_EQ(multimetr_InitWithOptions(resource(), VI_TRUE, VI_FALSE,
                                        simulate ? kSimulate : kInstrument, &vi),
              VI_SUCCESS);
    ASSERT_NE(vi, (ViSession)VI_NULL);
    std::vector<std::string> all = lines();

    EXPECT_EQ(slice(all, 0, 3), kDescriptorLines);
    // The stages are found by position: 3 descriptor lines and 58 creation lines put the next one
    // at index 61. On the instrument that is the viOpen line and the set-up lines start at 62;
    // when simulating they start at 61.
    int ioAt = 3 + kCreationLines;
    if (!simulate) {
        EXPECT_EQ(slice(all, ioAt, 1), std::vector<std::string>{"viOpen called"});
        ioAt++;
    } else {
        EXPECT_FALSE(contains(all, "viOpen called"));
    }
    EXPECT_EQ(slice(all, ioAt, 6), kIoLines);
    EXPECT_TRUE(inOrder(std::vector<std::string>(all.begin() + ioAt + 6, all.end()),
                        simulate ? std::vector<std::string>{"calls Ivi_InvalidateAllAttributes"}
                                 : std::vector<std::string>{"calls Ivi_InvalidateAllAttributes",
                                                            "*CLS;*ESE 1;*SRE 32", "*ESR?", "*IDN?",
                                                            ">>> MULTIMETR"}));
    // The open takes no lock: no reset was asked for.
    for (const auto &line : all)
        EXPECT_EQ(line.find("lock"), std::string::npos) << line;

    // Kept from before the close, so that VISA itself can be asked afterwards whether the handle
    // is still valid.
    ViSession io = Ivi_IOSession(vi);
    if (!simulate) {
        // Reads the settings back from VISA: the trace lines show what the driver reported, these
        // values show what took effect.
        ViUInt32 timeout = 0;
        ASSERT_EQ(viGetAttribute(io, VI_ATTR_TMO_VALUE, &timeout), VI_SUCCESS);
        EXPECT_EQ(timeout, 5000u);
        ViUInt16 mode = 0;
        ASSERT_EQ(viGetAttribute(io, VI_ATTR_WR_BUF_OPER_MODE, &mode), VI_SUCCESS);
        EXPECT_EQ(mode, VI_FLUSH_ON_ACCESS);
        ASSERT_EQ(viGetAttribute(io, VI_ATTR_RD_BUF_OPER_MODE, &mode), VI_SUCCESS);
        EXPECT_EQ(mode, VI_FLUSH_ON_ACCESS);
    } else {
        EXPECT_EQ(io, (ViSession)VI_NULL);
    }

    trace_sink_clear();
    EXPECT_EQ(multimetr_close(vi), VI_SUCCESS);
    EXPECT_EQ(lines(), kCloseLines);
    ViInt32 function = 0;
    // The closed handle must be refused by an ordinary getter.
    EXPECT_LT(multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, &function), 0);
    if (!simulate) {
        ViUInt32 timeout = 0;
        // VISA no longer knows the handle, which shows that the close ended the I/O session and
        // not just the driver's own.
        EXPECT_EQ(viGetAttribute(io, VI_ATTR_TMO_VALUE, &timeout), VI_ERROR_INV_OBJECT);
    }
}

INSTANTIATE_TEST_SUITE_P(SimulatingOrNot, OpenAndClose, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Simulating" : "Instrument"; });

// Both opens write the same trace. The first session stays open during the second open, so the two
// handles must differ even though the resource is the same.
TEST_F(Sessions, InitIsInitWithOptionsWithAnEmptyOptionString) {
    trace_sink_switches(1, 1, 1, 1);
    ViSession first = VI_NULL;
    ASSERT_EQ(multimetr_init(resource(), VI_TRUE, VI_FALSE, &first), VI_SUCCESS);
    std::vector<std::string> viaInit = lines();
    trace_sink_clear();
    ViSession second = VI_NULL;
    ASSERT_EQ(multimetr_InitWithOptions(resource(), VI_TRUE, VI_FALSE, "", &second), VI_SUCCESS);
    EXPECT_EQ(lines(), viaInit);
    EXPECT_NE(first, second);
    multimetr_close(first);
    multimetr_close(second);
}

// The failures of an open: each returns its status, leaves VI_NULL in the
// caller's handle and keeps no session.
struct OpenFailure {
    // Used for the test's name suffix as well as for printing, so it has to be unique and free of
    // punctuation.
    const char *name;
    const char *resource;
    const char *options;
    // Goes into ESRreturn before the open. A value other than 0 also selects which status the test
    // expects.
    ViInt16 esr;
    // Whether the open gets beyond viOpen and starts to set up the I/O session.
    bool expectIoLines;
};

// Makes GoogleTest show the row's name when a case fails, not its bytes.
void PrintTo(const OpenFailure &c, std::ostream *os) {
    *os << c.name;
}

// The first two rows fail in viOpen, one on a resource that does not exist and one on a name that
// can't be parsed. The third opens its I/O session and fails later, at the status check.
const OpenFailure kOpenFailures[] = {
    {"UnopenableResource", "NOSUCH7::1::INSTR", "Simulate=0", 0, false},
    {"MalformedResource", "GPIB0::::INSTR", "Simulate=0", 0, false},
    {"StatusCheckFails", "GPIB0::22::INSTR", "Simulate=0,QueryInstrStatus=1", 4, true},
};

class OpenFails : public Sessions, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFails, LeavesNoSessionBehind) {
    const OpenFailure &row = GetParam();
    ESRreturn = row.esr;
    trace_sink_switches(1, 1, 1, 1);
    // A value other than VI_NULL, to show that the failing open overwrites the caller's handle.
    ViSession vi = 12345;
    ViStatus status =
        multimetr_InitWithOptions((ViRsrc)row.resource, VI_TRUE, VI_FALSE, row.options, &vi);
    EXPECT_LT(status, 0);
    EXPECT_EQ(vi, (ViSession)VI_NULL);
    std::vector<std::string> all = lines();
    EXPECT_TRUE(inOrder(all, kDescriptorLines));
    // Tells the two kinds of failure apart: a failed viOpen must stop the open before any set-up
    // of the I/O session.
    EXPECT_EQ(contains(all, kIoLines[0]), row.expectIoLines);
    if (row.esr != 0) {
        EXPECT_EQ(status, kInstrumentStatus);
    } else {
        // The line is written for the attempt, so it is there although viOpen failed. Either VISA
        // code will do, since the row does not say which one its name gives.
        EXPECT_TRUE(contains(all, "viOpen called"));
        EXPECT_TRUE(status == VI_ERROR_RSRC_NFOUND || status == VI_ERROR_INV_RSRC_NAME) << status;
    }
    EXPECT_EQ(Ivi_LiveSessionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenFails, ::testing::ValuesIn(kOpenFailures),
                         [](const auto &info) { return std::string(info.param.name); });

// Without a place for the handle there is no session to hold the error, so it goes to the thread's
// record. The secondary code ends in the parameter's position: the handle is fourth for
// multimetr_init and fifth for multimetr_InitWithOptions. The empty trace shows that the refusal
// comes before the first descriptor line.
TEST_F(Sessions, NullHandlePointerIsRecordedOnVINull) {
    struct Row {
        bool viaInit;
        ViStatus secondary;
    };
    for (Row row : {Row{true, VI_STATUS(0xBFFC0004)}, Row{false, VI_STATUS(0xBFFC0005)}}) {
        // The thread's record outlasts a call, so the first row's error must be cleared before the
        // second row is judged.
        Ivi_ClearErrorInfo(VI_NULL);
        trace_sink_switches(1, 1, 1, 1);
        trace_sink_clear();
        ViStatus status =
            row.viaInit ? multimetr_init(resource(), VI_TRUE, VI_TRUE, VI_NULL)
                        : multimetr_InitWithOptions(resource(), VI_TRUE, VI_TRUE, "", VI_NULL);
        EXPECT_EQ(status, kInvalidParameter);
        ErrorRecord record = errorRecord(VI_NULL);
        EXPECT_EQ(record.primary, kInvalidParameter);
        EXPECT_EQ(record.secondary, row.secondary);
        EXPECT_EQ(record.elaboration, "Null address for Instrument Handle");
        EXPECT_TRUE(lines().empty());
        EXPECT_EQ(Ivi_LiveSessionCount(), 0);
    }
}

// The unlock line is written even though no lock was gained, and no line for the I/O session
// attribute appears: the close goes straight to its exit.
TEST_F(Sessions, CloseOfAnInvalidHandleReturnsTheLockStatus) {
    trace_sink_switches(1, 0, 0, 1);
    for (ViSession handle : {(ViSession)VI_NULL, (ViSession)987654}) {
        trace_sink_clear();
        EXPECT_LT(multimetr_close(handle), 0) << handle;
        EXPECT_EQ(lines(), std::vector<std::string>{"unlocked session"});
    }
}

// The cache is invalidated after "*RST", since the values held before no longer describe the
// instrument. The default setup's text and the status query follow, all inside one lock. Reset
// writes "locks session" where close writes "locked session"; the texts are compared letter by
// letter.
TEST_F(Sessions, ResetSendsRstAndTheDefaultSetup) {
    ViSession vi = open(kInstrument);
    trace_sink_switches(1, 0, 1, 1);
    trace_sink_clear();
    EXPECT_EQ(multimetr_reset(vi), VI_SUCCESS);
    std::vector<std::string> all = lines();
    // Needed before front() and back(), which are undefined on an empty vector.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "locks session");
    EXPECT_EQ(all.back(), "unlocks session");
    EXPECT_TRUE(inOrder(all, {"locks session", "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)",
                              "calls Ivi_SetNeedToCheckStatus with parameter TRUE (attribute "
                              "CHECK_STATUS_CALLBACK)",
                              "*RST", "calls Ivi_InvalidateAllAttributes", "*CLS;*ESE 1;*SRE 32",
                              "*ESR?", "unlocks session"}));
}

// Simulation skips the instrument's part of the reset but not the engine's: the cached values are
// still dropped.
TEST_F(Sessions, ResetOnASimulatingSessionTalksToNoInstrument) {
    ViSession vi = open(kSimulate);
    trace_sink_switches(1, 1, 1, 1);
    trace_sink_clear();
    EXPECT_EQ(multimetr_reset(vi), VI_SUCCESS);
    std::vector<std::string> all = lines();
    EXPECT_FALSE(contains(all, "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)"));
    EXPECT_FALSE(contains(all, "viPrintf called"));
    EXPECT_TRUE(contains(all, "calls Ivi_InvalidateAllAttributes"));
}

// One lock line stands against two unlock lines. A plain reset writes a pair, so the surrounding
// call adds an unlock line without a lock line of its own.
TEST_F(Sessions, ResetWithDefaultsLocksAgainInsideTheReset) {
    ViSession vi = open(kSimulate);
    trace_sink_switches(1, 0, 0, 0);
    trace_sink_clear();
    EXPECT_EQ(multimetr_ResetWithDefaults(vi), VI_SUCCESS);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"locks session", "unlocks session", "unlocks session"}));
}

TEST_F(Sessions, ResetFailsOnABadEventStatus) {
    ViSession vi = open(kInstrument);
    // Set after the open, so that the session comes up normally and the reset's own status check
    // is the one that fails.
    ESRreturn = 4;
    EXPECT_EQ(multimetr_reset(vi), kInstrumentStatus);
}

// A plain open writes no lock line at all, so this single pair belongs to the reset that the third
// argument asks for. With the other switches off, nothing else is in the trace.
TEST_F(Sessions, OpenWithResetLocksOnceForTheReset) {
    trace_sink_switches(1, 0, 0, 0);
    open(kSimulate, VI_TRUE, VI_TRUE);
    EXPECT_EQ(lines(), (std::vector<std::string>{"locks session", "unlocks session"}));
}

/* ---- disable, self test, revision and error query ---- */

TEST_F(Sessions, UtilitiesOnASimulatingSessionGiveFixedResults) {
    ViSession vi = open(kSimulate);
    trace_sink_switches(1, 1, 1, 1);
    trace_sink_clear();
    EXPECT_EQ(multimetr_Disable(vi), VI_SUCCESS);
    ViInt16 result = 7;
    ViChar message[256] = "x";
    EXPECT_EQ(multimetr_self_test(vi, &result, message), VI_SUCCESS);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(message, "No error.");
    ViInt32 code = 7;
    ViChar errorMessage[256] = "x";
    EXPECT_EQ(multimetr_error_query(vi, &code, errorMessage), VI_SUCCESS);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(errorMessage, "No error.");
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"locks session", "unlocks session", "locked season",
                                        "unlocked season", "locked season", "unlocked season"}));
}

// Follows the check flag through three calls on one session. Disable raises it and does not check,
// the self test ends with it down, and the error query leaves it up again. The order of the calls
// matters to these checks.
TEST_F(Sessions, UtilitiesOnAnInstrumentSession) {
    ViSession vi = open(kInstrument);
    trace_sink_switches(1, 0, 1, 1);
    trace_sink_clear();
    EXPECT_EQ(multimetr_Disable(vi), VI_SUCCESS);
    EXPECT_EQ(lines(), (std::vector<std::string>{"locks session",
                                                 "calls Ivi_SetNeedToCheckStatus(vi,VI_TRUE)",
                                                 ":OPER:CH:ALL:OFF;", "unlocks session"}));
    EXPECT_TRUE(Ivi_NeedToCheckStatus(vi));

    ViInt16 result = 7;
    ViChar message[256] = "x";
    EXPECT_EQ(multimetr_self_test(vi, &result, message), VI_SUCCESS);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(message, "No error.");
    EXPECT_FALSE(Ivi_NeedToCheckStatus(vi));

    // The instrument answers only the code: the message is empty, not
    // whatever the buffer held.
    ViInt32 code = 7;
    ViChar errorMessage[256] = "stale text";
    trace_sink_clear();
    EXPECT_EQ(multimetr_error_query(vi, &code, errorMessage), VI_SUCCESS);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(errorMessage, "");
    EXPECT_TRUE(contains(lines(), ":SYST:ERR?"));
    EXPECT_TRUE(Ivi_NeedToCheckStatus(vi));
}

TEST_F(Sessions, RevisionQueryGivesBothTexts) {
    ViSession vi = open(kInstrument);
    ViChar driverRev[256] = {0};
    ViChar instrRev[256];
    // Fills the buffer without a terminator, so a length below 256 can only come from text that
    // the query ended itself. The wording of the instrument's revision is left open.
    std::memset(instrRev, 'x', sizeof instrRev);
    EXPECT_EQ(multimetr_revision_query(vi, driverRev, instrRev), VI_SUCCESS);
    EXPECT_STREQ(driverRev, "Driver: multimetr 1.0, Compiler: CVI 9.01, Components: IVIEngine "
                            "4.00, VISA-Spec 4.00");
    EXPECT_LT(std::strlen(instrRev), sizeof instrRev);
}

// A null output pointer: the invalid-parameter status with the position and
// the parameter's name, nothing sent, only the lock lines.
TEST_F(Sessions, UtilityNullPointersAreRefused) {
    // One session serves all rows. The lambdas capture it and the output variables by reference,
    // and they run while those are still in scope.
    ViSession vi = open(kInstrument);
    ViInt16 result = 0;
    ViChar text[256] = {0};
    ViInt32 code = 0;
    struct Row {
        const char *elaboration;
        // Counted from 1 with the session handle as the first parameter, so the first output is 2.
        int position;
        std::function<ViStatus()> call;
    };
    // The first row passes two null pointers and expects the error for the result, which shows
    // that the parameters are tested in their order.
    const Row rows[] = {
        {"Null address for Test Result", 2,
         [&] { return multimetr_self_test(vi, VI_NULL, VI_NULL); }},
        {"Null address for Test Message", 3,
         [&] { return multimetr_self_test(vi, &result, VI_NULL); }},
        {"Null address for Driver Revision", 2,
         [&] { return multimetr_revision_query(vi, VI_NULL, text); }},
        {"Null address for Instrument Revision", 3,
         [&] { return multimetr_revision_query(vi, text, VI_NULL); }},
        {"Null address for Error Code", 2,
         [&] { return multimetr_error_query(vi, VI_NULL, text); }},
        {"Null address for Error Message", 3,
         [&] { return multimetr_error_query(vi, &code, VI_NULL); }},
    };
    for (const Row &row : rows) {
        // Each row needs an empty record, or it could be judged by the error of the row before.
        Ivi_ClearErrorInfo(vi);
        trace_sink_switches(1, 1, 1, 1);
        trace_sink_clear();
        EXPECT_EQ(row.call(), kInvalidParameter) << row.elaboration;
        ErrorRecord record = errorRecord(vi);
        EXPECT_EQ(record.primary, kInvalidParameter);
        EXPECT_EQ(record.secondary, Ivi_ParamPositionError(row.position));
        EXPECT_EQ(record.elaboration, row.elaboration);
        // The lock is taken before the pointers are tested and is given back on the error path. No
        // VISA call or command comes between.
        EXPECT_EQ(lines(), (std::vector<std::string>{"locked season", "unlocked season"}));
    }
}

/* ---- logical names: failed opens, the default setup ---- */

// Sessions opened from a configuration store written for the test.
class StoreSessions : public Sessions {
  protected:
    // The thread's record belongs to no session, so it isn't emptied by closing one. It is cleared
    // here and again at the end, so that an expected error can't reach another test.
    void SetUp() override {
        Sessions::SetUp();
        Ivi_ClearErrorInfo(VI_NULL);
    }
    void TearDown() override {
        Ivi_ClearErrorInfo(VI_NULL);
        Sessions::TearDown();
    }
    void writeStore(const std::string &text) { store_.write(text); }
    // The calling thread's error as multimetr_GetError composes it.
    static std::string threadError(ViStatus &code) {
        ViChar text[1024] = "";
        // Starts as success, so a code that is not success afterwards was put there by the error
        // query.
        code = VI_SUCCESS;
        multimetr_GetError(VI_NULL, &code, (ViInt32)sizeof text, text);
        return text;
    }
    // One store serves the whole test: a further write puts a new text in place of the old one.
    ScopedStore store_;
};

// The cast shows a negative status as its 32 bits: the status 0xBFFC0004 gives "0xBFFC0004" and
// not a minus sign. Ten characters and the terminator fit in the 16.
std::string hexOf(ViStatus status) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", (unsigned)status);
    return text;
}

// Whatever fails an open, its code and its text stay on the calling thread's
// record after the session is given up.
TEST_F(StoreSessions, FailedOpenLeavesItsErrorOnTheThreadRecord) {
    struct Case {
        const char *resource;
        const char *options;
        ViInt16 esr;
        ViStatus status;
        const char *text; // a part of the composed text besides the code
    };
    writeStore("[NoSuchDmm]\nresource = NOSUCH0::7::INSTR\noptions = Simulate=0\n"
               "[BadSetupDmm]\nresource = GPIB0::22::INSTR\noptions = Simulate=1\n"
               "setup = 999999 = 1\n");
    // Covers the stages at which an open can fail: viOpen, reached by a resource and by a logical
    // name, then the status check, the default setup and the option string. The last row shows
    // that a logical name can't be given as an option.
    const Case cases[] = {
        {"NOSUCH0::7::INSTR", "Simulate=0", 0, VI_ERROR_RSRC_NFOUND, "Primary Error"},
        {"NoSuchDmm", "", 0, VI_ERROR_RSRC_NFOUND, "Primary Error"},
        {"GPIB0::22::INSTR", "Simulate=0,QueryInstrStatus=1", 4, kInstrumentStatus,
         "Primary Error"},
        {"BadSetupDmm", "", 0, IVI_ERROR_INVALID_ATTRIBUTE, "Default setup, line 7: attribute"},
        {"GPIB0::22::INSTR", "Simulate=1, LogicalName=BadSetupDmm", 0, IVI_ERROR_BAD_OPTION_NAME,
         "\"LogicalName\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.resource) + " " + c.options);
        Ivi_ClearErrorInfo(VI_NULL);
        ESRreturn = c.esr;
        ViSession vi = 99;
        EXPECT_EQ(multimetr_InitWithOptions((ViRsrc)c.resource, VI_TRUE, VI_FALSE, c.options, &vi),
                  c.status);
        ESRreturn = 0;
        EXPECT_EQ(vi, (ViSession)VI_NULL);
        EXPECT_EQ(Ivi_LiveSessionCount(), 0);
        ViStatus code = VI_SUCCESS;
        const std::string text = threadError(code);
        // The code is checked twice, as the value handed back and as hexadecimal digits inside the
        // text.
        EXPECT_EQ(code, c.status);
        EXPECT_NE(text.find(hexOf(c.status)), std::string::npos) << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
    // A malformed store fails every open with its line named.
    writeStore("[Dmm]\ncolour = red\n");
    Ivi_ClearErrorInfo(VI_NULL);
    ViSession vi = 99;
    EXPECT_EQ(multimetr_InitWithOptions((ViRsrc) "Dmm", VI_FALSE, VI_FALSE, "", &vi),
              IVI_ERROR_INVALID_FILE_FORMAT);
    ViStatus code = VI_SUCCESS;
    EXPECT_NE(threadError(code).find("Configuration store, line 2: key \"colour\""),
              std::string::npos);
    EXPECT_EQ(code, IVI_ERROR_INVALID_FILE_FORMAT);
}

// A default setup that fails on a live session is that session's error: the
// thread's record stays free for the error of a later failed open.
TEST_F(StoreSessions, ResetWithDefaultsRecordsOnItsSessionAlone) {
    // A range that a resistance takes and a voltage does not: the setup passes
    // at the open, with the instrument measuring resistance, and fails once
    // the user has chosen volts.
    writeStore("[RangeDmm]\nresource = GPIB0::22::INSTR\noptions = Simulate=0, RangeCheck=1\n"
               "setup = MULTIMETR_ATTR_RANGE = 100000\n");
    // Has to come before the open, because the open applies the setup and the range is judged by
    // the function in force at that moment.
    MultFunct = 5;
    ViSession vi = VI_NULL;
    ASSERT_EQ(multimetr_InitWithOptions((ViRsrc) "RangeDmm", VI_FALSE, VI_FALSE, "", &vi),
              VI_SUCCESS)
        << errorRecord(VI_NULL).elaboration;
    // Now 100000 is out of range for the function, so the same setup line that passed at the open
    // fails when it is applied again.
    ASSERT_EQ(
        multimetr_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, MULTIMETR_VAL_DC_VOLTS),
        VI_SUCCESS);
    const ViStatus failed = multimetr_ResetWithDefaults(vi);
    EXPECT_LT(failed, 0);
    const ErrorRecord onSession = errorRecord(vi);
    EXPECT_EQ(onSession.primary, failed);
    EXPECT_EQ(onSession.elaboration.rfind("Default setup, line 4: ", 0), 0u)
        << onSession.elaboration;
    // The error is on the session's record, and the thread's must still be empty.
    EXPECT_EQ(errorRecord(VI_NULL).primary, VI_SUCCESS);
    multimetr_close(vi);

    // Fails in viOpen after the first session is closed, so the code read below must be this
    // open's own and not the reset's.
    ViSession other = 99;
    EXPECT_EQ(multimetr_InitWithOptions((ViRsrc) "NOSUCH0::7::INSTR", VI_FALSE, VI_FALSE,
                                        "Simulate=0", &other),
              VI_ERROR_RSRC_NFOUND);
    ViStatus code = VI_SUCCESS;
    threadError(code);
    EXPECT_EQ(code, VI_ERROR_RSRC_NFOUND);
}

// The lines of a file of the source tree.
std::vector<std::string> sourceLines(const char *file) {
    std::ifstream in(std::string(OVIX_SOURCE_DIR) + "/" + file);
    // The fatal assertions can't be used in a function that returns a value. A file that can't be
    // opened is reported here and gives an empty list, which the callers then meet.
    EXPECT_TRUE(in.good()) << file;
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// The README's example store, as it stands there: the indented block after
// the first paragraph of its section "Logical names".
std::string readmeExampleStore() {
    const std::vector<std::string> all = sourceLines("README.md");
    size_t i = 0;
    // The heading is matched as a whole line. If it is reworded, both searches run to the end and
    // the check for an empty text reports it.
    while (i < all.size() && all[i] != "## Logical names")
        ++i;
    // Skips to the first line that begins with four spaces, wherever it comes after the heading.
    while (i < all.size() && all[i].rfind("    ", 0) != 0)
        ++i;
    std::string text;
    // The block ends at the first line that lacks the four spaces, so a wholly empty line inside
    // the example would cut it short. Just four characters are removed; deeper indentation stays
    // in the text.
    for (; i < all.size() && all[i].rfind("    ", 0) == 0; ++i)
        text += all[i].substr(4) + "\n";
    EXPECT_FALSE(text.empty()) << "no example store in README.md";
    return text;
}

// The README's example opens as it is written, with its options and its
// setup lines applied.
TEST_F(StoreSessions, ReadmeExampleStoreOpens) {
    // The values checked below repeat the README's example: the name BenchDmm, the resource, both
    // options and both setup lines. A change to the example has to be made here too.
    writeStore(readmeExampleStore());
    ViSession vi = VI_NULL;
    ASSERT_EQ(multimetr_InitWithOptions((ViRsrc) "BenchDmm", VI_FALSE, VI_FALSE, "", &vi),
              VI_SUCCESS)
        << errorRecord(VI_NULL).elaboration;
    ViChar text[256] = "";
    EXPECT_EQ(multimetr_GetAttributeViString(vi, VI_NULL, MULTIMETR_ATTR_IO_RESOURCE_DESCRIPTOR,
                                             (ViInt32)sizeof text, text),
              VI_SUCCESS);
    EXPECT_STREQ(text, "GPIB0::22::INSTR");
    ViBoolean simulate = VI_FALSE, query = VI_FALSE;
    EXPECT_EQ(multimetr_GetAttributeViBoolean(vi, VI_NULL, MULTIMETR_ATTR_SIMULATE, &simulate),
              VI_SUCCESS);
    EXPECT_EQ(multimetr_GetAttributeViBoolean(vi, VI_NULL, MULTIMETR_ATTR_QUERY_INSTRUMENT_STATUS,
                                              &query),
              VI_SUCCESS);
    EXPECT_EQ(simulate, VI_TRUE);
    EXPECT_EQ(query, VI_TRUE);
    ViInt32 source = 0;
    ViReal64 range = 0.0;
    EXPECT_EQ(multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SOURCE, &source),
              VI_SUCCESS);
    EXPECT_EQ(multimetr_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, &range),
              VI_SUCCESS);
    EXPECT_EQ(source, MULTIMETR_VAL_EXTERNAL);
    EXPECT_EQ(range, 10.0);
    multimetr_close(vi);
}

// Every "#define MULTIMETR_ATTR_<name> <decimal id>" of the driver's header.
std::vector<std::pair<std::string, ViAttr>> headerAttributeNames() {
    std::vector<std::pair<std::string, ViAttr>> names;
    for (const std::string &line : sourceLines("driver/multimetr.h")) {
        // Splitting at white space makes the number of blanks between the name and the id
        // irrelevant, and words after the id are ignored.
        std::istringstream words(line);
        std::string define, name, id;
        words >> define >> name >> id;
        if (define != "#define" || name.rfind("MULTIMETR_ATTR_", 0) != 0)
            continue;
        char *end = nullptr;
        const long value = std::strtol(id.c_str(), &end, 10);
        // The id must be there and be decimal to its last character: "0x10" stops at the "x" and
        // is reported, as is an id in parentheses. The empty case needs its own test, since there
        // the end of the number is also the end of the text.
        EXPECT_TRUE(!id.empty() && *end == '\0') << line << ": no decimal id";
        names.emplace_back(name, (ViAttr)value);
    }
    // With an empty list, the loop over the names would pass without testing anything.
    EXPECT_GT(names.size(), 0u) << "no attribute names in multimetr.h";
    return names;
}

// Each attribute's value after an open, by the first type that reads it:
// what an open's setup wrote, wherever it went.
std::string valuesOf(ViSession vi, const std::vector<std::pair<std::string, ViAttr>> &names) {
    std::string values;
    for (const auto &[name, id] : names) {
        // Fresh variables for each attribute, so that a failed getter can't leave the value of the
        // one before.
        ViInt32 i = 0;
        ViReal64 r = 0.0;
        ViBoolean b = VI_FALSE;
        ViChar text[256] = "";
        // An attribute that none of the four getters reads keeps just its name and "=", so it
        // still takes part in the comparison.
        values += name + "=";
        if (multimetr_GetAttributeViInt32(vi, VI_NULL, id, &i) == VI_SUCCESS)
            values += std::to_string(i);
        else if (multimetr_GetAttributeViReal64(vi, VI_NULL, id, &r) == VI_SUCCESS &&
                 std::snprintf(text, sizeof text, "%.17g", r) > 0)
            values += text;
        else if (multimetr_GetAttributeViBoolean(vi, VI_NULL, id, &b) == VI_SUCCESS)
            values += b ? "true" : "false";
        else if (multimetr_GetAttributeViString(vi, VI_NULL, id, (ViInt32)sizeof text, text) ==
                 VI_SUCCESS)
            values += std::string("\"") + text + "\"";
        values += "\n";
    }
    return values;
}

// A setup line takes every name that the driver's header gives an attribute
// (the engine's own attributes under the driver's names too), and it reaches
// the attribute that the same line by id reaches: the same status, the same
// message but for the line's own text, the same values after the open. No
// name is unknown.
TEST_F(StoreSessions, SetupLinesTakeEveryNameOfTheHeader) {
    const std::vector<std::pair<std::string, ViAttr>> names = headerAttributeNames();
    // What one open left behind, in a form that can be compared between two spellings of the same
    // attribute.
    struct Outcome {
        ViStatus status = VI_SUCCESS;
        std::string message; // of a failed open
        std::string values;  // of an open session
    };
    // Writes a store with a single setup line that gives the attribute the value 1, then opens by
    // its logical name. The line takes a name or a number, and every call starts from a new
    // session, so two outcomes differ just by the spelling.
    const auto openWith = [this, &names](const std::string &attribute) {
        writeStore("[Dmm]\nresource = GPIB0::22::INSTR\noptions = Simulate=1\nsetup = " +
                   attribute + " = 1\n");
        // Without this, a successful open could be given the message of an earlier failure.
        Ivi_ClearErrorInfo(VI_NULL);
        ViSession vi = VI_NULL;
        Outcome o;
        o.status = multimetr_InitWithOptions((ViRsrc) "Dmm", VI_FALSE, VI_FALSE, "", &vi);
        o.message = errorRecord(VI_NULL).elaboration;
        if (vi != VI_NULL) {
            o.values = valuesOf(vi, names);
            multimetr_close(vi);
        }
        return o;
    };
    for (const auto &[name, id] : names) {
        SCOPED_TRACE(name);
        const Outcome byName = openWith(name);
        const Outcome byId = openWith(std::to_string(id));
        // The value 1 need not suit every attribute, so the open may fail, provided that it fails
        // in the same way by id. Not knowing the attribute is the one error ruled out here.
        EXPECT_NE(byName.status, IVI_ERROR_INVALID_ATTRIBUTE) << byName.message;
        EXPECT_EQ(byName.status, byId.status);
        std::string message = byName.message;
        // The quotes are part of the search, so a name that begins a longer one, as
        // MULTIMETR_ATTR_RANGE begins MULTIMETR_ATTR_RANGE_CHECK, does not match inside it.
        const std::string quoted = "\"" + name + "\"";
        std::string quotedId = "\"";
        quotedId += std::to_string(id);
        quotedId += '"';
        // Searching from the start each time still ends: the replacement is a number in quotes and
        // can't contain the name again.
        for (size_t at = message.find(quoted); at != std::string::npos; at = message.find(quoted))
            message.replace(at, quoted.size(), quotedId);
        EXPECT_EQ(message, byId.message);
        EXPECT_EQ(byName.values, byId.values);
    }
    // The engine's own attributes keep their own names; the driver's header
    // names them the user's way: the user may not write the simulation.
    EXPECT_EQ(openWith("IVI_ATTR_CACHE").status, VI_SUCCESS);
    EXPECT_EQ(openWith("MULTIMETR_ATTR_SIMULATE").status, IVI_ERROR_IVI_ATTR_NOT_WRITABLE);
    EXPECT_EQ(openWith("MULTIMETR_ATTR_NO_SUCH_ONE").status, IVI_ERROR_INVALID_ATTRIBUTE);
    // Names are compared with regard to case, so the lower-case spelling of a known attribute is
    // unknown.
    EXPECT_EQ(openWith("multimetr_attr_cache").status, IVI_ERROR_INVALID_ATTRIBUTE);
}

} // namespace
