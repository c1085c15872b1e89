// Range tables: the record and its end entry, tables made at run time, and
// the lookups by value (bounds included; on a bound that two rows share, the
// row that coerces the value to itself, else the first), by text and by index.
#include "ivi_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Neighbouring rows share their bounds, as in the driver's RANGE tables.
const IviRangeTableEntry kRangeRows[] = {
    {-1.0, -1.0, -1.0, "ON", 0},  {-2.0, -2.0, -2.0, "OFF", 0},     {0.0, 1.0, 1.0, "1.0", 0},
    {1.0, 10.0, 10.0, "10.0", 0}, {10.0, 100.0, 100.0, "100.0", 7}, IVI_RANGE_TABLE_LAST_ENTRY,
};
// The first two rows are single points, as their minimum equals their maximum, so values between
// -2 and -1 or between -1 and 0 belong to no row. The other three join up from 0 to 100 and coerce
// upwards: 5.0 becomes 10.0. Only the last row has a non-zero command value, 7, which shows
// whether a lookup returns the number of the right row.
const IviRangeTable kRange = {IVI_VAL_COERCED, VI_FALSE, VI_TRUE, VI_NULL, kRangeRows};

// Coerced down to the decade, as in the driver's resolution tables: a bound
// is the coerced value of the later row.
const IviRangeTableEntry kDecadeRows[] = {
    {1e-5, 1e-4, 1e-5, "a", 0}, {1e-4, 1e-3, 1e-4, "b", 0}, {1e-3, 1e-2, 1e-3, "c", 0},
    {1e-2, 0.1, 1e-2, "d", 0},  IVI_RANGE_TABLE_LAST_ENTRY,
};
// On the bound 1e-3 the row "b" comes first in the table but would coerce the value to 1e-4, so
// the row "c", which keeps 1e-3, has to win. The top bound 0.1 belongs to the last row alone and
// is coerced down to 1e-2.
const IviRangeTable kDecades = {IVI_VAL_COERCED, VI_FALSE, VI_FALSE, VI_NULL, kDecadeRows};

// Rows that coerce to their middle, and ranged rows: no row coerces a shared
// bound to itself, so the first row takes it.
const IviRangeTableEntry kMiddleRows[] = {{0.0, 1.0, 0.5, "a", 0},
                                          {1.0, 2.0, 1.5, "b", 0},
                                          {2.0, 3.0, 2.0, "c", 0},
                                          IVI_RANGE_TABLE_LAST_ENTRY};
// The value 1.0 would become 0.5 in "a" and 1.5 in "b", so table order decides and "a" takes it.
// The row "c" coerces 2.0 to itself and therefore takes that bound from "b", which puts both
// halves of the rule in one table.
const IviRangeTable kMiddles = {IVI_VAL_COERCED, VI_FALSE, VI_FALSE, VI_NULL, kMiddleRows};
const IviRangeTableEntry kRangedRows[] = {
    {0.0, 1.0, 0.0, "a", 0}, {1.0, 2.0, 1.0, "b", 0}, IVI_RANGE_TABLE_LAST_ENTRY};
// In a ranged table the coerced column has no say in the choice of row: "b" holds 1.0 as its
// coerced value, yet the lookup of 1.0 is expected to give "a".
const IviRangeTable kRanged = {IVI_VAL_RANGED, VI_FALSE, VI_FALSE, VI_NULL, kRangedRows};

// A discrete row matches on its first number alone; the two zeros after it are an unused bound and
// coerced value, and a lookup of 0 must not be matched by them.
const IviRangeTableEntry kTypeRows[] = {
    {1, 0, 0, "", 0},
    {2, 0, 0, "", 0},
    {3, 0, 0, "TC", 0},
    IVI_RANGE_TABLE_LAST_ENTRY,
};
const IviRangeTable kTypes = {IVI_VAL_DISCRETE, VI_TRUE, VI_TRUE, VI_NULL, kTypeRows};

const IviRangeTableEntry kEmptyRows[] = {IVI_RANGE_TABLE_LAST_ENTRY};
const IviRangeTable kEmpty = {IVI_VAL_RANGED, VI_FALSE, VI_FALSE, VI_NULL, kEmptyRows};

} // namespace

TEST(RangeTables, EndEntryIsNoRow) {
    ViInt32 n = -1;
    ASSERT_EQ(Ivi_GetRangeTableNumEntries(&kRange, &n), VI_SUCCESS);
    EXPECT_EQ(n, 5);
    ASSERT_EQ(Ivi_GetRangeTableNumEntries(&kEmpty, &n), VI_SUCCESS);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Ivi_GetRangeTableNumEntries(VI_NULL, &n), IVI_ERROR_INVALID_PARAMETER);
}

