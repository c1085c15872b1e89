// The trace console through one whole session on an instrument (no
// simulation), every switch on: open, configure measurement, read and close
// from the bench, and the driver's and the instrument's lines in the order
// that their steps write them.
#include "../support/locale_scope.h"
#include "attribute_creation_lines.h"
#include "bench_driver.h"
#include "ivi_engine.h"
#include "ui_runtime_qt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum { RUN = 1, QUIT = 4, OPERATION = 7, SETTINGS = 15, CLEAR_TRACE = 16, RESOURCE = 20 };
enum { ID_QUERY = 2, RESET = 3, SIMULATE = 4, RANGE_CHECK = 5, QUERY_STATUS = 6, CACHE = 7 };
enum { RANGE = 8, RESOLUTION = 9, FUNCTION = 10 };
enum { LOG1_BOX = 2, LOG2_BOX = 3, LOG3_BOX = 4, LOG4_BOX = 6, ESR_TEXT = 8 };
enum { OPEN = 1, CONFIGURE_MEASUREMENT = 2, READ = 4, CLOSE = 5 };

using Lines_t = std::vector<std::string>;

// Attribute creation: one line after each step but the run-time range table.
const Lines_t kCreateAttributes(kAttributeCreationLines,
                                kAttributeCreationLines + kAttributeCreationLineCount);

// The status check when it asks the instrument ("*ESR?" answered with 0).
const Lines_t kStatusCheck = {"viQuery called", "*ESR?", ">>> 0"};

// The bench's call record asks the driver for the status text.
const Lines_t kErrorMessage = {"locked season", "unlocked season"};

