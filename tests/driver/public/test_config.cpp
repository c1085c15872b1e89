// Measurement, trigger, multi-point and further configuration against the
// simulated instrument: what reaches the instrument, what reads back, what is
// refused and what is traced.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "driver_test_support.h"
#include "visa_custom.h"

using namespace drvtest;

namespace {

// Calls the multimetr_ configuration functions and compares four kinds of evidence with expected
// values: the simulated instrument's global variables, such as Range, absRes and TriggerDelay, the
// attribute read back, the recorded error and the captured trace lines. The globals outlive a
// test, so the fixture puts them back to their initial state before each one. Where a test opens a
// session and checks its trace, it sets the switches and empties the sink after opening, so
// lines() covers just the calls that follow. The parameterised suites take their rows from
// constant tables, and the row's name becomes part of the test name.
class Configure : public DriverTest {
  protected:
    // The base set-up runs first, then the instrument's variables are restored. Without the
    // restore, a Range or SampleInterval written by one test would be the starting value of the
    // next, and checks that something stayed unwritten would depend on test order.
    void SetUp() override {
        DriverTest::SetUp();
        viCustomRestoreInitialState();
    }
};

// Gives the uncut form of a trace line. The first snprintf, with no buffer, only returns the
// length; one more character is needed for the terminator. For 1e300 the number alone takes 301
// digits, a point and six decimals, 308 characters, so no fixed small buffer would do.
std::string fullF(const char *prefix, double value) {
    std::vector<char> text(std::snprintf(nullptr, 0, "%s%f", prefix, value) + 1);
    std::snprintf(text.data(), text.size(), "%s%f", prefix, value);
    return text.data();
}

struct MeasurementCase {
    const char *name;
    ViInt32 function;
    // Either a real range or one of the auto range codes, which travel through the same parameter.
    ViReal64 range;
    ViReal64 resolution;
    ViInt32 instrumentFunction; // MultFunct afterwards
    ViReal64 instrumentRange;   // Range afterwards
    // False where auto range is on: the resolution is then neither written nor traced.
    bool resolutionSent;
    // Can differ from instrumentRange: with auto range on, the instrument holds 1.0 while the
    // attribute reads back as the auto range code.
    ViReal64 rangeReadBack;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the bytes of the struct.
void PrintTo(const MeasurementCase &c, std::ostream *os) {
    *os << c.name;
}

// In AcVoltsCoercedUp a range of 5.0 becomes 10.0 both in the instrument and on reading back, yet
// the trace line is expected to show 5.0, the value the caller passed.
const MeasurementCase kMeasurementCases[] = {
    {"DcVolts10", MULTIMETR_VAL_DC_VOLTS, 10.0, 0.001, 1, 10.0, true, 10.0},
    {"AcVoltsCoercedUp", MULTIMETR_VAL_AC_VOLTS, 5.0, 0.001, 2, 10.0, true, 10.0},
    {"Resistance1M", MULTIMETR_VAL_2_WIRE_RES, 1000000.0, 1.0, 5, 1000000.0, true, 1000000.0},
    {"AutoRangeSkipsResolution", MULTIMETR_VAL_DC_CURRENT, MULTIMETR_VAL_AUTO_RANGE_ON, 0.001, 3,
     1.0, false, MULTIMETR_VAL_AUTO_RANGE_ON},
};

class ConfigureMeasurement : public Configure,
                             public ::testing::WithParamInterface<MeasurementCase> {};

TEST_P(ConfigureMeasurement, ReachesTheInstrumentAndReadsBack) {
    const MeasurementCase &c = GetParam();
    ViSession vi = open(kInstrument);
    // Taken after opening, so that anything the opening itself does to the resolution is not
    // counted as an effect of the call.
    const ViReal64 resolutionBefore = absRes;
    // The first switch lets the lock and unlock lines through, the fourth the attribute writes.
    trace_sink_switches(1, 0, 0, 1);
    trace_sink_clear();
    EXPECT_EQ(multimetr_ConfigureMeasurement(vi, c.function, c.range, c.resolution), VI_SUCCESS);
    EXPECT_EQ(MultFunct, c.instrumentFunction);
    EXPECT_DOUBLE_EQ(Range, c.instrumentRange);
    // For a sent resolution only a change is checked, so a row's resolution must lead to a value
    // other than the one held after opening.
    if (c.resolutionSent)
        EXPECT_NE(absRes, resolutionBefore);
    else
        EXPECT_EQ(absRes, resolutionBefore);

    // The comparison fixes the order as well as the text: function, then range, then resolution,
    // all between lock and unlock. The wording has to match the driver letter for letter, "season"
    // included, which differs from the "session" of the trigger call.
    std::vector<std::string> expected = {
        "locked season", "writes attribute :MULTIMETR_ATTR_FUNCTION to measFunction",
        fullF("writes attribute :MULTIMETR_ATTR_RANGE to ", c.range)};
    if (c.resolutionSent)
        expected.push_back(
            fullF("writes attribute :MULTIMETR_ATTR_RESOLUTION_ABSOLUTE to ", c.resolution));
    expected.push_back("unlocked season");
    EXPECT_EQ(lines(), expected);

    ViInt32 function = 0;
    ViReal64 range = 0.0;
    EXPECT_EQ(multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, &function),
              VI_SUCCESS);
    EXPECT_EQ(function, c.function);
    EXPECT_EQ(multimetr_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, &range),
              VI_SUCCESS);
    EXPECT_DOUBLE_EQ(range, c.rangeReadBack);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigureMeasurement, ::testing::ValuesIn(kMeasurementCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Configure, RefusedResolutionDoesNotFailTheConfiguration) {
    ViSession vi = open(kInstrument);
    trace_sink_switches(0, 0, 0, 1);
    trace_sink_clear();
    // -2.0 (auto range off) lets the resolution through to the engine, which
    // refuses a resolution above the range.
    EXPECT_EQ(multimetr_ConfigureMeasurement(vi, MULTIMETR_VAL_DC_VOLTS,
                                             MULTIMETR_VAL_AUTO_RANGE_OFF, 5000.0),
              VI_SUCCESS);
    // The line is traced even though the engine refuses the value, so it proves that the call got
    // as far as the resolution. With the first switch off no unlock line follows it, which makes
    // it the last one.
    EXPECT_EQ(lines().back(),
              fullF("writes attribute :MULTIMETR_ATTR_RESOLUTION_ABSOLUTE to ", 5000.0));
}

TEST_F(Configure, RefusedFunctionStopsAtOnce) {
    ViSession vi = open(kInstrument);
    const ViReal64 rangeBefore = Range;
    trace_sink_switches(1, 1, 1, 1);
    trace_sink_clear();
    // 999 is not a measurement function, while the range and resolution are acceptable, so the
    // function is the only possible reason for the refusal.
    EXPECT_LT(multimetr_ConfigureMeasurement(vi, 999, 10.0, 0.001), 0);
    // All four switches are on, so the two lock lines alone show that no attribute write was
    // traced. A refused function leaves no write line, unlike a refused resolution.
    EXPECT_EQ(lines(), (std::vector<std::string>{"locked season", "unlocked season"}));
    EXPECT_EQ(Range, rangeBefore);
    ErrorRecord record = errorRecord(vi);
    // Positions count the session as parameter 1, which makes the function number 2, the range 3
    // and, in the multi-point call, the interval 5.
    EXPECT_EQ(record.secondary, Ivi_ParamPositionError(2));
    EXPECT_EQ(record.elaboration, "Measurement Function");
}

TEST_F(Configure, TriggerReachesTheInstrument) {
    ViSession vi = open(kInstrument);
    trace_sink_switches(1, 0, 0, 1);
    trace_sink_clear();
    EXPECT_EQ(multimetr_ConfigureTrigger(vi, MULTIMETR_VAL_EXTERNAL, 0.5), VI_SUCCESS);
    EXPECT_EQ(TrigSource, 2);
    EXPECT_EQ(TriggerDelay, 0.5);
    EXPECT_EQ(
        lines(),
        (std::vector<std::string>{
            "locked session", "writes attribute : MULTIMETR_ATTR_TRIGGER_SOURCE to 2",
            "writes attribute : MULTIMETR_ATTR_TRIGGER_DELAY to 0.500000", "unlocked session"}));
    ViInt32 source = 0;
    EXPECT_EQ(multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SOURCE, &source),
              VI_SUCCESS);
    EXPECT_EQ(source, MULTIMETR_VAL_EXTERNAL);
}

