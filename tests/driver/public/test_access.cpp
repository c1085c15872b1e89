// Attribute accessors, engine pass-throughs and the session lock.
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include "driver_test_support.h"
#include "visa_custom.h"

using namespace drvtest;

namespace {

class Access : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        viCustomRestoreInitialState();
    }
};

TEST_F(Access, AccessorsReachTheAttributesAndTraceNothing) {
    ViSession vi = open(kSimulate);
    trace_sink_switches(1, 1, 1, 1);
    trace_sink_clear();

    EXPECT_EQ(multimetr_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SOURCE,
                                            MULTIMETR_VAL_EXTERNAL),
              VI_SUCCESS);
    ViInt32 source = 0;
    EXPECT_EQ(multimetr_GetAttributeViInt32(vi, "", MULTIMETR_ATTR_TRIGGER_SOURCE, &source),
              VI_SUCCESS);
    EXPECT_EQ(source, MULTIMETR_VAL_EXTERNAL);
    EXPECT_LT(multimetr_CheckAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SOURCE, 999), 0);

    EXPECT_EQ(multimetr_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_DELAY, 0.25),
              VI_SUCCESS);
    ViReal64 delay = 0.0;
    EXPECT_EQ(multimetr_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_DELAY, &delay),
              VI_SUCCESS);
    EXPECT_EQ(delay, 0.25);
    EXPECT_EQ(multimetr_CheckAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_DELAY, 1.0),
              VI_SUCCESS);

    ViChar id[64] = {0};
    EXPECT_EQ(multimetr_GetAttributeViString(vi, VI_NULL, MULTIMETR_ATTR_ID_QUERY_RESPONSE,
                                             sizeof id, id),
              VI_SUCCESS);
    EXPECT_STREQ(id, "MULTIMETR");

    ViBoolean simulate = VI_FALSE;
    EXPECT_EQ(multimetr_GetAttributeViBoolean(vi, VI_NULL, MULTIMETR_ATTR_SIMULATE, &simulate),
              VI_SUCCESS);
    EXPECT_EQ(simulate, VI_TRUE);
    EXPECT_EQ(multimetr_SetAttributeViBoolean(vi, VI_NULL, MULTIMETR_ATTR_RANGE_CHECK, VI_FALSE),
              VI_SUCCESS);
    EXPECT_EQ(multimetr_CheckAttributeViBoolean(vi, VI_NULL, MULTIMETR_ATTR_CACHE, VI_TRUE),
              VI_SUCCESS);

    EXPECT_EQ(multimetr_InvalidateAllAttributes(vi), VI_SUCCESS);
    EXPECT_EQ(multimetr_ResetInterchangeCheck(vi), VI_SUCCESS);
    EXPECT_EQ(multimetr_ClearInterchangeWarnings(vi), VI_SUCCESS);
    EXPECT_TRUE(lines().empty());
}

// A small buffer goes to the engine with its size: the text is cut to it.
TEST_F(Access, StringGetterPassesTheBufferSize) {
    ViSession vi = open(kSimulate);
    ViChar id[5];
    std::memset(id, '#', sizeof id);
    EXPECT_GE(multimetr_GetAttributeViString(vi, VI_NULL, MULTIMETR_ATTR_ID_QUERY_RESPONSE, 4, id),
              0);
    EXPECT_EQ(id[4], '#');
}

// A null value pointer is the engine's to refuse: no record of the driver.
TEST_F(Access, NullValuePointersGoToTheEngine) {
    ViSession vi = open(kSimulate);
    Ivi_ClearErrorInfo(vi);
    EXPECT_LT(multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, VI_NULL), 0);
    EXPECT_LT(multimetr_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, VI_NULL), 0);
    EXPECT_LT(multimetr_GetAttributeViSession(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, VI_NULL), 0);
    EXPECT_EQ(errorRecord(vi).elaboration.find("Null address for"), std::string::npos);
}

