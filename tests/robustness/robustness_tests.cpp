// Robustness of the driver's public interface: every public function with
// handle 0, an unknown handle and a closed one; null pointers; buffer sizes 0
// and 1 (and a negative size with a full-size buffer); resource names and
// option strings of 0, 255, 256 and 10 000 characters. Each call must give a
// status and a readable text, write nothing beyond its buffers and leave
// other sessions as they were. Buffers live on the heap at their exact size,
// so that AddressSanitizer sees any write beyond them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "../support/scoped_store.h"
#include "ivi_engine.h"
#include "multimetr.h"
#include "trace_console.h"
#include "trace_sink.h"

namespace {

// The top bit of this pattern is set, so as a signed 32-bit status it is negative (-1074135025).
// That is what lets the tests below tell errors from successes and warnings with a plain
// comparison against 0.
constexpr ViStatus kInvalidParameter = VI_STATUS(0xBFFA000F);
constexpr ViStatus kInvalidSession = VI_STATUS(0xBFFA1190);
// The tests rely on the engine never having issued this value. It stands for a handle that was
// never opened, as opposed to one that was opened and closed again.
constexpr ViSession kUnknownHandle = 0x7FFF1234;

// The open functions take a non-const ViRsrc, so calls cast this array. It is a const object, so
// the driver may read it but must not write through the pointer.
const char kResource[] = "GPIB0::22::INSTR";
// The test-name lambdas and the length cases recognise this string by its address, not by its
// text. Pass this array itself as a parameter: an equal literal written elsewhere would be named
// "Instrument". The text is 50 characters long, which matters to optionsOfLength().
const char kSimulate[] = "Simulate=1,RangeCheck=1,QueryInstrStatus=1,Cache=1";
// Differs from kSimulate in the Simulate flag alone, so a case that passes with one and fails with
// the other points at the simulation branch of the driver.
const char kInstrument[] = "Simulate=0,RangeCheck=1,QueryInstrStatus=1,Cache=1";

// A text buffer of exactly size bytes, filled with a mark.
struct Buffer {
    // The vector is allocated at exactly the requested size, with no spare room, so a write one
    // byte too far leaves the heap block. The checks below see only what happened inside the
    // block.
    std::vector<char> bytes;
    explicit Buffer(size_t size) : bytes(size, '#') {}
    char *data() { return bytes.data(); }
    // The search is bounded by the buffer's size, so a missing NUL gives false instead of a read
    // past the end. Check this before handing data() to strlen or std::string.
    bool terminated() const { return memchr(bytes.data(), '\0', bytes.size()) != nullptr; }
    // Compares each byte with the fill mark. A call that wrote the mark character itself would go
    // unnoticed, which is acceptable for the texts and NUL bytes looked for here.
    bool untouched() const {
        for (char c : bytes)
            if (c != '#')
                return false;
        return true;
    }
};

// The driver's text for a status: present, NUL-terminated within 256 bytes.
::testing::AssertionResult readable(ViStatus status) {
    // The text is asked for with session 0, so the helper works equally well for a status that
    // came from a dead handle. A positive return, a warning, still counts as success; a negative
    // one fails.
    Buffer text(256);
    ViStatus st = multimetr_error_message(VI_NULL, status, text.data());
    if (st < 0)
        return ::testing::AssertionFailure() << "no text for 0x" << std::hex << status;
    // The terminator is looked for first, and the first byte is then compared with NUL, so that an
    // empty text fails as well: a caller must get something to read.
    if (!text.terminated() || text.bytes[0] == '\0')
        return ::testing::AssertionFailure()
               << "empty or unterminated text for 0x" << std::hex << status;
    return ::testing::AssertionSuccess() << text.data();
}

// The composed error text of a session (or of the caller, vi 0): it fits the
// driver's 1024 bytes and the size rule holds.
::testing::AssertionResult errorTextFits(ViSession vi) {
    // The first call passes size 0 with no buffer and gets back the size needed, NUL included. An
    // empty text therefore needs 1 and a text of three characters needs 4; 0 or a negative status
    // is a failure.
    ViStatus code = 0;
    ViStatus needed = multimetr_GetError(vi, &code, 0, VI_NULL);
    if (needed < 1 || needed > 1024)
        return ::testing::AssertionFailure() << "needed size " << needed;
    Buffer text(1024);
    // This second call must return 0, since 1024 bytes are enough for the whole text. Its length
    // plus one must equal the size reported before, so the size query must leave the recorded
    // error in place.
    ViStatus st = multimetr_GetError(vi, &code, 1024, text.data());
    // The order of the conditions matters: strlen runs only once terminated() has found a NUL
    // inside the buffer.
    if (st != 0 || !text.terminated() || (ViStatus)strlen(text.data()) + 1 != needed)
        return ::testing::AssertionFailure() << "GetError gave " << st;
    return ::testing::AssertionSuccess();
}

// Returns the elaboration text recorded for a session, or for the calling thread when vi is 0. The
// status is ignored and the array starts zeroed, so a call that writes nothing gives an empty
// string, which then fails the caller's comparison.
std::string elaboration(ViSession vi) {
    ViChar text[256] = {0};
    Ivi_GetErrorInfo(vi, VI_NULL, VI_NULL, text);
    return text;
}

// Base of the plain tests and of the three parameterised fixtures below. It gives each test the
// same starting state and closes the sessions that were opened through open(), even when an
// assertion ends the test early.
class Robustness : public ::testing::Test {
  protected:
    void SetUp() override {
        // No configuration store: only plain resource names.
        setenv("IVI_CONFIG_STORE", "/nonexistent/ovix-robustness-store.txt", 1);
        // These globals live outside the fixture and would carry their values from one test into
        // the next, so they are set again each time.
        testpanel = 4;
        ESRreturn = 0;
        // The trace switches are on throughout the test body because BadHandle compares the lines
        // written. The sink is emptied afterwards so that a test starts without lines from the one
        // before it.
        trace_sink_switches(1, 1, 1, 1);
        trace_sink_clear();
        // Clears the error record of the calling thread, which outlives a single test. Otherwise a
        // text left by an earlier test could satisfy a check on session 0.
        multimetr_ClearError(VI_NULL);
    }
    void TearDown() override {
        // Tracing goes off before the sessions are closed, so that the closing calls add no lines
        // to the sink. Handles that a test closes itself must stay out of sessions_, or they would
        // be closed twice here.
        trace_sink_switches(0, 0, 0, 0);
        for (ViSession vi : sessions_)
            multimetr_close(vi);
    }
    // Opens a session that TearDown closes. A failed open is reported with EXPECT, because the
    // ASSERT macros return without a value and cannot be used in a function that returns a handle.
    // Callers must therefore check for VI_NULL before they go on.
    ViSession open(const char *options) {
        ViSession vi = VI_NULL;
        EXPECT_EQ(multimetr_InitWithOptions((ViRsrc)kResource, VI_FALSE, VI_FALSE, options, &vi),
                  VI_SUCCESS)
            << options;
        if (vi != VI_NULL)
            sessions_.push_back(vi);
        return vi;
    }

