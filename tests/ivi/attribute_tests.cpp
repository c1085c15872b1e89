// Attributes: a session whose attributes use every kind of callback (read,
// write, check, coerce, range table), with the cache, range checking,
// coercion and its records, simulation, user flags, invalidations, the
// engine's status check and the interchange warnings.
#include "ivi_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Formats with "%g", six significant digits, so 1e-7 gives "1e-07" and -10.0 gives "-10".
// delayWrite and the expected values in CachedRealWrite both go through it, so the two texts
// compare equal for infinities and NaN too.
std::string realTextForTest(ViReal64 value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

// Ids must be distinct, since adding one twice gives IVI_ERROR_ITEM_ALREADY_EXISTS.
// OtherTypesKeepTheirValues adds 1150101 to 1150103 itself, and 1159999 has to stay unused because
// TypesIdsAndDuplicates needs an id that nobody added.
constexpr ViAttr kFunction = 1150001; // ViInt32, discrete table
constexpr ViAttr kRange = 1150002;    // ViReal64, range table from a callback
constexpr ViAttr kDelay = 1150003;    // ViReal64, ranged table, check and coerce callbacks
constexpr ViAttr kId = 1150004;       // ViString, read callback, not user writable
constexpr ViAttr kLive = 1150005;     // ViReal64, never cached
constexpr ViAttr kModel = 1150006;    // ViString, callbacks while simulating
constexpr ViAttr kHidden = 1150007;   // ViInt32, hidden, no status check
constexpr ViAttr kName = 1150008;     // ViString, upper-casing coerce callback

// What the callbacks did, and the "instrument" they talk to.
std::vector<std::string> gCalls;
// The callbacks are plain functions without a context argument, so the pretended instrument lives
// in globals; SetUp puts these four back before each test.
ViInt32 gInstrFunction = 1;
ViReal64 gInstrRange = 10.0;
// A negative value makes functionWrite fail with it. The other write callbacks do not look at it.
ViStatus gWriteStatus = VI_SUCCESS;
ViStatus gCheckStatusResult = VI_SUCCESS;

// The values 3 and 7 are in no row; tests rely on that to set a function the table does not know
// while RangeCheck=0. The last entry ends the rows, as the table carries no count.
const IviRangeTableEntry kFunctionRows[] = {
    {1, 0, 0, "DCV", 0}, {2, 0, 0, "ACV", 0}, {5, 0, 0, "RES", 0}, IVI_RANGE_TABLE_LAST_ENTRY};
// The two booleans state whether the table has a minimum and a maximum to report;
// MinMaxReportsWhatTheTableStates reads them back.
const IviRangeTable kFunctionTable = {IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE, VI_NULL, kFunctionRows};
// Each row is lowest value, highest value, coerced value: 5.0 falls in 1 to 10 and becomes 10.0.
// The first row takes exactly -1.0, which leaves a gap up to 0.0 where -0.5 is refused.
// Neighbouring rows share a bound, so 10.0 fits two rows and must stay 10.0 instead of becoming
// 100.0.
const IviRangeTableEntry kVoltsRows[] = {
    {-1.0, -1.0, -1.0, "ON", 0}, {0.0, 1.0, 1.0, "", 0},         {1.0, 10.0, 10.0, "", 0},
    {10.0, 100.0, 100.0, "", 0}, {100.0, 1000.0, 1000.0, "", 0}, IVI_RANGE_TABLE_LAST_ENTRY};
// States a maximum but no minimum, so a query for the limits reports 1000.0 and leaves the
// caller's minimum alone.
const IviRangeTable kVoltsTable = {IVI_VAL_COERCED, VI_FALSE, VI_TRUE, VI_NULL, kVoltsRows};
// Same bounds rule as the volts rows: 1e3 stays 1e3, while 2000.0 goes up to 1e8.
const IviRangeTableEntry kOhmsRows[] = {
    {0.0, 1e3, 1e3, "", 0}, {1e3, 1e8, 1e8, "", 0}, IVI_RANGE_TABLE_LAST_ENTRY};
const IviRangeTable kOhmsTable = {IVI_VAL_COERCED, VI_TRUE, VI_TRUE, VI_NULL, kOhmsRows};
const IviRangeTableEntry kDelayRows[] = {{0.0, 10.0, 0.0, "", 0}, IVI_RANGE_TABLE_LAST_ENTRY};
const IviRangeTable kDelayTable = {IVI_VAL_RANGED, VI_TRUE, VI_TRUE, VI_NULL, kDelayRows};

// Logs each call, which is how the tests tell a value read from the instrument from one answered
// by the cache.
ViStatus functionRead(ViSession, ViSession, ViConstString, ViAttr, ViInt32 *value) {
    gCalls.push_back("read function");
    *value = gInstrFunction;
    return VI_SUCCESS;
}
// The call is logged before the status is looked at, so a failing write also leaves an entry. On
// failure gInstrFunction keeps its old value, which lets a test show that a later read returns the
// instrument's value and not the refused one.
ViStatus functionWrite(ViSession, ViSession, ViConstString, ViAttr, ViInt32 value) {
    gCalls.push_back("write function " + std::to_string(value));
    if (gWriteStatus < 0)
        return gWriteStatus;
    gInstrFunction = value;
    return VI_SUCCESS;
}
// Chooses the range table by the present function: 1 and 2 give the volts table, 5 the ohms table,
// and another value fails with IVI_ERROR_INVALID_CONFIGURATION. The function is asked from the
// engine, not taken from gInstrFunction, so it also works while simulating. If the function is not
// cached, this get itself logs "read function", so tests that count calls set the function first.
ViStatus rangeTable(ViSession vi, ViConstString, ViAttr, IviRangeTablePtr *table) {
    ViInt32 function = 0;
    *table = VI_NULL;
    const ViStatus st = Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &function);
    if (st < 0)
        return st;
    if (function == 1 || function == 2)
        *table = &kVoltsTable;
    else if (function == 5)
        *table = &kOhmsTable;
    else
        return IVI_ERROR_INVALID_CONFIGURATION;
    return VI_SUCCESS;
}
ViStatus rangeRead(ViSession, ViSession, ViConstString, ViAttr, ViReal64 *value) {
    gCalls.push_back("read range");
    *value = gInstrRange;
    return VI_SUCCESS;
}
// Receives the value after coercion, so gInstrRange shows what the table made of the user's
// number.
ViStatus rangeWrite(ViSession, ViSession, ViConstString, ViAttr, ViReal64 value) {
    gCalls.push_back("write range " + std::to_string(value));
    gInstrRange = value;
    return VI_SUCCESS;
}
// Once installed, this callback decides the check for the delay, so it has to call the default
// check itself for the table limits to count. 5.0 lies within 0 to 10 and is refused only here;
// 11.0 passes the first test and is refused by the table.
ViStatus delayCheck(ViSession vi, ViConstString ch, ViAttr id, ViReal64 value) {
    gCalls.push_back("check delay");
    if (value == 5.0) // a value the driver refuses on its own account
        return IVI_ERROR_INVALID_VALUE;
    return Ivi_DefaultCheckCallbackViReal64(vi, ch, id, value);
}
// Raises values from 0 to 1e-7 to 1e-7 and passes the others on. NaN fails both comparisons and so
// goes through unchanged, as do the infinities. It logs nothing, so the expected call lists hold
// only the check and the write.
ViStatus delayCoerce(ViSession, ViConstString, ViAttr, ViReal64 value, ViReal64 *coerced) {
    *coerced = (value >= 0.0 && value <= 1e-7) ? 1e-7 : value;
    return VI_SUCCESS;
}
// Stores nothing: the delay has no read callback, so a later get shows the value the engine kept.
ViStatus delayWrite(ViSession, ViSession, ViConstString, ViAttr, ViReal64 value) {
    gCalls.push_back("write delay " + realTextForTest(value));
    return VI_SUCCESS;
}
// A text read callback has no output pointer for its result; it hands the text to the engine with
// Ivi_SetValInStringCallback, which is refused outside such a callback.
ViStatus idRead(ViSession vi, ViSession, ViConstString, ViAttr id, ViConstString) {
    gCalls.push_back("read id");
    return Ivi_SetValInStringCallback(vi, id, "ACME,DMM1,123,1.0");
}
// Returns 42.0, different from the default 10.0 given in open, so a test can see that the callback
// answered.
ViStatus liveRead(ViSession, ViSession, ViConstString, ViAttr, ViReal64 *value) {
    gCalls.push_back("read live");
    *value = 42.0;
    return VI_SUCCESS;
}
// Logs the text the engine passes as the cached value, so the test can check that argument too; on
// the first read it is the default "".
ViStatus modelRead(ViSession vi, ViSession, ViConstString, ViAttr id, ViConstString cacheValue) {
    gCalls.push_back(std::string("read model, cached \"") + cacheValue + "\"");
    return Ivi_SetValInStringCallback(vi, id, "DMM1");
}
ViStatus hiddenRead(ViSession, ViSession, ViConstString, ViAttr, ViInt32 *value) {
    gCalls.push_back("read hidden");
    *value = 7;
    return VI_SUCCESS;
}
// The engine takes the coerced text through Ivi_SetValInStringCallback, as with a read callback.
// The cast to unsigned char is needed because std::toupper is undefined for negative character
// values.
ViStatus nameCoerce(ViSession vi, ViConstString, ViAttr id, ViConstString value) {
    std::string upper = value;
    for (char &c : upper)
        c = (char)std::toupper((unsigned char)c);
    return Ivi_SetValInStringCallback(vi, id, upper.c_str());
}
// Installed only by EngineStatusCheckAfterUserIo; its log entry shows whether, and in what order,
// the engine ran the check.
ViStatus checkStatus(ViSession, ViSession) {
    gCalls.push_back("check status");
    return gCheckStatusResult;
}

} // namespace

