// Session support routines and the two engine-level callbacks: the status
// check, the default setup, operation-complete waiting, closing the I/O
// session and the range query.
#include "attr_session.h"

#include <string>
#include <vector>

namespace {

// The status expected wherever the instrument's event status reports an error.
const ViStatus kInstrumentStatusError = VI_STATUS(0xBFFA0001);

// The event-status bits 0x3C mean failure; no other bit does.
TEST_F(AttrSession, EventStatusErrorBits) {
    // 0x3C is 4 + 8 + 16 + 32. So 3, which is 1 + 2, passes, as does 256 above the low byte, while
    // 60 sets all four bits and -1 sets every bit of the 16-bit value.
    const struct {
        ViInt16 esr;
        ViStatus status;
    } cases[] = {{0, 0},
                 {1, 0},
                 {2, 0},
                 {3, 0},
                 {64, 0},
                 {128, 0},
                 {256, 0},
                 {4, kInstrumentStatusError},
                 {8, kInstrumentStatusError},
                 {16, kInstrumentStatusError},
                 {32, kInstrumentStatusError},
                 {60, kInstrumentStatusError},
                 {-1, kInstrumentStatusError}};
    for (const auto &c : cases) {
        Ivi_ClearErrorInfo(vi);
        ESRreturn = c.esr;
        EXPECT_EQ(multimetr_CheckStatusCallback(vi, io), c.status) << c.esr;
        if (c.status < 0) {
            // The secondary code and the text start with values the check must overwrite, so 0 and
            // "" below prove that the record was filled in.
            ViStatus primary = 0, secondary = -1;
            ViChar elaboration[256] = "x";
            EXPECT_EQ(Ivi_GetErrorInfo(vi, &primary, &secondary, elaboration), VI_SUCCESS);
            EXPECT_EQ(primary, c.status);
            EXPECT_EQ(secondary, 0);
            EXPECT_STREQ(elaboration, "");
        }
    }
}

// The mark is the driver's note that a status query is still due. Only a successful check clears
// it: with 4 the check fails and stays due, with 0 it passes and is done.
TEST_F(AttrSession, FailedStatusCheckLeavesTheMarkSet) {
    Open(SessionOptions{.queryStatus = true});
    ASSERT_EQ(Ivi_SetNeedToCheckStatus(vi, VI_TRUE), VI_SUCCESS);
    ESRreturn = 4;
    EXPECT_EQ(multimetr_CheckStatus(vi), kInstrumentStatusError);
    EXPECT_TRUE(Ivi_NeedToCheckStatus(vi));
    ESRreturn = 0;
    EXPECT_EQ(multimetr_CheckStatus(vi), VI_SUCCESS);
    EXPECT_FALSE(Ivi_NeedToCheckStatus(vi));
    // Nothing asked once the mark is clear.
    trace_sink_switches(0, 0, 1, 0);
    // This answer would make a check fail, so success together with an empty capture shows that
    // the instrument was not asked.
    ESRreturn = 4;
    EXPECT_EQ(multimetr_CheckStatus(vi), VI_SUCCESS);
    EXPECT_TRUE(TakeLines().empty());
}

// The mark alone is not enough: status querying must be enabled for the session too. As no check
// took place, the mark stays set for a later one.
TEST_F(AttrSession, StatusCheckIsSkippedWithoutStatusQuery) {
    ASSERT_EQ(Ivi_SetNeedToCheckStatus(vi, VI_TRUE), VI_SUCCESS);
    ESRreturn = 4;
    trace_sink_switches(0, 0, 1, 0);
    EXPECT_EQ(multimetr_CheckStatus(vi), VI_SUCCESS);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(Ivi_NeedToCheckStatus(vi));
}

TEST_F(AttrSession, DefaultSetupOnAnInstrumentSession) {
    Open(SessionOptions{.queryStatus = true});
    // The three variables start away from the default values, so the 1, 1 and 0 seen later must
    // have come from the setup's writes.
    TriggerCount = 9;
    SampleCount = 9;
    AutoZero = 1;
    trace_sink_switches(0, 0, 1, 1);
    EXPECT_EQ(multimetr_DefaultSetup(vi), VI_SUCCESS);
    EXPECT_EQ(TriggerCount, 1);
    EXPECT_EQ(SampleCount, 1);
    EXPECT_EQ(AutoZero, 0);
    // The setup ends with the status check done: the mark it set on its way has been cleared
    // again.
    EXPECT_FALSE(Ivi_NeedToCheckStatus(vi));
    std::vector<std::string> lines = TakeLines();
    // These lines are compared whole and in order, so each has to match the driver's trace text
    // letter for letter.
    const std::vector<std::string> driverLines = {
        "calls Ivi_InvalidateAllAttributes",
        "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)",
        "calls Ivi_SetNeedToCheckStatus with parameter TRUE (attribute CHECK_STATUS_CALLBACK)",
        "writes attribute : MULTIMETR_ATTR_TRIGGER_COUNT to 1 with flag "
        "IVI_VAL_DONT_MARK_AS_SET_BY_USER",
        "writes attribute : MULTIMETR_ATTR_SAMPLE_COUNT to 1 with flag "
        "IVI_VAL_DONT_MARK_AS_SET_BY_USER",
        "writes attribute : MULTIMETR_ATTR_AUTO_ZERO to MULTIMETR_VAL_AUTO_ZERO_OFF with flag "
        "IVI_VAL_DONT_MARK_AS_SET_BY_USER",
    };
    std::vector<std::string> found;
    // Picks the listed driver lines out of the mixed capture in the order they were logged. A line
    // that is missing, repeated or out of place makes the comparison below fail.
    for (const std::string &line : lines)
        for (const std::string &expected : driverLines)
            if (line == expected)
                found.push_back(line);
    EXPECT_EQ(found, driverLines);
    // The instrument's lines are checked for presence only, not for their order or number.
    EXPECT_TRUE(Contains(lines, "*CLS;*ESE 1;*SRE 32"));
    EXPECT_TRUE(Contains(lines, ":ZERO:AUTO OFF;"));
    EXPECT_TRUE(Contains(lines, "*ESR?"));
}

TEST_F(AttrSession, DefaultSetupFailsOnAnEventStatusError) {
    Open(SessionOptions{.queryStatus = true});
    // 32 is one of the bits in 0x3C, so the status check inside the setup fails and its status
    // becomes the result of the setup.
    ESRreturn = 32;
    EXPECT_EQ(multimetr_DefaultSetup(vi), kInstrumentStatusError);
    EXPECT_TRUE(Ivi_NeedToCheckStatus(vi));
}

TEST_F(AttrSession, DefaultSetupWhileSimulatingSendsNothing) {
    Open(SessionOptions{.simulate = true, .queryStatus = true});
    TriggerCount = 9;
    trace_sink_switches(0, 1, 1, 1);
    EXPECT_EQ(multimetr_DefaultSetup(vi), VI_SUCCESS);
    EXPECT_EQ(TriggerCount, 9);
    // The whole capture is compared here, so any command to the instrument would show up as an
    // extra line. The steps that fetch the I/O session and set the status mark are absent.
    EXPECT_EQ(TakeLines(),
              (std::vector<std::string>{
                  "calls Ivi_InvalidateAllAttributes",
                  "writes attribute : MULTIMETR_ATTR_TRIGGER_COUNT to 1 with flag "
                  "IVI_VAL_DONT_MARK_AS_SET_BY_USER",
                  "writes attribute : MULTIMETR_ATTR_SAMPLE_COUNT to 1 with flag "
                  "IVI_VAL_DONT_MARK_AS_SET_BY_USER",
                  "writes attribute : MULTIMETR_ATTR_AUTO_ZERO to MULTIMETR_VAL_AUTO_ZERO_OFF with "
                  "flag IVI_VAL_DONT_MARK_AS_SET_BY_USER",
              }));
    // The written value lives in the engine only: the attribute reads 1 while the instrument's
    // variable is still 9.
    ViInt32 count = 0;
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, "", MULTIMETR_ATTR_TRIGGER_COUNT, 0, &count), VI_SUCCESS);
    EXPECT_EQ(count, 1);
}

