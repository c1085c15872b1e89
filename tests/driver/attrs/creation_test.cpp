// Attribute creation: the trace of its steps, the values and flags it leaves,
// and how a failing step ends it.
#include "attr_session.h"
#include "attribute_creation_lines.h"

#include <string>
#include <vector>

namespace {

// The first count lines of the full trace. A creation that stops early must have written exactly
// such a beginning; count must not exceed the length of the table.
std::vector<std::string> ExpectedLines(size_t count) {
    return std::vector<std::string>(kAttributeCreationLines, kAttributeCreationLines + count);
}

// Simulating, so these tests need no I/O session. They use plain TEST without the AttrSession
// fixture, and so each one disposes of its own session.
const char kOptions[] = "Simulate=1,RangeCheck=1,QueryInstrStatus=0,Cache=1";

TEST(AttributeCreation, TracesEveryStepInOrder) {
    ViSession vi = NewBareSession(kOptions);
    // Must come after NewBareSession, which turns all the switches off. The fourth switch is Log4,
    // the log that the creation steps write to.
    trace_sink_switches(0, 0, 0, 1);
    EXPECT_EQ(multimetr_CreateAttributes(vi), VI_SUCCESS);
    // Compares the whole list, so a missing, extra or reordered line fails. A complete creation
    // writes 58 lines.
    EXPECT_EQ(trace_sink_lines(), ExpectedLines(58));
    // Every line must go to the trace box of the test panel; index -1 adds it at the end, which
    // keeps the lines in the order of the steps.
    for (const TraceLine &call : trace_sink_calls()) {
        EXPECT_EQ(call.panel, testpanel);
        EXPECT_EQ(call.control, TRACE_TEXTBOX);
        EXPECT_EQ(call.index, -1);
    }
    Ivi_Dispose(vi);
}

TEST(AttributeCreation, WritesNoLineWithLog4Off) {
    ViSession vi = NewBareSession(kOptions);
    // The other three logs are on, so this also shows that creation writes to none of them.
    trace_sink_switches(1, 1, 1, 0);
    EXPECT_EQ(multimetr_CreateAttributes(vi), VI_SUCCESS);
    EXPECT_TRUE(trace_sink_lines().empty());
    Ivi_Dispose(vi);
}

TEST(AttributeCreation, LeavesTheFixedValues) {
    ViSession vi = NewBareSession(kOptions);
    ASSERT_EQ(multimetr_CreateAttributes(vi), VI_SUCCESS);
    // Neither version number can be -1, so an output left unwritten is noticed.
    ViInt32 major = -1, minor = -1;
    EXPECT_EQ(Ivi_GetAttributeViInt32(
                  vi, "", MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION, 0, &major),
              VI_SUCCESS);
    EXPECT_EQ(Ivi_GetAttributeViInt32(
                  vi, "", MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION, 0, &minor),
              VI_SUCCESS);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0);
    // The pieces of the capabilities text join into one string with commas and no spaces, and it
    // is compared exactly.
    struct {
        ViAttr id;
        const char *text;
    } const texts[] = {
        {MULTIMETR_ATTR_SUPPORTED_INSTRUMENT_MODELS, "MODEL1,MODEL2,MODEL3,MODEL4"},
        {MULTIMETR_ATTR_SPECIFIC_DRIVER_VENDOR, "My Company & Co."},
        {MULTIMETR_ATTR_SPECIFIC_DRIVER_DESCRIPTION, "Description"},
        {MULTIMETR_ATTR_GROUP_CAPABILITIES,
         "IviDmmBase,IviDmmACMeasurement,IviDmmFrequencyMeasurement,IviDmmTemperatureMeasurement,"
         "IviDmmThermocouple,IviDmmResistanceTemperatureDevice,IviDmmThermistor,IviDmmMultiPoint,"
         "IviDmmTriggerSlope,IviDmmSoftwareTrigger,IviDmmDeviceInfo,IviDmmAutoRangeValue,"
         "IviDmmAutoZero,IviDmmPowerLineFrequency"},
        {MULTIMETR_ATTR_ID_QUERY_RESPONSE, "MULTIMETR"},
    };
    for (const auto &t : texts) {
        // Large enough for the capabilities list, the longest text here, and emptied for each
        // attribute so that no earlier text can remain.
        ViChar buffer[512] = "";
        EXPECT_EQ(Ivi_GetAttributeViString(vi, "", t.id, 0, sizeof buffer, buffer), VI_SUCCESS);
        EXPECT_STREQ(buffer, t.text) << t.id;
    }
    Ivi_Dispose(vi);
}

