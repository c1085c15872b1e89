// Error texts and error information: the driver's three codes, the engine's
// codes, and multimetr_GetError under the buffer-size protocol.
#include <cstring>
#include <thread>

#include "driver_test_support.h"
#include "visa.h"

using namespace drvtest;

namespace {

class Errors : public DriverTest {};

struct CodeText {
    ViStatus code;
    const char *text;
};

// As signed 32-bit values, 0x3FFA2001 is positive, a warning, while the two codes beginning with
// 0xB have the top bit set and are negative, hence errors.
const CodeText kDriverCodes[] = {
    {VI_STATUS(0x3FFA2001), "Over range."},
    {VI_STATUS(0xBFFA2003), "Max Time exceeded before operation completed."},
    {VI_STATUS(0xBFFA1001), "The trigger source is not software trigger."},
};

TEST_F(Errors, DriverCodesHaveTheirTextsWithAndWithoutASession) {
    ViSession vi = open(kSimulate);
    // The null session and the live one must give the same text and the same two trace lines.
    for (ViSession session : {(ViSession)VI_NULL, vi})
        for (const CodeText &row : kDriverCodes) {
            trace_sink_switches(1, 0, 0, 1);
            trace_sink_clear();
            ViChar text[256] = "x";
            EXPECT_EQ(multimetr_error_message(session, row.code, text), VI_SUCCESS);
            EXPECT_STREQ(text, row.text);
            EXPECT_EQ(lines(), (std::vector<std::string>{"locked season", "unlocked season"}));
        }
}

// The unlock line of the error message follows Log4, not Log1.
TEST_F(Errors, ErrorMessageUnlockLineFollowsLog4) {
    ViChar text[256];
    // With the first switch alone only the lock line appears; with the fourth alone only the
    // unlock line does.
    trace_sink_switches(1, 0, 0, 0);
    multimetr_error_message(VI_NULL, 0, text);
    EXPECT_EQ(lines(), std::vector<std::string>{"locked season"});
    trace_sink_clear();
    trace_sink_switches(0, 0, 0, 1);
    multimetr_error_message(VI_NULL, 0, text);
    EXPECT_EQ(lines(), std::vector<std::string>{"unlocked season"});
}

TEST_F(Errors, OtherCodesGetTheEngineTexts) {
    for (ViStatus code : {VI_SUCCESS, kInvalidParameter, kInstrumentStatus, kFailedIdQuery,
                          VI_ERROR_TMO, VI_ERROR_RSRC_NFOUND}) {
        ViChar text[256] = {0};
        // At least 0 rather than VI_SUCCESS, so a positive completion code from the engine is
        // accepted too. The text must still not be empty.
        EXPECT_GE(multimetr_error_message(VI_NULL, code, text), 0) << code;
        EXPECT_GT(std::strlen(text), 0u) << code;
        for (const CodeText &row : kDriverCodes)
            EXPECT_STRNE(text, row.text);
    }
}

TEST_F(Errors, NullMessageBufferIsRecorded) {
    ViSession vi = open(kSimulate);
    EXPECT_EQ(multimetr_error_message(vi, 0, VI_NULL), kInvalidParameter);
    ErrorRecord record = errorRecord(vi);
    EXPECT_EQ(record.primary, kInvalidParameter);
    // The position counts parameters from 1 with the session first: the message buffer is the
    // third.
    EXPECT_EQ(record.secondary, Ivi_ParamPositionError(3));
    EXPECT_EQ(record.elaboration, "Null address for Error Message");
}

TEST_F(Errors, NothingRecordedGivesAnEmptyText) {
    ViSession vi = open(kSimulate);
    Ivi_ClearErrorInfo(vi);
    ViStatus code = 7;
    // With size 0 the result is the size needed: an empty text still takes 1 byte for its NUL.
    EXPECT_EQ(multimetr_GetError(vi, &code, 0, VI_NULL), 1);
    EXPECT_EQ(code, 0);
    ViChar text[16] = "x";
    EXPECT_EQ(multimetr_GetError(vi, &code, sizeof text, text), VI_SUCCESS);
    EXPECT_STREQ(text, "");
}

const char kTriggerLine[] =
    "Primary Error: (Hex 0xBFFA1001) The trigger source is not software trigger.\n";

// When the text is cut, result is the full size needed; when it fits, it is 0. Size 20 gives 19
// characters plus NUL and returns 77; size 77 holds everything and returns 0. A size of -1 copies
// the whole text without a limit.
struct SizeCase {
    ViInt32 size;
    ViStatus result;
    size_t written; // characters before the NUL
};

// The primary line alone is 76 characters with its line feed: 77 bytes.
const SizeCase kSizes[] = {{1, 77, 0},  {20, 77, 19}, {76, 77, 75},
                           {77, 0, 76}, {500, 0, 76}, {-1, 0, 76}};

TEST_F(Errors, GetErrorCutsTheTextToTheGivenSize) {
    ViSession vi = open(kSimulate);
    ASSERT_EQ(std::strlen(kTriggerLine), 76u);
    // Provokes an error that records only a primary code, so the text is just the primary line.
    ASSERT_EQ(multimetr_SendSoftwareTrigger(vi), MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE);
    ViStatus code = 0;
    EXPECT_EQ(multimetr_GetError(vi, &code, 0, VI_NULL), 77);
    EXPECT_EQ(code, MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE);
    // The same record is read in every round: neither a cut nor a complete retrieval clears it.
    for (const SizeCase &c : kSizes) {
        ViChar text[1024];
        // The filler shows how far the driver wrote. The NUL sits at index written, so the next
        // character must still be '#'; for size 1 that is text[1].
        std::memset(text, '#', sizeof text);
        code = 0;
        EXPECT_EQ(multimetr_GetError(vi, &code, c.size, text), c.result) << c.size;
        EXPECT_EQ(code, MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE);
        EXPECT_EQ(std::string(text), std::string(kTriggerLine, c.written)) << c.size;
        EXPECT_EQ(text[c.written + 1], '#') << "wrote past the text, size " << c.size;
    }
}

TEST_F(Errors, GetErrorComposesAllThreeParts) {
    ViSession vi = open(kSimulate);
    // A null reading pointer fills all three parts: the primary code, the parameter position as
    // secondary code, and the elaboration.
    ASSERT_EQ(multimetr_Read(vi, 10, VI_NULL), kInvalidParameter);
    ViChar primaryText[256] = {0};
    ViChar secondaryText[256] = {0};
    // The texts are fetched before the trace is cleared, so their lock lines do not mix with those
    // of multimetr_GetError. These successful calls leave the recorded error in place.
    multimetr_error_message(vi, kInvalidParameter, primaryText);
    multimetr_error_message(vi, Ivi_ParamPositionError(3), secondaryText);
    char expected[1024];
    std::snprintf(expected, sizeof expected,
                  "Primary Error: (Hex 0xBFFA000F) %s\nSecondary Error: (Hex 0x%08X) "
                  "%s\nElaboration: Null address for Reading",
                  primaryText, (unsigned)Ivi_ParamPositionError(3), secondaryText);
    trace_sink_switches(1, 0, 0, 1);
    trace_sink_clear();
    ViChar text[1024] = {0};
    ViStatus code = 0;
    EXPECT_EQ(multimetr_GetError(vi, &code, sizeof text, text), VI_SUCCESS);
    EXPECT_STREQ(text, expected);
    EXPECT_EQ(code, kInvalidParameter);
    // The locks nest: the outer pair belongs to multimetr_GetError, and the two inner pairs to the
    // texts of the primary and the secondary code.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"locked season", "locked season", "unlocked season",
                                        "locked season", "unlocked season", "unlocked season"}));
}