// Fixture that gives each test its own session with all eight attributes. A test calls open with
// its option string first, then makes engine calls and compares results with gCalls and the
// instrument globals. SetUp resets those globals and TearDown disposes of the session.
class Attributes : public ::testing::Test {
  protected:
    ViSession vi = VI_NULL;

    // Creates the session and registers the attributes, and ends with an empty call log. It
    // returns void because the ASSERT macros leave the function with a plain return.
    void open(const char *options) {
        ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", options, &vi), VI_SUCCESS);
        ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kFunction, "TEST_ATTR_FUNCTION", 1, 0, functionRead,
                                          functionWrite, &kFunctionTable),
                  VI_SUCCESS);
        // Added without a table; the callback set next supplies one for each use, since the valid
        // ranges depend on the function.
        ASSERT_EQ(Ivi_AddAttributeViReal64(vi, kRange, "TEST_ATTR_RANGE", -1.0, 0, rangeRead,
                                           rangeWrite, VI_NULL, 0),
                  VI_SUCCESS);
        ASSERT_EQ(Ivi_SetAttrRangeTableCallback(vi, kRange, rangeTable), VI_SUCCESS);
        // Without a read callback, a get can only be answered with the value the engine holds.
        ASSERT_EQ(Ivi_AddAttributeViReal64(vi, kDelay, "TEST_ATTR_DELAY", 0.0, 0, VI_NULL,
                                           delayWrite, &kDelayTable, 0),
                  VI_SUCCESS);
        ASSERT_EQ(Ivi_SetAttrCheckCallbackViReal64(vi, kDelay, delayCheck), VI_SUCCESS);
        ASSERT_EQ(Ivi_SetAttrCoerceCallbackViReal64(vi, kDelay, delayCoerce), VI_SUCCESS);
        ASSERT_EQ(Ivi_AddAttributeViString(vi, kId, "TEST_ATTR_ID", "DEFAULT-ID",
                                           IVI_VAL_NOT_USER_WRITABLE, idRead, VI_NULL),
                  VI_SUCCESS);
        // The never-cache flag belongs to this attribute alone, so it is read each time even
        // though the session's cache is on.
        ASSERT_EQ(Ivi_AddAttributeViReal64(vi, kLive, "TEST_ATTR_LIVE", 10.0,
                                           IVI_VAL_NOT_USER_WRITABLE | IVI_VAL_NEVER_CACHE,
                                           liveRead, VI_NULL, VI_NULL, 0),
                  VI_SUCCESS);
        // The flag lets modelRead run while simulating, where the other read callbacks in this
        // fixture stay silent.
        ASSERT_EQ(Ivi_AddAttributeViString(vi, kModel, "TEST_ATTR_MODEL", "",
                                           IVI_VAL_USE_CALLBACKS_FOR_SIMULATION, modelRead,
                                           VI_NULL),
                  VI_SUCCESS);
        ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kHidden, "TEST_ATTR_HIDDEN", 0,
                                          IVI_VAL_HIDDEN | IVI_VAL_DONT_CHECK_STATUS, hiddenRead,
                                          VI_NULL, VI_NULL),
                  VI_SUCCESS);
        ASSERT_EQ(Ivi_AddAttributeViString(vi, kName, "TEST_ATTR_NAME", "", 0, VI_NULL, VI_NULL),
                  VI_SUCCESS);
        ASSERT_EQ(Ivi_SetAttrCoerceCallbackViString(vi, kName, nameCoerce), VI_SUCCESS);
        // A change of the function drops the cached range, because the old range may not belong to
        // the new function's table.
        ASSERT_EQ(Ivi_AddAttributeInvalidation(vi, kFunction, kRange, VI_FALSE), VI_SUCCESS);
        // SetUp does not empty the log, so this also removes what an earlier test left there.
        gCalls.clear();
    }
    // Globals outlive a test, so values changed by one test, such as a failing gWriteStatus, must
    // not reach the next.
    void SetUp() override {
        gInstrFunction = 1;
        gInstrRange = 10.0;
        gWriteStatus = VI_SUCCESS;
        gCheckStatusResult = VI_SUCCESS;
    }
    // vi is still VI_NULL when a test opened no session, and then there is nothing to dispose of.
    void TearDown() override {
        if (vi != VI_NULL)
            Ivi_Dispose(vi);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
    // get the test goes on with what r holds.
    ViReal64 range() {
        ViReal64 r = 0;
        EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kRange, 0, &r), VI_SUCCESS);
        return r;
    }
};

