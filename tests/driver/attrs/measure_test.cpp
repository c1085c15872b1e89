// The range follows the measurement function, is coerced by its RANGE table,
// and the resolution follows the range.
#include "attr_session.h"

#include <cmath>

namespace {

struct FunctionRange {
    ViInt32 function;
    IviRangeTablePtr table;
    ViReal64 maximum;
};

// Both resistance functions share one table, so a change to it moves the limits of the 2-wire and
// 4-wire functions together.
const FunctionRange kFunctionRanges[] = {
    {MULTIMETR_VAL_DC_VOLTS, &multimetrAttrRange_DCVoltsRangeTable, 1000.0},
    {MULTIMETR_VAL_AC_VOLTS, &multimetrAttrRange_ACVoltsRangeTable, 1000.0},
    {MULTIMETR_VAL_DC_CURRENT, &multimetrAttrRange_DCCurrentRangeTable, 1000.0},
    {MULTIMETR_VAL_AC_CURRENT, &multimetrAttrRange_ACCurrentRangeTable, 1000.0},
    {MULTIMETR_VAL_2_WIRE_RES, &multimetrAttrRange_ResistanceRangeTable, 100000000.0},
    {MULTIMETR_VAL_4_WIRE_RES, &multimetrAttrRange_ResistanceRangeTable, 100000000.0},
    {MULTIMETR_VAL_FREQ, &multimetrAttrRange_FrequencyRangeTable, 1000.0},
    {MULTIMETR_VAL_PERIOD, &multimetrAttrRange_PeriodRangeTable, 1000.0},
    {MULTIMETR_VAL_AC_PLUS_DC_VOLTS, &multimetrAttrRange_DCCurrentRangeTable, 1000.0},
    {MULTIMETR_VAL_AC_PLUS_DC_CURRENT, &multimetrAttrRange_ACCurrentRangeTable, 1000.0},
    {MULTIMETR_VAL_TEMPERATURE, &multimetrAttrRange_TemperatureRangeTable, 1000.0},
};

// Only the function is set here; the engine then has to report the table and maximum that belong
// to it. Walking all rows in one session also shows that no table of an earlier function lingers.
TEST_F(AttrSession, RangeTableFollowsTheFunction) {
    for (const FunctionRange &f : kFunctionRanges) {
        ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, 0, f.function),
                  VI_SUCCESS);
        IviRangeTablePtr table = VI_NULL;
        EXPECT_EQ(Ivi_GetAttrRangeTable(vi, VI_NULL, MULTIMETR_ATTR_RANGE, &table), VI_SUCCESS);
        // Compares addresses, not contents: the engine must hand out the very table object listed
        // for the function.
        EXPECT_EQ(table, f.table) << f.function;
        ViReal64 maximum = 0.0;
        EXPECT_EQ(Ivi_GetAttrMinMaxViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, VI_NULL, &maximum,
                                            VI_NULL, VI_NULL),
                  VI_SUCCESS);
        EXPECT_DOUBLE_EQ(maximum, f.maximum) << f.function;
    }
}

// A function without a RANGE table (stored while simulating, where no write
// callback judges it) makes the range-table callback fail.
TEST_F(AttrSession, FunctionWithoutRangeTable) {
    // Range checking is off as well, since 102 has to be stored as the function although no RANGE
    // table belongs to it.
    Open(SessionOptions{.simulate = true, .rangeCheck = false});
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, 0, 102), VI_SUCCESS);
    // Starts at a table that is not null, so the null seen afterwards must have been stored by the
    // failing callback itself.
    IviRangeTablePtr table = &multimetrAttrFunction_RangeTable;
    EXPECT_EQ(multimetrAttrRange_RangeTableCallback(vi, "", MULTIMETR_ATTR_RANGE, &table),
              VI_STATUS(0xBFFA0018));
    EXPECT_EQ(table, (IviRangeTablePtr)VI_NULL);
}

struct RangeCoercion {
    ViInt32 function;
    ViReal64 range;
    ViReal64 sent; // what reaches the instrument
};

