// Single- and multi-point readings, simulated and from the simulated
// instrument, abort, software trigger and the over-range test.
#include <cmath>

#include "driver_test_support.h"
#include "visa.h"
#include "visa_custom.h"

using namespace drvtest;

namespace {

// Takes readings through the driver's read, fetch and multi-point calls on sessions opened
// simulating or on the simulated instrument, and checks the values, the status and the trace
// lines. A typical test opens a session, sets the trace switches and clears the sink, then makes
// one call, so the lines compared belong to that call and not to the open. The simulated
// instrument is put back to its initial state after the base set-up, before each test; tests that
// set ESRreturn leave it set when they end.
class Reading : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        viCustomRestoreInitialState();
    }
};

struct SimulatedRangeCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold letters, digits
    // or underscores.
    const char *name;
    // 0 skips the configure call altogether, whatever the range field holds.
    ViInt32 function;
    ViReal64 range; // 0 leaves the default range (auto range on)
    ViReal64 upper; // readings lie from 0 to this; NaN: every reading is NaN
    const char *options = kSimulate;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// bytes.
void PrintTo(const SimulatedRangeCase &c, std::ostream *os) {
    *os << c.name;
}

// The two auto-range rows expect the top of the scale that stands in for the setting: 1000 for DC
// volts, 100000000 for two-wire resistance. Rows without a fifth value run with kSimulate.
const SimulatedRangeCase kSimulatedRanges[] = {
    {"DefaultAutoRange", 0, 0.0, 10.0},
    {"Range100", MULTIMETR_VAL_DC_VOLTS, 100.0, 100.0},
    {"AutoRangeOffDcVolts", MULTIMETR_VAL_DC_VOLTS, MULTIMETR_VAL_AUTO_RANGE_OFF, 1000.0},
    {"AutoRangeOnceResistance", MULTIMETR_VAL_2_WIRE_RES, MULTIMETR_VAL_AUTO_RANGE_ONCE,
     100000000.0},
    // Range check off lets a range of NaN through: it is a range as it stands.
    {"NaNRangeUnchecked", MULTIMETR_VAL_DC_VOLTS, NAN, NAN,
     "Simulate=1,RangeCheck=0,QueryInstrStatus=1,Cache=1"},
};

class SimulatedReadings : public Reading,
                          public ::testing::WithParamInterface<SimulatedRangeCase> {};

// Single- and multi-point readings of a simulating session scale a draw by
// the same range: the auto-range settings stand for a real range.
TEST_P(SimulatedReadings, LieWithinTheRange) {
    const SimulatedRangeCase &c = GetParam();
    ViSession vi = open(c.options);
    if (c.function != 0) {
        ASSERT_EQ(multimetr_ConfigureMeasurement(vi, c.function, c.range, 0.001), VI_SUCCESS);
    }
    // NaN needs its own branch: a comparison with NaN is false, so both bounds would fail on the
    // very reading that is expected.
    auto expectWithin = [&](ViReal64 reading) {
        if (std::isnan(c.upper)) {
            EXPECT_TRUE(std::isnan(reading)) << reading;
        } else {
            EXPECT_GE(reading, 0.0);
            EXPECT_LE(reading, c.upper);
        }
    };
    // Guards against readings that lie in range but ignore it: with Range100, one of 50 readings
    // must exceed 10. A NaN limit can't be exceeded, so that row starts as satisfied.
    bool aboveTenth = std::isnan(c.upper);
    for (int i = 0; i < 50; i++) {
        // -1 is outside every row's expected values, so a read that leaves its output alone fails.
        ViReal64 reading = -1.0;
        ASSERT_EQ(multimetr_Read(vi, 10, &reading), VI_SUCCESS);
        expectWithin(reading);
        aboveTenth = aboveTenth || reading > c.upper / 10.0;
    }
    EXPECT_TRUE(aboveTenth) << "readings do not use the range";

    ViReal64 readings[20];
    ViInt32 count = -1;
    ASSERT_EQ(multimetr_ReadMultiPoint(vi, 10, 20, readings, &count), VI_SUCCESS);
    EXPECT_EQ(count, 20);
    for (ViReal64 r : readings)
        expectWithin(r);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SimulatedReadings, ::testing::ValuesIn(kSimulatedRanges),
                         [](const auto &info) { return std::string(info.param.name); });