TEST_F(Attributes, FirstReadGoesToTheInstrumentThenTheCacheAnswers) {
    open("Simulate=0");
    ViInt32 f = 0;
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(gCalls, std::vector<std::string>{"read function"});
    // Dropping the cached values makes the next get call functionRead again, the second entry in
    // the log.
    ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(Attributes, WithoutCacheEveryReadGoesToTheInstrument) {
    open("Simulate=0,Cache=0");
    ViInt32 f = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    EXPECT_EQ(gCalls.size(), 3u);
}

TEST_F(Attributes, NeverCachedAttributeReadsEveryTime) {
    open("Simulate=0");
    ViReal64 v = 0;
    ASSERT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kLive, 1, &v), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kLive, 1, &v), VI_SUCCESS);
    EXPECT_EQ(v, 42.0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"read live", "read live"}));
}

// The shared-bound rule: a value on a bound stays with the row that keeps it.
TEST_F(Attributes, RangeIsCoercedByTheTableOfThePresentFunction) {
    open("Simulate=0");
    struct Case {
        ViInt32 function;
        ViReal64 value;
        ViReal64 expected;
    };
    const Case cases[] = {
        {1, 5.0, 10.0},  {1, 10.0, 10.0}, {1, 100.0, 100.0}, {1, 0.0, 1.0},    {1, 1000.0, 1000.0},
        {1, -1.0, -1.0}, {5, 150.0, 1e3}, {5, 1e3, 1e3},     {5, 2000.0, 1e8},
    };
    // With function 5, 150.0 lies in the 0 to 1e3 row and is sent as 1e3; with function 1, 0.0
    // lies in the 0 to 1 row and is sent as 1.0.
    for (const auto &c : cases) {
        // Several cases in a row use the same function and coerce to the same range, such as 5.0
        // and 10.0, both 10.0. Without the invalidation the second write would equal the cached
        // value, be skipped, and leave no log entry to count.
        ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), VI_SUCCESS);
        ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, c.function), VI_SUCCESS);
        // Drops the entry of the function's write. The function is now cached, so rangeTable's own
        // get adds none, and the range's write is the only one left.
        gCalls.clear();
        ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kRange, 0, c.value), VI_SUCCESS) << c.value;
        EXPECT_EQ(gInstrRange, c.expected) << c.value;
        EXPECT_EQ(range(), c.expected) << c.value;
        EXPECT_EQ(gCalls.size(), 1u) << "only the write, the value is cached afterwards";
    }
}

