// Every attribute with instrument callbacks, written and read back through
// the engine on a session that does not simulate: the write sends the
// attribute's command with its value (as the instrument traces it) and the
// read gives the value back from the instrument.
#include "attr_session.h"

#include <cmath>
#include <string>

namespace {

// One row of the write and read-back test. The value written, the value sent and the value read
// may all differ in meaning: "range coerced" writes 5.0, sends 1.000000e+01 and reads 10.0, while
// "auto zero once" writes 2 and reads 1.
struct AttributeCase {
    const char *label;
    // Numbers are held as double for both types; the ViInt32 rows hold whole numbers, so the cast
    // back in the test loses nothing.
    ViAttr id;
    bool real;        // ViReal64, else ViInt32
    double value;     // value written
    const char *sent; // the instrument's Log3 line of the write ("" : an empty line)
    double readBack;  // value the read gives
};

// gtest finds this overload by the argument's type and names a failing row by its label; without
// it the raw bytes of the struct would be printed.
void PrintTo(const AttributeCase &c, std::ostream *os) {
    *os << c.label;
}

// The strings must match the trace character by character, including forms such as ":PWLN;FREQ"
// and the rows whose command has no closing semicolon.
const AttributeCase kAttributeCases[] = {
    {"function 4-wire", MULTIMETR_ATTR_FUNCTION, false, 101, "4WRES;", 101},
    {"function temperature", MULTIMETR_ATTR_FUNCTION, false, 108, "TEMP;", 108},
    {"function period", MULTIMETR_ATTR_FUNCTION, false, 105, "PERD;", 105},
    {"range coerced", MULTIMETR_ATTR_RANGE, true, 5.0, ":RANG 1.000000e+01;", 10.0},
    {"range auto on", MULTIMETR_ATTR_RANGE, true, -1.0, ":RANG:AUTO ON;", -1.0},
    {"trigger source external", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 2, ":TRIG:SOUR EXT;", 2},
    {"trigger source software", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 3, ":TRIG:SOUR SW;", 3},
    {"AC minimum frequency", MULTIMETR_ATTR_AC_MIN_FREQ, true, 1000.0, ":AC:MINFREQ 2.000000e+01;",
     20.0},
    {"AC maximum frequency", MULTIMETR_ATTR_AC_MAX_FREQ, true, 1000.0, ":AC:MAXFREQ 3.000000e+05;",
     300000.0},
    {"frequency voltage range", MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, true, 10.0,
     ":FREQ:VOLT:RANGE 1.000000e+01;", 10.0},
    {"reference junction fixed", MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE, false, 2,
     ":TC:REFJ:TYPE FIX;", 2},
    {"reference junction internal", MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE, false, 1,
     ":TC:REFJ:TYPE INT;", 1},
    {"fixed reference junction", MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC, true, 30.0,
     ":TC:REFJ:FIXED 3.000000e+01;", 30.0},
    {"RTD alpha coerced", MULTIMETR_ATTR_TEMP_RTD_ALPHA, true, 0.000390, ":RTD:ALPHA 3.910000e-04",
     0.000391},
    {"RTD resistance", MULTIMETR_ATTR_TEMP_RTD_RES, true, 4.9, ":RTD:RES 4.900000e+00;", 4.9},
    {"thermistor resistance", MULTIMETR_ATTR_TEMP_THERMISTOR_RES, true, 1000.0,
     ":THERM:RES 1.000000e+03;", 1000.0},
    {"auto zero once", MULTIMETR_ATTR_AUTO_ZERO, false, 2, ":ZERO:AUTO ONCE;", 1},
    {"auto zero on", MULTIMETR_ATTR_AUTO_ZERO, false, 1, ":ZERO:AUTO ON;", 1},
    {"auto zero off", MULTIMETR_ATTR_AUTO_ZERO, false, 0, ":ZERO:AUTO OFF;", 0},
    {"power line 400 Hz", MULTIMETR_ATTR_POWERLINE_FREQ, true, 400.0, ":PWLN;FREQ 4.000000e+02;",
     400.0},
    {"sample count", MULTIMETR_ATTR_SAMPLE_COUNT, false, 5, ":SAMP:COUN 5", 5},
    {"sample trigger external", MULTIMETR_ATTR_SAMPLE_TRIGGER, false, 2, ":SAMP:SOUR EXT;", 2},
    {"sample interval", MULTIMETR_ATTR_SAMPLE_INTERVAL, true, 0.5, ":SAMP:INT 5.000000e-01;", 0.5},
    {"trigger count", MULTIMETR_ATTR_TRIGGER_COUNT, false, 5, ":TRIG:COUN 5", 5},
    {"trigger delay", MULTIMETR_ATTR_TRIGGER_DELAY, true, 0.25, ":TRIG:DEL 2.500000e-01;", 0.25},
    {"trigger delay zero coerced", MULTIMETR_ATTR_TRIGGER_DELAY, true, 0.0,
     ":TRIG:DEL 1.000000e-07;", 1e-7},
    {"trigger delay auto on", MULTIMETR_ATTR_TRIGGER_DELAY, true, -1.0, ":TRIG:DEL ON;", -1.0},
    // The read follows its steps: with the automatic delay off the
    // instrument answers the delay it stored, -2.0.
    {"trigger delay auto off", MULTIMETR_ATTR_TRIGGER_DELAY, true, -2.0, ":TRIG:DEL OFF;", -2.0},
    {"trigger slope positive", MULTIMETR_ATTR_TRIGGER_SLOPE, false, 0, ":TRIG:SLOP POS;", 0},
    {"trigger slope negative", MULTIMETR_ATTR_TRIGGER_SLOPE, false, 1, ":TRIG:SLOP NEG;", 1},
    {"completion none", MULTIMETR_ATTR_MEAS_COMPLETE_DEST, false, -1, ":MEAS:COMDEST NONE;", -1},
    {"completion external", MULTIMETR_ATTR_MEAS_COMPLETE_DEST, false, 2, ":MEAS:COMDEST EXT;", 2},
    // Words the instrument does not act on: sent all the same; the read gives
    // what the instrument holds.
    {"transducer RTD", MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE, false, 3, "", 1},
    {"trigger source RTSI0", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 140, "", 1},
};

// Joins the session fixture with the row parameter, so each row runs on a newly opened session and
// on a freshly restored instrument.
class AttributeWriteRead : public AttrSession,
                           public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeWriteRead, SendsItsCommandAndReadsTheValueBack) {
    const AttributeCase &c = GetParam();
    // Only the third switch, Log3, is on: the instrument's lines are recorded and no other log
    // mixes with them.
    trace_sink_switches(0, 0, 1, 0);
    if (c.real)
        ASSERT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, c.id, 0, c.value), VI_SUCCESS);
    else
        ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, c.id, 0, (ViInt32)c.value), VI_SUCCESS);
    // Only presence is checked, so further Log3 lines do not matter. For a row with "" an empty
    // line must really have been recorded; an empty list of lines would fail.
    EXPECT_TRUE(Contains(TakeLines(), c.sent)) << "expected line \"" << c.sent << "\"";

    // The session caches values. Without this step the read could be answered from the cache with
    // what was just written, and would say nothing about the instrument; the "transducer RTD" row,
    // written as 3 and read as 1, depends on it.
    ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), VI_SUCCESS);
    if (c.real) {
        // NAN equals nothing, so a read that reports success without storing a value fails the
        // comparison.
        ViReal64 value = NAN;
        ASSERT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, c.id, 0, &value), VI_SUCCESS);
        EXPECT_DOUBLE_EQ(value, c.readBack);
    } else {
        // No row expects this number, so an output left unwritten shows up.
        ViInt32 value = -12345;
        ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, c.id, 0, &value), VI_SUCCESS);
        EXPECT_EQ(value, (ViInt32)c.readBack);
    }
}