// Range checking on, the engine refuses a huge range or delay; off, it takes
// it, and the trace line of the value is cut to tempstring.
struct HugeValueCase {
    // Serves twice: as the elaboration expected in the error record, hence the space in "Trigger
    // Delay", and, with spaces removed, as the test name.
    const char *name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    ViStatus (*configure)(ViSession vi, ViReal64 value);
    int position;
    // Must repeat the driver's text exactly; the trigger line has a space after the colon and the
    // range line has none.
    const char *linePrefix;
    // Points at the instrument's global, so reading through it after the call gives the current
    // value.
    const ViReal64 *instrumentValue;
};

void PrintTo(const HugeValueCase &c, std::ostream *os) {
    *os << c.name;
}

const HugeValueCase kHugeValues[] = {
    {"Range",
     [](ViSession vi, ViReal64 value) {
         // The other arguments are ordinary ones, so a refusal can only be about the huge value.
         return multimetr_ConfigureMeasurement(vi, MULTIMETR_VAL_DC_VOLTS, value, 0.001);
     },
     3, "writes attribute :MULTIMETR_ATTR_RANGE to ", &Range},
    {"Trigger Delay",
     [](ViSession vi, ViReal64 value) {
         return multimetr_ConfigureTrigger(vi, MULTIMETR_VAL_IMMEDIATE, value);
     },
     3, "writes attribute : MULTIMETR_ATTR_TRIGGER_DELAY to ", &TriggerDelay},
};