  private:
    std::vector<ViSession> sessions_;
};

// ---- every public function with a bad handle ----

struct Call {
    const char *name;
    // Takes the handle alone; the other arguments are fixed inside the lambda and valid in
    // themselves, so that the handle is what the call has to object to.
    std::function<ViStatus(ViSession)> run;
    bool takesNullSession; // vi 0 names the caller's error record
};

// Runs a call that fills a 256-byte text. Either outcome is accepted: a NUL within the buffer, or
// no byte changed, as when the call fails early. Text written without a terminator is a failure.
// The status is passed on for the caller to judge.
ViStatus withText(const std::function<ViStatus(ViChar *)> &f) {
    Buffer b(256);
    ViStatus st = f(b.data());
    EXPECT_TRUE(b.terminated() || b.untouched());
    return st;
}

// Builds the table once, on first use, and hands out a reference to it. The names are more than
// labels: lockFailureLines() looks them up, and the test singles out "error_message" by name, so a
// renamed row must be renamed there too.
const std::vector<Call> &publicCalls() {
    static const std::vector<Call> calls = {
        {"close", [](ViSession vi) { return multimetr_close(vi); }, false},
        {"reset", [](ViSession vi) { return multimetr_reset(vi); }, false},
        {"ResetWithDefaults", [](ViSession vi) { return multimetr_ResetWithDefaults(vi); }, false},
        {"Disable", [](ViSession vi) { return multimetr_Disable(vi); }, false},
        {"self_test",
         [](ViSession vi) {
             ViInt16 result = 0;
             return withText([&](ViChar *t) { return multimetr_self_test(vi, &result, t); });
         },
         false},
        {"revision_query",
         [](ViSession vi) {
             // This second text buffer is not examined, but it still has its exact size on the
             // heap, so an overrun of it is visible to AddressSanitizer. The driver's text goes
             // through withText().
             Buffer instr(256);
             return withText(
                 [&](ViChar *t) { return multimetr_revision_query(vi, t, instr.data()); });
         },
         false},
        {"error_query",
         [](ViSession vi) {
             ViInt32 code = 0;
             return withText([&](ViChar *t) { return multimetr_error_query(vi, &code, t); });
         },
         false},
        {"error_message",
         [](ViSession vi) {
             return withText([&](ViChar *t) {
                 return multimetr_error_message(vi, MULTIMETR_ERROR_MAX_TIME_EXCEEDED, t);
             });
         },
         true},
        {"GetError",
         [](ViSession vi) {
             ViStatus code = 0;
             // withText() is fixed at 256 bytes, and this function's text may take 1024, so the
             // same check is repeated here with the larger buffer. The size passed to the call
             // must stay equal to the buffer's.
             Buffer b(1024);
             ViStatus st = multimetr_GetError(vi, &code, 1024, b.data());
             EXPECT_TRUE(b.terminated() || b.untouched());
             return st;
         },
         true},
        {"ClearError", [](ViSession vi) { return multimetr_ClearError(vi); }, true},
        {"GetAttributeViInt32",
         [](ViSession vi) {
             ViInt32 v = 0;
             return multimetr_GetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, &v);
         },
         false},
        {"GetAttributeViReal64",
         [](ViSession vi) {
             ViReal64 v = 0;
             return multimetr_GetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, &v);
         },
         false},
        {"GetAttributeViString",
         [](ViSession vi) {
             return withText([&](ViChar *t) {
                 // The 256 given as the size must match the buffer that withText() allocates; a
                 // larger number would permit the driver to write beyond it.
                 return multimetr_GetAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE,
                                                       256, t);
             });
         },
         false},
        {"GetAttributeViBoolean",
         [](ViSession vi) {
             ViBoolean v = 0;
             return multimetr_GetAttributeViBoolean(vi, "", IVI_ATTR_RANGE_CHECK, &v);
         },
         false},
        {"GetAttributeViSession",
         [](ViSession vi) {
             ViSession v = 0;
             return multimetr_GetAttributeViSession(vi, "", IVI_ATTR_IO_SESSION, &v);
         },
         false},
        {"SetAttributeViInt32",
         [](ViSession vi) {
             return multimetr_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION,
                                                  MULTIMETR_VAL_DC_VOLTS);
         },
         false},
        {"SetAttributeViReal64",
         [](ViSession vi) {
             return multimetr_SetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, 10.0);
         },
         false},
        {"SetAttributeViString",
         [](ViSession vi) {
             return multimetr_SetAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE,
                                                   "MULTIMETR");
         },
         false},
        {"SetAttributeViBoolean",
         [](ViSession vi) {
             return multimetr_SetAttributeViBoolean(vi, "", IVI_ATTR_RANGE_CHECK, VI_TRUE);
         },
         false},
        {"SetAttributeViSession",
         [](ViSession vi) {
             return multimetr_SetAttributeViSession(vi, "", IVI_ATTR_IO_SESSION, VI_NULL);
         },
         false},
        {"CheckAttributeViInt32",
         [](ViSession vi) {
             return multimetr_CheckAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION,
                                                    MULTIMETR_VAL_DC_VOLTS);
         },
         false},
        {"CheckAttributeViReal64",
         [](ViSession vi) {
             return multimetr_CheckAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, 10.0);
         },
         false},
        {"CheckAttributeViString",
         [](ViSession vi) {
             return multimetr_CheckAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE,
                                                     "MULTIMETR");
         },
         false},
        {"CheckAttributeViBoolean",
         [](ViSession vi) {
             return multimetr_CheckAttributeViBoolean(vi, "", IVI_ATTR_RANGE_CHECK, VI_TRUE);
         },
         false},
        {"CheckAttributeViSession",
         [](ViSession vi) {
             return multimetr_CheckAttributeViSession(vi, "", IVI_ATTR_IO_SESSION, VI_NULL);
         },
         false},
        {"InvalidateAllAttributes",
         [](ViSession vi) { return multimetr_InvalidateAllAttributes(vi); }, false},
        {"GetNextCoercionRecord",
         [](ViSession vi) {
             return withText(
                 [&](ViChar *t) { return multimetr_GetNextCoercionRecord(vi, 256, t); });
         },
         false},
        {"GetNextInterchangeWarning",
         [](ViSession vi) {
             return withText(
                 [&](ViChar *t) { return multimetr_GetNextInterchangeWarning(vi, 256, t); });
         },
         false},
        {"ResetInterchangeCheck", [](ViSession vi) { return multimetr_ResetInterchangeCheck(vi); },
         false},
        {"ClearInterchangeWarnings",
         [](ViSession vi) { return multimetr_ClearInterchangeWarnings(vi); }, false},
        {"LockSession",
         [](ViSession vi) {
             // The flag starts clear and tells whether the lock was really taken. It is released
             // again only in that case, so a successful call leaves nothing held for the rows that
             // follow. The status returned is that of the lock, not of the unlock.
             ViBoolean has = VI_FALSE;
             ViStatus st = multimetr_LockSession(vi, &has);
             if (has)
                 multimetr_UnlockSession(vi, &has);
             return st;
         },
         false},
        {"UnlockSession",
         [](ViSession vi) {
             // The flag claims a hold, so the call has to look at the handle. With a clear flag
             // there is nothing to release, and the engine's unlock then reports success, as its
             // lock tests show for an open session.
             ViBoolean has = VI_TRUE;
             return multimetr_UnlockSession(vi, &has);
         },
         false},
        {"WriteInstrData", [](ViSession vi) { return multimetr_WriteInstrData(vi, "*IDN?"); },
         false},
        {"ReadInstrData",
         [](ViSession vi) {
             ViInt32 n = 0;
             Buffer b(256);
             return multimetr_ReadInstrData(vi, 256, b.data(), &n);
         },
         false},
        {"ConfigureMeasurement",
         [](ViSession vi) {
             return multimetr_ConfigureMeasurement(vi, MULTIMETR_VAL_DC_VOLTS, 10.0, 0.001);
         },
         false},
        {"ConfigureTrigger",
         [](ViSession vi) { return multimetr_ConfigureTrigger(vi, MULTIMETR_VAL_IMMEDIATE, 0.0); },
         false},
        {"ConfigureMultiPoint",
         [](ViSession vi) {
             return multimetr_ConfigureMultiPoint(vi, 1, 1, MULTIMETR_VAL_IMMEDIATE, 0.001);
         },
         false},
        {"ConfigureACBandwidth",
         [](ViSession vi) { return multimetr_ConfigureACBandwidth(vi, 10.0, 1000.0); }, false},
        {"ConfigureThermocouple",
         [](ViSession vi) { return multimetr_ConfigureThermocouple(vi, 1, 1); }, false},
        {"ConfigureRTD", [](ViSession vi) { return multimetr_ConfigureRTD(vi, 0.00385, 100.0); },
         false},
        {"ConfigureFrequencyVoltageRange",
         [](ViSession vi) { return multimetr_ConfigureFrequencyVoltageRange(vi, 1.0); }, false},
        {"ConfigureTransducerType",
         [](ViSession vi) { return multimetr_ConfigureTransducerType(vi, 1); }, false},
        {"ConfigureFixedRefJunction",
         [](ViSession vi) { return multimetr_ConfigureFixedRefJunction(vi, 25.0); }, false},
        {"ConfigureThermistor",
         [](ViSession vi) { return multimetr_ConfigureThermistor(vi, 5000.0); }, false},
        {"ConfigureMeasCompleteDest",
         [](ViSession vi) { return multimetr_ConfigureMeasCompleteDest(vi, -1); }, false},
        {"ConfigureTriggerSlope",
         [](ViSession vi) { return multimetr_ConfigureTriggerSlope(vi, 0); }, false},
        {"ConfigureAutoZeroMode",
         [](ViSession vi) { return multimetr_ConfigureAutoZeroMode(vi, 0); }, false},
        {"ConfigurePowerLineFrequency",
         [](ViSession vi) { return multimetr_ConfigurePowerLineFrequency(vi, 50.0); }, false},
        {"GetAutoRangeValue",
         [](ViSession vi) {
             ViReal64 v = 0;
             return multimetr_GetAutoRangeValue(vi, &v);
         },
         false},
        {"GetApertureTimeInfo",
         [](ViSession vi) {
             ViReal64 t = 0;
             ViInt32 u = 0;
             return multimetr_GetApertureTimeInfo(vi, &t, &u);
         },
         false},
        {"Read",
         [](ViSession vi) {
             ViReal64 v = 0;
             return multimetr_Read(vi, 1000, &v);
         },
         false},
        {"Initiate", [](ViSession vi) { return multimetr_Initiate(vi); }, false},
        {"Fetch",
         [](ViSession vi) {
             ViReal64 v = 0;
             return multimetr_Fetch(vi, 1000, &v);
         },
         false},
        {"ReadMultiPoint",
         [](ViSession vi) {
             // Four elements, as the size argument says. The count is received separately, so a
             // failing call has no reason to touch the array.
             std::vector<ViReal64> a(4);
             ViInt32 n = 0;
             return multimetr_ReadMultiPoint(vi, 1000, 4, a.data(), &n);
         },
         false},
        {"FetchMultiPoint",
         [](ViSession vi) {
             std::vector<ViReal64> a(4);
             ViInt32 n = 0;
             return multimetr_FetchMultiPoint(vi, 1000, 4, a.data(), &n);
         },
         false},
        {"Abort", [](ViSession vi) { return multimetr_Abort(vi); }, false},
        {"SendSoftwareTrigger", [](ViSession vi) { return multimetr_SendSoftwareTrigger(vi); },
         false},
        {"IsOverRange",
         [](ViSession vi) {
             ViBoolean over = VI_FALSE;
             return multimetr_IsOverRange(vi, 1.0, &over);
         },
         false},
    };
    return calls;
}