TEST_F(Attributes, RangeCheckRefusesValuesInNoRowAndSendsNothing) {
    open("Simulate=0");
    // Puts the function in the cache, so that rangeTable can look it up without a "read function"
    // entry that would spoil the empty log expected below.
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 1), VI_SUCCESS);
    gCalls.clear();
    // One value in the gap between -1 and 0, one below the first row, one above the last, and NaN,
    // which compares false with each bound and so fits no row.
    const ViReal64 bad[] = {-0.5, -2.0, 1000.5, NAN};
    for (ViReal64 v : bad) {
        EXPECT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kRange, 0, v), IVI_ERROR_INVALID_VALUE);
        EXPECT_EQ(Ivi_CheckAttributeViReal64(vi, VI_NULL, kRange, 0, v), IVI_ERROR_INVALID_VALUE);
    }
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(Ivi_CheckAttributeViReal64(vi, VI_NULL, kRange, 0, 5.0), VI_SUCCESS);
}

// With no row to take a coerced value from, -1.5 goes to rangeWrite as it is. The function may
// likewise be set to 3, which its discrete table lacks.
TEST_F(Attributes, WithoutRangeCheckAValueInNoRowReachesTheWriteUnchanged) {
    open("Simulate=0,RangeCheck=0");
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kRange, 0, -1.5), VI_SUCCESS);
    EXPECT_EQ(gInstrRange, -1.5);
    // A check asks the check whatever the option says.
    EXPECT_EQ(Ivi_CheckAttributeViReal64(vi, VI_NULL, kRange, 0, -1.5), IVI_ERROR_INVALID_VALUE);
    EXPECT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 3), VI_SUCCESS);
}

// RangeCheck=0 lets function 7 through, and rangeTable has no table for it. Its error must come
// out of the set and of the limits query, even though range checking is off.
TEST_F(Attributes, RangeTableCallbackFailureFailsTheSet) {
    open("Simulate=0,RangeCheck=0");
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 7), VI_SUCCESS);
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kRange, 0, 10.0),
              IVI_ERROR_INVALID_CONFIGURATION);
    ViReal64 max = 0;
    EXPECT_EQ(Ivi_GetAttrMinMaxViReal64(vi, VI_NULL, kRange, VI_NULL, &max, VI_NULL, VI_NULL),
              IVI_ERROR_INVALID_CONFIGURATION);
}

TEST_F(Attributes, MinMaxReportsWhatTheTableStates) {
    open("Simulate=1");
    // The start values are ones the call would not produce, -99 for limits and 2 for booleans, so
    // an output left unwritten can be told from one written.
    ViReal64 min = -99, max = -99;
    ViBoolean hasMin = 2, hasMax = 2;
    ASSERT_EQ(Ivi_GetAttrMinMaxViReal64(vi, VI_NULL, kRange, &min, &max, &hasMin, &hasMax), 0);
    // While simulating, the function has its default 1, so rangeTable picks the volts table.
    EXPECT_EQ(max, 1000.0);
    EXPECT_EQ(hasMax, VI_TRUE);
    EXPECT_EQ(hasMin, VI_FALSE);
    EXPECT_EQ(min, -99); // not stated, not written
    // Setting 5 switches the same query to the ohms table, which states both limits.
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 5), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetAttrMinMaxViReal64(vi, VI_NULL, kRange, &min, &max, &hasMin, &hasMax), 0);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 1e8);
    EXPECT_EQ(Ivi_GetAttrMinMaxViReal64(vi, VI_NULL, kLive, &min, &max, VI_NULL, VI_NULL),
              IVI_ERROR_NO_RANGE_TABLE);
}