TEST_F(Errors, ElaborationAloneHasNoLineFeed) {
    ViSession vi = open(kSimulate);
    Ivi_ClearErrorInfo(vi);
    // Both codes are 0, so their lines are left out of the text.
    Ivi_SetErrorInfo(vi, VI_FALSE, 0, 0, "only this");
    ViChar text[64] = {0};
    ViStatus code = 7;
    EXPECT_EQ(multimetr_GetError(vi, &code, sizeof text, text), VI_SUCCESS);
    EXPECT_STREQ(text, "Elaboration: only this");
}

TEST_F(Errors, GetErrorNullPointers) {
    ViSession vi = open(kSimulate);
    ViChar text[64] = "kept";
    ViStatus code = 7;
    // With both pointers null, the error pointer is the one reported, so it is tested before the
    // description.
    EXPECT_EQ(multimetr_GetError(vi, VI_NULL, 64, VI_NULL), kInvalidParameter);
    EXPECT_EQ(errorRecord(vi).elaboration, "Null address for Error");
    EXPECT_EQ(errorRecord(vi).secondary, Ivi_ParamPositionError(2));
    Ivi_ClearErrorInfo(vi);
    EXPECT_EQ(multimetr_GetError(vi, &code, 64, VI_NULL), kInvalidParameter);
    // The pointers are tested before any output is written, so the code keeps its 7 although its
    // own pointer was good.
    EXPECT_EQ(code, 7);
    ErrorRecord record = errorRecord(vi);
    EXPECT_EQ(record.elaboration, "Null address for Description");
    EXPECT_EQ(record.secondary, Ivi_ParamPositionError(4));
    // Size 0 tests nothing and writes nothing.
    EXPECT_GT(multimetr_GetError(vi, VI_NULL, 0, VI_NULL), 1);
    EXPECT_STREQ(text, "kept");
}