Lines_t Joined(std::initializer_list<Lines_t> parts) {
    Lines_t all;
    for (const Lines_t &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Lines_t OpenLines() {
    return Joined({
        {"reads attribute flags : IVI_ATTR_IO_RESOURCE_DESCRIPTOR",
         "writes attribute flags : IVI_ATTR_IO_RESOURCE_DESCRIPTOR flags oldFlag & 0xfffb | "
         "0x0010",
         "writes attribute string : IVI_ATTR_IO_RESOURCE_DESCRIPTOR"},
        kCreateAttributes,
        {"viOpen called", "reads attribute (type session) : IVI_ATTR_VISA_RM_SESSION",
         "writes attribute (type session) : IVI_ATTR_IO_SESSION",
         "writes attribute : VI_ATTR_TMO_VALUE to 5000",
         "sets buffer : VI_READ_BUF | VI_WRITE_BUF to 4000",
         "writes attribute : VI_ATTR_WR_BUF_OPER_MODE to VI_FLUSH_ON_ACCESS",
         "writes attribute : VI_ATTR_RD_BUF_OPER_MODE to VI_FLUSH_ON_ACCESS"},
        // Default setup: status set-up, then trigger count, sample count and
        // auto-zero through their write callbacks.
        {"calls Ivi_InvalidateAllAttributes", "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)",
         "calls Ivi_SetNeedToCheckStatus with parameter TRUE (attribute CHECK_STATUS_CALLBACK)",
         "viPrintf called", "*CLS;*ESE 1;*SRE 32", "viPrintf called", ":TRIG:COUN 1",
         "viPrintf called", ":SAMP:COUN 1", "viPrintf called", ":ZERO:AUTO OFF;",
         "writes attribute : MULTIMETR_ATTR_TRIGGER_COUNT to 1 with flag "
         "IVI_VAL_DONT_MARK_AS_SET_BY_USER",
         "writes attribute : MULTIMETR_ATTR_SAMPLE_COUNT to 1 with flag "
         "IVI_VAL_DONT_MARK_AS_SET_BY_USER",
         "writes attribute : MULTIMETR_ATTR_AUTO_ZERO to MULTIMETR_VAL_AUTO_ZERO_OFF with flag "
         "IVI_VAL_DONT_MARK_AS_SET_BY_USER"},
        kStatusCheck, // the default setup's; the open's own finds nothing to check
        kErrorMessage,
    });
}

// DC volts, range 5 (coerced to 10), resolution 0.005 (coerced to 0.001 of
// the range-10 table). The need-to-check-status mark is clear: no "*ESR?".
Lines_t ConfigureLines() {
    return Joined({
        {"locked season", "viPrintf called", "DCV;",
         "writes attribute :MULTIMETR_ATTR_FUNCTION to measFunction", "viPrintf called",
         ":RANG 1.000000e+01;", "writes attribute :MULTIMETR_ATTR_RANGE to 5.000000",
         "viPrintf called", ":RES 1.000000e-03;",
         "writes attribute :MULTIMETR_ATTR_RESOLUTION_ABSOLUTE to 0.005000", "unlocked season"},
        kErrorMessage,
    });
}

Lines_t ReadLines(double reading) {
    const std::string answer = CFormatted(">>> %e", reading);
    return Joined({
        {"locked session", "locked season", "viWrite called",
         "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)", "unlocked season", "locked session",
         "reads attribute : VI_ATTR_TMO_VALUE", "writes attribute : VI_ATTR_TMO_VALUE to 10",
         "viPrintf called", "FETC?", "viScanf called", answer,
         "writes attribute : VI_ATTR_TMO_VALUE to 5000", "unlocked session"},
        kStatusCheck,
        {"unlocked session"},
        // The function for the unit is cached: no exchange.
        kErrorMessage,
    });
}

Lines_t CloseLines() {
    return Joined({
        {"locked session", "reads attribute : IVI_ATTR_IO_SESSION",
         "writes attribute : IVI_ATTR_IO_SESSION to VI_NULL", "unlocked session"},
        kErrorMessage,
    });
}

// Compares line by line, so that a difference names its line.
void ExpectLines(const Lines_t &actual, const Lines_t &expected, const char *what) {
    SCOPED_TRACE(what);
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string a = i < actual.size() ? actual[i] : "(no line)";
        const std::string e = i < expected.size() ? expected[i] : "(no line)";
        EXPECT_EQ(a, e) << "line " << i;
        if (a != e)
            break;
    }
    EXPECT_EQ(actual.size(), expected.size());
}

TEST(BenchTrace, ASessionOnAnInstrumentTracesEveryStepInOrder) {
    const BenchRun run = RunBench({
        [] {
            ClickButton(testpanel, SETTINGS);
            for (int box : {LOG1_BOX, LOG2_BOX, LOG3_BOX, LOG4_BOX})
                SetCheckBox(settingspanel, box, true);
            TypeText(settingspanel, ESR_TEXT, "0");
            SetCheckBox(configpanel, ID_QUERY, false);
            SetCheckBox(configpanel, RESET, false);
            SetCheckBox(configpanel, SIMULATE, false);
            SetCheckBox(configpanel, RANGE_CHECK, true);
            SetCheckBox(configpanel, QUERY_STATUS, true);
            SetCheckBox(configpanel, CACHE, true);
            TypeText(testpanel, RESOURCE, "GPIB0::1::INSTR");
            ChooseItem(configpanel, FUNCTION, 1);
            TypeNumber(configpanel, RANGE, "5");
            TypeNumber(configpanel, RESOLUTION, "0.005");

            struct Step {
                int operation;
                const char *what;
            };
            const Step steps[] = {{OPEN, "open"},
                                  {CONFIGURE_MEASUREMENT, "configure measurement"},
                                  {READ, "read"},
                                  {CLOSE, "close"}};
            for (const Step &step : steps) {
                ChooseItem(testpanel, OPERATION, step.operation);
                ClickButton(testpanel, CLEAR_TRACE);
                ClickButton(testpanel, RUN);
                const Lines_t lines = TextLines(testpanel, TRACE_TEXTBOX);
                switch (step.operation) {
                case OPEN:
                    ASSERT_EQ(Session[ActiveSession].exist, 1);
                    ASSERT_EQ(Ivi_Simulating(Session[ActiveSession].session), VI_FALSE);
                    ExpectLines(lines, OpenLines(), step.what);
                    break;
                case CONFIGURE_MEASUREMENT:
                    ExpectLines(lines, ConfigureLines(), step.what);
                    break;
                case READ:
                    ASSERT_EQ(DmmValues.ValuesRed, 1);
                    ExpectLines(lines, ReadLines(DmmValue), step.what);
                    break;
                case CLOSE:
                    ExpectLines(lines, CloseLines(), step.what);
                    EXPECT_EQ(Session[ActiveSession].exist, 0);
                    break;
                }
            }
        },
        [] { ClickButton(testpanel, QUIT); },
    });
    EXPECT_EQ(run.result, 0);
}

} // namespace