// The identification fields also run their read callbacks while simulating;
// the engine's other flags of theirs stay.
TEST(AttributeCreation, FieldAttributesUseCallbacksForSimulation) {
    // A second session without the driver's attributes gives the engine's own flags as the base
    // for comparison, so the test does not have to fix their values.
    ViSession bare = NewBareSession(kOptions);
    ViSession vi = NewBareSession(kOptions);
    ASSERT_EQ(multimetr_CreateAttributes(vi), VI_SUCCESS);
    for (ViAttr id : {MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION,
                      MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER, MULTIMETR_ATTR_INSTRUMENT_MODEL}) {
        // If both reads left -1 here, the comparison below would still hold, because -1 has every
        // bit set already. The two status checks rule that out.
        ViInt32 engineFlags = -1, flags = -1;
        EXPECT_EQ(Ivi_GetAttributeFlags(bare, id, &engineFlags), VI_SUCCESS);
        EXPECT_EQ(Ivi_GetAttributeFlags(vi, id, &flags), VI_SUCCESS);
        // Exactly one flag is added: a creation step that replaced the flags instead of adding to
        // them would lose the engine's and fail here.
        EXPECT_EQ(flags, engineFlags | IVI_VAL_USE_CALLBACKS_FOR_SIMULATION) << id;
    }
    Ivi_Dispose(vi);
    Ivi_Dispose(bare);
}

// Every attribute the driver creates: its default (read back in a simulating
// session, where no read callback runs), its flags and the range table it was
// created with.
struct CreatedAttribute {
    // The test reads each attribute by this id and picks the ViReal64 or ViInt32 getter by the
    // next field. The session and callback attributes at the end of the table are read as ViInt32
    // as well.
    ViAttr id;
    bool real;     // ViReal64, else ViInt32
    double value;  // default
    ViInt32 flags; // flags given at creation
    IviRangeTablePtr table;
};