// The trace lines of a public function whose lock fails, with every switch
// on: the unlock line of its exit and nothing else (error_message, whose
// lock failure goes unreported, also its lock line). Functions not listed
// write none.
struct LockFailureLines {
    const char *name;
    // Compared as a whole vector, so number, order and exact wording count. "season" against
    // "session" and "unlocks" against "unlocked" are differences the test holds the driver to.
    std::vector<std::string> lines;
};

const LockFailureLines kLockFailureLines[] = {
    {"close", {"unlocked session"}},
    {"reset", {"unlocks session"}},
    {"ResetWithDefaults", {"unlocks session"}},
    {"Disable", {"unlocks session"}},
    {"self_test", {"unlocked season"}},
    {"revision_query", {"unlocked season"}},
    {"error_query", {"unlocked season"}},
    {"error_message", {"locked season", "unlocked season"}},
    {"GetError", {"unlocked season"}},
    {"ConfigureMeasurement", {"unlocked season"}},
    {"ConfigureTrigger", {"unlocked session"}},
    {"Read", {"unlocked session"}},
    {"Initiate", {"unlocked season"}},
    {"Fetch", {"unlocked session"}},
};

// Finds the row by its exact name. A name that is not in the table gives an empty list, which
// demands that the function write no trace line at all; a misspelt row therefore shows up as
// unexpected lines, not as a skipped check.
std::vector<std::string> lockFailureLines(const char *name) {
    for (const LockFailureLines &l : kLockFailureLines)
        if (strcmp(l.name, name) == 0)
            return l.lines;
    return {};
}