class HugeValues : public Configure, public ::testing::WithParamInterface<HugeValueCase> {};

TEST_P(HugeValues, RangeCheckingOnAndOff) {
    const HugeValueCase &c = GetParam();
    ViSession checked = open(kInstrument);
    EXPECT_LT(c.configure(checked, 1e300), 0);
    ErrorRecord record = errorRecord(checked);
    EXPECT_EQ(record.secondary, Ivi_ParamPositionError(c.position));
    EXPECT_EQ(record.elaboration, c.name);

    ViSession unchecked = open(kInstrumentNoRangeCheck);
    trace_sink_switches(0, 0, 0, 1);
    trace_sink_clear();
    EXPECT_EQ(c.configure(unchecked, 1e300), VI_SUCCESS);
    EXPECT_EQ(*c.instrumentValue, 1e300);
    std::string full = fullF(c.linePrefix, 1e300);
    // Guards the next check: if the full line fitted in 254 characters, finding it would say
    // nothing about cutting. The range line has 42 characters of prefix and 308 of number, 350 in
    // all.
    ASSERT_GT(full.size(), 254u);
    // The line is searched for anywhere in the trace, because a resolution line can follow that of
    // the range.
    EXPECT_TRUE(contains(lines(), full.substr(0, 254)));
}

INSTANTIATE_TEST_SUITE_P(Cases, HugeValues, ::testing::ValuesIn(kHugeValues), [](const auto &info) {
    std::string name = info.param.name;
    // GoogleTest does not accept spaces in the names of parameterised tests, so "Trigger Delay"
    // becomes "TriggerDelay".
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
});

// Range checking off, an infinite or NaN resolution or delay is passed on as
// it stands, before and after a finite value, with the cache on: what the
// instrument holds and what reads back follow each write. A delay that is not
// positive has no number command: -inf and NaN, naming no automatic setting,
// fail as any such delay does and leave the instrument as it was.
struct NonFiniteSetting {
    const char *name;
    ViStatus (*configure)(ViSession vi, ViReal64 value);
    ViAttr attribute;
    const ViReal64 *instrumentValue;
};

// The function and the range of 10.0 stay fixed, so from step to step only the resolution changes.
const NonFiniteSetting kResolutionSetting = {"Resolution",
                                             [](ViSession vi, ViReal64 value) {
                                                 return multimetr_ConfigureMeasurement(
                                                     vi, MULTIMETR_VAL_DC_VOLTS, 10.0, value);
                                             },
                                             MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, &absRes};
const NonFiniteSetting kDelaySetting = {"Delay",
                                        [](ViSession vi, ViReal64 value) {
                                            return multimetr_ConfigureTrigger(
                                                vi, MULTIMETR_VAL_IMMEDIATE, value);
                                        },
                                        MULTIMETR_ATTR_TRIGGER_DELAY, &TriggerDelay};

struct NonFiniteStep {
    ViReal64 value;
    bool sent; // else refused, and the instrument keeps its value
};

struct NonFiniteCase {
    const char *name;
    // Points at one of the two constants above, which must outlive the tests that use the row.
    const NonFiniteSetting *setting;
    NonFiniteStep first, second;
};

void PrintTo(const NonFiniteCase &c, std::ostream *os) {
    *os << c.name;
}

constexpr ViReal64 kInf = INFINITY;
const ViReal64 kNaN = std::nan("");

// Each non-finite value comes both before and after a finite one, so a cached value of either kind
// gets the chance to hide the next write. Minus infinity is sent as a resolution but refused as a
// delay.
const NonFiniteCase kNonFiniteCases[] = {
    {"ResolutionInfThenFinite", &kResolutionSetting, {kInf, true}, {0.001, true}},
    {"ResolutionFiniteThenInf", &kResolutionSetting, {0.001, true}, {kInf, true}},
    {"ResolutionMinusInfThenFinite", &kResolutionSetting, {-kInf, true}, {0.001, true}},
    {"ResolutionFiniteThenMinusInf", &kResolutionSetting, {0.001, true}, {-kInf, true}},
    {"ResolutionNaNThenFinite", &kResolutionSetting, {kNaN, true}, {0.001, true}},
    {"ResolutionFiniteThenNaN", &kResolutionSetting, {0.001, true}, {kNaN, true}},
    {"DelayInfThenFinite", &kDelaySetting, {kInf, true}, {0.5, true}},
    {"DelayFiniteThenInf", &kDelaySetting, {0.5, true}, {kInf, true}},
    {"DelayMinusInfThenFinite", &kDelaySetting, {-kInf, false}, {0.5, true}},
    {"DelayFiniteThenMinusInf", &kDelaySetting, {0.5, true}, {-kInf, false}},
    {"DelayNaNThenFinite", &kDelaySetting, {kNaN, false}, {0.5, true}},
    {"DelayFiniteThenNaN", &kDelaySetting, {0.5, true}, {kNaN, false}},
};

