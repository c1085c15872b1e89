// The driver against the scriptable instrument double: the answers that the
// simulated instrument never gives (a time-out, over range, a wrong
// identification, a failing open, an error-queue message).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver_test_support.h"
#include "instrument_double.h"
#include "visa.h"

using namespace drvtest;

namespace {

// Each test starts from a double without leftovers: double_reset runs after the base set-up and
// empties the record of opened I/O sessions, so a test can count on double_opened() holding just
// its own.
class WithDouble : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        double_reset();
    }
    // Reading any attribute works as a probe for a live handle: VISA refuses it on a closed
    // session. The timeout value itself is dropped.
    static bool isOpen(ViSession io) {
        ViUInt32 timeout = 0;
        return viGetAttribute(io, VI_ATTR_TMO_VALUE, &timeout) == VI_SUCCESS;
    }
    // The status is ignored, so a closed session yields 0 here and fails a comparison with 5000.
    static ViUInt32 timeoutOf(ViSession io) {
        ViUInt32 timeout = 0;
        viGetAttribute(io, VI_ATTR_TMO_VALUE, &timeout);
        return timeout;
    }
};

TEST_F(WithDouble, OverRangeGivesTheEnginesNotANumberAndAWarning) {
    ViSession vi = open(kInstrument);
    ScriptedAnswer overRange;
    // Exactly 9.9e37 is the answer that the driver takes as over range; its two neighbouring
    // doubles count as readings, as the next test shows.
    overRange.real = 9.9e37;
    double_answer("FETC?", overRange);
    ViReal64 reading = 0.0;
    EXPECT_EQ(multimetr_Read(vi, 10, &reading), MULTIMETR_WARN_OVER_RANGE);
    ViBoolean isOverRange = VI_FALSE;
    // The reading is judged through the driver because a not-a-number never compares equal, not
    // even to itself, so EXPECT_EQ could not check it.
    EXPECT_EQ(multimetr_IsOverRange(vi, reading, &isOverRange), VI_SUCCESS);
    EXPECT_EQ(isOverRange, VI_TRUE);
    // The read was given a limit of 10, but the I/O session must be back at 5000 afterwards, or
    // later exchanges would run under the short limit.
    EXPECT_EQ(timeoutOf(Ivi_IOSession(vi)), 5000u);
    // Nothing is scripted again: an answer stays in force for its query until it is replaced or
    // the double is reset.
    EXPECT_EQ(multimetr_Fetch(vi, 10, &reading), MULTIMETR_WARN_OVER_RANGE);

    ViChar text[256] = {0};
    EXPECT_EQ(multimetr_error_message(vi, MULTIMETR_WARN_OVER_RANGE, text), VI_SUCCESS);
    EXPECT_STREQ(text, "Over range.");
}

TEST_F(WithDouble, AnswersNearOverRangeAreOrdinaryReadings) {
    ViSession vi = open(kInstrument);
    // One representable step above and one below 9.9e37, and the larger 1e38. A test for "at least
    // 9.9e37" in the driver would wrongly turn the first and the last into a warning.
    for (double value : {std::nextafter(9.9e37, 1e38), std::nextafter(9.9e37, 0.0), 1e38}) {
        ScriptedAnswer answer;
        answer.real = value;
        double_answer("FETC?", answer);
        ViReal64 reading = 0.0;
        EXPECT_EQ(multimetr_Read(vi, 10, &reading), VI_SUCCESS);
        EXPECT_EQ(reading, value);
    }
}

TEST_F(WithDouble, TimedOutReadIsTheMaxTimeError) {
    ViSession vi = open(kInstrument);
    ScriptedAnswer timeout;
    timeout.status = VI_ERROR_TMO;
    double_answer("FETC?", timeout);
    trace_sink_switches(0, 0, 0, 1);
    // Cleared after the open, so that the last line checked below comes from the read.
    trace_sink_clear();
    // A marker value: a failed read must leave the caller's variable as it was, so 123.0 has to
    // survive.
    ViReal64 reading = 123.0;
    // The read turns the VISA time-out into the driver's own code, and the error record holds that
    // code too, not VI_ERROR_TMO.
    EXPECT_EQ(multimetr_Read(vi, 10, &reading), MULTIMETR_ERROR_MAX_TIME_EXCEEDED);
    EXPECT_EQ(reading, 123.0);
    EXPECT_EQ(errorRecord(vi).primary, MULTIMETR_ERROR_MAX_TIME_EXCEEDED);
    // Putting the timeout back is the last attribute write traced, so it happens on the failing
    // path as well.
    EXPECT_EQ(lines().back(), "writes attribute : VI_ATTR_TMO_VALUE to 5000");
    EXPECT_EQ(timeoutOf(Ivi_IOSession(vi)), 5000u);
}