enum HandleKind { HANDLE_ZERO, HANDLE_UNKNOWN, HANDLE_CLOSED };

// The base class is already a gtest fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class BadHandle : public Robustness, public ::testing::WithParamInterface<HandleKind> {};

TEST_P(BadHandle, EveryPublicFunctionGivesAStatusAndLeavesOtherSessionsAlone) {
    // The bystander session: it is opened before any bad call is made and must still give a
    // reading when all of them are done.
    ViSession other = open(kSimulate);
    ASSERT_NE(other, VI_NULL);
    ViSession vi = VI_NULL;
    if (GetParam() == HANDLE_UNKNOWN)
        vi = kUnknownHandle;
    if (GetParam() == HANDLE_CLOSED) {
        // Opened directly and not through open(), because the handle is closed two lines further
        // on and TearDown must not close it again.
        ASSERT_EQ(multimetr_InitWithOptions((ViRsrc)kResource, VI_FALSE, VI_FALSE, kSimulate, &vi),
                  VI_SUCCESS);
        ASSERT_EQ(multimetr_close(vi), VI_SUCCESS);
    }
    // Counted after the set-up, so it covers the bystander but not the closed session. The same
    // number at the end shows that no call in the table opened or released a session.
    ViInt32 live = Ivi_LiveSessionCount();

    for (const Call &call : publicCalls()) {
        SCOPED_TRACE(call.name);
        // The sink accumulates, so it is emptied before each call. Its lines are then compared
        // straight after the call, before readable() and errorTextFits() go into the driver again
        // and can add lines of their own.
        trace_sink_clear();
        ViStatus st = call.run(vi);
        if (vi != VI_NULL) {
            EXPECT_EQ(trace_sink_lines(), lockFailureLines(call.name));
        }
        // error_message writes the text for a dead handle all the same.
        const bool textAnyway = strcmp(call.name, "error_message") == 0 && vi != VI_NULL;
        // With handle 0, error_message, GetError and ClearError work on the caller's own record
        // and must not fail. Other calls must give an error, and for a non-zero handle exactly the
        // invalid-session one: GetError on a closed handle, for instance, has to return
        // kInvalidSession. The exception is error_message on a dead handle, whose status is left
        // open.
        if (vi == VI_NULL && call.takesNullSession) {
            EXPECT_GE(st, 0);
        } else if (!textAnyway) {
            EXPECT_LT(st, 0);
            if (vi != VI_NULL) {
                EXPECT_EQ(st, kInvalidSession);
            }
        }
        EXPECT_TRUE(readable(st));
        EXPECT_TRUE(errorTextFits(VI_NULL));
    }

    EXPECT_EQ(Ivi_LiveSessionCount(), live);
    // Starts below zero, so the check that the reading is at least 0 also proves that the call
    // stored a value.
    ViReal64 reading = -1.0;
    EXPECT_EQ(multimetr_Read(other, 1000, &reading), VI_SUCCESS);
    EXPECT_GE(reading, 0.0);
}