TEST_F(Errors, GetErrorWithoutASessionReadsTheCallersRecord) {
    Ivi_ClearErrorInfo(VI_NULL);
    // Without a handle pointer there is no session to hold the error, so it goes to the record
    // used for VI_NULL. The handle is the fourth parameter, hence the secondary code 0xBFFC0004
    // below.
    ASSERT_EQ(multimetr_init(resource(), VI_FALSE, VI_FALSE, VI_NULL), kInvalidParameter);
    trace_sink_switches(1, 0, 0, 0);
    trace_sink_clear();
    ViChar text[1024] = {0};
    ViStatus code = 0;
    ViStatus needed = multimetr_GetError(VI_NULL, &code, 0, VI_NULL);
    EXPECT_EQ(multimetr_GetError(VI_NULL, &code, sizeof text, text), VI_SUCCESS);
    // The size reported by the first call includes the NUL, which strlen does not count.
    EXPECT_EQ((ViStatus)std::strlen(text) + 1, needed);
    EXPECT_EQ(code, kInvalidParameter);
    EXPECT_NE(std::strstr(text, "Secondary Error: (Hex 0xBFFC0004)"), nullptr) << text;
    EXPECT_NE(std::strstr(text, "Elaboration: Null address for Instrument Handle"), nullptr);
    // No lock without a session; the error texts lock nothing either.
    for (const auto &line : lines())
        EXPECT_TRUE(line == "locked season" || line == "unlocked season") << line;
    EXPECT_EQ(lines().back(), "unlocked season");
}

TEST_F(Errors, GetErrorOnAFailedLock) {
    trace_sink_switches(1, 1, 1, 1);
    ViChar text[64] = "kept";
    ViStatus code = 7;
    // 55555 is no session, so the lock fails. The call then returns without touching either
    // output, yet still writes its unlock line.
    EXPECT_LT(multimetr_GetError(55555, &code, sizeof text, text), 0);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(code, 7);
    EXPECT_EQ(lines(), std::vector<std::string>{"unlocked season"});
}