// A range is raised to the top of the row that holds it: 5.0 V becomes 10.0 and 150 ohms becomes
// 1000. A value already at a top, such as 1000.0, is kept, and 0.0 falls into the lowest row and
// becomes 0.1.
const RangeCoercion kRangeCoercions[] = {
    {MULTIMETR_VAL_DC_VOLTS, 0.0, 0.1},
    {MULTIMETR_VAL_DC_VOLTS, 5.0, 10.0},
    {MULTIMETR_VAL_DC_VOLTS, 0.05, 0.1},
    {MULTIMETR_VAL_DC_VOLTS, 1000.0, 1000.0},
    {MULTIMETR_VAL_2_WIRE_RES, 150.0, 1000.0},
    {MULTIMETR_VAL_4_WIRE_RES, 2000.0, 10000.0},
    {MULTIMETR_VAL_2_WIRE_RES, 50000000.0, 100000000.0},
};

TEST_F(AttrSession, RangeIsCoercedByTheFunctionsTable) {
    for (const RangeCoercion &c : kRangeCoercions) {
        ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, 0, c.function),
                  VI_SUCCESS);
        // No row yields -99, so an expected value found here afterwards was written by this set
        // and is not left from an earlier case.
        Range = -99.0;
        ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, c.range),
                  VI_SUCCESS);
        EXPECT_DOUBLE_EQ(Range, c.sent) << c.range;
        // The attribute reads back as the coerced value, not the requested one: after setting 5.0
        // the caller gets 10.0.
        ViReal64 value = 0.0;
        EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, &value),
                  VI_SUCCESS);
        EXPECT_DOUBLE_EQ(value, c.sent);
    }
}

TEST_F(AttrSession, RangeOutsideEveryRowIsRefused) {
    trace_sink_switches(0, 0, 1, 0);
    // The negative values miss -1, -2 and -3, which select the auto-range words, and 1000.5 lies
    // just above the largest voltage range.
    for (ViReal64 range : {-0.5, -1.5, -4.0, 1000.5}) {
        EXPECT_LT(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, range), 0)
            << range;
        // The refusal has to come before any I/O. Searching backwards from position 0 matches only
        // at the start of a line, so this rejects lines that begin with the range command.
        for (const std::string &line : TakeLines())
            EXPECT_EQ(line.rfind(":RANG", 0), std::string::npos) << line;
    }
}

TEST_F(AttrSession, AutoRangeWords) {
    // These three negative numbers are commands and not ranges: each is sent as a word, with no
    // numeric range in the line.
    const struct {
        ViReal64 range;
        const char *line;
    } cases[] = {{-1.0, ":RANG:AUTO ON;"}, {-2.0, ":RANG:AUTO OFF;"}, {-3.0, ":RANG:AUTO ONCE;"}};
    for (const auto &c : cases) {
        trace_sink_switches(0, 0, 1, 0);
        ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, c.range),
                  VI_SUCCESS);
        EXPECT_TRUE(Contains(TakeLines(), c.line)) << c.line;
    }
}

// The range write with a value no RANGE row holds (range checking off):
// truncated to an integer, looked up, or refused without I/O.
TEST_F(AttrSession, RangeWriteTruncatesNegativeValues) {
    Open(SessionOptions{.rangeCheck = false});
    trace_sink_switches(0, 0, 1, 0);
    // Calling the callback directly passes by the engine's own checks. -1.5 is truncated toward
    // zero to -1 and so sends the word for -1, although the same value is refused when set through
    // the engine.
    EXPECT_EQ(multimetrAttrRange_WriteCallback(vi, io, "", MULTIMETR_ATTR_RANGE, -1.5), VI_SUCCESS);
    EXPECT_TRUE(Contains(TakeLines(), ":RANG:AUTO ON;"));
    EXPECT_LT(multimetrAttrRange_WriteCallback(vi, io, "", MULTIMETR_ATTR_RANGE, NAN), 0);
    // Taking the lines empties the capture, so they are kept here for both checks below.
    std::vector<std::string> lines = TakeLines();
    EXPECT_FALSE(Contains(lines, ":RANG:AUTO ON;"));
    EXPECT_FALSE(Contains(lines, ":RANG:AUTO OFF;"));
    trace_sink_switches(0, 0, 1, 0);
    // Negative zero does not compare as less than zero, so it goes out as a number, and the
    // formatted text keeps its sign.
    EXPECT_EQ(multimetrAttrRange_WriteCallback(vi, io, "", MULTIMETR_ATTR_RANGE, -0.0), VI_SUCCESS);
    EXPECT_TRUE(Contains(TakeLines(), ":RANG -0.000000e+00;"));
}