// Two gets cost one instrument read; after the function's write the third get must read again.
TEST_F(Attributes, SettingTheFunctionInvalidatesTheRange) {
    open("Simulate=0");
    range();
    range();
    EXPECT_EQ(gCalls, std::vector<std::string>{"read range"});
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 2), VI_SUCCESS);
    gCalls.clear();
    range();
    EXPECT_EQ(gCalls, std::vector<std::string>{"read range"});
}

TEST_F(Attributes, ACachedEqualValueIsNotSentAgain) {
    open("Simulate=0");
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 2), VI_SUCCESS);
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 2), VI_SUCCESS);
    EXPECT_EQ(gCalls, std::vector<std::string>{"write function 2"});
    // Invalidating drops the value to compare with, so 2 is sent again although the instrument
    // still holds it.
    ASSERT_EQ(Ivi_InvalidateAttribute(vi, VI_NULL, kFunction), VI_SUCCESS);
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 2), VI_SUCCESS);
    EXPECT_EQ(gCalls.size(), 2u);
}

// A write is skipped only where the cached value is the same: a finite value
// within the attribute's digits, an infinity only as the same infinity, NaN
// never. Nothing of it is a coercion.
namespace {

// One pair of writes: cached goes first to fill the cache, then written; sent tells whether the
// second must reach delayWrite.
struct CachedReal {
    const char *name;
    ViReal64 cached;
    ViReal64 written;
    bool sent;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CachedReal; failures then show the case's name.
void PrintTo(const CachedReal &c, std::ostream *os) {
    *os << c.name;
}

constexpr ViReal64 kInf = INFINITY;
const ViReal64 kNaN = std::nan("");

// In the last row the written value is a different double, about 5.6e-16 above 0.5, yet counts as
// the same because the comparison uses the attribute's digits. A relative tolerance alone would
// not do for infinities, since the difference of two equal infinities is NaN.
const CachedReal kCachedReals[] = {
    {"InfinityThenFinite", kInf, 0.5, true},
    {"FiniteThenInfinity", 0.5, kInf, true},
    {"InfinityThenMinusInfinity", kInf, -kInf, true},
    {"MinusInfinityThenFinite", -kInf, 0.5, true},
    {"FiniteThenMinusInfinity", 0.5, -kInf, true},
    {"SameInfinity", kInf, kInf, false},
    {"SameMinusInfinity", -kInf, -kInf, false},
    {"NaNThenNaN", kNaN, kNaN, true},
    {"NaNThenFinite", kNaN, 0.5, true},
    {"FiniteThenNaN", 0.5, kNaN, true},
    {"FiniteWithinItsDigits", 0.5, 0.5 * (1.0 + 1e-15), false},
};

} // namespace

// Takes sessions and attributes from Attributes and one row of kCachedReals as its parameter.
class CachedRealWrite : public Attributes, public ::testing::WithParamInterface<CachedReal> {};

TEST_P(CachedRealWrite, IsSkippedOnlyWhenTheSame) {
    const CachedReal &c = GetParam();
    // RangeCheck=0 lets infinities and NaN past the 0 to 10 table and keeps delayCheck from
    // running, so the log can hold only writes. RecordCoercions=1 would show a skipped write
    // wrongly taken for a coercion.
    open("Simulate=0,RangeCheck=0,RecordCoercions=1");
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kDelay, 0, c.cached), VI_SUCCESS);
    gCalls.clear();
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kDelay, 0, c.written), VI_SUCCESS);
    std::vector<std::string> expected;
    if (c.sent)
        expected.push_back("write delay " + realTextForTest(c.written));
    EXPECT_EQ(gCalls, expected);
    ViReal64 held = 0.0;
    ASSERT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kDelay, 0, &held), VI_SUCCESS);
    // A skipped write leaves the cache as it was: in FiniteWithinItsDigits the get returns the
    // first 0.5, not the slightly larger value written after it.
    const ViReal64 want = c.sent ? c.written : c.cached;
    // NaN is not equal to itself, so EXPECT_EQ would fail on a correct result.
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(held)) << held;
    else
        EXPECT_EQ(held, want);
    // Starts as "x" so that the empty text found afterwards must have been written by the call.
    ViChar record[256] = "x";
    ASSERT_EQ(Ivi_GetNextCoercionString(vi, 256, record), VI_SUCCESS);
    EXPECT_STREQ(record, "");
}

// The row's name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CachedRealWrite, ::testing::ValuesIn(kCachedReals),
                         [](const auto &info) { return std::string(info.param.name); });

// A coercion that moves an infinity to a finite value is recorded.
TEST_F(Attributes, ACoercionOfAnInfinityIsRecorded) {
    open("Simulate=0,RangeCheck=0,RecordCoercions=1");
    // Replaces delayCoerce for this session. std::copysign keeps the sign, so -inf becomes -10,
    // and the write and the record must both show that value.
    ASSERT_EQ(Ivi_SetAttrCoerceCallbackViReal64(
                  vi, kDelay,
                  [](ViSession, ViConstString, ViAttr, ViReal64 value, ViReal64 *coerced) {
                      *coerced = std::isinf(value) ? std::copysign(10.0, value) : value;
                      return VI_SUCCESS;
                  }),
              VI_SUCCESS);
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kDelay, 0, -kInf), VI_SUCCESS);
    EXPECT_EQ(gCalls, std::vector<std::string>{"write delay -10"});
    ViChar record[256];
    ASSERT_EQ(Ivi_GetNextCoercionString(vi, 256, record), VI_SUCCESS);
    EXPECT_STREQ(record, "Attribute TEST_ATTR_DELAY was coerced from -inf to -10.");
}