// A value on a bound that two rows share goes to the row that coerces it to
// itself, when there is one, else to the first row in table order.
TEST(RangeTables, ValueOnASharedBoundGoesToTheRowThatKeepsIt) {
    struct Case {
        IviRangeTablePtr table;
        ViReal64 value;
        ViInt32 row;
        ViReal64 coerced;
    };
    const Case cases[] = {
        {&kDecades, 1e-3, 2, 1e-3}, {&kDecades, 1e-4, 1, 1e-4}, {&kDecades, 1e-2, 3, 1e-2},
        {&kDecades, 5e-3, 2, 1e-3}, {&kDecades, 0.1, 3, 1e-2},  {&kDecades, 1e-5, 0, 1e-5},
        {&kMiddles, 1.0, 0, 0.5},   {&kMiddles, 2.0, 2, 2.0},   {&kMiddles, 0.0, 0, 0.5},
        {&kRanged, 1.0, 0, 0.0},
    };
    for (const auto &c : cases) {
        ViReal64 coerced = 0;
        ViInt32 index = -1;
        ASSERT_EQ(Ivi_GetViReal64EntryFromValue(c.value, c.table, VI_NULL, VI_NULL, &coerced,
                                                &index, VI_NULL, VI_NULL),
                  VI_SUCCESS)
            << c.value;
        EXPECT_EQ(index, c.row) << c.value;
        EXPECT_EQ(coerced, c.coerced) << c.value;
    }
    ViInt32 index = -1;
    ASSERT_EQ(Ivi_GetViInt32EntryFromValue(2, &kMiddles, VI_NULL, VI_NULL, VI_NULL, &index, VI_NULL,
                                           VI_NULL),
              VI_SUCCESS);
    EXPECT_EQ(index, 2);
}

TEST(RangeTables, ValueOnASharedBoundOfRangeRows) {
    struct Case {
        ViReal64 value;
        ViInt32 row;
        ViReal64 coerced;
    };
    // Both 1.0 and 10.0 are shared bounds that the earlier row coerces to itself, so they stay in
    // rows 2 and 3. Just past a bound the next row takes over: 10.5 lands in row 4 and becomes
    // 100.0.
    const Case cases[] = {
        {-1.0, 0, -1.0}, {-2.0, 1, -2.0}, {0.0, 2, 1.0},    {0.5, 2, 1.0},     {1.0, 2, 1.0},
        {5.0, 3, 10.0},  {10.0, 3, 10.0}, {10.5, 4, 100.0}, {100.0, 4, 100.0},
    };
    for (const auto &c : cases) {
        ViReal64 coerced = 0, min = 0, max = 0;
        ViInt32 index = -1, cmdValue = -1;
        ViConstString word = VI_NULL;
        ASSERT_EQ(Ivi_GetViReal64EntryFromValue(c.value, &kRange, &min, &max, &coerced, &index,
                                                &word, &cmdValue),
                  VI_SUCCESS)
            << c.value;
        EXPECT_EQ(index, c.row) << c.value;
        EXPECT_EQ(coerced, c.coerced) << c.value;
        EXPECT_EQ(word, kRangeRows[c.row].cmdString); // a pointer into the table
        EXPECT_EQ(min, kRangeRows[c.row].discreteOrMin);
        EXPECT_EQ(max, kRangeRows[c.row].max);
        EXPECT_EQ(cmdValue, kRangeRows[c.row].cmdValue);
    }
}

TEST(RangeTables, ValueInNoRowFailsAndWritesNothing) {
    // The first two values fall in the gaps around the point row at -1, the next two lie beyond
    // the ends, and NAN compares false with any bound, so a range test written as a pair of
    // accepting comparisons turns it away.
    const ViReal64 outside[] = {-0.5, -1.5, -3.0, 100.5, NAN};
    for (ViReal64 v : outside) {
        ViReal64 coerced = 123.0;
        EXPECT_EQ(Ivi_GetViReal64EntryFromValue(v, &kRange, VI_NULL, VI_NULL, &coerced, VI_NULL,
                                                VI_NULL, VI_NULL),
                  IVI_ERROR_INVALID_VALUE);
        EXPECT_EQ(coerced, 123.0);
    }
}