std::string handleName(const ::testing::TestParamInfo<HandleKind> &info) {
    // Indexed by the enumerator's value, so the names must stay in the order of HandleKind.
    static const char *const names[] = {"Zero", "Unknown", "Closed"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Handles, BadHandle,
                         ::testing::Values(HANDLE_ZERO, HANDLE_UNKNOWN, HANDLE_CLOSED), handleName);

TEST_F(Robustness, CloseTwiceFailsTheSecondTime) {
    // The handle stays out of sessions_, since the test closes it itself and then uses the stale
    // value on purpose.
    ViSession vi = VI_NULL;
    ASSERT_EQ(multimetr_InitWithOptions((ViRsrc)kResource, VI_FALSE, VI_FALSE, kSimulate, &vi),
              VI_SUCCESS);
    EXPECT_EQ(multimetr_close(vi), VI_SUCCESS);
    EXPECT_EQ(multimetr_close(vi), kInvalidSession);
}

// ---- null pointers ----

enum NullOutcome {
    NULL_ADDRESS, // 0xBFFA000F, recorded with a "Null address for ..." text
    REFUSED,      // some error status
    ANY_STATUS,   // a status either way (VI_NULL may be allowed)
};

struct NullCall {
    const char *name;
    // Each row passes null for the argument it names and valid storage for the other outputs, so a
    // refusal can be traced to one pointer. The exception is the row for GetError with both
    // pointers null and size 0.
    std::function<ViStatus(ViSession)> run;
    NullOutcome outcome;
};

const NullCall kNullCalls[] = {
    {"self_test result",
     [](ViSession vi) {
         Buffer t(256);
         return multimetr_self_test(vi, VI_NULL, t.data());
     },
     NULL_ADDRESS},
    {"self_test message",
     [](ViSession vi) {
         ViInt16 r = 0;
         return multimetr_self_test(vi, &r, VI_NULL);
     },
     NULL_ADDRESS},
    {"revision_query driver",
     [](ViSession vi) {
         Buffer t(256);
         return multimetr_revision_query(vi, VI_NULL, t.data());
     },
     NULL_ADDRESS},
    {"revision_query instrument",
     [](ViSession vi) {
         Buffer t(256);
         return multimetr_revision_query(vi, t.data(), VI_NULL);
     },
     NULL_ADDRESS},
    {"error_query code",
     [](ViSession vi) {
         Buffer t(256);
         return multimetr_error_query(vi, VI_NULL, t.data());
     },
     NULL_ADDRESS},
    {"error_query message",
     [](ViSession vi) {
         ViInt32 c = 0;
         return multimetr_error_query(vi, &c, VI_NULL);
     },
     NULL_ADDRESS},
    {"error_message", [](ViSession vi) { return multimetr_error_message(vi, 0, VI_NULL); },
     NULL_ADDRESS},
    {"GetError code",
     [](ViSession vi) {
         Buffer t(256);
         return multimetr_GetError(vi, VI_NULL, 256, t.data());
     },
     NULL_ADDRESS},
    {"GetError description",
     [](ViSession vi) {
         ViStatus c = 0;
         // A null description is refused here because the size is 256. With size 0 the same null
         // pointer is a legitimate size query, which errorTextFits() depends on.
         return multimetr_GetError(vi, &c, 256, VI_NULL);
     },
     NULL_ADDRESS},
    {"GetError both, size 0",
     [](ViSession vi) { return multimetr_GetError(vi, VI_NULL, 0, VI_NULL); }, ANY_STATUS},
    {"GetAttributeViInt32",
     [](ViSession vi) {
         return multimetr_GetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, VI_NULL);
     },
     REFUSED},
    {"GetAttributeViReal64",
     [](ViSession vi) {
         return multimetr_GetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, VI_NULL);
     },
     REFUSED},
    {"GetAttributeViString",
     [](ViSession vi) {
         return multimetr_GetAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE, 256,
                                               VI_NULL);
     },
     REFUSED},
    {"GetAttributeViBoolean",
     [](ViSession vi) {
         return multimetr_GetAttributeViBoolean(vi, "", IVI_ATTR_RANGE_CHECK, VI_NULL);
     },
     REFUSED},
    {"GetAttributeViSession",
     [](ViSession vi) {
         return multimetr_GetAttributeViSession(vi, "", IVI_ATTR_IO_SESSION, VI_NULL);
     },
     REFUSED},
    {"GetAttributeViInt32 null channel",
     [](ViSession vi) {
         ViInt32 v = 0;
         return multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, &v);
     },
     ANY_STATUS},
    {"SetAttributeViString",
     [](ViSession vi) {
         return multimetr_SetAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE, VI_NULL);
     },
     ANY_STATUS},
    {"CheckAttributeViString",
     [](ViSession vi) {
         return multimetr_CheckAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE, VI_NULL);
     },
     ANY_STATUS},
    {"GetNextCoercionRecord",
     [](ViSession vi) { return multimetr_GetNextCoercionRecord(vi, 256, VI_NULL); }, ANY_STATUS},
    {"GetNextInterchangeWarning",
     [](ViSession vi) { return multimetr_GetNextInterchangeWarning(vi, 256, VI_NULL); },
     ANY_STATUS},
    {"WriteInstrData", [](ViSession vi) { return multimetr_WriteInstrData(vi, VI_NULL); },
     ANY_STATUS},
    {"ReadInstrData buffer",
     [](ViSession vi) {
         ViInt32 n = 0;
         return multimetr_ReadInstrData(vi, 256, VI_NULL, &n);
     },
     ANY_STATUS},
    {"ReadInstrData count",
     [](ViSession vi) {
         Buffer b(256);
         return multimetr_ReadInstrData(vi, 256, b.data(), VI_NULL);
     },
     ANY_STATUS},
    {"GetAutoRangeValue", [](ViSession vi) { return multimetr_GetAutoRangeValue(vi, VI_NULL); },
     REFUSED},
    {"GetApertureTimeInfo time",
     [](ViSession vi) {
         ViInt32 u = 0;
         return multimetr_GetApertureTimeInfo(vi, VI_NULL, &u);
     },
     REFUSED},
    {"GetApertureTimeInfo units",
     [](ViSession vi) {
         ViReal64 t = 0;
         return multimetr_GetApertureTimeInfo(vi, &t, VI_NULL);
     },
     REFUSED},
    {"Read", [](ViSession vi) { return multimetr_Read(vi, 1000, VI_NULL); }, NULL_ADDRESS},
    {"Fetch", [](ViSession vi) { return multimetr_Fetch(vi, 1000, VI_NULL); }, NULL_ADDRESS},
    {"ReadMultiPoint array",
     [](ViSession vi) {
         ViInt32 n = 0;
         return multimetr_ReadMultiPoint(vi, 1000, 4, VI_NULL, &n);
     },
     NULL_ADDRESS},
    {"ReadMultiPoint count",
     [](ViSession vi) {
         std::vector<ViReal64> a(4);
         // The count pointer may or may not be optional, so either status passes, whereas a null
         // array in the row before must be refused with the null-address error.
         return multimetr_ReadMultiPoint(vi, 1000, 4, a.data(), VI_NULL);
     },
     ANY_STATUS},
    {"FetchMultiPoint array",
     [](ViSession vi) {
         ViInt32 n = 0;
         return multimetr_FetchMultiPoint(vi, 1000, 4, VI_NULL, &n);
     },
     NULL_ADDRESS},
    {"FetchMultiPoint count",
     [](ViSession vi) {
         std::vector<ViReal64> a(4);
         return multimetr_FetchMultiPoint(vi, 1000, 4, a.data(), VI_NULL);
     },
     ANY_STATUS},
    {"IsOverRange", [](ViSession vi) { return multimetr_IsOverRange(vi, 1.0, VI_NULL); },
     NULL_ADDRESS},
    {"LockSession flag",
     [](ViSession vi) {
         // A lock taken without a flag must also be released without one. Were it left held, this
         // thread could go on using the session, since the lock nests for its holder, and the
         // leftover hold would stay hidden.
         ViStatus st = multimetr_LockSession(vi, VI_NULL);
         if (st >= 0)
             multimetr_UnlockSession(vi, VI_NULL);
         return st;
     },
     ANY_STATUS},
};