// The outer session pair is the read's own. Inside it come the initiate's "season" pair and then
// the fetch's session pair. The whole list is compared, so one more or one fewer line fails, and
// the spellings are part of the expected text.
TEST_F(Reading, SimulatedReadTracesTheNestedLocks) {
    ViSession vi = open(kSimulate);
    trace_sink_switches(1, 1, 1, 1);
    trace_sink_clear();
    ViReal64 reading = 0.0;
    EXPECT_EQ(multimetr_Read(vi, 10, &reading), VI_SUCCESS);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "locked session", "locked season",
                           "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)", "unlocked season",
                           "locked session", "unlocked session", "unlocked session"}));

    // The multi-point read writes no line of its own: only the initiate's.
    trace_sink_clear();
    ViReal64 readings[2];
    ViInt32 count = 0;
    EXPECT_EQ(multimetr_ReadMultiPoint(vi, 10, 2, readings, &count), VI_SUCCESS);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "locked season", "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)",
                           "unlocked season"}));
}

// The read lends VISA its own limit: the time-out is read, set to 10 for the fetch and put back to
// 5000. The lock stays held until after the restoring write. The flag is down at the end because
// the read has done its status check.
TEST_F(Reading, InstrumentReadingFollowsTheInstrumentRange) {
    ViSession vi = open(kInstrument);
    ASSERT_EQ(multimetr_ConfigureMeasurement(vi, MULTIMETR_VAL_DC_VOLTS, 10.0, 0.001), VI_SUCCESS);
    trace_sink_switches(1, 0, 0, 1);
    trace_sink_clear();
    ViReal64 reading = -1.0;
    EXPECT_EQ(multimetr_Read(vi, 10, &reading), VI_SUCCESS);
    EXPECT_GE(reading, 0.0);
    EXPECT_LE(reading, 10.0);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "locked session", "locked season",
                           "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)", "unlocked season",
                           "locked session", "reads attribute : VI_ATTR_TMO_VALUE",
                           "writes attribute : VI_ATTR_TMO_VALUE to 10",
                           "writes attribute : VI_ATTR_TMO_VALUE to 5000", "unlocked session",
                           "unlocked session"}));
    ViUInt32 timeout = 0;
    ASSERT_EQ(viGetAttribute(Ivi_IOSession(vi), VI_ATTR_TMO_VALUE, &timeout), VI_SUCCESS);
    EXPECT_EQ(timeout, 5000u);
    EXPECT_FALSE(Ivi_NeedToCheckStatus(vi));
}

// The status query has to follow the fetch; with the lock and attribute switches off, the trace
// holds the VISA calls and command texts.
TEST_F(Reading, InstrumentReadSendsInitThenFetch) {
    ViSession vi = open(kInstrument);
    trace_sink_switches(0, 1, 1, 0);
    trace_sink_clear();
    ViReal64 reading = 0.0;
    EXPECT_EQ(multimetr_Read(vi, 10, &reading), VI_SUCCESS);
    EXPECT_TRUE(inOrder(lines(), {"viWrite called", "viPrintf called", "FETC?", "viScanf called",
                                  "viQuery called", "*ESR?"}));
}

// The trace shows -1, not 4294967295, which is the same 32 bits unsigned and VISA's infinite
// time-out. Unlike a read, a fetch leaves the status check still to be done.
TEST_F(Reading, MaxTimeGoesToVisaWithItsSign) {
    ViSession vi = open(kInstrument);
    trace_sink_switches(0, 0, 0, 1);
    trace_sink_clear();
    ViReal64 reading = 0.0;
    EXPECT_EQ(multimetr_Fetch(vi, -1, &reading), VI_SUCCESS);
    EXPECT_TRUE(contains(lines(), "writes attribute : VI_ATTR_TMO_VALUE to -1"));
    EXPECT_TRUE(Ivi_NeedToCheckStatus(vi));
}

// The status is checked last, so the caller gets the error and a reading as well: -1 has been
// overwritten.
TEST_F(Reading, ReadFailsOnABadEventStatusAfterTheFetch) {
    ViSession vi = open(kInstrument);
    ESRreturn = 8;
    ViReal64 reading = -1.0;
    EXPECT_EQ(multimetr_Read(vi, 10, &reading), kInstrumentStatus);
    EXPECT_GE(reading, 0.0);
}

// The pointer is tested under the lock but before the initiate, so no VISA call is traced.
// Position 3 counts the session handle as 1 and the maximum time as 2.
TEST_F(Reading, NullReadingIsRefusedBeforeAnyIo) {
    ViSession vi = open(kInstrument);
    trace_sink_switches(1, 1, 0, 0);
    trace_sink_clear();
    EXPECT_EQ(multimetr_Read(vi, 10, VI_NULL), kInvalidParameter);
    EXPECT_EQ(lines(), (std::vector<std::string>{"locked session", "unlocked session"}));
    ErrorRecord record = errorRecord(vi);
    EXPECT_EQ(record.secondary, Ivi_ParamPositionError(3));
    EXPECT_EQ(record.elaboration, "Null address for Reading");
    EXPECT_EQ(multimetr_Fetch(vi, 10, VI_NULL), kInvalidParameter);
}