// Without a name generator the tests are numbered by their place in the table, so inserting a row
// renumbers the ones after it.
INSTANTIATE_TEST_SUITE_P(AllAttributes, AttributeWriteRead, ::testing::ValuesIn(kAttributeCases));

// Attributes the instrument only answers: the read gives the instrument's
// value, not the default.
TEST_F(AttrSession, ReadOnlyAttributesComeFromTheInstrument) {
    // The aperture time is created with the default 0.0167, so reading 1e-05 shows that the value
    // came from the instrument.
    ViReal64 aperture = 0.0, autoRange = 0.0;
    ViInt32 units = -1;
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_APERTURE_TIME, 0, &aperture),
              VI_SUCCESS);
    EXPECT_DOUBLE_EQ(aperture, 1e-05);
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_APERTURE_TIME_UNITS, 0, &units),
              VI_SUCCESS);
    EXPECT_EQ(units, MULTIMETR_VAL_SECONDS);
    // Sets the simulated instrument's variable directly. The attribute's default is 10.0, so 100.0
    // cannot be mistaken for it.
    Range = 100.0;
    // Switched on only now, so that the two aperture reads above leave no lines among those
    // checked below.
    trace_sink_switches(0, 0, 1, 0);
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_AUTO_RANGE_VALUE, 0, &autoRange),
              VI_SUCCESS);
    EXPECT_DOUBLE_EQ(autoRange, 100.0);
    std::vector<std::string> lines = TakeLines();
    // The value has its own query; asking for the state of the automatic range instead would be
    // the wrong command.
    EXPECT_TRUE(Contains(lines, "RANGEQUERY?"));
    EXPECT_FALSE(Contains(lines, ":RANG:AUTO?"));
}