TEST_F(Access, CoercionRecordsPassThrough) {
    ViSession vi = open("Simulate=1,RangeCheck=1,QueryInstrStatus=0,Cache=1,RecordCoercions=1");
    ASSERT_EQ(multimetr_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 5.0), VI_SUCCESS);
    ViChar record[256] = {0};
    EXPECT_EQ(multimetr_GetNextCoercionRecord(vi, sizeof record, record), VI_SUCCESS);
    EXPECT_GT(std::strlen(record), 0u);
}

// The caller's lock: the flag follows the engine's rule, and the driver's
// own locking functions still work for its holder.
TEST_F(Access, CallerHoldsTheLockAcrossDriverCalls) {
    ViSession vi = open(kSimulate);
    ViBoolean hasLock = VI_FALSE;
    ASSERT_EQ(multimetr_LockSession(vi, &hasLock), VI_SUCCESS);
    EXPECT_EQ(hasLock, VI_TRUE);
    ViReal64 reading = -1.0;
    EXPECT_EQ(multimetr_Read(vi, 10, &reading), VI_SUCCESS);
    EXPECT_EQ(multimetr_ConfigureTrigger(vi, MULTIMETR_VAL_IMMEDIATE, 0.0), VI_SUCCESS);
    EXPECT_EQ(multimetr_UnlockSession(vi, &hasLock), VI_SUCCESS);
    EXPECT_EQ(hasLock, VI_FALSE);
    // A second unlock with the flag cleared releases nothing.
    EXPECT_GE(multimetr_UnlockSession(vi, &hasLock), 0);
    EXPECT_EQ(multimetr_Read(vi, 10, &reading), VI_SUCCESS);
}