// A size of 0 or -4 gives success with a count of 0. The count pointer may be null, the array may
// not. The -5 fill lies outside 0 to 10, so an unwritten slot would show.
TEST_F(Reading, MultiPointCountsAndNullPointers) {
    ViSession vi = open(kSimulate);
    ASSERT_EQ(multimetr_ConfigureMeasurement(vi, MULTIMETR_VAL_DC_VOLTS, 10.0, 0.001), VI_SUCCESS);
    ViReal64 readings[3] = {-5.0, -5.0, -5.0};
    ViInt32 count = -1;
    EXPECT_EQ(multimetr_FetchMultiPoint(vi, 10, 0, readings, &count), VI_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(readings[0], -5.0);
    count = -1;
    EXPECT_EQ(multimetr_FetchMultiPoint(vi, 10, -4, readings, &count), VI_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(multimetr_FetchMultiPoint(vi, 10, 3, readings, VI_NULL), VI_SUCCESS);
    for (ViReal64 r : readings) {
        EXPECT_GE(r, 0.0);
        EXPECT_LE(r, 10.0);
    }
    EXPECT_EQ(multimetr_ReadMultiPoint(vi, 10, 3, VI_NULL, &count), kInvalidParameter);
    ErrorRecord record = errorRecord(vi);
    EXPECT_EQ(record.secondary, Ivi_ParamPositionError(4));
    EXPECT_EQ(record.elaboration, "Null address for Reading Array");
}

// An instrument session initiates and checks the status but hands back no readings: the count
// becomes 0 and the array keeps its -5. The status check still decides the result, as ESRreturn 32
// shows.
TEST_F(Reading, MultiPointOnAnInstrumentSessionPlacesNothing) {
    ViSession vi = open(kInstrument);
    trace_sink_switches(1, 1, 0, 1);
    trace_sink_clear();
    ViReal64 readings[2] = {-5.0, -5.0};
    ViInt32 count = -1;
    EXPECT_EQ(multimetr_ReadMultiPoint(vi, 10, 2, readings, &count), VI_SUCCESS);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(readings[0], -5.0);
    EXPECT_TRUE(inOrder(lines(), {"locked season", "viWrite called",
                                  "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)",
                                  "unlocked season", "viQuery called"}));
    ESRreturn = 32;
    EXPECT_EQ(multimetr_ReadMultiPoint(vi, 10, 2, readings, &count), kInstrumentStatus);
}

// Sending the trigger raises the check flag and leaves it up; the configure call before it ended
// with the flag down.
TEST_F(Reading, SoftwareTriggerNeedsASoftwareTriggerSource) {
    ViSession vi = open(kInstrument);
    EXPECT_EQ(multimetr_SendSoftwareTrigger(vi), MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE);
    EXPECT_EQ(errorRecord(vi).primary, MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE);
    ASSERT_EQ(multimetr_ConfigureTrigger(vi, MULTIMETR_VAL_SOFTWARE_TRIG, 0.0), VI_SUCCESS);
    EXPECT_FALSE(Ivi_NeedToCheckStatus(vi));
    EXPECT_EQ(multimetr_SendSoftwareTrigger(vi), VI_SUCCESS);
    EXPECT_TRUE(Ivi_NeedToCheckStatus(vi));
}

// Over range is told by NaN alone: the raw 9.9e37 is an ordinary value here. Neither call writes a
// trace line, not even for a lock, with all four switches on.
TEST_F(Reading, AbortAndOverRangeTest) {
    ViSession vi = open(kSimulate);
    trace_sink_switches(1, 1, 1, 1);
    trace_sink_clear();
    EXPECT_EQ(multimetr_Abort(vi), VI_SUCCESS);
    struct Row {
        ViReal64 value;
        ViBoolean overRange;
    };
    const Row rows[] = {{*Ivi_GetPtrToSpecialViReal64Value(IVI_VAL_TYPE_NAN), VI_TRUE},
                        {9.9e37, VI_FALSE},
                        {0.0, VI_FALSE}};
    for (const Row &row : rows) {
        // 7 is neither VI_TRUE nor VI_FALSE, so an unwritten output fails in each row.
        ViBoolean overRange = 7;
        EXPECT_EQ(multimetr_IsOverRange(vi, row.value, &overRange), VI_SUCCESS);
        EXPECT_EQ(overRange, row.overRange) << row.value;
    }
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(multimetr_IsOverRange(vi, 0.0, VI_NULL), kInvalidParameter);
    EXPECT_EQ(errorRecord(vi).elaboration, "Null address for OverRange status.");
}

} // namespace
