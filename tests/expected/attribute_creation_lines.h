// The trace lines that attribute creation writes under Log4, one after each
// step in step order (creating the run-time range table writes none). Shared
// by the driver's creation tests and the bench's whole-session trace test.
#ifndef ATTRIBUTE_CREATION_LINES_H
#define ATTRIBUTE_CREATION_LINES_H

#include <cstddef>

// Holds the expected trace text of attribute creation as one ordered table, so that the tests
// which include it compare against the same wording. An entry is a single line, often built from
// adjacent string literals that the compiler joins, and the comma ends it; the
// MULTIMETR_ATTR_GROUP_CAPABILITIES entry is made of five literals. A comma left out joins two
// lines into one, and one too many inside an entry splits it. Position carries the step order, so
// a step added, moved or reworded needs the same change here. The count below follows the table by
// itself.
inline const char *const kAttributeCreationLines[] = {
    "writes attribute read callback: MULTIMETR_ATTR_SPECIFIC_DRIVER_REVISION to "
    "multimetrAttrDriverRevision_ReadCallback",
    "writes attribute : MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION to 0 with flag "
    "MULTIMETR_CLASS_SPEC_MAJOR_VERSION",
    "writes attribute : MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION to 0 with flag "
    "MULTIMETR_CLASS_SPEC_MINOR_VERSION",
    "writes attribute : MULTIMETR_ATTR_SUPPORTED_INSTRUMENT_MODELS to 0 with flag "
    "MULTIMETR_SUPPORTED_INSTRUMENT_MODELS",
    "reads attribute flags : MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION",
    "writes attribute flags: MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION flags "
    "oldflags|IVI_VAL_USE_CALLBACKS_FOR_SIMULATION",
    "writes attribute read callback: MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION to "
    "multimetrAttrFirmwareRevision_ReadCallback",
    "reads attribute flags : MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER",
    "writes attribute flags: MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER flags "
    "oldflags|IVI_VAL_USE_CALLBACKS_FOR_SIMULATION",
    "writes attribute read callback: MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER to "
    "multimetrAttrInstrumentManufacturer_ReadCallback",
    "reads attribute flags : MULTIMETR_ATTR_INSTRUMENT_MODEL",
    "writes attribute flags: MULTIMETR_ATTR_INSTRUMENT_MODEL flags "
    "oldflags|IVI_VAL_USE_CALLBACKS_FOR_SIMULATION",
    "writes attribute read callback: MULTIMETR_ATTR_INSTRUMENT_MODEL to "
    "multimetrAttrInstrumentModel_ReadCallback",
    "writes attribute : MULTIMETR_ATTR_SPECIFIC_DRIVER_VENDOR to 0 with flag "
    "MULTIMETR_DRIVER_VENDOR",
    "writes attribute : MULTIMETR_ATTR_SPECIFIC_DRIVER_DESCRIPTION to 0 with flag "
    "MULTIMETR_DRIVER_DESCRIPTION",
    "writes attribute : IVI_ATTR_OPC_CALLBACK to 0 with flag multimetr_WaitForOPCCallback",
    "writes attribute : IVI_ATTR_CHECK_STATUS_CALLBACK to 0 with flag "
    "multimetr_CheckStatusCallback",
    "writes attribute : MULTIMETR_ATTR_GROUP_CAPABILITIES to 0 with flags IviDmmBase "
    "IviDmmACMeasurement IviDmmFrequencyMeasurement IviDmmTemperatureMeasurement "
    "IviDmmThermocouple IviDmmResistanceTemperatureDevice IviDmmThermistor IviDmmMultiPoint "
    "IviDmmTriggerSlope IviDmmSoftwareTrigger IviDmmDeviceInfo IviDmmAutoRangeValue IviDmmAutoZero "
    "IviDmmPowerLineFrequency",
    "adds attribute : MULTIMETR_ATTR_FUNCTION with value MULTIMETR_VAL_DC_VOLTS",
    "adds attribute : MULTIMETR_ATTR_RANGE with value MULTIMETR_VAL_AUTO_RANGE_ON",
    "writes attribute range table callback: MULTIMETR_ATTR_RANGE with value "
    "multimetrAttrRange_RangeTableCallback",
    "adds attribute : MULTIMETR_ATTR_RESOLUTION_ABSOLUTE with value .0001",
    "writes attribute check callback: MULTIMETR_ATTR_RESOLUTION_ABSOLUTE with value "
    "multimetrAttrResolutionAbsolute_CheckCallback",
    "writes attribute range table callback: MULTIMETR_ATTR_RESOLUTION_ABSOLUTE with value "
    "multimetrAttrResolutionAbsolute_RangeTableCallback",
    "adds attribute : MULTIMETR_ATTR_TRIGGER_SOURCE with value MULTIMETR_VAL_IMMEDIATE",
    "adds attribute : MULTIMETR_ATTR_AC_MIN_FREQ with value 20.0",
    "adds attribute : MULTIMETR_ATTR_AC_MAX_FREQ with value 300000.0",
    "adds attribute : MULTIMETR_ATTR_APERTURE_TIME with value 0.0167",
    "adds attribute : MULTIMETR_ATTR_APERTURE_TIME_UNITS with value MULTIMETR_VAL_SECONDS",
    "adds attribute : MULTIMETR_ATTR_AUTO_RANGE_VALUE with value 10.0",
    "adds attribute : MULTIMETR_ATTR_AUTO_ZERO with value MULTIMETR_VAL_AUTO_ZERO_OFF",
    "adds attribute : MULTIMETR_ATTR_POWERLINE_FREQ with value 60.0",
    "adds attribute : MULTIMETR_ATTR_SAMPLE_COUNT with value 1",
    "adds attribute : MULTIMETR_ATTR_SAMPLE_TRIGGER with value MULTIMETR_VAL_IMMEDIATE",
    "adds attribute : MULTIMETR_ATTR_SAMPLE_INTERVAL with value 0",
    "adds attribute : MULTIMETR_ATTR_TRIGGER_COUNT with value 1",
    "adds attribute : MULTIMETR_ATTR_TRIGGER_DELAY with value 0.0",
    "writes attribute coerce callback: MULTIMETR_ATTR_TRIGGER_DELAY with value "
    "multimetrAttrTriggerDelay_CoerceCallback",
    "adds attribute : MULTIMETR_ATTR_TRIGGER_SLOPE with value MULTIMETR_VAL_NEGATIVE",
    "adds attribute : MULTIMETR_ATTR_MEAS_COMPLETE_DEST with value MULTIMETR_VAL_EXTERNAL",
    "adds attribute : MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE with value 50e-3",
    "writes attribute coerce callback: MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE with value "
    "multimetrAttrFreqVoltageRange_CoerceCallback",
    "adds attribute : MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE with value 0",
    "adds attribute : MULTIMETR_ATTR_TEMP_TC_TYPE with value 0",
    "adds attribute : MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE with value 0",
    "adds attribute : MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC with value 25",
    "adds attribute : MULTIMETR_ATTR_TEMP_RTD_ALPHA with value 1e-3",
    "adds attribute : MULTIMETR_ATTR_TEMP_RTD_RES with value 0",
    "adds attribute : MULTIMETR_ATTR_TEMP_THERMISTOR_RES with value 0",
    "adds attribute : MULTIMETR_ATTR_ID_QUERY_RESPONSE with value MULTIMETR",
    "adds attribute : MULTIMETR_ATTR_OPC_TIMEOUT with value 5000",
    "adds attribute : MULTIMETR_ATTR_VISA_RM_SESSION with value VI_NULL",
    "adds attribute : MULTIMETR_ATTR_OPC_CALLBACK with value VI_NULL",
    "adds attribute : MULTIMETR_ATTR_CHECK_STATUS_CALLBACK with value VI_NULL",
    "adds attribute : MULTIMETR_ATTR_USER_INTERCHANGEx_CHECK_CALLBACK with value VI_NULL",
    "invalidation attribute : MULTIMETR_ATTR_FUNCTION with MULTIMETR_ATTR_RANGE",
    "invalidation attribute : MULTIMETR_ATTR_FUNCTION with MULTIMETR_ATTR_RESOLUTION_ABSOLUTE",
    "invalidation attribute : MULTIMETR_ATTR_RANGE with MULTIMETR_ATTR_RESOLUTION_ABSOLUTE",
};

// Derived from the array, so it cannot drift from the table: with the 58 entries above and 8-byte
// pointers it is 464 / 8 = 58. It counts entries, not source rows, since an entry spread over two
// rows is still one pointer. Being constexpr, it can serve as an array bound or a loop limit at
// compile time. Like the table it is inline, so several test sources can include the header
// without duplicate definitions at link time. The array type must stay visible here: sizeof on a
// plain pointer to the first entry would give a wrong count.
inline constexpr std::size_t kAttributeCreationLineCount =
    sizeof kAttributeCreationLines / sizeof kAttributeCreationLines[0];

#endif