// Nothing is written first. The attributes are created with 20.0 and 300000.0, so 10.0 and
// 100000.0 can only be the instrument's initial values, which opening the session restores.
TEST_F(AttrSession, NumericReadsStartFromTheInstrumentsValues) {
    ViReal64 minFreq = 0.0, maxFreq = 0.0;
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_AC_MIN_FREQ, 0, &minFreq),
              VI_SUCCESS);
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_AC_MAX_FREQ, 0, &maxFreq),
              VI_SUCCESS);
    EXPECT_DOUBLE_EQ(minFreq, 10.0);
    EXPECT_DOUBLE_EQ(maxFreq, 100000.0);
}

// The trace is not looked at here: the test checks that the write succeeds, that the instrument's
// variable keeps its initial 1, and that the range table pairs the value with its word.
TEST_F(AttrSession, SampleTriggerIntervalSendsItsWord) {
    ViConstString word = VI_NULL;
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_SAMPLE_TRIGGER, 0,
                                      MULTIMETR_VAL_INTERVAL),
              VI_SUCCESS);
    // The instrument knows no "INT": the word travelled, nothing changed.
    EXPECT_EQ(SampleTrigger, 1);
    // Looks the entry up by its value and asks for the word alone; the outputs that are not wanted
    // are passed as VI_NULL.
    EXPECT_EQ(Ivi_GetViInt32EntryFromValue(MULTIMETR_VAL_INTERVAL,
                                           &multimetrAttrSampleTrigger_RangeTable, VI_NULL, VI_NULL,
                                           VI_NULL, VI_NULL, &word, VI_NULL),
              VI_SUCCESS);
    EXPECT_STREQ(word, "INT");
}

// The read is not required to give the written 7 back. It must succeed and give a type from 1 to
// 13; the starting 0 lies outside, so an unwritten output fails.
TEST_F(AttrSession, ThermocoupleTypeTravelsAsTheEmptyWord) {
    ASSERT_EQ(Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TEMP_TC_TYPE, 0, 7), VI_SUCCESS);
    // Drops the cached 7, so that the read has to go to the instrument.
    ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), VI_SUCCESS);
    ViInt32 type = 0;
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TEMP_TC_TYPE, 0, &type),
              VI_SUCCESS);
    EXPECT_GE(type, 1);
    EXPECT_LE(type, 13);
}

// Values outside a callback's table fail in its lookup and send nothing.
TEST_F(AttrSession, EnumeratedWritesOutsideTheirTablesSendNothing) {
    // With range checking on, the engine could refuse these values before the write callback runs.
    // Turning it off leaves the refusal to the callback's own lookup.
    Open(SessionOptions{.rangeCheck = false});
    struct {
        // Each value is missing from its own attribute's table, even where it looks plausible: 0
        // is the default that the transducer type is created with, and RTSI0 is accepted as a
        // trigger source but not as a sample trigger.
        ViAttr id;
        ViInt32 value;
    } const cases[] = {
        {MULTIMETR_ATTR_TRIGGER_SOURCE, 4},
        {MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE, 0},
        {MULTIMETR_ATTR_SAMPLE_TRIGGER, MULTIMETR_VAL_RTSI0},
        {MULTIMETR_ATTR_FUNCTION, 102},
    };
    // Must follow Open, which turns all the switches off.
    trace_sink_switches(0, 0, 1, 0);
    for (const auto &c : cases) {
        EXPECT_LT(Ivi_SetAttributeViInt32(vi, VI_NULL, c.id, 0, c.value), 0) << c.id;
        // TakeLines also clears the record, so each case is judged by its own lines.
        EXPECT_TRUE(TakeLines().empty()) << c.id;
    }
}

