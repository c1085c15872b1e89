// The driver's configuration functions: measurement, trigger and
// multi-point configuration, the attribute pairs of AC bandwidth,
// thermocouple and RTD, the single attributes written as direct user calls,
// the auto-range value and the aperture time.
//
// Every routine returns a ViStatus and leaves through one exit (the Error
// label), where a locked session is unlocked.
#include "multimetr.h"

#include "multimetr_private.h"

// A pair of attributes written under the lock by one configure function.
struct AttributePair {
    // Written first, from the caller's parameter 2. If this write fails, ConfigurePair leaves
    // before touching second, so second keeps its former value.
    ViAttr first;
    // Goes into the error report when the write of first fails, so the caller can tell which of
    // the two parameters was refused.
    const char *firstName;
    ViAttr second;
    const char *secondName;
};

// The row does not record a value type. It must agree with the values given to ConfigurePair:
// ViReal64 for this pair and the RTD pair, ViInt32 for the thermocouple pair.
static const AttributePair kAcBandwidthPair = {MULTIMETR_ATTR_AC_MIN_FREQ, "AC Min Frequency",
                                               MULTIMETR_ATTR_AC_MAX_FREQ, "AC Max Frequency"};
static const AttributePair kThermocouplePair = {MULTIMETR_ATTR_TEMP_TC_TYPE, "Thermocouple Type",
                                                MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE,
                                                "Reference Junction Type"};
static const AttributePair kRtdPair = {MULTIMETR_ATTR_TEMP_RTD_ALPHA, "Alpha",
                                       MULTIMETR_ATTR_TEMP_RTD_RES, "Resistance"};

// The driver's own set of an attribute of either type.
static ViStatus SetAttribute(ViSession vi, ViAttr attribute, ViInt32 value) {
    // The option is 0, not IVI_VAL_DIRECT_USER_CALL, because ConfigurePair has entered the frame
    // already and checks the instrument status itself after both writes.
    return Ivi_SetAttributeViInt32(vi, VI_NULL, attribute, 0, value);
}
static ViStatus SetAttribute(ViSession vi, ViAttr attribute, ViReal64 value) {
    return Ivi_SetAttributeViReal64(vi, VI_NULL, attribute, 0, value);
}

// Writes both attributes of the pair (parameters 2 and 3), then checks the
// instrument status.
template <typename T>
static ViStatus ConfigurePair(ViSession vi, const AttributePair &pair, T firstValue,
                              T secondValue) {
    // Declared ahead of the first check, since C++ does not let a jump to Error cross the
    // initialisation of a local variable. New initialised locals belong up here too.
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL));
    // T picks the SetAttribute overload at compile time: ViReal64 values go to
    // Ivi_SetAttributeViReal64, ViInt32 values to Ivi_SetAttributeViInt32. Both values share one
    // T, so a pair of mixed types does not compile.
    DRV_CHECK_PARAM(SetAttribute(vi, pair.first, firstValue), 2, pair.firstName);
    DRV_CHECK_PARAM(SetAttribute(vi, pair.second, secondValue), 3, pair.secondName);
    // Checked once, after both writes. A failed write jumps past this line, and the error returned
    // is then that of the write.
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    // Reached on success and on failure alike. The frame constant has to be the one given to
    // multimetr_EnterFrame above.
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL, error);
}

extern "C" {

/* ---- measurement, trigger and multi-point configuration ---- */

ViStatus multimetr_ConfigureMeasurement(ViSession vi, ViInt32 measFunction, ViReal64 range,
                                        ViReal64 resolution) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL));
    // The function goes first because the range table callback looks up the table of the present
    // function. With the range written first, it would be checked against the table of the former
    // function.
    DRV_CHECK_PARAM(Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, 0, measFunction),
                    2, "Measurement Function");
    multimetr_TraceLog4("writes attribute :MULTIMETR_ATTR_FUNCTION to measFunction");
    // The range comes before the resolution, whose table is the relative table multiplied by the
    // present range. For a range of 10.0, a relative bound of 0.001 becomes an absolute bound of
    // 0.01.
    DRV_CHECK_PARAM(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, range), 3,
                    "Range");
    multimetr_TraceReal(Log4, "writes attribute :MULTIMETR_ATTR_RANGE to ", range);
    // While auto-ranging, the check callback of the absolute resolution refuses every value, so
    // the resolution parameter is ignored here. The comparison is exact: only
    // MULTIMETR_VAL_AUTO_RANGE_ON skips the write, and any other accepted range, other auto
    // settings included, goes on to it.
    if (range != MULTIMETR_VAL_AUTO_RANGE_ON) {
        // The resolution is offered, not insisted on: its status is not kept.
        Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0, resolution);
        multimetr_TraceReal(Log4, "writes attribute :MULTIMETR_ATTR_RESOLUTION_ABSOLUTE to ",
                            resolution);
    }
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL, error);
}

ViStatus multimetr_ConfigureTrigger(ViSession vi, ViInt32 triggerSource, ViReal64 triggerDelay) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKED_SESSION, VI_NULL));
    // Source and delay are separate writes. If the delay is refused, the new source stays in force
    // and the routine returns the delay's error.
    DRV_CHECK_PARAM(
        Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SOURCE, 0, triggerSource), 2,
        "Trigger Source");
    multimetr_TraceInt(Log4, "writes attribute : MULTIMETR_ATTR_TRIGGER_SOURCE to ", triggerSource);
    DRV_CHECK_PARAM(
        Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_DELAY, 0, triggerDelay), 3,
        "Trigger Delay");
    multimetr_TraceReal(Log4, "writes attribute : MULTIMETR_ATTR_TRIGGER_DELAY to ", triggerDelay);
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKED_SESSION, VI_NULL, error);
}