TEST_F(WithDouble, OtherReadFailuresAreRecordedAsTheyCome) {
    ViSession vi = open(kInstrument);
    ScriptedAnswer failure;
    failure.status = VI_ERROR_IO;
    double_answer("FETC?", failure);
    ViReal64 reading = 123.0;
    // Unlike a time-out, which the read translates, this status reaches both the caller and the
    // error record unchanged.
    EXPECT_EQ(multimetr_Fetch(vi, 10, &reading), VI_ERROR_IO);
    EXPECT_EQ(errorRecord(vi).primary, VI_ERROR_IO);
    EXPECT_EQ(reading, 123.0);
}

struct IdCase {
    const char *answer;
    bool passes;
};

// The match is on the leading characters and is case-sensitive: "MULTIMETR,Model 1,1234,1.0"
// passes, while "MULTIMET" is one letter short and "XMULTIMETR" has the name in the wrong place.
const IdCase kIdCases[] = {
    {"MULTIMETR", true},   {"MULTIMETR,Model 1,1234,1.0", true},
    {"multimetr", false},  {"MULTIMET", false},
    {"XMULTIMETR", false}, {"", false},
};

// A wrong identification fails the open with the I/O session closed; an
// answer that begins with "MULTIMETR" passes.
TEST_F(WithDouble, IdentificationQuery) {
    for (const IdCase &c : kIdCases) {
        double_reset();
        Ivi_ClearErrorInfo(VI_NULL);
        ScriptedAnswer idn;
        idn.text = c.answer;
        double_answer("*IDN?", idn);
        ViSession vi = 99;
        ViStatus status =
            multimetr_InitWithOptions(resource(), VI_TRUE, VI_FALSE, kInstrument, &vi);
        ASSERT_EQ(double_opened().size(), 1u);
        ViSession io = double_opened()[0];
        if (c.passes) {
            EXPECT_EQ(status, VI_SUCCESS) << c.answer;
            EXPECT_TRUE(isOpen(io));
            multimetr_close(vi);
        } else {
            EXPECT_EQ(status, kFailedIdQuery) << c.answer;
            // The failure outlives the session, on the thread's record.
            EXPECT_EQ(errorRecord(VI_NULL).primary, kFailedIdQuery) << c.answer;
            EXPECT_EQ(vi, (ViSession)VI_NULL);
            EXPECT_FALSE(isOpen(io)) << c.answer;
            EXPECT_EQ(Ivi_LiveSessionCount(), 0);
        }
        EXPECT_FALSE(isOpen(io));
    }
}

TEST_F(WithDouble, FailingStatusCheckClosesTheIoSession) {
    ScriptedAnswer esr;
    // A non-zero event status makes the status check fail. The identification query is switched
    // off in the call below, so it cannot be the cause.
    esr.integer = 4;
    double_answer("*ESR?", esr);
    ViSession vi = 99;
    EXPECT_EQ(multimetr_InitWithOptions(resource(), VI_FALSE, VI_TRUE, kInstrument, &vi),
              kInstrumentStatus);
    EXPECT_EQ(vi, (ViSession)VI_NULL);
    EXPECT_EQ(Ivi_LiveSessionCount(), 0);
    // The I/O session was really opened before the check failed, so there is one to close. ASSERT
    // guards the index on the next line.
    ASSERT_EQ(double_opened().size(), 1u);
    EXPECT_FALSE(isOpen(double_opened()[0]));
}