TEST(RangeTables, Int32LookupsOnCoercedAndDiscreteTables) {
    ViConstString word = VI_NULL;
    ASSERT_EQ(Ivi_GetViInt32EntryFromValue(-1, &kRange, VI_NULL, VI_NULL, VI_NULL, VI_NULL, &word,
                                           VI_NULL),
              VI_SUCCESS);
    EXPECT_STREQ(word, "ON");
    EXPECT_EQ(Ivi_GetViInt32EntryFromValue(-4, &kRange, VI_NULL, VI_NULL, VI_NULL, VI_NULL, &word,
                                           VI_NULL),
              IVI_ERROR_INVALID_VALUE);
    ViInt32 value = 0;
    ASSERT_EQ(
        Ivi_GetViInt32EntryFromString("TC", &kTypes, &value, VI_NULL, VI_NULL, VI_NULL, VI_NULL),
        VI_SUCCESS);
    EXPECT_EQ(value, 3);
    // The empty word is shared by two rows: the first one answers.
    ASSERT_EQ(
        Ivi_GetViInt32EntryFromString("", &kTypes, &value, VI_NULL, VI_NULL, VI_NULL, VI_NULL),
        VI_SUCCESS);
    EXPECT_EQ(value, 1);
    const char *unknown[] = {"tc", "TC ", "XX"};
    for (const char *w : unknown)
        EXPECT_EQ(
            Ivi_GetViInt32EntryFromString(w, &kTypes, &value, VI_NULL, VI_NULL, VI_NULL, VI_NULL),
            IVI_ERROR_INVALID_VALUE)
            << w;
    EXPECT_EQ(
        Ivi_GetViInt32EntryFromString(VI_NULL, &kTypes, &value, VI_NULL, VI_NULL, VI_NULL, VI_NULL),
        IVI_ERROR_INVALID_PARAMETER);
    // 0 stands in the unused columns of each row but is the first number of none, so it must not
    // be found.
    EXPECT_EQ(Ivi_GetViInt32EntryFromValue(0, &kTypes, VI_NULL, VI_NULL, VI_NULL, VI_NULL, VI_NULL,
                                           VI_NULL),
              IVI_ERROR_INVALID_VALUE);
}

TEST(RangeTables, LookupByIndex) {
    ViReal64 min = 0;
    ViConstString word = VI_NULL;
    ASSERT_EQ(Ivi_GetViReal64EntryFromIndex(3, &kRange, &min, VI_NULL, VI_NULL, &word, VI_NULL),
              VI_SUCCESS);
    EXPECT_EQ(min, 1.0);
    EXPECT_STREQ(word, "10.0");
    ViInt32 imax = 0;
    ASSERT_EQ(Ivi_GetViInt32EntryFromIndex(4, &kRange, VI_NULL, &imax, VI_NULL, VI_NULL, VI_NULL),
              VI_SUCCESS);
    EXPECT_EQ(imax, 100);
    // 5 is where the end entry sits in the array, so it must be refused although the memory
    // exists; the valid indexes run from 0 to 4.
    for (ViInt32 bad : {-1, 5, 100})
        EXPECT_EQ(
            Ivi_GetViReal64EntryFromIndex(bad, &kRange, &min, VI_NULL, VI_NULL, VI_NULL, VI_NULL),
            IVI_ERROR_INVALID_PARAMETER)
            << bad;
}

TEST(RangeTables, RunTimeTableOfASession) {
    ScopedSession s;
    IviRangeTablePtr t = VI_NULL;
    ASSERT_EQ(Ivi_RangeTableNew(s.vi, 10, IVI_VAL_COERCED, VI_TRUE, VI_TRUE, &t), VI_SUCCESS);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, IVI_VAL_COERCED);
    EXPECT_EQ(t->hasMin, VI_TRUE);
    ViInt32 n = -1;
    ASSERT_EQ(Ivi_GetRangeTableNumEntries(t, &n), VI_SUCCESS);
    EXPECT_EQ(n, 0); // empty until filled
    // Row i covers one decade from 10^(i-7): row 0 starts at 1e-7 and row 6 ends at 1. The value
    // 0.005 looked up below lies in row 4, from 1e-3 to 1e-2, and is coerced to 0.001.
    for (ViInt32 i = 0; i < 7; ++i) {
        const double lo = std::pow(10.0, i - 7);
        ASSERT_EQ(Ivi_SetRangeTableEntry(t, i, lo, lo * 10, lo, "", 0), VI_SUCCESS);
    }
    ASSERT_EQ(Ivi_SetRangeTableEnd(t, 7), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetRangeTableNumEntries(t, &n), VI_SUCCESS);
    EXPECT_EQ(n, 7);
    ViReal64 coerced = 0;
    ASSERT_EQ(Ivi_GetViReal64EntryFromValue(0.005, t, VI_NULL, VI_NULL, &coerced, VI_NULL, VI_NULL,
                                            VI_NULL),
              VI_SUCCESS);
    // The stored bound comes from std::pow, which need not give the same last bit as the literal,
    // so the comparison allows a few units of rounding.
    EXPECT_DOUBLE_EQ(coerced, 0.001);
    // Rewritten in place with a shorter table: the end moves.
    ASSERT_EQ(Ivi_SetRangeTableEnd(t, 2), VI_SUCCESS);
    ASSERT_EQ(Ivi_GetRangeTableNumEntries(t, &n), VI_SUCCESS);
    EXPECT_EQ(n, 2);
    // The room is 10 entries, 0 to 9; even a full table keeps an end.
    for (ViInt32 i = 0; i < 10; ++i)
        ASSERT_EQ(Ivi_SetRangeTableEntry(t, i, i, i, i, VI_NULL, 0), VI_SUCCESS);
    // Filling entries past the end set at 2 extends the table again, so the count follows the
    // entries written without another call that sets the end.
    ASSERT_EQ(Ivi_GetRangeTableNumEntries(t, &n), VI_SUCCESS);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(Ivi_SetRangeTableEntry(t, 10, 0, 0, 0, "", 0), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_SetRangeTableEnd(t, -1), IVI_ERROR_INVALID_PARAMETER);
    // A table the engine did not make is never written.
    EXPECT_EQ(Ivi_SetRangeTableEntry(&kRange, 0, 0, 0, 0, "", 0), IVI_ERROR_INVALID_RANGE_TABLE);
    EXPECT_EQ(Ivi_SetRangeTableEnd(&kRange, 0), IVI_ERROR_INVALID_RANGE_TABLE);
    EXPECT_EQ(Ivi_RangeTableNew(s.vi, 0, IVI_VAL_COERCED, 0, 0, &t), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_RangeTableNew(s.vi, 4, 3, 0, 0, &t), IVI_ERROR_INVALID_PARAMETER);
}