// The error record as a caller of the driver sees it: multimetr_GetError's
// code and text, and the engine's three error attributes.
struct RecordView {
    ViStatus code = -1;
    std::string text;
    ViInt32 primary = -1;
    ViInt32 secondary = -1;
    std::string elaboration;
    bool operator==(const RecordView &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecordView. It makes a failed comparison readable.
void PrintTo(const RecordView &r, std::ostream *os) {
    *os << "code " << r.code << ", text \"" << r.text << "\", primary " << r.primary
        << ", secondary " << r.secondary << ", elaboration \"" << r.elaboration << "\"";
}

// Reading the text first is fine because multimetr_GetError leaves the record in place for the
// attribute reads. The checks are EXPECT because ASSERT cannot be used in a function that returns
// a value.
RecordView viewRecord(ViSession vi) {
    RecordView r;
    ViChar text[1024] = "";
    EXPECT_EQ(multimetr_GetError(vi, &r.code, sizeof text, text), VI_SUCCESS);
    r.text = text;
    EXPECT_EQ(multimetr_GetAttributeViInt32(vi, VI_NULL, IVI_ATTR_PRIMARY_ERROR, &r.primary),
              VI_SUCCESS);
    EXPECT_EQ(multimetr_GetAttributeViInt32(vi, VI_NULL, IVI_ATTR_SECONDARY_ERROR, &r.secondary),
              VI_SUCCESS);
    ViChar elaboration[256] = "";
    EXPECT_EQ(multimetr_GetAttributeViString(vi, VI_NULL, IVI_ATTR_ERROR_ELABORATION,
                                             sizeof elaboration, elaboration),
              VI_SUCCESS);
    r.elaboration = elaboration;
    return r;
}

// After multimetr_ClearError a record that held all three parts is as a
// fresh one: a new session's, or, without a session, a new thread's.
TEST_F(Errors, ClearErrorLeavesAFreshRecord) {
    const RecordView freshSession = viewRecord(open(kSimulate));
    RecordView freshThread;
    // The record without a session belongs to the thread, and this thread's may hold errors of
    // earlier tests. A new thread has an untouched one; the join completes the copy before it is
    // used.
    std::thread([&] { freshThread = viewRecord(VI_NULL); }).join();

    ViSession vi = open(kSimulate);
    // This fills the session's record, and the failing init on the next line fills the one of the
    // calling thread.
    ASSERT_EQ(multimetr_Read(vi, 10, VI_NULL), kInvalidParameter);
    ASSERT_EQ(multimetr_init(resource(), VI_FALSE, VI_FALSE, VI_NULL), kInvalidParameter);
    const struct {
        ViSession vi;
        const RecordView &fresh;
    } rows[] = {{vi, freshSession}, {VI_NULL, freshThread}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.vi == VI_NULL ? "without a session" : "session");
        const RecordView before = viewRecord(row.vi);
        // Makes sure there was something to clear; with an empty record the comparison below would
        // prove nothing.
        ASSERT_NE(before.secondary, 0);
        ASSERT_FALSE(before.elaboration.empty());
        EXPECT_EQ(multimetr_ClearError(row.vi), VI_SUCCESS);
        EXPECT_EQ(viewRecord(row.vi), row.fresh);
    }
}

} // namespace

// A status text needs no session: a closed or unknown handle gets the text
// and success, as a live one does.
namespace {
TEST_F(Errors, ErrorMessageOnAClosedOrUnknownHandleGivesTheText) {
    ViSession closed = open(kSimulate);
    ASSERT_EQ(close(closed), VI_SUCCESS);
    const ViSession live = open(kSimulate);
    // One code each from the driver, VISA and the engine, so every source of texts is tried with a
    // dead handle.
    for (ViStatus code : {VI_STATUS(0xBFFA2003), VI_ERROR_TMO, kInvalidParameter}) {
        ViChar expected[256] = "";
        ASSERT_EQ(multimetr_error_message(live, code, expected), VI_SUCCESS);
        for (ViSession vi : {closed, (ViSession)55555}) {
            ViChar text[256] = "";
            EXPECT_EQ(multimetr_error_message(vi, code, text), VI_SUCCESS) << vi;
            EXPECT_STREQ(text, expected) << vi;
        }
    }
}
} // namespace
