// Common helpers of the driver's public-function tests: option strings and
// trace-console helpers (the engine's error record is shared with the
// engine's tests).
#ifndef DRIVER_TEST_SUPPORT_H
#define DRIVER_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/error_record.h"
#include "../../support/scoped_store.h"
#include "ivi_engine.h"
#include "multimetr.h"
#include "trace_console.h"
#include "trace_sink.h"

namespace drvtest {

inline ViRsrc resource() {
    return (ViRsrc) "GPIB0::22::INSTR";
}

constexpr const char *kSimulate = "Simulate=1,RangeCheck=1,QueryInstrStatus=1,Cache=1";
constexpr const char *kInstrument = "Simulate=0,RangeCheck=1,QueryInstrStatus=1,Cache=1";
constexpr const char *kInstrumentNoRangeCheck =
    "Simulate=0,RangeCheck=0,QueryInstrStatus=1,Cache=1";

constexpr ViStatus kInvalidParameter = VI_STATUS(0xBFFA000F);
constexpr ViStatus kInstrumentStatus = VI_STATUS(0xBFFA0001);
constexpr ViStatus kFailedIdQuery = VI_STATUS(0xBFFC0011);

inline std::vector<std::string> lines() {
    return trace_sink_lines();
}

inline int indexOf(const std::vector<std::string> &all, const std::string &line, int from = 0) {
    for (int i = from; i < (int)all.size(); i++)
        if (all[i] == line)
            return i;
    return -1;
}

inline bool contains(const std::vector<std::string> &all, const std::string &line) {
    return indexOf(all, line) >= 0;
}

// True when every expected line appears in all, in this order (others may
// stand between them).
inline ::testing::AssertionResult inOrder(const std::vector<std::string> &all,
                                          const std::vector<std::string> &expected) {
    int at = 0;
    for (const auto &line : expected) {
        int found = indexOf(all, line, at);
        if (found < 0)
            return ::testing::AssertionFailure() << "\"" << line << "\" missing after line " << at;
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

// Every test starts with an empty console, the switches off, no "*ESR?"
// error and panel 4 as the console's panel; sessions opened through open()
// are closed at the end.
class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testpanel = 4;
        ESRreturn = 0;
        trace_sink_switches(0, 0, 0, 0);
        trace_sink_clear();
    }
    void TearDown() override {
        trace_sink_switches(0, 0, 0, 0);
        ESRreturn = 0;
        for (ViSession vi : sessions_)
            multimetr_close(vi);
    }
    ViSession open(const char *options, ViBoolean idQuery = VI_FALSE, ViBoolean reset = VI_FALSE) {
        ViSession vi = VI_NULL;
        ViStatus status = multimetr_InitWithOptions(resource(), idQuery, reset, options, &vi);
        EXPECT_EQ(status, VI_SUCCESS) << options;
        if (vi != VI_NULL)
            sessions_.push_back(vi);
        return vi;
    }
    // Closes a session opened through open() and forgets it.
    ViStatus close(ViSession vi) {
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
            if (*it == vi) {
                sessions_.erase(it);
                break;
            }
        return multimetr_close(vi);
    }

  private:
    std::vector<ViSession> sessions_;
};

} // namespace drvtest

#endif