::testing::AssertionResult sameReal(ViReal64 actual, ViReal64 expected) {
    // NaN is unequal to itself, so two NaNs need their own test; infinities of the same sign
    // already compare equal.
    if (actual == expected || (std::isnan(actual) && std::isnan(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " where " << expected << " was expected";
}

class NonFiniteValues : public Configure, public ::testing::WithParamInterface<NonFiniteCase> {};

TEST_P(NonFiniteValues, ArePassedOnWithRangeCheckOff) {
    const NonFiniteCase &c = GetParam();
    ViSession vi = open(kInstrumentNoRangeCheck);
    // Both steps share one session, so the second starts with whatever the first left in the
    // cache.
    for (const NonFiniteStep &step : {c.first, c.second}) {
        SCOPED_TRACE(testing::Message() << "writing " << step.value);
        // Read anew at each step, since a refused second value must leave what the first step
        // wrote. In DelayFiniteThenMinusInf the second pass finds 0.5 here, minus infinity is
        // refused, and 0.5 is expected from both the instrument and the attribute.
        const ViReal64 before = *c.setting->instrumentValue;
        const ViStatus status = c.setting->configure(vi, step.value);
        const ViReal64 expected = step.sent ? step.value : before;
        if (step.sent)
            EXPECT_EQ(status, VI_SUCCESS);
        else
            EXPECT_LT(status, 0);
        EXPECT_TRUE(sameReal(*c.setting->instrumentValue, expected));
        ViReal64 readBack = 0.0;
        EXPECT_EQ(multimetr_GetAttributeViReal64(vi, VI_NULL, c.setting->attribute, &readBack),
                  VI_SUCCESS);
        // After a refusal this also shows that the refused value did not stay behind in the cache.
        EXPECT_TRUE(sameReal(readBack, expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NonFiniteValues, ::testing::ValuesIn(kNonFiniteCases),
                         [](const auto &info) { return std::string(info.param.name); });

// "%f" of 1e300 has over 300 digits: the line is cut to the buffer's 254
// characters instead of running past tempstring.
TEST_F(Configure, HugeResolutionLineIsCutToTheBuffer) {
    ViSession vi = open(kSimulate);
    trace_sink_switches(0, 0, 0, 1);
    trace_sink_clear();
    // Auto range off makes the driver go on to the resolution; with auto range on, the line under
    // test would not be traced.
    EXPECT_EQ(multimetr_ConfigureMeasurement(vi, MULTIMETR_VAL_DC_VOLTS,
                                             MULTIMETR_VAL_AUTO_RANGE_OFF, 1e300),
              VI_SUCCESS);
    std::string full = fullF("writes attribute :MULTIMETR_ATTR_RESOLUTION_ABSOLUTE to ", 1e300);
    // The prefix takes 56 characters, so 198 of the number's 308 remain.
    EXPECT_EQ(lines().back(), full.substr(0, 254));
    // tempstring still holds that line after the call, and its length shows that the terminator
    // sits right behind the 254 characters.
    EXPECT_EQ(std::strlen(tempstring), 254u);
}

struct MultiPointCase {
    const char *name;
    ViInt32 sampleCount;
    ViInt32 sampleTrigger;
    // True in the rows with more than one sample; with one or none the trigger between samples is
    // skipped.
    bool triggerSent;
    // Needs both several samples and the interval trigger, so "NoSamples" leaves the interval out
    // although it asks for that trigger.
    bool intervalSent;
};

void PrintTo(const MultiPointCase &c, std::ostream *os) {
    *os << c.name;
}

const MultiPointCase kMultiPointCases[] = {
    {"OneSample", 1, MULTIMETR_VAL_EXTERNAL, false, false},
    {"NoSamples", 0, MULTIMETR_VAL_INTERVAL, false, false},
    {"FiveExternal", 5, MULTIMETR_VAL_EXTERNAL, true, false},
    {"FiveOnInterval", 5, MULTIMETR_VAL_INTERVAL, true, true},
};

class ConfigureMultiPoint : public Configure,
                            public ::testing::WithParamInterface<MultiPointCase> {};

TEST_P(ConfigureMultiPoint, WritesTriggerAndIntervalOnlyWhenTheyMatter) {
    const MultiPointCase &c = GetParam();
    // Without the cache every write reaches the instrument, even of a value
    // the attribute already holds.
    ViSession vi = open("Simulate=0,RangeCheck=1,QueryInstrStatus=1,Cache=0");
    // The second switch gives one "viPrintf called" line for each command, which lets the test
    // count what was sent.
    trace_sink_switches(0, 1, 0, 0);
    trace_sink_clear();
    EXPECT_EQ(multimetr_ConfigureMultiPoint(vi, 7, c.sampleCount, c.sampleTrigger, 0.25),
              VI_SUCCESS);
    EXPECT_EQ(TriggerCount, 7);
    EXPECT_EQ(SampleCount, c.sampleCount);
    std::vector<std::string> all = lines();
    // The trigger count and the sample count make up the fixed two; FiveOnInterval adds the
    // trigger and the interval, four in all.
    EXPECT_EQ(std::count(all.begin(), all.end(), "viPrintf called"),
              2 + (c.triggerSent ? 1 : 0) + (c.intervalSent ? 1 : 0));
    // Both sides are truth values that must agree. OneSample asks for the external trigger but
    // must not get it, so this check, like the next one for 0.25, needs an initial instrument
    // state that differs from the value asked for.
    EXPECT_EQ(SampleTrigger == MULTIMETR_VAL_EXTERNAL, c.triggerSent && c.sampleTrigger == 2);
    EXPECT_EQ(SampleInterval == 0.25, c.intervalSent);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigureMultiPoint, ::testing::ValuesIn(kMultiPointCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Configure, RefusedIntervalNamesParameterFive) {
    ViSession vi = open(kInstrument);
    // Five samples on the interval trigger are needed here: with a single sample the interval
    // would not be written, and 99.0 would go unrefused.
    EXPECT_LT(multimetr_ConfigureMultiPoint(vi, 1, 5, MULTIMETR_VAL_INTERVAL, 99.0), 0);
    ErrorRecord record = errorRecord(vi);
    EXPECT_EQ(record.secondary, Ivi_ParamPositionError(5));
    EXPECT_EQ(record.elaboration, "Sample Interval");
}

TEST_F(Configure, PairSettersReachTheInstrument) {
    ViSession vi = open(kInstrument);
    // Both AC tables coerce: the minimum to 20 Hz, the maximum to 300 kHz.
    EXPECT_EQ(multimetr_ConfigureACBandwidth(vi, 50.0, 20000.0), VI_SUCCESS);
    // The minimum is coerced down and the maximum up, so the instrument's band still contains the
    // 50 Hz to 20 kHz asked for.
    EXPECT_EQ(ACMinFreq, 20.0);
    EXPECT_EQ(ACMaxFreq, 300000.0);
    EXPECT_EQ(multimetr_ConfigureRTD(vi, 0.000391, 100.0), VI_SUCCESS);
    EXPECT_EQ(RTDAlpha, 0.000391);
    EXPECT_EQ(RTDRes, 100.0);
    EXPECT_EQ(multimetr_ConfigureThermocouple(vi, 1, MULTIMETR_VAL_REF_JUNC_FIXED), VI_SUCCESS);
    EXPECT_EQ(ThermocoupleReferenceJunctionType, 2);
}

// A refused value names its parameter; a first value written before a
// refused second one stays written.
TEST_F(Configure, PairSettersNameTheRefusedParameter) {
    ViSession vi = open(kInstrument);
    struct Row {
        const char *name;
        int position;
        // The lambdas capture the session by reference, which a plain function pointer could not
        // hold.
        std::function<ViStatus()> call;
    };
    // Each row has one unacceptable value. Rows for position 3 pass a good first value, so the
    // call gets past it before it is refused.
    const Row rows[] = {
        {"AC Min Frequency", 2, [&] { return multimetr_ConfigureACBandwidth(vi, 1.0, 1000.0); }},
        {"AC Max Frequency", 3, [&] { return multimetr_ConfigureACBandwidth(vi, 30.0, 1e9); }},
        {"Alpha", 2, [&] { return multimetr_ConfigureRTD(vi, 0.5, 100.0); }},
        {"Resistance", 3, [&] { return multimetr_ConfigureRTD(vi, 0.000385, 1.0); }},
        {"Thermocouple Type", 2, [&] { return multimetr_ConfigureThermocouple(vi, 99, 1); }},
        {"Reference Junction Type", 3, [&] { return multimetr_ConfigureThermocouple(vi, 1, 99); }},
    };
    for (const Row &row : rows) {
        // Emptied before each call, so that the record read below can only come from this row.
        Ivi_ClearErrorInfo(vi);
        EXPECT_LT(row.call(), 0) << row.name;
        ErrorRecord record = errorRecord(vi);
        EXPECT_EQ(record.secondary, Ivi_ParamPositionError(row.position)) << row.name;
        EXPECT_EQ(record.elaboration, row.name);
    }
    // Written by the "Resistance" row before its 1.0 was refused. The 0.5 of the "Alpha" row never
    // arrived, and the rows after these do not touch this value.
    EXPECT_EQ(RTDAlpha, 0.000385);
}

TEST_F(Configure, SingleSettersReachTheInstrument) {
    ViSession vi = open(kInstrument);
    EXPECT_EQ(multimetr_ConfigureFrequencyVoltageRange(vi, 2.0), VI_SUCCESS);
    EXPECT_EQ(FreqVoltRang, 2.0);
    EXPECT_EQ(multimetr_ConfigureFixedRefJunction(vi, 30.0), VI_SUCCESS);
    EXPECT_EQ(TempTcFixedRefJunc, 30.0);
    EXPECT_EQ(multimetr_ConfigureThermistor(vi, 5000.0), VI_SUCCESS);
    EXPECT_EQ(ThermRes, 5000.0);
    EXPECT_EQ(multimetr_ConfigureMeasCompleteDest(vi, MULTIMETR_VAL_NONE), VI_SUCCESS);
    // The instrument holds "none" as -1.
    EXPECT_EQ(MeasurementCompleteDestination, -1);
    EXPECT_EQ(multimetr_ConfigureTriggerSlope(vi, MULTIMETR_VAL_POSITIVE), VI_SUCCESS);
    EXPECT_EQ(TrigSlope, 0);
    EXPECT_EQ(multimetr_ConfigureAutoZeroMode(vi, MULTIMETR_VAL_AUTO_ZERO_ON), VI_SUCCESS);
    EXPECT_EQ(AutoZero, 1);
    EXPECT_EQ(multimetr_ConfigurePowerLineFrequency(vi, 50.0), VI_SUCCESS);
    EXPECT_EQ(PwlnFreq, 50.0);
    // A voltage range far too high is still refused on this session, so the successes above do not
    // come from checking being off.
    EXPECT_LT(multimetr_ConfigureFrequencyVoltageRange(vi, 1e6), 0);
}

TEST_F(Configure, SimulatedSessionGivesTheDefaults) {
    ViSession vi = open(kSimulate);
    // The outputs start at values other than the expected ones, so the checks pass only if the
    // calls really fill them in.
    ViReal64 aperture = 0.0;
    ViInt32 units = -1;
    EXPECT_EQ(multimetr_GetApertureTimeInfo(vi, &aperture, &units), VI_SUCCESS);
    EXPECT_EQ(aperture, 0.0167);
    EXPECT_EQ(units, MULTIMETR_VAL_SECONDS);
    ViReal64 autoRange = 0.0;
    EXPECT_EQ(multimetr_GetAutoRangeValue(vi, &autoRange), VI_SUCCESS);
    EXPECT_EQ(autoRange, 10.0);
}

TEST_F(Configure, ConfigureOnAFailedLockTracesOnlyTheUnlock) {
    trace_sink_switches(1, 1, 1, 1);
    // No open call returned this number, so the lock fails; the arguments after it are ordinary
    // ones.
    EXPECT_LT(multimetr_ConfigureTrigger(424242, 1, 0.0), 0);
    EXPECT_LT(multimetr_ConfigureMeasurement(424242, 1, 10.0, 0.001), 0);
    // The unlock line is traced on the way out even though no lock line came before it. Each
    // function uses its own spelling, which also tells the two calls apart.
    EXPECT_EQ(lines(), (std::vector<std::string>{"unlocked session", "unlocked season"}));
}

// Every decade of resolution that the present range allows, typed as its
// decimal text, reaches the instrument and reads back as that double, on
// every range of every measurement function; a value inside a decade goes
// down to the decade.
struct FunctionRanges {
    const char *name;
    ViInt32 function;
    int lowestRange; // ranges 1e(lowest) to 1e(highest)
    int highestRange;
};

void PrintTo(const FunctionRanges &c, std::ostream *os) {
    *os << c.name;
}

// The resistance functions run from 100 to 1e8, the others from 0.1 to 1000.
const FunctionRanges kFunctionRanges[] = {
    {"DcVolts", MULTIMETR_VAL_DC_VOLTS, -1, 3},
    {"AcVolts", MULTIMETR_VAL_AC_VOLTS, -1, 3},
    {"DcCurrent", MULTIMETR_VAL_DC_CURRENT, -1, 3},
    {"AcCurrent", MULTIMETR_VAL_AC_CURRENT, -1, 3},
    {"TwoWireRes", MULTIMETR_VAL_2_WIRE_RES, 2, 8},
    {"FourWireRes", MULTIMETR_VAL_4_WIRE_RES, 2, 8},
    {"Frequency", MULTIMETR_VAL_FREQ, -1, 3},
    {"Period", MULTIMETR_VAL_PERIOD, -1, 3},
    {"AcPlusDcVolts", MULTIMETR_VAL_AC_PLUS_DC_VOLTS, -1, 3},
    {"AcPlusDcCurrent", MULTIMETR_VAL_AC_PLUS_DC_CURRENT, -1, 3},
    {"Temperature", MULTIMETR_VAL_TEMPERATURE, -1, 3},
};

// The double nearest to the decimal "<digit>e<exponent>".
ViReal64 decimal(int digit, int exponent) {
    // Going through text gives the correctly rounded double, for example "3e-4". Multiplying by
    // powers of ten could end one step beside it, and the tests compare with exact equality.
    char text[32];
    std::snprintf(text, sizeof text, "%de%d", digit, exponent);
    return std::strtod(text, nullptr);
}

class ResolutionDecades : public Configure, public ::testing::WithParamInterface<FunctionRanges> {};

TEST_P(ResolutionDecades, ReachTheInstrumentAndReadBackAsTyped) {
    const FunctionRanges &c = GetParam();
    ViSession vi = open(kInstrument);
    for (int rangeExponent = c.lowestRange; rangeExponent <= c.highestRange; rangeExponent++) {
        const ViReal64 range = decimal(1, rangeExponent);
        // Seven decades lie below each range: for a range of 10, exponent 1, the loop runs from
        // 1e-6 to 1.
        for (int decadeExponent = rangeExponent - 7; decadeExponent < rangeExponent;
             decadeExponent++) {
            const ViReal64 decade = decimal(1, decadeExponent);
            // Digit 1 is the decade itself and must be kept; digit 3 lies inside it and must go
            // down, so 3e-3 arrives as 1e-3.
            for (int digit : {1, 3}) {
                const ViReal64 typed = decimal(digit, decadeExponent);
                SCOPED_TRACE(testing::Message() << "range " << range << ", resolution " << typed);
                // Stops the test on failure, because the checks below would otherwise look at the
                // values of an earlier pass.
                ASSERT_EQ(multimetr_ConfigureMeasurement(vi, c.function, range, typed), VI_SUCCESS);
                EXPECT_EQ(Range, range);
                EXPECT_EQ(absRes, decade);
                ViReal64 stored = 0.0;
                EXPECT_EQ(multimetr_GetAttributeViReal64(
                              vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, &stored),
                          VI_SUCCESS);
                EXPECT_EQ(stored, decade);
                // Read again from the instrument, through the present table.
                ViReal64 readBack = 0.0;
                // Without this the second read could be answered from the cache and would merely
                // repeat the first.
                ASSERT_EQ(multimetr_InvalidateAllAttributes(vi), VI_SUCCESS);
                EXPECT_EQ(multimetr_GetAttributeViReal64(
                              vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, &readBack),
                          VI_SUCCESS);
                EXPECT_EQ(readBack, decade);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, ResolutionDecades, ::testing::ValuesIn(kFunctionRanges),
                         [](const auto &info) { return std::string(info.param.name); });

// A range of 16 or 17 significant digits above the top of its RANGE table
// (range check off lets it through uncoerced): a resolution typed as the
// range's shortest round-trip digits times 1e-1 to 1e-7 reaches the
// instrument and the cache as typed, and reads back so from the instrument;
// the resolution table ends at the range itself.
std::string shortestText(ViReal64 value) {
    // The shortest form of a double needs at most 24 characters. to_chars writes no terminator, so
    // the string is built from the end pointer.
    char text[32];
    std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

ViReal64 fromText(const std::string &text) {
    // Stays 0.0 if the text does not parse; from_chars is used because it rounds correctly and
    // ignores the locale.
    ViReal64 value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// What was not kept, one line each; empty when every decade was.
std::vector<std::string> decadesNotKept(ViSession vi, ViInt32 function, ViReal64 range) {
    // Faults are collected as text instead of failing on the spot, so a caller with thousands of
    // ranges can limit how many it reports.
    std::vector<std::string> faults;
    const std::string digits = shortestText(range);
    for (int k = 1; k <= 7; k++) {
        // Works because the ranges used here print without an exponent of their own:
        // "4999.999999999999" with "e-3" behind it parses as 4.999999999999999.
        const ViReal64 typed = fromText(digits + "e-" + std::to_string(k));
        ViReal64 stored = 0.0;
        ViReal64 readBack = 0.0;
        // The order matters: write, read from the cache, invalidate, read from the instrument. The
        // chain ends at the first failure, after which the values are incomplete, so the
        // comparison is skipped for that decade.
        if (multimetr_ConfigureMeasurement(vi, function, range, typed) != VI_SUCCESS ||
            multimetr_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE,
                                           &stored) != VI_SUCCESS ||
            multimetr_InvalidateAllAttributes(vi) != VI_SUCCESS ||
            multimetr_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE,
                                           &readBack) != VI_SUCCESS) {
            faults.push_back("range " + digits + ", resolution " + shortestText(typed) +
                             ": a call failed");
            continue;
        }
        // Exact comparison on purpose: a resolution one step away from the typed double counts as
        // a fault.
        if (Range != range || absRes != typed || stored != typed || readBack != typed)
            faults.push_back("range " + digits + ", resolution " + shortestText(typed) +
                             ": instrument " + shortestText(Range) + ", " + shortestText(absRes) +
                             "; cache " + shortestText(stored) + "; read back " +
                             shortestText(readBack));
    }
    // Looked up after the loop, when the table is the one for this range. If a lookup fails, top
    // is still 0.0 and appears so in the message.
    IviRangeTablePtr table = VI_NULL;
    ViInt32 entries = 0;
    ViReal64 top = 0.0;
    if (Ivi_GetAttrRangeTable(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, &table) !=
            VI_SUCCESS ||
        Ivi_GetRangeTableNumEntries(table, &entries) != VI_SUCCESS ||
        Ivi_GetViReal64EntryFromIndex(entries - 1, table, VI_NULL, &top, VI_NULL, VI_NULL,
                                      VI_NULL) != VI_SUCCESS ||
        top != range)
        faults.push_back("range " + digits + ": top of the resolution table " + shortestText(top));
    return faults;
}

struct ManyDigitRange {
    const char *name;
    ViInt32 function;
    ViReal64 range;
};

// Several rows are the closest doubles to a round number: 1999.9999999999998 is the last one below
// 2000, and 1000.0000000000001 the first above 1000, the highest DC volts range in
// kFunctionRanges.
const ManyDigitRange kManyDigitRanges[] = {
    {"DcVolts", MULTIMETR_VAL_DC_VOLTS, 1234.5678901234567},
    {"TwoWireRes", MULTIMETR_VAL_2_WIRE_RES, 123456789.01234567},
    {"AcCurrent", MULTIMETR_VAL_AC_CURRENT, 3141.5926535897932},
    {"JustBelowAHalfDecade", MULTIMETR_VAL_DC_VOLTS, 4999.999999999999},
    {"JustBelowTwoThousand", MULTIMETR_VAL_DC_VOLTS, 1999.9999999999998},
    {"SixteenDigitsEndingIn98", MULTIMETR_VAL_DC_VOLTS, 1234.5678901234598},
    {"JustBelowAQuadrillion", MULTIMETR_VAL_DC_VOLTS, 999999999999999.88},
    {"SixteenDigitsEndingIn99", MULTIMETR_VAL_DC_VOLTS, 1234.5678901234499},
    {"JustAboveATableTop", MULTIMETR_VAL_DC_VOLTS, 1000.0000000000001},
};

TEST_F(Configure, ResolutionOfAManyDigitRangeKeepsItsTypedValue) {
    ViSession vi = open(kInstrumentNoRangeCheck);
    for (const ManyDigitRange &c : kManyDigitRanges) {
        SCOPED_TRACE(c.name);
        // Comparing with an empty list makes a failure print the fault lines themselves.
        EXPECT_EQ(decadesNotKept(vi, c.function, c.range), std::vector<std::string>{});
    }
}

// Ranges from 1e3 to 1e16 of 16 and 17 random digits, from a fixed seed.
TEST_F(Configure, ResolutionOfRandomManyDigitRangesKeepsEachTypedDecade) {
    ViSession vi = open(kInstrumentNoRangeCheck);
    // The fixed seed makes a failing range come up again on the next run. The generator's output
    // is set by the standard but that of the distributions is not, so another standard library may
    // draw other ranges.
    std::mt19937_64 random(20250625);
    std::vector<std::string> faults;
    // Counts accepted ranges, not attempts; at seven decades each, 3000 of them give 21000
    // resolutions.
    for (int kept = 0; kept < 3000;) {
        // Alternates between 16 and 17 digits. A rejected draw leaves kept unchanged, so the same
        // length is tried again.
        const int length = 16 + kept % 2;
        long long lowest = 1;
        // Ends at the smallest number with that many digits, 1e16 for 17. The upper bound, 1e17 -
        // 1, still fits in a long long.
        for (int i = 1; i < length; i++)
            lowest *= 10;
        std::string digits = std::to_string(
            std::uniform_int_distribution<long long>(lowest, lowest * 10 - 1)(random));
        // The number of digits before the point: 4 gives ranges from 1000, 16 gives ranges up to
        // 1e16. With 16 digits and 16 here, the point goes at the very end, which insert allows.
        const int point = std::uniform_int_distribution<int>(4, 16)(random);
        const ViReal64 range = fromText(digits.insert((size_t)point, "."));
        std::string shortest = shortestText(range);
        // Only the point is removed, so the length left is the count of digits to compare with the
        // one drawn.
        shortest.erase(std::remove(shortest.begin(), shortest.end(), '.'), shortest.end());
        if (shortest.size() != (size_t)length)
            continue; // the double's own digits are fewer
        kept++;
        std::vector<std::string> more = decadesNotKept(vi, MULTIMETR_VAL_DC_VOLTS, range);
        faults.insert(faults.end(), more.begin(), more.end());
    }
    // Checks the count alone and then reports at most ten faults, since a general failure could
    // produce thousands of lines.
    EXPECT_EQ(faults.size(), 0u);
    for (size_t i = 0; i < faults.size() && i < 10; i++)
        ADD_FAILURE() << faults[i];
}

} // namespace