// A failed open may leave anything in the I/O session variable: the driver
// must not close it, here the handle of a session that belongs to the test.
TEST_F(WithDouble, FailedOpenClosesNothingItDidNotOpen) {
    ViSession rm = VI_NULL;
    ViSession foreign = VI_NULL;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    ASSERT_EQ(viOpen(rm, "GPIB0::5::INSTR", VI_NULL, VI_NULL, &foreign), VI_SUCCESS);
    // Scripted only after the test's own viOpen, which would otherwise be the call that fails. The
    // driver's viOpen then returns the error and leaves the foreign handle in its output.
    double_fail_open(VI_ERROR_RSRC_NFOUND, foreign);
    trace_sink_switches(0, 0, 0, 1);
    ViSession vi = 99;
    EXPECT_EQ(multimetr_InitWithOptions(resource(), VI_FALSE, VI_FALSE, kInstrument, &vi),
              VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(vi, (ViSession)VI_NULL);
    EXPECT_TRUE(isOpen(foreign));
    EXPECT_EQ(Ivi_LiveSessionCount(), 0);
    // The driver must not set up the foreign session either: no timeout is written to it.
    EXPECT_FALSE(contains(lines(), "writes attribute : VI_ATTR_TMO_VALUE to 5000"));
    viClose(foreign);
    viClose(rm);
}

TEST_F(WithDouble, ErrorQueryReadsCodeAndMessage) {
    ViSession vi = open(kInstrument);
    ScriptedAnswer entry;
    // One scripted answer carries both the number and the text, which the driver splits into code
    // and message.
    entry.integer = -113;
    entry.text = "Undefined header";
    double_answer(":SYST:ERR?", entry);
    ViInt32 code = 0;
    ViChar message[256] = "stale";
    EXPECT_EQ(multimetr_error_query(vi, &code, message), VI_SUCCESS);
    EXPECT_EQ(code, -113);
    EXPECT_STREQ(message, "Undefined header");

    ScriptedAnswer failure;
    failure.status = VI_ERROR_TMO;
    // Replaces the answer scripted above for the same query.
    double_answer(":SYST:ERR?", failure);
    std::strcpy(message, "stale");
    EXPECT_EQ(multimetr_error_query(vi, &code, message), VI_ERROR_TMO);
    EXPECT_EQ(errorRecord(vi).primary, VI_ERROR_TMO);
}

TEST_F(WithDouble, SelfTestHandsOnTheInstrumentsAnswer) {
    ViSession vi = open(kInstrument);
    ScriptedAnswer answer;
    // A non-zero self-test answer is a result, not a driver error: the call still succeeds, and
    // the message stays "No error.".
    answer.integer = 3;
    double_answer("*TST?", answer);
    ViInt16 result = 0;
    ViChar message[256] = {0};
    EXPECT_EQ(multimetr_self_test(vi, &result, message), VI_SUCCESS);
    EXPECT_EQ(result, 3);
    EXPECT_STREQ(message, "No error.");
}

// The two ways the self test fails: a failed read of the answer ends it
// before the message and the status check; a failing status check comes
// after both outputs were written.
TEST_F(WithDouble, SelfTestFailures) {
    ViSession vi = open(kInstrument);
    ScriptedAnswer timeout;
    timeout.status = VI_ERROR_TMO;
    double_answer("*TST?", timeout);
    ViInt16 result = -7;
    ViChar message[256] = "stale";
    // Drops the traffic of the open, so that the count of 2 below covers the self test alone.
    double_clear_exchanges();
    EXPECT_EQ(multimetr_self_test(vi, &result, message), VI_ERROR_TMO);
    EXPECT_EQ(errorRecord(vi).primary, VI_ERROR_TMO);
    EXPECT_EQ(errorRecord(vi).secondary, 0);
    EXPECT_STREQ(message, "stale");
    EXPECT_EQ(result, -7);
    // Only the query and its read: no status check.
    ASSERT_EQ(double_exchanges().size(), 2u);
    EXPECT_EQ(double_exchanges()[0].format, "*TST?");
    EXPECT_EQ(double_exchanges()[1].format, "%hd");

    ScriptedAnswer answer;
    answer.integer = 3;
    double_answer("*TST?", answer);
    ScriptedAnswer esr;
    esr.integer = 4;
    double_answer("*ESR?", esr);
    // The record still holds the time-out of the first half. Clearing it ensures that the primary
    // error checked below was set by this second call.
    multimetr_ClearError(vi);
    EXPECT_EQ(multimetr_self_test(vi, &result, message), kInstrumentStatus);
    EXPECT_EQ(result, 3);
    EXPECT_STREQ(message, "No error.");
    EXPECT_EQ(errorRecord(vi).primary, kInstrumentStatus);
}

// A service request after "*OPC" ends the wait at once with success; the
// event is then disabled and its queue empty (a second request queued with
// the first is discarded).
TEST_F(WithDouble, OperationCompleteWaitTakesTheServiceRequest) {
    ViSession vi = open(kInstrument);
    ViAddr callback = VI_NULL;
    // The wait is reached through the engine attribute that holds its callback, and is then called
    // directly with the driver session and its I/O session.
    ASSERT_EQ(Ivi_GetAttributeViAddr(vi, VI_NULL, IVI_ATTR_OPC_CALLBACK, 0, &callback), VI_SUCCESS);
    ASSERT_NE(callback, (ViAddr)VI_NULL);
    ViSession io = Ivi_IOSession(vi);
    // Two requests: the first ends the wait, the second would remain in the queue if the driver
    // did not discard it.
    double_request_service_on("*OPC", 2);
    double_clear_exchanges();
    Ivi_ClearErrorInfo(vi);
    EXPECT_EQ(((IviOPCCallbackPtr)callback)(vi, io), VI_SUCCESS);
    // "*OPC" is the only text for the instrument; the rest goes to VISA.
    ASSERT_EQ(double_exchanges().size(), 1u);
    EXPECT_EQ(double_exchanges()[0].format, "*OPC");
    EXPECT_EQ(errorRecord(vi).primary, VI_SUCCESS);
    // Disabled: nothing more can be queued.
    EXPECT_EQ(viStandInQueueEvent(io, VI_EVENT_SERVICE_REQ), VI_ERROR_NENABLED);
    // Discarded: enabled again, nothing is waiting.
    ASSERT_EQ(viEnableEvent(io, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // A timeout of 0 only polls the queue. The event had to be enabled first, as a wait on a
    // disabled event reports that instead of an empty queue.
    EXPECT_EQ(viWaitOnEvent(io, VI_EVENT_SERVICE_REQ, 0, VI_NULL, VI_NULL), VI_ERROR_TMO);
    viDisableEvent(io, VI_EVENT_SERVICE_REQ, VI_QUEUE);
}

TEST_F(WithDouble, InstrumentReadOfTheRangeUsesTheRangeQuery) {
    // With simulation and caching both off, getting the attribute has to go to the instrument, so
    // the query shows up among the writes.
    ViSession vi = open("Simulate=0,RangeCheck=1,QueryInstrStatus=0,Cache=0");
    ViReal64 autoRange = 0.0;
    EXPECT_EQ(multimetr_GetAutoRangeValue(vi, &autoRange), VI_SUCCESS);
    EXPECT_EQ(autoRange, 10.0);
    EXPECT_TRUE(contains(double_writes(), "RANGEQUERY?"));
}

// A logical name of the engine's configuration store, written for the test.
class LogicalNames : public WithDouble {
  protected:
    ScopedStore store_{"# stores of the driver tests\n"
                       "[GoodDmm]\n"
                       "resource = GPIB0::9::INSTR\n"
                       "options = Simulate=0,QueryInstrStatus=1\n"
                       "setup = 1250005 = 0.5\n"
                       "[BadSetupDmm]\n"
                       "resource = GPIB0::9::INSTR\n"
                       "options = Simulate=0,QueryInstrStatus=1\n"
                       "setup = 999999 = 1\n"};
};

TEST_F(LogicalNames, OpenTakesTheStoredResourceAndAppliesTheSetup) {
    trace_sink_switches(0, 0, 0, 1);
    ViSession vi = VI_NULL;
    // The options argument is empty: simulation off and status checking on come from the store
    // entry, as does the resource.
    ASSERT_EQ(multimetr_InitWithOptions((ViRsrc) "GoodDmm", VI_TRUE, VI_FALSE, "", &vi),
              VI_SUCCESS);
    EXPECT_FALSE(contains(lines(), "reads attribute flags : IVI_ATTR_IO_RESOURCE_DESCRIPTOR"));
    ViReal64 delay = 0.0;
    EXPECT_EQ(multimetr_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_DELAY, &delay),
              VI_SUCCESS);
    // This is the value of the entry's setup line, "1250005 = 0.5", read back through the driver.
    EXPECT_EQ(delay, 0.5);
    // The setup comes after the session initialisation's identification query.
    EXPECT_TRUE(inOrder(double_writes(), {"*IDN?", ":TRIG:DEL %le;"}));
    ASSERT_EQ(double_opened().size(), 1u);
    EXPECT_TRUE(isOpen(double_opened()[0]));
    EXPECT_EQ(multimetr_close(vi), VI_SUCCESS);
    // double_opened() still lists the handle after the close, so the same index can be used to see
    // that it is dead.
    EXPECT_FALSE(isOpen(double_opened()[0]));
}

// A failing default setup gives the session up, and its I/O session with it.
TEST_F(LogicalNames, FailingSetupClosesTheIoSession) {
    ViSession vi = 99;
    // Any negative status will do: the test fixes that the setup line for 999999 fails the open,
    // not which code it gives.
    EXPECT_LT(multimetr_InitWithOptions((ViRsrc) "BadSetupDmm", VI_FALSE, VI_FALSE, "", &vi), 0);
    EXPECT_EQ(vi, (ViSession)VI_NULL);
    EXPECT_EQ(Ivi_LiveSessionCount(), 0);
    ASSERT_EQ(double_opened().size(), 1u);
    EXPECT_FALSE(isOpen(double_opened()[0]));
}

} // namespace