// A new attribute of the driver needs a row here to be covered, since the test only walks this
// table. The VI_NULL table in the row for the absolute resolution is not compared; that attribute
// gets a table of its own.
const CreatedAttribute kCreatedAttributes[] = {
    {MULTIMETR_ATTR_FUNCTION, false, 1, 0, &multimetrAttrFunction_RangeTable},
    {MULTIMETR_ATTR_RANGE, true, -1.0, 0, VI_NULL},
    {MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, true, 0.0001, 0, VI_NULL},
    {MULTIMETR_ATTR_TRIGGER_SOURCE, false, 1, 0, &multimetrAttrTriggerSource_RangeTable},
    {MULTIMETR_ATTR_AC_MIN_FREQ, true, 20.0, 0, &multimetrAttrACMinFreq_RangeTable},
    {MULTIMETR_ATTR_AC_MAX_FREQ, true, 300000.0, 0, &multimetrAttrACMaxFreq_RangeTable},
    {MULTIMETR_ATTR_APERTURE_TIME, true, 0.0167, 0x10, VI_NULL},
    {MULTIMETR_ATTR_APERTURE_TIME_UNITS, false, 0, 0x10, VI_NULL},
    {MULTIMETR_ATTR_AUTO_RANGE_VALUE, true, 10.0, 0x30, VI_NULL},
    {MULTIMETR_ATTR_AUTO_ZERO, false, 0, 0, &multimetrAttrAutoZero_RangeTable},
    {MULTIMETR_ATTR_POWERLINE_FREQ, true, 60.0, 0, &multimetrAttrPowerlineFreq_RangeTable},
    {MULTIMETR_ATTR_SAMPLE_COUNT, false, 1, 0, &multimetrAttrSampleCount_RangeTable},
    {MULTIMETR_ATTR_SAMPLE_TRIGGER, false, 1, 0, &multimetrAttrSampleTrigger_RangeTable},
    {MULTIMETR_ATTR_SAMPLE_INTERVAL, true, 0.0, 0, &multimetrAttrSampleInterval_RangeTable},
    {MULTIMETR_ATTR_TRIGGER_COUNT, false, 1, 0, &multimetrAttrTriggerCount_RangeTable},
    {MULTIMETR_ATTR_TRIGGER_DELAY, true, 0.0, 0, &multimetrAttrTriggerDelay_RangeTable},
    {MULTIMETR_ATTR_TRIGGER_SLOPE, false, 1, 0, &multimetrAttrTriggerSlope_RangeTable},
    {MULTIMETR_ATTR_MEAS_COMPLETE_DEST, false, 2, 0, &multimetrAttrMeasCompleteDest_RangeTable},
    {MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, true, 0.05, 0, &multimetrAttrFreqVoltageRange_RangeTable},
    {MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE, false, 0, 0, &multimetrAttrTempTransducerType_RangeTable},
    {MULTIMETR_ATTR_TEMP_TC_TYPE, false, 0, 0, &multimetrAttrTempTcType_RangeTable},
    {MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE, false, 0, 0, &multimetrAttrTempTcRefJuncType_RangeTable},
    {MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC, true, 25.0, 0,
     &multimetrAttrTempTcFixedRefJunc_RangeTable},
    {MULTIMETR_ATTR_TEMP_RTD_ALPHA, true, 0.001, 0, &multimetrAttrTempRTDAlpha_RangeTable},
    {MULTIMETR_ATTR_TEMP_RTD_RES, true, 0.0, 0, &multimetrAttrTempRTDRes_RangeTable},
    {MULTIMETR_ATTR_TEMP_THERMISTOR_RES, true, 0.0, 0, &multimetrAttrTempThermistorRes_RangeTable},
    {MULTIMETR_ATTR_OPC_TIMEOUT, false, 5000, 0x8018, VI_NULL},
    {MULTIMETR_ATTR_VISA_RM_SESSION, false, 0, 0x8018, VI_NULL},
    {MULTIMETR_ATTR_OPC_CALLBACK, false, 0, 0x8018, VI_NULL},
    {MULTIMETR_ATTR_CHECK_STATUS_CALLBACK, false, 0, 0x8018, VI_NULL},
    {MULTIMETR_ATTR_USER_INTERCHANGEx_CHECK_CALLBACK, false, 0, 0x8018, VI_NULL},
};

TEST(AttributeCreation, CreatesEachAttributeWithItsDefaultFlagsAndTable) {
    ViSession vi = NewBareSession(kOptions);
    ASSERT_EQ(multimetr_CreateAttributes(vi), VI_SUCCESS);
    for (const CreatedAttribute &a : kCreatedAttributes) {
        if (a.real) {
            // No row has the default -99, so an output left unwritten fails.
            ViReal64 value = -99.0;
            EXPECT_EQ(Ivi_GetAttributeViReal64(vi, "", a.id, 0, &value), VI_SUCCESS) << a.id;
            // An exact comparison: the default must be stored as given, without coercion. The
            // trigger delay shows the difference: its default reads back as 0.0, while writing 0.0
            // gives 1e-7.
            EXPECT_EQ(value, a.value) << a.id;
        } else {
            ViInt32 value = -99;
            EXPECT_EQ(Ivi_GetAttributeViInt32(vi, "", a.id, 0, &value), VI_SUCCESS) << a.id;
            EXPECT_EQ(value, (ViInt32)a.value) << a.id;
        }
        ViInt32 flags = -1;
        EXPECT_EQ(Ivi_GetAttributeFlags(vi, a.id, &flags), VI_SUCCESS);
        // The flags must match as a whole, so an additional flag fails as much as a missing one.
        EXPECT_EQ(flags, a.flags) << a.id;
        IviRangeTablePtr table = VI_NULL;
        EXPECT_EQ(Ivi_GetStoredRangeTablePtr(vi, a.id, &table), VI_SUCCESS);
        // The pointers are compared, not the contents: the attribute must refer to the driver's
        // own table. The absolute resolution is the exception, where it is enough that some table
        // is there.
        if (a.id == MULTIMETR_ATTR_RESOLUTION_ABSOLUTE)
            EXPECT_NE(table, (IviRangeTablePtr)VI_NULL); // the session's run-time table
        else
            EXPECT_EQ(table, a.table) << a.id;
    }
    Ivi_Dispose(vi);
}