// The parameter is the option string, so the whole table runs once on a simulating session and
// once on one that talks to the instrument layer.
class NullPointers : public Robustness, public ::testing::WithParamInterface<const char *> {};

TEST_P(NullPointers, EveryOutputGivesAStatusAndAText) {
    ViSession vi = open(GetParam());
    ASSERT_NE(vi, VI_NULL);
    for (const NullCall &call : kNullCalls) {
        SCOPED_TRACE(call.name);
        // Cleared before each row, so that the text checked afterwards was recorded by this call
        // and not by an earlier one that failed the same way.
        multimetr_ClearError(vi);
        ViStatus st = call.run(vi);
        EXPECT_TRUE(readable(st));
        EXPECT_TRUE(errorTextFits(vi));
        if (call.outcome == NULL_ADDRESS) {
            EXPECT_EQ(st, kInvalidParameter);
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means that the text begins with these words. errorTextFits() has already fetched
            // the error twice by now, so the check also needs those fetches to leave the
            // elaboration in place.
            EXPECT_EQ(elaboration(vi).rfind("Null address for", 0), 0u) << elaboration(vi);
        }
        if (call.outcome == REFUSED) {
            EXPECT_LT(st, 0);
        }
    }
    // The session is still whole.
    ViReal64 reading = -1.0;
    EXPECT_EQ(multimetr_Read(vi, 1000, &reading), VI_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Sessions, NullPointers, ::testing::Values(kSimulate, kInstrument),
                         [](const auto &info) {
                             // Compares addresses, which works because the parameters are these
                             // very arrays. The option string itself could not serve as a name:
                             // gtest accepts only letters, digits and underscores there.
                             return std::string(info.param == kSimulate ? "Simulating"
                                                                        : "Instrument");
                         });

TEST_F(Robustness, NullInstrumentHandleAndResourceName) {
    ViInt32 live = Ivi_LiveSessionCount();
    EXPECT_EQ(multimetr_init((ViRsrc)kResource, VI_FALSE, VI_FALSE, VI_NULL), kInvalidParameter);
    // No session exists to hold the error when the handle's address is null, so the text is looked
    // up in the caller's record, under session 0.
    EXPECT_EQ(elaboration(VI_NULL), "Null address for Instrument Handle");
    EXPECT_EQ(multimetr_InitWithOptions((ViRsrc)kResource, VI_FALSE, VI_FALSE, kSimulate, VI_NULL),
              kInvalidParameter);

    // A value that is neither 0 nor a handle the test opened. Finding VI_NULL afterwards proves
    // that the failed open wrote to the variable and did not just leave it alone.
    ViSession vi = 99;
    ViStatus st = multimetr_InitWithOptions(VI_NULL, VI_FALSE, VI_FALSE, kSimulate, &vi);
    EXPECT_LT(st, 0);
    EXPECT_EQ(vi, VI_NULL);
    EXPECT_TRUE(readable(st));
    EXPECT_TRUE(errorTextFits(VI_NULL));
    // Covers the three failed opens together: none of them may leave a session behind that nobody
    // holds a handle to.
    EXPECT_EQ(Ivi_LiveSessionCount(), live);
}

// ---- buffer sizes 0 and 1, and a negative size with a full-size buffer ----

// A text getter: (vi, size, buffer) -> status; prepare() makes sure there is
// a text to get, whose full length is expected.
struct SizedText {
    const char *name;
    // Runs once, before the full text is fetched. The text must then stay the same over the four
    // fetches that follow, since their results are compared with each other.
    std::function<void(ViSession)> prepare;
    std::function<ViStatus(ViSession, ViInt32, ViChar *)> get;
    size_t fullSize; // the buffer that a negative size gets
};

const SizedText kSizedTexts[] = {
    {"GetError",
     [](ViSession vi) {
         ViReal64 *none = VI_NULL;
         // The read is meant to fail. Its null output pointer leaves an error with a text on the
         // session, so there is something to truncate; the status itself is of no interest.
         multimetr_Read(vi, 1000, none); // records "Null address for Reading"
     },
     [](ViSession vi, ViInt32 size, ViChar *b) {
         ViStatus code = 0;
         return multimetr_GetError(vi, &code, size, b);
     },
     1024},
    {"GetAttributeViString", [](ViSession) {},
     [](ViSession vi, ViInt32 size, ViChar *b) {
         return multimetr_GetAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE, size, b);
     },
     256},
};