// The read callback is called directly, so each answer comes from the simulated instrument's
// variables and not from a cached attribute value.
TEST_F(AttrSession, RangeReadAnswersAutoForAnyNonZeroFlag) {
    for (ViInt32 flag : {1, 2, -1}) {
        Autorang = flag;
        ViReal64 value = 0.0;
        EXPECT_EQ(multimetrAttrRange_ReadCallback(vi, io, "", MULTIMETR_ATTR_RANGE, &value),
                  VI_SUCCESS);
        EXPECT_DOUBLE_EQ(value, -1.0);
    }
    // With the flag at zero the callback goes on to the numeric range and returns it as the
    // instrument holds it.
    Autorang = 0;
    Range = 100.0;
    ViReal64 value = 0.0;
    EXPECT_EQ(multimetrAttrRange_ReadCallback(vi, io, "", MULTIMETR_ATTR_RANGE, &value),
              VI_SUCCESS);
    EXPECT_DOUBLE_EQ(value, 100.0);
}

TEST_F(AttrSession, FunctionReadMapsTheAnswerWord) {
    const struct {
        ViInt32 instrument;
        ViInt32 value;
    } cases[] = {{105, MULTIMETR_VAL_PERIOD}, {107, MULTIMETR_VAL_AC_PLUS_DC_CURRENT}, {1, 1}};
    for (const auto &c : cases) {
        // Sets the simulated instrument's own function; the callback must turn the word it answers
        // with back into the attribute value.
        MultFunct = c.instrument;
        ViInt32 value = 0;
        EXPECT_EQ(multimetrAttrFunction_ReadCallback(vi, io, "", MULTIMETR_ATTR_FUNCTION, &value),
                  VI_SUCCESS);
        EXPECT_EQ(value, c.value);
    }
}

// ---- resolution ----

TEST_F(AttrSession, ResolutionIsRefusedWhileAutoRanging) {
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, -1.0), VI_SUCCESS);
    // An ordinary value, zero and a NaN all get the same status, so the refusal depends on
    // auto-ranging and not on the resolution asked for.
    for (ViReal64 resolution : {0.0001, 0.0, (double)NAN}) {
        // Clears the record of the previous pass, so the error read below belongs to this set.
        Ivi_ClearErrorInfo(vi);
        // A marker in the instrument's variable: if it is still 0.5 after the set, no resolution
        // was written.
        absRes = 0.5;
        EXPECT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0,
                                           resolution),
                  VI_STATUS(0xBFFA0010));
        EXPECT_DOUBLE_EQ(absRes, 0.5);
        ViStatus primary = 0, secondary = -1;
        ViChar elaboration[256] = "";
        EXPECT_EQ(Ivi_GetErrorInfo(vi, &primary, &secondary, elaboration), VI_SUCCESS);
        EXPECT_EQ(primary, VI_STATUS(0xBFFA0010));
        EXPECT_EQ(secondary, 0);
        EXPECT_STREQ(elaboration, "The resolution cannot be set while the DMM is auto-ranging.");
    }
}

TEST_F(AttrSession, ResolutionFollowsTheRange) {
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, 10.0), VI_SUCCESS);
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0, 0.005),
              VI_SUCCESS);
    EXPECT_DOUBLE_EQ(absRes, 0.001); // coerced down to its decade of the range
    // Changes the instrument behind the driver's back. Invalidating the cache then forces a real
    // read, and 0.05 is reported as 0.01, the lower bound of the decade from 0.01 to 0.1.
    absRes = 0.05;
    ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), VI_SUCCESS);
    ViReal64 value = 0.0;
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0, &value),
              VI_SUCCESS);
    EXPECT_DOUBLE_EQ(value, 0.01);

    // A resolution no decade of the range holds is refused.
    EXPECT_LT(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0, 20.0),
              0);

    // After the range 1000 the same resolution lies in another decade.
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, 1000.0), VI_SUCCESS);
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0, 20.0),
              VI_SUCCESS);
    // With range 1000, 20.0 lies in the decade from 10 to 100 and is sent as 10. With range 10 the
    // top decade ended at 10, so the same value had no row.
    EXPECT_DOUBLE_EQ(absRes, 10.0);
}

