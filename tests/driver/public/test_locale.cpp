// The driver called from a program that has set the locale of another
// country: the commands, the instrument's answers, the trace lines, the
// coercion records, the revision text and the store's setup lines are what
// they are under the C locale.
#include <optional>

#include "../../support/locale_scope.h"
#include "driver_test_support.h"
#include "visa_custom.h"

using namespace drvtest;

namespace {

class DriverLocale : public DriverTest, public ::testing::WithParamInterface<const char *> {
  protected:
    std::optional<ScopedLocale> locale;

    void SetUp() override {
        DriverTest::SetUp();
        viCustomRestoreInitialState();
        locale.emplace(GetParam());
        ASSERT_TRUE(locale->taken());
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override {
        DriverTest::TearDown();
        locale.reset();
    }
};

// Open, configure and read on an instrument session with every switch on:
// the commands and the lines with numbers in the C form.
TEST_P(DriverLocale, ATracedSessionOnAnInstrumentWritesNumbersTheCWay) {
    trace_sink_switches(1, 1, 1, 1);
    ViSession vi = open("Simulate=0,RangeCheck=1,QueryInstrStatus=1,Cache=1,RecordCoercions=1");
    ASSERT_NE(vi, VI_NULL);
    EXPECT_TRUE(inOrder(lines(), {"writes attribute : VI_ATTR_TMO_VALUE to 5000", ":TRIG:COUN 1",
                                  ":SAMP:COUN 1", ":ZERO:AUTO OFF;"}));

    trace_sink_clear();
    ASSERT_EQ(multimetr_ConfigureMeasurement(vi, MULTIMETR_VAL_DC_VOLTS, 5.0, 0.005), VI_SUCCESS);
    EXPECT_TRUE(inOrder(lines(),
                        {"DCV;", ":RANG 1.000000e+01;",
                         "writes attribute :MULTIMETR_ATTR_RANGE to 5.000000", ":RES 1.000000e-03;",
                         "writes attribute :MULTIMETR_ATTR_RESOLUTION_ABSOLUTE to 0.005000"}))
        << ::testing::PrintToString(lines());
    ViChar record[256];
    ASSERT_EQ(multimetr_GetNextCoercionRecord(vi, sizeof record, record), VI_SUCCESS);
    EXPECT_STREQ(record, "Attribute MULTIMETR_ATTR_RANGE was coerced from 5 to 10.");
    ASSERT_EQ(multimetr_GetNextCoercionRecord(vi, sizeof record, record), VI_SUCCESS);
    EXPECT_STREQ(record, "Attribute MULTIMETR_ATTR_RESOLUTION_ABSOLUTE was coerced from 0.005 "
                         "to 0.001.");

    trace_sink_clear();
    ASSERT_EQ(multimetr_ConfigureTrigger(vi, MULTIMETR_VAL_IMMEDIATE, 0.25), VI_SUCCESS);
    EXPECT_TRUE(inOrder(lines(), {":TRIG:DEL 2.500000e-01;"})) << ::testing::PrintToString(lines());
    EXPECT_EQ(TriggerDelay, 0.25);

    trace_sink_clear();
    ViReal64 reading = -1.0;
    ASSERT_EQ(multimetr_Read(vi, 1000, &reading), VI_SUCCESS);
    EXPECT_TRUE(inOrder(lines(), {"FETC?", "viScanf called", CFormatted(">>> %e", reading)}))
        << ::testing::PrintToString(lines());

    ViChar driverRev[256], instrRev[256];
    ASSERT_EQ(multimetr_revision_query(vi, driverRev, instrRev), VI_SUCCESS);
    EXPECT_STREQ(driverRev, "Driver: multimetr 1.0, Compiler: CVI 9.01, Components: IVIEngine "
                            "4.00, VISA-Spec 4.00");
}

// A logical name's setup lines: a real written the C way and the header's
// names of the engine's attributes (the driver's prefix has an "i").
TEST_P(DriverLocale, SetupLinesReadAsUnderTheCLocale) {
    struct Line {
        const char *text;
        ViAttr attribute;
        double value; // the attribute's value after the open
    };
    const Line setup[] = {
        {"1250002 = 10.0", MULTIMETR_ATTR_RANGE, 10.0},
        {"MULTIMETR_ATTR_CACHE = 0", MULTIMETR_ATTR_CACHE, 0},
        {"MULTIMETR_ATTR_QUERY_INSTRUMENT_STATUS = 1", MULTIMETR_ATTR_QUERY_INSTRUMENT_STATUS, 1},
        {"MULTIMETR_ATTR_RECORD_COERCIONS = 1", MULTIMETR_ATTR_RECORD_COERCIONS, 1},
        {"MULTIMETR_ATTR_INTERCHANGE_CHECK = 1", MULTIMETR_ATTR_INTERCHANGE_CHECK, 1},
        {"MULTIMETR_ATTR_RANGE_CHECK = 0", MULTIMETR_ATTR_RANGE_CHECK, 0},
        {"MULTIMETR_ATTR_TRIGGER_DELAY = 2.5e-3", MULTIMETR_ATTR_TRIGGER_DELAY, 2.5e-3},
    };
    std::string text = "[BenchDmm]\nresource = GPIB0::22::INSTR\noptions = Simulate=1\n";
    for (const Line &l : setup)
        text += std::string("setup = ") + l.text + "\n";
    ScopedStore store(text);
    ViSession vi = VI_NULL;
    ASSERT_EQ(multimetr_InitWithOptions((ViRsrc) "BenchDmm", VI_FALSE, VI_FALSE, "", &vi),
              VI_SUCCESS)
        << errorRecord(VI_NULL).elaboration;
    for (const Line &l : setup) {
        SCOPED_TRACE(l.text);
        ViReal64 real = -1.0;
        ViBoolean flag = 2;
        if (l.attribute == MULTIMETR_ATTR_RANGE || l.attribute == MULTIMETR_ATTR_TRIGGER_DELAY) {
            ASSERT_EQ(multimetr_GetAttributeViReal64(vi, VI_NULL, l.attribute, &real), VI_SUCCESS);
            EXPECT_EQ(real, l.value);
        } else {
            ASSERT_EQ(multimetr_GetAttributeViBoolean(vi, VI_NULL, l.attribute, &flag), VI_SUCCESS);
            EXPECT_EQ(flag, (ViBoolean)l.value);
        }
    }
    multimetr_close(vi);
}

// VISA reads a resource name without regard to case in ASCII: under tr_TR
// too, "gpib" and "instr" are GPIB and INSTR.
TEST_P(DriverLocale, AResourceNameIsReadWithoutRegardToCaseInAscii) {
    ViSession vi = VI_NULL;
    EXPECT_EQ(multimetr_InitWithOptions((ViRsrc) "gpib0::22::instr", VI_FALSE, VI_FALSE,
                                        "Simulate=0", &vi),
              VI_SUCCESS)
        << errorRecord(VI_NULL).elaboration;
    if (vi != VI_NULL)
        multimetr_close(vi);
}

INSTANTIATE_TEST_SUITE_P(Locales, DriverLocale, ::testing::ValuesIn(kOtherLocales), LocaleTestName);

} // namespace