// While one thread holds the session, another thread's read waits for it.
TEST_F(Access, ReadWaitsForAnotherHolderOfTheLock) {
    ViSession vi = open(kSimulate);
    ViBoolean hasLock = VI_FALSE;
    ASSERT_EQ(multimetr_LockSession(vi, &hasLock), VI_SUCCESS);
    std::atomic<bool> done{false};
    ViStatus status = -1;
    ViReal64 reading = -1.0;
    std::thread reader([&] {
        status = multimetr_Read(vi, 10, &reading);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
    EXPECT_EQ(multimetr_UnlockSession(vi, &hasLock), VI_SUCCESS);
    reader.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(status, VI_SUCCESS);
    EXPECT_GE(reading, 0.0);
}

// True when another thread takes the session lock and gives it back within a
// few seconds. Should it not (this thread still holding the lock), every hold
// of this thread is given back, so that the other thread ends and the test
// fails instead of hanging.
bool anotherThreadGetsTheLock(ViSession vi) {
    std::future<ViStatus> other = std::async(std::launch::async, [vi] {
        ViBoolean hasLock = VI_FALSE;
        ViStatus status = multimetr_LockSession(vi, &hasLock);
        if (status >= 0)
            status = multimetr_UnlockSession(vi, &hasLock);
        return status;
    });
    const bool inTime = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!inTime)
        while (Ivi_UnlockSession(vi, VI_NULL) == VI_SUCCESS) {
        }
    return other.get() == VI_SUCCESS && inTime;
}

// A public function that fails after taking the lock gives it back on its
// way out: one failing call per kind of lock frame and per way of failing
// (a null argument, a refused value, the instrument's status).
TEST_F(Access, FailedCallsGiveTheLockBack) {
    ViSession vi = open(kInstrument);
    ViChar text[256] = "";
    ViInt32 count = 0;
    struct Row {
        const char *name;
        std::function<ViStatus()> call;
    };
    const auto withInstrumentError = [](std::function<ViStatus()> call) {
        return [call] {
            ESRreturn = 32;
            const ViStatus status = call();
            ESRreturn = 0;
            return status;
        };
    };
    const Row rows[] = {
        {"ConfigureMeasurement",
         [&] { return multimetr_ConfigureMeasurement(vi, 999, 10.0, 0.001); }},
        {"ConfigureTrigger", [&] { return multimetr_ConfigureTrigger(vi, 999, 0.0); }},
        {"ConfigureMultiPoint",
         [&] { return multimetr_ConfigureMultiPoint(vi, 1, 5, MULTIMETR_VAL_INTERVAL, 99.0); }},
        {"ConfigureACBandwidth", [&] { return multimetr_ConfigureACBandwidth(vi, 1.0, 1000.0); }},
        {"GetApertureTimeInfo",
         [&] { return multimetr_GetApertureTimeInfo(vi, VI_NULL, VI_NULL); }},
        {"Read", [&] { return multimetr_Read(vi, 10, VI_NULL); }},
        {"Fetch", [&] { return multimetr_Fetch(vi, 10, VI_NULL); }},
        {"ReadMultiPoint", [&] { return multimetr_ReadMultiPoint(vi, 10, 2, VI_NULL, &count); }},
        {"FetchMultiPoint", [&] { return multimetr_FetchMultiPoint(vi, 10, 2, VI_NULL, &count); }},
        {"SendSoftwareTrigger", [&] { return multimetr_SendSoftwareTrigger(vi); }},
        {"IsOverRange", [&] { return multimetr_IsOverRange(vi, 0.0, VI_NULL); }},
        {"self_test", [&] { return multimetr_self_test(vi, VI_NULL, text); }},
        {"revision_query", [&] { return multimetr_revision_query(vi, VI_NULL, text); }},
        {"error_query", [&] { return multimetr_error_query(vi, VI_NULL, text); }},
        {"error_message", [&] { return multimetr_error_message(vi, 0, VI_NULL); }},
        {"GetError", [&] { return multimetr_GetError(vi, VI_NULL, 64, VI_NULL); }},
        {"reset", withInstrumentError([&] { return multimetr_reset(vi); })},
        {"ResetWithDefaults", withInstrumentError([&] { return multimetr_ResetWithDefaults(vi); })},
    };
    for (const Row &row : rows) {
        EXPECT_LT(row.call(), 0) << row.name;
        ASSERT_TRUE(anotherThreadGetsTheLock(vi)) << row.name;
    }
}

// A user's attribute write that reached the instrument is followed by the
// instrument's status check, whose error is the write's result; not while
// simulating, with status querying off, or for an attribute flagged to skip
// it. "*ESR?" answers a command error throughout.
struct StatusCheckCase {
    const char *name;
    const char *options;
    bool skipFlag; // the attribute is flagged IVI_VAL_DONT_CHECK_STATUS
    bool written;  // the write reaches the instrument
    ViStatus result;
};

void PrintTo(const StatusCheckCase &c, std::ostream *os) {
    *os << c.name;
}

const StatusCheckCase kStatusCheckCases[] = {
    {"QueryingStatus", kInstrument, false, true, kInstrumentStatus},
    {"Simulating", kSimulate, false, false, VI_SUCCESS},
    {"StatusQueryOff", "Simulate=0,RangeCheck=1,QueryInstrStatus=0,Cache=1", false, true,
     VI_SUCCESS},
    {"FlaggedToSkipTheCheck", kInstrument, true, true, VI_SUCCESS},
};

class StatusAfterWrite : public Access, public ::testing::WithParamInterface<StatusCheckCase> {};

TEST_P(StatusAfterWrite, FollowsTheSessionAndTheAttribute) {
    const StatusCheckCase &c = GetParam();
    ViSession vi = open(c.options);
    if (c.skipFlag) {
        ViInt32 flags = 0;
        ASSERT_EQ(Ivi_GetAttributeFlags(vi, MULTIMETR_ATTR_AUTO_ZERO, &flags), VI_SUCCESS);
        ASSERT_EQ(
            Ivi_SetAttributeFlags(vi, MULTIMETR_ATTR_AUTO_ZERO, flags | IVI_VAL_DONT_CHECK_STATUS),
            VI_SUCCESS);
    }
    const ViInt32 before = AutoZero;
    ESRreturn = 32;
    EXPECT_EQ(multimetr_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_AUTO_ZERO,
                                            MULTIMETR_VAL_AUTO_ZERO_ON),
              c.result);
    EXPECT_EQ(AutoZero, c.written ? MULTIMETR_VAL_AUTO_ZERO_ON : before);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatusAfterWrite, ::testing::ValuesIn(kStatusCheckCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