TEST_F(Robustness, TextBuffersOfSizeZeroOneAndNegative) {
    ViSession vi = open(kSimulate);
    ASSERT_NE(vi, VI_NULL);
    for (const SizedText &t : kSizedTexts) {
        SCOPED_TRACE(t.name);
        t.prepare(vi);
        Buffer full(t.fullSize);
        ASSERT_EQ(t.get(vi, (ViInt32)t.fullSize, full.data()), 0);
        const std::string text = full.data();
        const ViStatus needed = (ViStatus)text.size() + 1;
        // An empty text would need just one byte, and the checks for sizes 0 and 1 would then no
        // longer show that anything had been cut. needed is the length plus the NUL: 10 for a text
        // of nine characters.
        ASSERT_GT(needed, 1);

        // One byte although the size given is 0: an empty vector may return a null data pointer,
        // which is a different case, and the marked byte reveals a write that should not happen.
        Buffer zero(1);
        EXPECT_EQ(t.get(vi, 0, zero.data()), needed);
        EXPECT_TRUE(zero.untouched());

        Buffer one(1);
        // The one byte has room for the terminator alone, so the text comes back empty while the
        // return value still tells the size needed.
        EXPECT_EQ(t.get(vi, 1, one.data()), needed);
        EXPECT_EQ(one.bytes[0], '\0');

        // A negative size lifts the limit, so the driver copies the whole text and returns 0 where
        // a short buffer gives the needed size. The buffer must really be of full size here,
        // because nothing bounds the copy.
        Buffer negative(t.fullSize);
        EXPECT_EQ(t.get(vi, -1, negative.data()), 0);
        EXPECT_EQ(std::string(negative.data()), text);
    }
}

TEST_F(Robustness, RecordBuffersOfSizeZeroAndOne) {
    // No record held: whatever the engine answers, nothing beyond the buffer.
    ViSession vi = open(kSimulate);
    ASSERT_NE(vi, VI_NULL);
    using Getter = ViStatus (*)(ViSession, ViInt32, ViChar[]);
    const Getter getters[] = {multimetr_GetNextCoercionRecord, multimetr_GetNextInterchangeWarning};
    for (Getter get : getters) {
        Buffer zero(1);
        // The status is not pinned down, only that it has a text. What is firm is that size 0
        // writes nothing, which the marked byte shows.
        ViStatus st = get(vi, 0, zero.data());
        EXPECT_TRUE(readable(st));
        EXPECT_TRUE(zero.untouched());
        Buffer one(1);
        st = get(vi, 1, one.data());
        EXPECT_TRUE(readable(st));
        // Both outcomes are in order: a getter that fails leaves the mark, and one that succeeds
        // has room for nothing but the NUL.
        EXPECT_TRUE(one.untouched() || one.bytes[0] == '\0');
    }
}

TEST_F(Robustness, ReadingArraysOfSizeZeroAndOne) {
    using MultiPoint = ViStatus (*)(ViSession, ViInt32, ViInt32, ViReal64[], ViInt32 *);
    const MultiPoint functions[] = {multimetr_ReadMultiPoint, multimetr_FetchMultiPoint};
    ViSession vi = open(kSimulate);
    ASSERT_NE(vi, VI_NULL);
    for (MultiPoint f : functions) {
        for (ViInt32 size : {0, 1}) {
            SCOPED_TRACE(size);
            // Comes to one element for either size. For size 0 this keeps the pointer from being
            // null, which would be refused as a null address, and provides a marker; -7.0 cannot
            // be mistaken for a reading, since those are expected to be at least 0.
            std::vector<ViReal64> readings((size_t)size + (size == 0 ? 1 : 0), -7.0);
            ViInt32 count = -1;
            ViStatus st = f(vi, 1000, size, readings.data(), &count);
            EXPECT_GE(st, 0);
            // The count must equal the size asked for: 0 for the empty request, with the marker
            // left as it was, and 1 for the other, with the marker overwritten.
            EXPECT_EQ(count, size);
            if (size == 0) {
                EXPECT_EQ(readings[0], -7.0);
            } else {
                EXPECT_GE(readings[0], 0.0);
            }
        }
    }
}

TEST_F(Robustness, RawReadOfZeroAndOneBytes) {
    // Uses the non-simulating options, so the raw read goes down to the instrument layer.
    ViSession vi = open(kInstrument);
    ASSERT_NE(vi, VI_NULL);
    for (ViInt32 size : {0, 1}) {
        SCOPED_TRACE(size);
        Buffer b(1);
        ViInt32 count = -1;
        ViStatus st = multimetr_ReadInstrData(vi, size, b.data(), &count);
        EXPECT_TRUE(readable(st));
        // An upper bound only. A call that fails and leaves the count at -1 passes too, but one
        // that claims more bytes than it was allowed does not.
        EXPECT_LE(count, size);
        if (size == 0) {
            EXPECT_TRUE(b.untouched());
        }
    }
}

// ---- resource names and option strings of awkward lengths ----

// A well-formed resource name of exactly length characters ("" for 0): a
// TCP/IP instrument whose host name takes up the room.
std::string resourceOfLength(size_t length) {
    const std::string head = "TCPIP0::";
    const std::string tail = "::INSTR";
    // The fixed parts take 8 and 7 characters and the host needs at least one, so 16 is the
    // shortest full name. Below that the result is a mere run of letters; of the lengths used here
    // this concerns only 0, which gives an empty string.
    if (length < head.size() + tail.size() + 1)
        return std::string(length, 'G');
    // A length of 255 leaves 255 - 8 - 7 = 240 characters for the host name, and 256 leaves 241,
    // so the two names differ by a single character.
    return head + std::string(length - head.size() - tail.size(), 'h') + tail;
}

// The option string padded with blanks to exactly length characters.
std::string optionsOfLength(const char *options, size_t length) {
    std::string s = options;
    // A shorter length cuts the string, possibly in the middle of an option. With the lengths used
    // here that happens only for 0, which gives an empty string.
    if (length < s.size())
        return s.substr(0, length);
    // The comma ends the last real option, so that the blanks do not become part of its value. It
    // takes one character itself: 50 characters of options padded to 255 get the comma and 204
    // blanks.
    return s + "," + std::string(length - s.size() - 1, ' ');
}

