// Error information: the overwrite rule, the records of sessions and of each
// thread (VI_NULL), the error attributes, parameter positions and the texts
// of every status the engine and the VISA layer give.
#include "ivi_test_support.h"
#include "visa.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

// Checks where errors are recorded and how statuses become text. One half stores errors on a
// session's record or on the calling thread's record, which VI_NULL selects, and reads them back
// whole or as attributes. The other half looks codes up in the driver's table, then the engine's
// texts, then VISA's. A record keeps its first error until it is cleared or overwritten on
// purpose, so the tests that fill the thread's record clear it again before they end.
TEST(Errors, OverwriteRule) {
    ScopedSession s;
    // The sign tells the two kinds apart: 0x3FFA2001 is positive and a warning, while codes with
    // the top bit set, such as 0xBFFA2003, are negative and errors.
    const ViStatus warning = VI_STATUS(0x3FFA2001);
    // An empty record or a warning is replaced by VI_FALSE; an error is kept.
    ASSERT_EQ(Ivi_SetErrorInfo(s.vi, VI_FALSE, warning, 0, "w"), VI_SUCCESS);
    EXPECT_EQ(errorOf(s.vi).primary, warning);
    ASSERT_EQ(
        Ivi_SetErrorInfo(s.vi, VI_FALSE, IVI_ERROR_INVALID_VALUE, VI_ERROR_PARAMETER2, "first"),
        VI_SUCCESS);
    // Success here means that the call was valid, not that the record changed. The checks below
    // still find the first error.
    ASSERT_EQ(Ivi_SetErrorInfo(s.vi, VI_FALSE, IVI_ERROR_INVALID_PARAMETER, VI_ERROR_PARAMETER3,
                               "second"),
              VI_SUCCESS);
    ErrorInfo e = errorOf(s.vi);
    EXPECT_EQ(e.primary, IVI_ERROR_INVALID_VALUE);
    EXPECT_EQ(e.secondary, VI_ERROR_PARAMETER2);
    EXPECT_EQ(e.elaboration, "first");
    // VI_TRUE replaces the whole record, not just the code. The null text becomes an empty
    // elaboration, so nothing of "first" is left behind.
    ASSERT_EQ(Ivi_SetErrorInfo(s.vi, VI_TRUE, IVI_ERROR_INVALID_PARAMETER, 0, VI_NULL), 0);
    e = errorOf(s.vi);
    EXPECT_EQ(e.primary, IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(e.secondary, 0);
    EXPECT_EQ(e.elaboration, "");
    ASSERT_EQ(Ivi_ClearErrorInfo(s.vi), VI_SUCCESS);
    e = errorOf(s.vi);
    EXPECT_EQ(e.primary, 0);
    // Reading does not empty the record.
    ASSERT_EQ(Ivi_SetErrorInfo(s.vi, VI_FALSE, -5, 0, "kept"), 0);
    errorOf(s.vi);
    EXPECT_EQ(errorOf(s.vi).elaboration, "kept");
}

TEST(Errors, ElaborationIsCutTo255Characters) {
    ScopedSession s;
    const std::string longText(400, 'x');
    // The text is cut silently and the call succeeds: 255 characters and the terminator fill a
    // 256-byte message buffer.
    ASSERT_EQ(Ivi_SetErrorInfo(s.vi, VI_TRUE, -1, 0, longText.c_str()), VI_SUCCESS);
    EXPECT_EQ(errorOf(s.vi).elaboration, std::string(255, 'x'));
}

// The record of VI_NULL, read whole and as the three attributes with a
// buffer size of 0 (multimetr_GetError asks for the size that way).
TEST(Errors, RecordOfVINullAndItsAttributes) {
    // The next call passes VI_FALSE, which would leave an earlier error of this thread in place.
    Ivi_ClearErrorInfo(VI_NULL);
    ASSERT_EQ(Ivi_SetErrorInfo(VI_NULL, VI_FALSE, IVI_ERROR_INVALID_PARAMETER,
                               Ivi_ParamPositionError(4), "Null address for Instrument Handle"),
              VI_SUCCESS);
    ViInt32 primary = 0, secondary = 0;
    ViChar elaboration[256] = "";
    ASSERT_EQ(Ivi_GetAttributeViInt32(VI_NULL, VI_NULL, IVI_ATTR_PRIMARY_ERROR, 0, &primary), 0);
    ASSERT_EQ(Ivi_GetAttributeViInt32(VI_NULL, VI_NULL, IVI_ATTR_SECONDARY_ERROR, 0, &secondary),
              0);
    ASSERT_EQ(
        Ivi_GetAttributeViString(VI_NULL, VI_NULL, IVI_ATTR_ERROR_ELABORATION, 0, 256, elaboration),
        0);
    EXPECT_EQ(primary, IVI_ERROR_INVALID_PARAMETER);
    // Position 4 is encoded in the low digits of the code, which gives 0xBFFC0004.
    EXPECT_EQ(secondary, (ViInt32)0xBFFC0004);
    EXPECT_STREQ(elaboration, "Null address for Instrument Handle");
    // With a size of 0 the result is the room needed, terminator included: 34 characters + 1 = 35.
    // It is positive, so a caller must not take every nonzero status for a failure.
    EXPECT_EQ(Ivi_GetAttributeViString(VI_NULL, VI_NULL, IVI_ATTR_ERROR_ELABORATION, 0, 0, VI_NULL),
              (ViStatus)std::strlen("Null address for Instrument Handle") + 1);
    // Other attributes have no VI_NULL session.
    ViInt32 count = 0;
    // VI_NULL works only for the error attributes. This refusal must not disturb the record
    // either, which is checked again after the thread has ended.
    EXPECT_EQ(Ivi_GetAttributeViInt32(VI_NULL, VI_NULL, IVI_ATTR_CHANNEL_COUNT, 0, &count),
              IVI_ERROR_INVALID_SESSION_HANDLE);
    // Each thread has its own record for VI_NULL.
    std::thread other([] { EXPECT_EQ(errorOf(VI_NULL).primary, 0); });
    other.join();
    EXPECT_EQ(errorOf(VI_NULL).primary, IVI_ERROR_INVALID_PARAMETER);
    // SessionRecordAsAttributes expects this thread's record to be empty, so the error must not
    // outlive the test.
    Ivi_ClearErrorInfo(VI_NULL);
}

TEST(Errors, SessionRecordAsAttributes) {
    ScopedSession s;
    ASSERT_EQ(Ivi_SetErrorInfo(s.vi, VI_FALSE, IVI_ERROR_INSTRUMENT_STATUS, 0, VI_NULL), 0);
    ViInt32 primary = 0;
    ASSERT_EQ(Ivi_GetAttributeViInt32(s.vi, VI_NULL, IVI_ATTR_PRIMARY_ERROR, 1, &primary), 0);
    EXPECT_EQ(primary, IVI_ERROR_INSTRUMENT_STATUS);
    // The error attributes can be read but not written. A record changes through Ivi_SetErrorInfo
    // and Ivi_ClearErrorInfo.
    EXPECT_EQ(Ivi_SetAttributeViInt32(s.vi, VI_NULL, IVI_ATTR_PRIMARY_ERROR, 1, 0),
              IVI_ERROR_IVI_ATTR_NOT_WRITABLE);
    EXPECT_EQ(errorOf(VI_NULL).primary, 0); // the session's record is its own
}

TEST(Errors, ParamPositionError) {
    for (ViInt32 n = 1; n <= 8; ++n)
        EXPECT_EQ(Ivi_ParamPositionError(n), VI_STATUS(0xBFFC0000 + n));
    // Only positions 1 to 8 have a code. Outside that range the result is still an error code, but
    // a general one, so a caller who passes it on loses the position.
    EXPECT_EQ(Ivi_ParamPositionError(0), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_ParamPositionError(9), IVI_ERROR_INVALID_PARAMETER);
}

TEST(StatusTexts, DriverTableFirstThenEngineThenVisa) {
    // The third row has the same code as IVI_ERROR_INVALID_PARAMETER, so the lookup below shows
    // that the driver's text takes precedence over the engine's. The row with the null text ends
    // the table; without it the search would run past the array.
    const IviStringValueEntry driverTable[] = {
        {(ViInt32)0x3FFA2001, "Over range."},
        {(ViInt32)0xBFFA2003, "Max Time exceeded before operation completed."},
        {(ViInt32)0xBFFA000F, "Driver's own text."},
        {0, VI_NULL},
    };
    ViChar text[256];
    ASSERT_EQ(Ivi_GetSpecificDriverStatusDesc(VI_NULL, VI_STATUS(0xBFFA2003), text, driverTable),
              VI_SUCCESS);
    EXPECT_STREQ(text, "Max Time exceeded before operation completed.");
    ASSERT_EQ(
        Ivi_GetSpecificDriverStatusDesc(VI_NULL, IVI_ERROR_INVALID_PARAMETER, text, driverTable),
        VI_SUCCESS);
    EXPECT_STREQ(text, "Driver's own text.");
    // The same code without a driver table falls back to the engine's own text.
    ASSERT_EQ(Ivi_GetSpecificDriverStatusDesc(VI_NULL, IVI_ERROR_INVALID_PARAMETER, text, VI_NULL),
              VI_SUCCESS);
    EXPECT_STREQ(text, "Invalid parameter.");
    ASSERT_EQ(Ivi_GetSpecificDriverStatusDesc(VI_NULL, VI_ERROR_TMO, text, driverTable),
              VI_SUCCESS);
    ViChar visaText[256];
    viStatusDesc(VI_NULL, VI_ERROR_TMO, visaText);
    // Compared with what viStatusDesc gives and not with a literal, so the test does not depend on
    // the wording of the VISA library in use.
    EXPECT_STREQ(text, visaText);
    // An unknown code is a warning, not an error, and the buffer is still filled with a text that
    // shows the code in hexadecimal.
    EXPECT_EQ(Ivi_GetSpecificDriverStatusDesc(VI_NULL, VI_STATUS(0xBFFA7777), text, driverTable),
              VI_WARN_UNKNOWN_STATUS);
    EXPECT_STREQ(text, "Unknown status code 0xBFFA7777.");
    EXPECT_EQ(Ivi_GetSpecificDriverStatusDesc(VI_NULL, 0, VI_NULL, VI_NULL),
              IVI_ERROR_INVALID_PARAMETER);
}

// A status text depends on no session: a live, disposed or unknown handle
// gets the same text and the same status.
TEST(StatusTexts, AnyHandleGetsTheText) {
    ViSession disposed = VI_NULL;
    ASSERT_EQ(Ivi_SpecificDriverNew("dmm", "Simulate=1", &disposed), VI_SUCCESS);
    ASSERT_EQ(Ivi_Dispose(disposed), VI_SUCCESS);
    ViSession live = VI_NULL;
    ASSERT_EQ(Ivi_SpecificDriverNew("dmm", "Simulate=1", &live), VI_SUCCESS);
    const IviStringValueEntry driverTable[] = {{(ViInt32)0xBFFA2003, "Driver's text."},
                                               {0, VI_NULL}};
    struct Row {
        ViStatus code;
        ViStatus result;
        const char *text;
    };
    // One row for each outcome: a text from the engine, a text from the driver's table, and an
    // unknown code.
    const Row rows[] = {
        {IVI_ERROR_INVALID_VALUE, VI_SUCCESS, "Invalid value for parameter or attribute."},
        {VI_STATUS(0xBFFA2003), VI_SUCCESS, "Driver's text."},
        {VI_STATUS(0xBFFA7777), VI_WARN_UNKNOWN_STATUS, "Unknown status code 0xBFFA7777."},
    };
    // 0x1234 stands for a handle that was not obtained from the engine.
    for (ViSession vi : {live, disposed, (ViSession)0x1234, (ViSession)VI_NULL}) {
        for (const Row &row : rows) {
            ViChar text[256] = "";
            EXPECT_EQ(Ivi_GetSpecificDriverStatusDesc(vi, row.code, text, driverTable), row.result)
                << vi;
            EXPECT_STREQ(text, row.text) << vi;
        }
        // The null buffer is refused for each handle alike, so here too the handle has no say in
        // the status.
        EXPECT_EQ(Ivi_GetSpecificDriverStatusDesc(vi, 0, VI_NULL, driverTable),
                  IVI_ERROR_INVALID_PARAMETER);
    }
    Ivi_Dispose(live);
}

// Every status the engine or the VISA layer can return has a text.
TEST(StatusTexts, EveryKnownStatusHasOne) {
    // The list is kept by hand. A status added to the engine is checked only once it is added here
    // as well.
    const ViStatus codes[] = {
        VI_SUCCESS,
        IVI_ERROR_CANNOT_RECOVER,
        IVI_ERROR_INSTRUMENT_STATUS,
        IVI_ERROR_CANNOT_OPEN_FILE,
        IVI_ERROR_READING_FILE,
        IVI_ERROR_WRITING_FILE,
        IVI_ERROR_INVALID_PATHNAME,
        IVI_ERROR_INVALID_ATTRIBUTE,
        IVI_ERROR_IVI_ATTR_NOT_WRITABLE,
        IVI_ERROR_IVI_ATTR_NOT_READABLE,
        IVI_ERROR_INVALID_PARAMETER,
        IVI_ERROR_INVALID_VALUE,
        IVI_ERROR_FUNCTION_NOT_SUPPORTED,
        IVI_ERROR_ATTRIBUTE_NOT_SUPPORTED,
        IVI_ERROR_VALUE_NOT_SUPPORTED,
        IVI_ERROR_TYPES_DO_NOT_MATCH,
        IVI_ERROR_ITEM_ALREADY_EXISTS,
        IVI_ERROR_INVALID_CONFIGURATION,
        IVI_ERROR_NO_RANGE_TABLE,
        IVI_ERROR_INVALID_RANGE_TABLE,
        IVI_ERROR_NOT_INITIALIZED,
        IVI_ERROR_MISSING_OPTION_NAME,
        IVI_ERROR_MISSING_OPTION_VALUE,
        IVI_ERROR_BAD_OPTION_NAME,
        IVI_ERROR_BAD_OPTION_VALUE,
        IVI_ERROR_OUT_OF_MEMORY,
        IVI_ERROR_FILE_NOT_FOUND,
        IVI_ERROR_INVALID_FILE_FORMAT,
        IVI_ERROR_CANNOT_CHANGE_SIMULATION_STATE,
        IVI_ERROR_INVALID_SESSION_HANDLE,
        VI_ERROR_PARAMETER1,
        VI_ERROR_PARAMETER8,
        VI_ERROR_FAIL_ID_QUERY,
        VI_ERROR_INV_RESPONSE,
        VI_WARN_NSUP_ID_QUERY,
        VI_WARN_NSUP_REV_QUERY,
        VI_ERROR_SYSTEM_ERROR,
        VI_ERROR_INV_OBJECT,
        VI_ERROR_RSRC_NFOUND,
        VI_ERROR_INV_RSRC_NAME,
        VI_ERROR_TMO,
        VI_ERROR_NSUP_ATTR,
        VI_ERROR_INV_PARAMETER,
        VI_ERROR_USER_BUF,
        VI_ERROR_IO,
        VI_WARN_NULL_OBJECT,
        VI_SUCCESS_MAX_CNT,
    };
    for (ViStatus code : codes) {
        // Starting with an empty text means that a call which succeeds but writes nothing fails
        // the check below.
        ViChar text[256] = "";
        EXPECT_EQ(Ivi_GetSpecificDriverStatusDesc(VI_NULL, code, text, VI_NULL), VI_SUCCESS)
            << std::hex << (ViUInt32)code;
        EXPECT_NE(text[0], '\0');
        // rfind with position 0 looks only at the start of the text, so 0 means that it begins
        // with the words used for unknown codes.
        EXPECT_NE(std::string(text).rfind("Unknown status", 0), 0u) << text;
    }
}