TEST_F(Attributes, FailingWriteFailsTheSetAndLeavesTheCacheInvalid) {
    open("Simulate=0");
    // A negative status, as failures are; the set must return this very code and not one of the
    // engine's own.
    gWriteStatus = VI_STATUS(0xBFFF0015);
    EXPECT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 2), VI_STATUS(0xBFFF0015));
    gWriteStatus = VI_SUCCESS;
    gCalls.clear();
    ViInt32 f = 0;
    // The failed write must have left nothing valid in the cache, so this get has to go to
    // functionRead.
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    EXPECT_EQ(f, 1); // the instrument's, not the refused value
    EXPECT_EQ(gCalls, std::vector<std::string>{"read function"});
}

TEST_F(Attributes, CheckThenCoerceThenWrite) {
    open("Simulate=0,RecordCoercions=1");
    // The check sees the user's 0.0, which the table allows; coercion then makes it 1e-7, and that
    // is what delayWrite receives.
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kDelay, 0, 0.0), VI_SUCCESS);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"check delay", "write delay 1e-07"}));
    // delayCheck refuses 5.0 by itself and 11.0 through the table. Neither may change the held
    // value or add a coercion record, which the get and the second, empty record below confirm.
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kDelay, 0, 5.0), IVI_ERROR_INVALID_VALUE);
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kDelay, 0, 11.0), IVI_ERROR_INVALID_VALUE);
    ViReal64 d = 0;
    ASSERT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kDelay, 0, &d), VI_SUCCESS);
    EXPECT_EQ(d, 1e-7);

    ViChar record[256];
    ASSERT_EQ(Ivi_GetNextCoercionString(vi, 256, record), VI_SUCCESS);
    EXPECT_STREQ(record, "Attribute TEST_ATTR_DELAY was coerced from 0 to 1e-07.");
    ASSERT_EQ(Ivi_GetNextCoercionString(vi, 256, record), VI_SUCCESS);
    EXPECT_STREQ(record, ""); // none left
}

// A record stays first in the queue until it has been copied whole; calls that only ask for the
// size or cut the text short do not use it up.
TEST_F(Attributes, CoercionRecordsFollowTheBufferRule) {
    open("Simulate=1,RecordCoercions=1");
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kRange, 0, 5.0), VI_SUCCESS);
    ASSERT_EQ(Ivi_SetAttributeViString(vi, VI_NULL, kName, 0, "abc"), VI_SUCCESS);
    const std::string first = "Attribute TEST_ATTR_RANGE was coerced from 5 to 10.";
    // The size counts the terminating null: 51 characters need 52.
    const ViInt32 needed = (ViInt32)first.size() + 1;
    ViChar small[8];
    EXPECT_EQ(Ivi_GetNextCoercionString(vi, 0, VI_NULL), needed);
    // A buffer of 8 gets the first 7 characters and a null, and the call returns the full size
    // needed, a positive number and not an error.
    EXPECT_EQ(Ivi_GetNextCoercionString(vi, 8, small), needed);
    EXPECT_STREQ(small, first.substr(0, 7).c_str());
    ViChar record[256];
    ASSERT_EQ(Ivi_GetNextCoercionString(vi, 256, record), VI_SUCCESS); // still the first
    EXPECT_EQ(record, first);
    // A size of -1 sets no limit, so the caller must know that the buffer is large enough.
    ASSERT_EQ(Ivi_GetNextCoercionString(vi, -1, record), VI_SUCCESS);
    EXPECT_STREQ(record, "Attribute TEST_ATTR_NAME was coerced from \"abc\" to \"ABC\".");
    ViChar name[16];
    ASSERT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, kName, 0, 16, name), VI_SUCCESS);
    EXPECT_STREQ(name, "ABC");
}

// The same set as in the test before coerces 5.0 to 10.0 here too, but leaves no record.
TEST_F(Attributes, NoCoercionRecordsWithoutTheOption) {
    open("Simulate=1");
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, kRange, 0, 5.0), VI_SUCCESS);
    ViChar record[256] = "x";
    ASSERT_EQ(Ivi_GetNextCoercionString(vi, 256, record), VI_SUCCESS);
    EXPECT_STREQ(record, "");
}

// Sets and gets work on the values the engine holds, starting from the defaults given in open;
// only kModel, flagged for it, runs its callback.
TEST_F(Attributes, SimulatingRunsNoCallbacksButThoseFlaggedForSimulation) {
    open("Simulate=1");
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 5), VI_SUCCESS);
    ViInt32 f = 0;
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    EXPECT_EQ(f, 5);
    ViChar text[64];
    ASSERT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, kId, 0, 64, text), VI_SUCCESS);
    EXPECT_STREQ(text, "DEFAULT-ID"); // the default, no callback
    EXPECT_TRUE(gCalls.empty());
    ASSERT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, kModel, 0, 64, text), VI_SUCCESS);
    EXPECT_STREQ(text, "DMM1");
    EXPECT_EQ(gCalls, std::vector<std::string>{"read model, cached \"\""});
    EXPECT_EQ(gInstrFunction, 1); // nothing reached the instrument
}