ViStatus multimetr_ConfigureMultiPoint(ViSession vi, ViInt32 triggerCount, ViInt32 sampleCount,
                                       ViInt32 sampleTrigger, ViReal64 sampleInterval) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL));
    DRV_CHECK_PARAM(
        Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_COUNT, 0, triggerCount), 2,
        "Trigger Count");
    DRV_CHECK_PARAM(
        Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_SAMPLE_COUNT, 0, sampleCount), 3,
        "Sample Count");
    // With one sample there is nothing to trigger between samples, so sampleTrigger and
    // sampleInterval are neither checked nor written, and their attributes keep their former
    // values. Counts of 1 and 1 give two writes; a sample count of 10 gives three, or four with
    // MULTIMETR_VAL_INTERVAL.
    if (sampleCount > 1) {
        DRV_CHECK_PARAM(
            Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_SAMPLE_TRIGGER, 0, sampleTrigger),
            4, "Sample Trigger Source");
        // The interval matters only to the interval trigger; for another sample trigger the caller
        // may pass any number.
        if (sampleTrigger == MULTIMETR_VAL_INTERVAL)
            DRV_CHECK_PARAM(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_SAMPLE_INTERVAL, 0,
                                                     sampleInterval),
                            5, "Sample Interval");
    }
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL, error);
}

/* ---- AC bandwidth, temperature and other configuration ---- */

ViStatus multimetr_ConfigureACBandwidth(ViSession vi, ViReal64 acMinFreq, ViReal64 acMaxFreq) {
    // Minimum first, then maximum; the two are not compared with each other here.
    return ConfigurePair(vi, kAcBandwidthPair, acMinFreq, acMaxFreq);
}

ViStatus multimetr_ConfigureThermocouple(ViSession vi, ViInt32 thermocoupleType,
                                         ViInt32 refJunctionType) {
    return ConfigurePair(vi, kThermocouplePair, thermocoupleType, refJunctionType);
}

ViStatus multimetr_ConfigureRTD(ViSession vi, ViReal64 rtdAlpha, ViReal64 rtdResistance) {
    return ConfigurePair(vi, kRtdPair, rtdAlpha, rtdResistance);
}

// This and the other single-attribute routines open no frame and call no multimetr_CheckStatus.
// They pass IVI_VAL_DIRECT_USER_CALL to tell the engine that the call comes straight from the
// user, and return its status unchanged.
ViStatus multimetr_ConfigureFrequencyVoltageRange(ViSession vi, ViReal64 freqVoltageRange) {
    return Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE,
                                    IVI_VAL_DIRECT_USER_CALL, freqVoltageRange);
}

ViStatus multimetr_ConfigureTransducerType(ViSession vi, ViInt32 transducerType) {
    return Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE,
                                   IVI_VAL_DIRECT_USER_CALL, transducerType);
}

// Sets the junction's fixed value alone; the reference junction type is written by
// multimetr_ConfigureThermocouple.
ViStatus multimetr_ConfigureFixedRefJunction(ViSession vi, ViReal64 fixedRefJunction) {
    return Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC,
                                    IVI_VAL_DIRECT_USER_CALL, fixedRefJunction);
}

ViStatus multimetr_ConfigureThermistor(ViSession vi, ViReal64 thermistorResistance) {
    return Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TEMP_THERMISTOR_RES,
                                    IVI_VAL_DIRECT_USER_CALL, thermistorResistance);
}

ViStatus multimetr_ConfigureMeasCompleteDest(ViSession vi, ViInt32 measCompleteDest) {
    return Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_MEAS_COMPLETE_DEST,
                                   IVI_VAL_DIRECT_USER_CALL, measCompleteDest);
}

// Sets the slope alone; source and delay belong to multimetr_ConfigureTrigger.
ViStatus multimetr_ConfigureTriggerSlope(ViSession vi, ViInt32 triggerSlope) {
    return Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SLOPE,
                                   IVI_VAL_DIRECT_USER_CALL, triggerSlope);
}

ViStatus multimetr_ConfigureAutoZeroMode(ViSession vi, ViInt32 autoZeroMode) {
    return Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_AUTO_ZERO, IVI_VAL_DIRECT_USER_CALL,
                                   autoZeroMode);
}

ViStatus multimetr_ConfigurePowerLineFrequency(ViSession vi, ViReal64 powerLineFreq) {
    return Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_POWERLINE_FREQ,
                                    IVI_VAL_DIRECT_USER_CALL, powerLineFreq);
}

ViStatus multimetr_GetAutoRangeValue(ViSession vi, ViReal64 *autoRangeValue) {
    return Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_AUTO_RANGE_VALUE,
                                    IVI_VAL_DIRECT_USER_CALL, autoRangeValue);
}

// Reads the number and its unit within one frame, as the time means nothing without the unit. If
// the second read fails, apertureTime may already have been filled in, so use the outputs only on
// success.
ViStatus multimetr_GetApertureTimeInfo(ViSession vi, ViReal64 *apertureTime,
                                       ViInt32 *apertureTimeUnits) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL));
    DRV_CHECK_PARAM(
        Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_APERTURE_TIME, 0, apertureTime), 2,
        "Aperture Time");
    DRV_CHECK_PARAM(Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_APERTURE_TIME_UNITS, 0,
                                            apertureTimeUnits),
                    3, "Aperture Time Units");
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL, error);
}

} // extern "C"