// A step that fails ends creation with its status: pre-adding an attribute
// makes the step that adds it fail.
struct FailureCase {
    // The attribute whose id is taken beforehand; this decides the step at which creation stops.
    ViAttr preAdded;
    // Counts lines, not steps, and the two can differ: step 26 fails after 24 lines.
    size_t linesBefore; // Log4 lines of the steps before the failing one
};

// Lets gtest describe a failing case in words instead of printing the bytes of the struct.
void PrintTo(const FailureCase &c, std::ostream *os) {
    *os << "attribute " << c.preAdded << " taken, " << c.linesBefore << " lines before";
}

class AttributeCreationFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AttributeCreationFailure, EndsAtTheFailingStep) {
    const FailureCase &c = GetParam();
    ViSession vi = NewBareSession(kOptions);
    // Takes the id with a plain ViInt32 attribute. Its type and name do not matter, as the engine
    // refuses the id when the driver adds it again.
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi, c.preAdded, "PRE_ADDED", 0, 0, VI_NULL, VI_NULL, VI_NULL),
              VI_SUCCESS);
    // Switched on after the setup, so that the record holds only the lines of the creation.
    trace_sink_switches(0, 0, 0, 1);
    ViStatus status = multimetr_CreateAttributes(vi);
    EXPECT_LT(status, 0);
    // The trace must stop just before the failing step: that step writes no line and no later step
    // runs.
    EXPECT_EQ(trace_sink_lines(), ExpectedLines(c.linesBefore));
    // The failed step's status is the engine's for adding an attribute twice.
    EXPECT_EQ(Ivi_AddAttributeViInt32(vi, c.preAdded, "PRE_ADDED", 0, 0, VI_NULL, VI_NULL, VI_NULL),
              status);
    Ivi_Dispose(vi);
}

// The cases stop creation early, in the middle and near its end. A step added before one of them
// that writes a line shifts its count.
INSTANTIATE_TEST_SUITE_P(
    Steps, AttributeCreationFailure,
    ::testing::Values(FailureCase{MULTIMETR_ATTR_FUNCTION, 18},                          // step 19
                      FailureCase{MULTIMETR_ATTR_TRIGGER_SOURCE, 24},                    // step 26
                      FailureCase{MULTIMETR_ATTR_USER_INTERCHANGEx_CHECK_CALLBACK, 54}), // 56
    [](const ::testing::TestParamInfo<FailureCase> &info) {
        // gtest accepts only letters, digits and underscores in these names, and each must be
        // unique; the attribute's number meets both.
        return "Attribute" + std::to_string(info.param.preAdded) + "Taken";
    });

// A failed creation is not undone. The range was added before the trigger source and can still be
// read, while the AC minimum frequency comes after it and was never added.
TEST(AttributeCreation, AfterAFailureLaterAttributesDoNotExist) {
    ViSession vi = NewBareSession(kOptions);
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi, MULTIMETR_ATTR_TRIGGER_SOURCE, "PRE_ADDED", 0, 0, VI_NULL,
                                      VI_NULL, VI_NULL),
              VI_SUCCESS);
    EXPECT_LT(multimetr_CreateAttributes(vi), 0);
    ViReal64 value = 0.0;
    EXPECT_LT(Ivi_GetAttributeViReal64(vi, "", MULTIMETR_ATTR_AC_MIN_FREQ, 0, &value), 0);
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, 0, &value), VI_SUCCESS);
    // The session is still open after the failed creation, so it has to be disposed of here too.
    Ivi_Dispose(vi);
}

} // namespace