TEST_F(Attributes, TextReadCallbackHandsItsTextOver) {
    open("Simulate=0");
    ViChar text[64];
    ASSERT_EQ(Ivi_GetAttributeViString(vi, "", kId, 0, 64, text), VI_SUCCESS);
    EXPECT_STREQ(text, "ACME,DMM1,123,1.0");
    // Outside a text callback there is nobody to hand the text to.
    EXPECT_EQ(Ivi_SetValInStringCallback(vi, kId, "x"), IVI_ERROR_INVALID_PARAMETER);
}

TEST_F(Attributes, TextGetFollowsTheBufferRule) {
    open("Simulate=1");
    const std::string full = "DEFAULT-ID";
    // "DEFAULT-ID" has 10 characters, so 11 with the null.
    const ViInt32 needed = (ViInt32)full.size() + 1;
    ViChar buf[32];
    // Filled with 'z' to show which bytes the calls touch: none for size 0, and none past the
    // fourth for size 4.
    std::memset(buf, 'z', sizeof buf);
    EXPECT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, kId, 0, 0, VI_NULL), needed);
    EXPECT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, kId, 0, 0, buf), needed);
    EXPECT_EQ(buf[0], 'z');
    EXPECT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, kId, 0, 4, buf), needed);
    EXPECT_STREQ(buf, "DEF");
    EXPECT_EQ(buf[4], 'z');
    EXPECT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, kId, 0, needed, buf), VI_SUCCESS);
    EXPECT_EQ(buf, full);
    EXPECT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, kId, 0, -1, buf), VI_SUCCESS);
    EXPECT_EQ(buf, full);
    // A null buffer is accepted only with size 0, as a question for the length; with another size
    // it is an error.
    EXPECT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, kId, 0, 10, VI_NULL),
              IVI_ERROR_INVALID_PARAMETER);
}

TEST_F(Attributes, NullValuePointersAreRefused) {
    open("Simulate=0");
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, VI_NULL),
              IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kRange, 1, VI_NULL),
              IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_GetAttributeViBoolean(vi, VI_NULL, IVI_ATTR_CACHE, 0, VI_NULL),
              IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_SetAttributeViString(vi, VI_NULL, kName, 0, VI_NULL),
              IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_GetAttributeFlags(vi, kFunction, VI_NULL), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(gCalls.empty()); // refused before any callback
}

// IVI_VAL_DIRECT_USER_CALL marks a call as the user's, and only then do the not-writable and
// hidden flags refuse it. The driver's own calls pass 0 and may still write kId and read kHidden.
TEST_F(Attributes, UserCallsObeyTheUserFlags) {
    open("Simulate=1");
    EXPECT_EQ(Ivi_SetAttributeViString(vi, VI_NULL, kId, IVI_VAL_DIRECT_USER_CALL, "x"),
              IVI_ERROR_IVI_ATTR_NOT_WRITABLE);
    EXPECT_EQ(Ivi_CheckAttributeViString(vi, VI_NULL, kId, IVI_VAL_DIRECT_USER_CALL, "x"),
              IVI_ERROR_IVI_ATTR_NOT_WRITABLE);
    EXPECT_EQ(Ivi_SetAttributeViString(vi, VI_NULL, kId, 0, "mine"), VI_SUCCESS);
    ViInt32 v = 0;
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kHidden, IVI_VAL_DIRECT_USER_CALL, &v),
              IVI_ERROR_IVI_ATTR_NOT_READABLE);
    EXPECT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kHidden, IVI_VAL_DIRECT_USER_CALL, 1),
              IVI_ERROR_IVI_ATTR_NOT_WRITABLE);
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kHidden, 0, &v), VI_SUCCESS);
    // Unlike those flags, not-supported also refuses the driver's own calls.
    ASSERT_EQ(Ivi_SetAttributeFlags(vi, kFunction, IVI_VAL_NOT_SUPPORTED), VI_SUCCESS);
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &v),
              IVI_ERROR_ATTRIBUTE_NOT_SUPPORTED);
}

// A typed call must match the attribute's type, for values and for callbacks alike. An id counts
// as a duplicate even under a new name, and both ends of an invalidation must exist.
TEST_F(Attributes, TypesIdsAndDuplicates) {
    open("Simulate=1");
    ViReal64 r = 0;
    ViInt32 i = 0;
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kFunction, 0, &r),
              IVI_ERROR_TYPES_DO_NOT_MATCH);
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, 1159999, 0, &i), IVI_ERROR_INVALID_ATTRIBUTE);
    EXPECT_EQ(Ivi_AddAttributeViInt32(vi, kFunction, "AGAIN", 0, 0, VI_NULL, VI_NULL, VI_NULL),
              IVI_ERROR_ITEM_ALREADY_EXISTS);
    EXPECT_EQ(Ivi_SetAttrReadCallbackViReal64(vi, kFunction, rangeRead),
              IVI_ERROR_TYPES_DO_NOT_MATCH);
    EXPECT_EQ(Ivi_AddAttributeInvalidation(vi, kFunction, 1159999, VI_FALSE),
              IVI_ERROR_INVALID_ATTRIBUTE);
}