TEST(RangeTables, StoredAndPresentTablesOfAnAttribute) {
    ScopedSession s;
    IviRangeTablePtr t = VI_NULL;
    ASSERT_EQ(Ivi_RangeTableNew(s.vi, 4, IVI_VAL_RANGED, VI_TRUE, VI_TRUE, &t), VI_SUCCESS);
    ASSERT_EQ(Ivi_SetRangeTableEntry(t, 0, 0.0, 5.0, 0.0, "", 0), VI_SUCCESS);
    ASSERT_EQ(Ivi_SetRangeTableEnd(t, 1), VI_SUCCESS);
    ASSERT_EQ(Ivi_AddAttributeViReal64(s.vi, 1150010, "R", 1.0, 0, VI_NULL, VI_NULL, t, 0), 0);
    IviRangeTablePtr got = VI_NULL;
    // Both routes must return the very pointer that was attached, so the engine keeps a reference
    // to the table and makes no copy.
    ASSERT_EQ(Ivi_GetStoredRangeTablePtr(s.vi, 1150010, &got), VI_SUCCESS);
    EXPECT_EQ(got, t);
    ASSERT_EQ(Ivi_GetAttrRangeTable(s.vi, VI_NULL, 1150010, &got), VI_SUCCESS);
    EXPECT_EQ(got, t);
    EXPECT_EQ(Ivi_DefaultCheckCallbackViReal64(s.vi, VI_NULL, 1150010, 5.0), VI_SUCCESS);
    EXPECT_EQ(Ivi_DefaultCheckCallbackViReal64(s.vi, VI_NULL, 1150010, 5.5),
              IVI_ERROR_INVALID_VALUE);
    EXPECT_EQ(Ivi_SetAttributeViReal64(s.vi, VI_NULL, 1150010, 0, 6.0), IVI_ERROR_INVALID_VALUE);
    // Replacing the table changes the very next write: 6.0 now falls in the row from 1 to 10 and
    // is read back coerced, as 10.0.
    ASSERT_EQ(Ivi_SetStoredRangeTablePtr(s.vi, 1150010, &kRange), VI_SUCCESS);
    EXPECT_EQ(Ivi_SetAttributeViReal64(s.vi, VI_NULL, 1150010, 0, 6.0), VI_SUCCESS);
    ViReal64 v = 0;
    ASSERT_EQ(Ivi_GetAttributeViReal64(s.vi, VI_NULL, 1150010, 0, &v), VI_SUCCESS);
    EXPECT_EQ(v, 10.0);
    // The attribute was moved to another table first, so it no longer refers to this one when it
    // is freed. The second call shows that the engine no longer knows the pointer and reports it
    // instead of freeing twice.
    ASSERT_EQ(Ivi_RangeTableFree(s.vi, t, VI_TRUE), VI_SUCCESS);
    EXPECT_EQ(Ivi_RangeTableFree(s.vi, t, VI_TRUE), IVI_ERROR_INVALID_RANGE_TABLE);
}