// 255 characters and a NUL just fill a 256-byte buffer, 256 is the first length that does not fit,
// and 10000 is far beyond it. The raw write test uses the same lengths.
const size_t kLengths[] = {0, 255, 256, 10000};

struct LengthCase {
    size_t length;
    bool ofResource; // else the option string
    // Must point at kSimulate or kInstrument, since the test names are chosen by comparing this
    // pointer.
    const char *options;
};

// Found by gtest through the namespace of the type, so it has to stay next to LengthCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const LengthCase &c, std::ostream *os) {
    *os << (c.ofResource ? "resource name" : "option string") << " of " << c.length
        << " characters, " << c.options;
}

std::vector<LengthCase> lengthCases() {
    // Four lengths, two kinds of string and two sets of options make 16 cases.
    std::vector<LengthCase> out;
    for (size_t length : kLengths)
        for (bool ofResource : {true, false})
            for (const char *options : {kSimulate, kInstrument})
                out.push_back({length, ofResource, options});
    return out;
}

class NameLengths : public Robustness, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(NameLengths, OpenGivesASessionOrAStatusWithAText) {
    const LengthCase c = GetParam();
    // One of the two strings gets the awkward length and the other stays an ordinary one, so a
    // failure points to the string under test.
    const std::string resource = c.ofResource ? resourceOfLength(c.length) : kResource;
    const std::string options =
        c.ofResource ? std::string(c.options) : optionsOfLength(c.options, c.length);
    // Checks the helpers themselves: a string of the wrong length would make the limits tested
    // below meaningless.
    ASSERT_EQ(c.ofResource ? resource.size() : options.size(), c.length);

    ViInt32 live = Ivi_LiveSessionCount();
    // Not 0, so that a failed open is seen to clear the handle.
    ViSession vi = 77;
    ViStatus st = multimetr_InitWithOptions((ViRsrc)resource.c_str(), VI_FALSE, VI_FALSE,
                                            options.c_str(), &vi);
    EXPECT_TRUE(readable(st));
    EXPECT_TRUE(errorTextFits(VI_NULL));
    // An open must be all or nothing: on failure the handle is 0 and no session remains, on
    // success the session can be used and closed. A truncated resource name would count as a
    // success here, which is why the name is read back and compared.
    if (st < 0) {
        EXPECT_EQ(vi, VI_NULL);
        EXPECT_EQ(Ivi_LiveSessionCount(), live);
    } else {
        ASSERT_NE(vi, VI_NULL);
        // Nothing lost: the session holds the whole resource name.
        ViChar held[256] = {0};
        EXPECT_EQ(multimetr_GetAttributeViString(vi, "", IVI_ATTR_IO_RESOURCE_DESCRIPTOR,
                                                 sizeof held, held),
                  VI_SUCCESS);
        EXPECT_EQ(resource, held);
        EXPECT_EQ(multimetr_close(vi), VI_SUCCESS);
    }
    // Names and option strings up to 255 characters fit; longer resource
    // names do not fit the 256-byte resource buffers.
    if (c.length == 255 || (c.length == 0 && !c.ofResource)) {
        // These cases must open in both modes, as must an empty option string. An empty resource
        // name and option strings beyond 255 characters are not settled here: they may open or
        // fail, as long as the checks above hold.
        EXPECT_EQ(st, VI_SUCCESS);
    }
    if (c.length > 255 && c.ofResource) {
        EXPECT_LT(st, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, NameLengths, ::testing::ValuesIn(lengthCases()),
                         [](const auto &info) {
                             const LengthCase &c = info.param;
                             // Gives names such as Resource255Simulating. All three fields go into
                             // the name, because gtest needs it to be unique within the suite.
                             return std::string(c.ofResource ? "Resource" : "Options") +
                                    std::to_string(c.length) +
                                    (c.options == kSimulate ? "Simulating" : "Instrument");
                         });

TEST_F(Robustness, RawWriteOfAwkwardLengths) {
    for (const char *options : {kSimulate, kInstrument}) {
        // Registered for TearDown, so the first session is still open while the second one is
        // being tested.
        ViSession vi = open(options);
        ASSERT_NE(vi, VI_NULL);
        for (size_t length : kLengths) {
            SCOPED_TRACE(length);
            const std::string text(length, 'W');
            // Length 0 passes a valid pointer to an empty string, which is not the null pointer
            // tried in the null table. The status may be either way, but it must have a text and
            // the session's error text must keep to its limit.
            ViStatus st = multimetr_WriteInstrData(vi, text.c_str());
            EXPECT_TRUE(readable(st));
            EXPECT_TRUE(errorTextFits(vi));
        }
        ViReal64 reading = -1.0;
        // One reading after all four writes shows that neither an empty nor an oversized command
        // has left the session unusable.
        EXPECT_EQ(multimetr_Read(vi, 1000, &reading), VI_SUCCESS);
    }
}

// ---- the engine's configuration store ----

// A store line that holds a NUL byte: the resolution must not cut the stored
// options at the NUL and silently lose the caller's options and the logical
// name after them; the store is malformed.
TEST_F(Robustness, StoreLineWithNulIsMalformed) {
    // The escape ends after its single zero because the next character is not an octal digit; a
    // digit there would become part of it and change the byte.
    const char text[] = "[Dmm]\nresource = GPIB0::22::INSTR\noptions = Simulate=1\0junk\n";
    // The length is given explicitly, because a string made from the pointer alone would stop at
    // the embedded NUL and the junk after it would never reach the store. One is taken off sizeof
    // for the terminator that the literal adds itself.
    ScopedStore store(std::string(text, sizeof text - 1));

    ViChar name[256];
    ViChar options[256];
    ViBoolean logical = VI_FALSE;
    // "Cache=0" is the caller's option that would vanish if the stored line were cut short. The
    // call must report a format error instead of succeeding with the shortened options, which are
    // printed if the check fails.
    ViStatus st = Ivi_GetInfoFromResourceName("Dmm", "Cache=0", name, options, &logical);
    EXPECT_EQ(st, IVI_ERROR_INVALID_FILE_FORMAT) << options;
}

} // namespace