// Negative delays are turned into words after the fraction is cut off. -2.5 becomes -2, the word
// for automatic delay off, and the instrument then holds -2.0; rounding down would give -3, which
// has no word. Range checking is off so that both values reach the callback.
TEST_F(AttrSession, TriggerDelayWordsByTruncation) {
    Open(SessionOptions{.rangeCheck = false});
    EXPECT_EQ(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_DELAY, 0, -2.5),
              VI_SUCCESS);
    EXPECT_DOUBLE_EQ(TriggerDelay, -2.0);
    // A marker that the failing write below must leave alone; it differs from the -2.0 left by the
    // write above.
    TriggerDelay = 3.0;
    trace_sink_switches(0, 0, 1, 0);
    // -3.0 has no word, so the write fails before anything is sent.
    EXPECT_LT(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_DELAY, 0, -3.0), 0);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_DOUBLE_EQ(TriggerDelay, 3.0);
}

// Calls the coerce callback directly, without the engine's range check. 0.01 and -3.0 are raised
// to 0.05, 0.05 itself stays, and 1000.0 passes unchanged because the callback sets no upper limit
// there.
TEST_F(AttrSession, FrequencyVoltageRangeIsRaisedToItsMinimum) {
    const struct {
        ViReal64 in, out;
    } cases[] = {{0.01, 0.05}, {-3.0, 0.05}, {0.05, 0.05}, {1000.0, 1000.0}};
    for (const auto &c : cases) {
        ViReal64 out = 0.0;
        EXPECT_EQ(multimetrAttrFreqVoltageRange_CoerceCallback(
                      vi, "", MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, c.in, &out),
                  VI_SUCCESS);
        EXPECT_DOUBLE_EQ(out, c.out);
    }
    // NAN is passed through and not raised to the minimum. It equals nothing, itself included, so
    // the result needs isnan; the starting 0.0 would fail that check.
    ViReal64 out = 0.0;
    EXPECT_EQ(multimetrAttrFreqVoltageRange_CoerceCallback(
                  vi, "", MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, NAN, &out),
              VI_SUCCESS);
    EXPECT_TRUE(std::isnan(out));
}

// Delays from 0 up to 1e-7 are raised to 1e-7, so 5e-8 becomes 1e-7 while 1.5e-7 stays. -1.0 and
// -2.0 stand for automatic delay on and off and must come through unchanged: a plain minimum would
// turn them into a delay of 1e-7.
TEST_F(AttrSession, TriggerDelayCoercion) {
    const struct {
        ViReal64 in, out;
    } cases[] = {{0.0, 1e-7},      {5e-8, 1e-7}, {1e-7, 1e-7},
                 {1.5e-7, 1.5e-7}, {-1.0, -1.0}, {-2.0, -2.0}};
    for (const auto &c : cases) {
        ViReal64 out = 0.0;
        EXPECT_EQ(multimetrAttrTriggerDelay_CoerceCallback(vi, "", MULTIMETR_ATTR_TRIGGER_DELAY,
                                                           c.in, &out),
                  VI_SUCCESS);
        EXPECT_DOUBLE_EQ(out, c.out);
    }
}

} // namespace

namespace {

// The instrument holds a destination it has no word for and answers
// nothing: the empty answer is no word of the table, and the read fails.
TEST_F(AttrSession, EnumeratedReadWithoutAnAnswerFails) {
    // Set in the instrument directly, to bring about the state without going through the write
    // callback.
    MeasurementCompleteDestination = MULTIMETR_VAL_TTL3;
    ViInt32 value = -5;
    // Calling the callback itself shows the status it returns, with neither the cache nor the
    // engine's read in between.
    EXPECT_EQ(multimetrAttrMeasCompleteDest_ReadCallback(vi, io, "",
                                                         MULTIMETR_ATTR_MEAS_COMPLETE_DEST, &value),
              IVI_ERROR_INVALID_VALUE);
    // A failed read must leave the caller's variable as it was.
    EXPECT_EQ(value, -5);
}

// Auto-zero reads 1 for any non-zero answer and never 2.
TEST_F(AttrSession, AutoZeroReadIsAFlag) {
    // The instrument's 2 (once) reads as 1, which is why the "auto zero once" row above writes 2
    // and expects 1.
    const struct {
        ViInt32 instrument;
        ViInt32 value;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const auto &c : cases) {
        AutoZero = c.instrument;
        // Reset for each case, so that a value from the round before cannot pass for a new one.
        ViInt32 value = -5;
        EXPECT_EQ(multimetrAttrAutoZero_ReadCallback(vi, io, "", MULTIMETR_ATTR_AUTO_ZERO, &value),
                  VI_SUCCESS);
        EXPECT_EQ(value, c.value);
    }
}

} // namespace