// The default setup's writes do not count as the user's: a later use by the
// driver warns that each was used without having been set, and a set by the
// user silences the warning.
TEST_F(AttrSession, DefaultSetupDoesNotMarkItsValuesAsSetByTheUser) {
    Open(SessionOptions{.interchangeCheck = true});
    ASSERT_EQ(multimetr_DefaultSetup(vi), VI_SUCCESS);
    // Set without the flag that the setup uses, so this attribute counts as the user's and must
    // stay out of the warnings.
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_TRIGGER_SLOPE, 0, 0), VI_SUCCESS);
    // Reading counts as use, and the warnings are queued in this order, which the expected list
    // repeats.
    for (ViAttr id : {MULTIMETR_ATTR_TRIGGER_COUNT, MULTIMETR_ATTR_SAMPLE_COUNT,
                      MULTIMETR_ATTR_AUTO_ZERO, MULTIMETR_ATTR_TRIGGER_SLOPE}) {
        ViInt32 value = -1;
        ASSERT_EQ(Ivi_GetAttributeViInt32(vi, "", id, 0, &value), VI_SUCCESS);
    }
    std::vector<std::string> warnings;
    ViChar text[256] = "";
    // Each call hands out one warning. An empty string marks the end of the queue, and the test
    // for it keeps that string out of the list.
    while (Ivi_GetNextInterchangeCheckString(vi, sizeof text, text) == VI_SUCCESS &&
           text[0] != '\0')
        warnings.push_back(text);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "Attribute MULTIMETR_ATTR_TRIGGER_COUNT was used without having been set.",
                  "Attribute MULTIMETR_ATTR_SAMPLE_COUNT was used without having been set.",
                  "Attribute MULTIMETR_ATTR_AUTO_ZERO was used without having been set."}));
}