// Each bound is a relative bound times the range: the last row runs from 0.1 to 1.0, so range 10
// gives 1.0 to 10.0, coerced to 1.0. Range 0 still succeeds and gives rows of zeros.
TEST_F(AttrSession, ResolutionTableIsTheRelativeTableTimesTheRange) {
    const struct {
        ViReal64 range;
        ViReal64 firstMin, firstMax, lastMin, lastMax, lastCoerced;
    } cases[] = {
        {1.0, 1e-7, 1e-6, 0.1, 1.0, 0.1},
        {10.0, 1e-6, 1e-5, 1.0, 10.0, 1.0},
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    };
    IviRangeTablePtr first = VI_NULL;
    for (const auto &c : cases) {
        Range = c.range;
        // Auto-ranging must be off, or the range would read as -1 and not as the value just
        // stored.
        Autorang = 0;
        // The range was changed in the instrument only, so the cached one has to go before the
        // callback computes the table.
        ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), VI_SUCCESS);
        IviRangeTablePtr table = VI_NULL;
        ASSERT_EQ(multimetrAttrResolutionAbsolute_RangeTableCallback(
                      vi, "", MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, &table),
                  VI_SUCCESS);
        ASSERT_NE(table, (IviRangeTablePtr)VI_NULL);
        if (first == VI_NULL)
            first = table;
        // The table is rewritten in place, so a pointer kept from an earlier call shows the rows
        // of the latest range.
        EXPECT_EQ(table, first); // the same run-time table each time
        ViInt32 rows = 0;
        EXPECT_EQ(Ivi_GetRangeTableNumEntries(table, &rows), VI_SUCCESS);
        EXPECT_EQ(rows, 7);
        ViReal64 lo = -1, hi = -1, co = -1;
        EXPECT_EQ(Ivi_GetViReal64EntryFromIndex(0, table, &lo, &hi, VI_NULL, VI_NULL, VI_NULL),
                  VI_SUCCESS);
        EXPECT_DOUBLE_EQ(lo, c.firstMin);
        EXPECT_DOUBLE_EQ(hi, c.firstMax);
        // Index 6 is the last of the seven rows; its coerced value equals its lower bound.
        EXPECT_EQ(Ivi_GetViReal64EntryFromIndex(6, table, &lo, &hi, &co, VI_NULL, VI_NULL),
                  VI_SUCCESS);
        EXPECT_DOUBLE_EQ(lo, c.lastMin);
        EXPECT_DOUBLE_EQ(hi, c.lastMax);
        EXPECT_DOUBLE_EQ(co, c.lastCoerced);
    }
}

TEST_F(AttrSession, ResolutionReadOutsideEveryDecadeFails) {
    Range = 10.0;
    Autorang = 0;
    // For range 10 the highest decade ends at 10, so 20 fits no row. The callback must fail and
    // leave the caller's value at -7.
    absRes = 20.0;
    ViReal64 value = -7.0;
    EXPECT_LT(multimetrAttrResolutionAbsolute_ReadCallback(
                  vi, io, "", MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, &value),
              0);
    EXPECT_DOUBLE_EQ(value, -7.0);
}

} // namespace

namespace {

// An instrument function without a word (the instrument then writes no
// answer): the read fails with the invalid-value status, value untouched.
TEST_F(AttrSession, FunctionReadOfAnUnknownAnswerFails) {
    MultFunct = 102;
    ViInt32 value = -5;
    // Clears older errors, so the status read back below was recorded by this failing read.
    Ivi_ClearErrorInfo(vi);
    EXPECT_EQ(multimetrAttrFunction_ReadCallback(vi, io, "", MULTIMETR_ATTR_FUNCTION, &value),
              VI_STATUS(0xBFFA0010));
    EXPECT_EQ(value, -5);
    ViStatus primary = 0;
    EXPECT_EQ(Ivi_GetErrorInfo(vi, &primary, VI_NULL, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(primary, VI_STATUS(0xBFFA0010));
}

} // namespace

namespace {

// A resolution on the bound of two decades keeps its own decade: with the
// 10 V range, 0.001 and 0.0001 reach the instrument as they are.
TEST_F(AttrSession, ResolutionOnADecadeBoundReachesTheInstrumentUnchanged) {
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, 10.0), VI_SUCCESS);
    // 0.001 ends the decade from 0.0001 and starts the decade from 0.001. Rows coerce to their
    // lower bound, so choosing the lower one would send 0.0001, ten times finer than asked. The
    // bounds are products with the range, so rounding must not tip the choice.
    for (ViReal64 resolution : {0.001, 0.0001, 0.01}) {
        ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0,
                                           resolution),
                  VI_SUCCESS);
        EXPECT_DOUBLE_EQ(absRes, resolution);
    }
}

} // namespace