TEST_F(Attributes, OtherTypesKeepTheirValues) {
    open("Simulate=1");
    ASSERT_EQ(Ivi_AddAttributeViBoolean(vi, 1150101, "B", VI_TRUE, 0, VI_NULL, VI_NULL), 0);
    ASSERT_EQ(Ivi_AddAttributeViSession(vi, 1150102, "S", 0, 0, VI_NULL, VI_NULL), 0);
    // Only its address is stored and compared; the value is never used.
    int target = 0;
    ASSERT_EQ(Ivi_AddAttributeViAddr(vi, 1150103, "A", VI_NULL, 0, VI_NULL, VI_NULL), 0);
    ViBoolean b = 0;
    ASSERT_EQ(Ivi_GetAttributeViBoolean(vi, VI_NULL, 1150101, 0, &b), 0);
    EXPECT_EQ(b, VI_TRUE);
    ASSERT_EQ(Ivi_SetAttributeViSession(vi, VI_NULL, 1150102, 0, 1234), 0);
    ASSERT_EQ(Ivi_SetAttributeViAddr(vi, VI_NULL, 1150103, 0, &target), 0);
    ViSession s = 0;
    ViAddr a = VI_NULL;
    ASSERT_EQ(Ivi_GetAttributeViSession(vi, VI_NULL, 1150102, 0, &s), 0);
    ASSERT_EQ(Ivi_GetAttributeViAddr(vi, VI_NULL, 1150103, 0, &a), 0);
    EXPECT_EQ(s, 1234u);
    EXPECT_EQ(a, &target);
}

// After a user call that talked to the instrument, the engine runs the
// session's status-check callback (not for its own calls, not with 0x8000).
TEST_F(Attributes, EngineStatusCheckAfterUserIo) {
    open("Simulate=0,QueryInstrStatus=1");
    // The callback is handed over as an address stored in an attribute, hence the cast to ViAddr.
    ASSERT_EQ(
        Ivi_SetAttributeViAddr(vi, VI_NULL, IVI_ATTR_CHECK_STATUS_CALLBACK, 0, (ViAddr)checkStatus),
        VI_SUCCESS);
    ViReal64 v = 0;
    ASSERT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kLive, 0, &v), VI_SUCCESS);
    EXPECT_EQ(gCalls, std::vector<std::string>{"read live"});
    gCalls.clear();
    // The same read, now marked as the user's, is followed by the status check; the order in the
    // log shows that the check comes after the I/O.
    ASSERT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kLive, IVI_VAL_DIRECT_USER_CALL, &v), 0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"read live", "check status"}));
    gCalls.clear();
    ViInt32 h = 0;
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kHidden, 0, &h), VI_SUCCESS);
    EXPECT_EQ(gCalls, std::vector<std::string>{"read hidden"});
    // The read itself succeeds, but the status check after it fails, so the whole get must fail
    // and leave v at -1.
    gCheckStatusResult = IVI_ERROR_INSTRUMENT_STATUS;
    v = -1;
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, kLive, IVI_VAL_DIRECT_USER_CALL, &v),
              IVI_ERROR_INSTRUMENT_STATUS);
    EXPECT_EQ(v, -1);                               // not written on failure
    EXPECT_EQ(Ivi_NeedToCheckStatus(vi), VI_FALSE); // the mark is the driver's
}

TEST_F(Attributes, InterchangeWarningsForValuesTheUserDidNotSet) {
    open("Simulate=1,InterchangeCheck=1");
    ViInt32 f = 0;
    ViChar warning[256];
    // The driver's default setup does not count as the user's.
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, "", kFunction, IVI_VAL_DONT_MARK_AS_SET_BY_USER, 2), 0);
    // Two reads of a value the user did not set must give one warning, not two.
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetNextInterchangeCheckString(vi, 256, warning), VI_SUCCESS);
    EXPECT_STREQ(warning, "Attribute TEST_ATTR_FUNCTION was used without having been set.");
    ASSERT_EQ(Ivi_GetNextInterchangeCheckString(vi, 256, warning), VI_SUCCESS);
    EXPECT_STREQ(warning, ""); // once per attribute
    // A set by the driver's own call counts; a reset forgets it.
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, 0, 1), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetNextInterchangeCheckString(vi, 256, warning), VI_SUCCESS);
    EXPECT_STREQ(warning, "");
    // After the reset the earlier set no longer counts, so the gets below use an unset value
    // again; Ivi_ClearInterchangeWarnings must then leave nothing to fetch.
    ASSERT_EQ(Ivi_ResetInterchangeCheck(vi), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, IVI_VAL_DIRECT_USER_CALL, &f), 0);
    ASSERT_EQ(Ivi_ClearInterchangeWarnings(vi), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetNextInterchangeCheckString(vi, 256, warning), VI_SUCCESS);
    EXPECT_STREQ(warning, "");
}