// No service request ever comes from the simulated instrument: the wait
// times out, the failure is recorded, and the old time-out is back.
TEST_F(AttrSession, WaitForOPCTimesOutAndRestoresTheTimeout) {
    // The 1 is a time-out for this wait only; the attribute must be back at its earlier 5000
    // afterwards, even though the wait failed.
    EXPECT_EQ(multimetr_WaitForOPC(vi, 1), VI_ERROR_TMO);
    ViInt32 timeout = 0;
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_OPC_TIMEOUT, 0, &timeout),
              VI_SUCCESS);
    EXPECT_EQ(timeout, 5000);
    ViStatus primary = 0, secondary = -1;
    ViChar elaboration[256] = "";
    EXPECT_EQ(Ivi_GetErrorInfo(vi, &primary, &secondary, elaboration), VI_SUCCESS);
    EXPECT_EQ(primary, VI_ERROR_TMO);
}

TEST_F(AttrSession, WaitForOPCWhileSimulatingTouchesNothing) {
    Open(SessionOptions{.simulate = true});
    // The same short wait times out on an instrument session, so success here means that no wait
    // was started.
    EXPECT_EQ(multimetr_WaitForOPC(vi, 1), VI_SUCCESS);
}

TEST_F(AttrSession, CloseSessionClearsAndCloses) {
    trace_sink_switches(0, 0, 0, 1);
    // Keeps the handle so that VISA itself can be asked about it later: the invalid-object status
    // shows that the session was closed and not merely forgotten by the driver.
    ViSession closed = io;
    EXPECT_EQ(multimetr_CloseSession(vi), VI_SUCCESS);
    EXPECT_EQ(TakeLines(),
              (std::vector<std::string>{"reads attribute : IVI_ATTR_IO_SESSION",
                                        "writes attribute : IVI_ATTR_IO_SESSION to VI_NULL"}));
    ViSession stored = 1;
    EXPECT_EQ(Ivi_GetAttributeViSession(vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, &stored), VI_SUCCESS);
    EXPECT_EQ(stored, (ViSession)VI_NULL);
    ViUInt32 tmo = 0;
    EXPECT_EQ(viGetAttribute(closed, VI_ATTR_TMO_VALUE, &tmo), VI_ERROR_INV_OBJECT);
    // A second close finds no session and closes nothing.
    EXPECT_EQ(multimetr_CloseSession(vi), VI_SUCCESS);
    // The direct engine call above adds no line, so both lines come from the second close, which
    // still reads and writes the attribute without a session.
    EXPECT_EQ(TakeLines().size(), 2u);
}

TEST_F(AttrSession, QueryRangeAsksTheInstrument) {
    // 42.0 must come back unchanged: this query returns the instrument's plain answer, with no
    // coercion to a row of a range table.
    Range = 42.0;
    ViReal64 value = 0.0;
    trace_sink_switches(0, 0, 1, 0);
    EXPECT_EQ(multimetr_QueryRange(vi, io, &value), VI_SUCCESS);
    EXPECT_DOUBLE_EQ(value, 42.0);
    EXPECT_TRUE(Contains(TakeLines(), "RANGEQUERY?"));
}

// The file pass-throughs hand their arguments to the engine and return its
// status unchanged.
TEST_F(AttrSession, FilePassThroughsReturnTheEnginesStatus) {
    ViInt32 count = -1;
    // The directory does not exist, so opening the file fails and gives a known engine status to
    // compare. Only that status is checked, not the count.
    EXPECT_EQ(multimetr_ReadToFile(vi, "/nonexistent-dir/raw.bin", 16, IVI_VAL_TRUNCATE, &count),
              IVI_ERROR_CANNOT_OPEN_FILE);
    EXPECT_EQ(multimetr_WriteFromFile(vi, "/nonexistent-dir/raw.bin", 16, 0, &count),
              IVI_ERROR_CANNOT_OPEN_FILE);
}

} // namespace
