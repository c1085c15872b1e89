// The driver's reading functions: single- and multi-point reading (start
// and fetch, or both at once), abort, software trigger and the over-range
// test. A simulating session makes up its readings from the present range.
//
// Every routine returns a ViStatus and leaves through one exit (the Error
// label), where a locked session is unlocked.
#include "multimetr.h"

#include <cmath>

#include "multimetr_private.h"
#include "visa.h"
#include "visa_custom.h"

// The answer by which the instrument reports over range.
static const ViReal64 kOverRangeAnswer = 9.9e37;
// A draw of the shared generator runs from 0 to this value.
static const ViReal64 kDrawDivisor = 32767.0;

// The range that a simulated reading is scaled by: a range above 0 (or not a
// number) as it stands, auto range on the auto-range value, any other setting
// the largest range of the present function.
static ViStatus SimulatedRange(ViSession vi, ViReal64 *range) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, range));
    if (*range > 0.0 || std::isnan(*range)) {
        // a range: used as it stands
    } else if (*range == MULTIMETR_VAL_AUTO_RANGE_ON) {
        DRV_CHECK(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_AUTO_RANGE_VALUE, 0, range));
    } else {
        DRV_CHECK(Ivi_GetAttrMinMaxViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, VI_NULL, range,
                                            VI_NULL, VI_NULL));
    }
Error:
    return error;
}

// One simulated reading: the range times a draw of the shared generator.
static ViReal64 SimulatedReading(ViReal64 range) {
    return range * (viCustomRandom() / kDrawDivisor);
}

extern "C" {

ViStatus multimetr_Read(ViSession vi, ViInt32 maxTime, ViReal64 *reading) {
    ViStatus error = VI_SUCCESS;
    ViStatus warning = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKED_SESSION, VI_NULL));
    CHECK_NOT_NULL(reading, 3, "Null address for Reading");
    DRV_CHECK(multimetr_Initiate(vi));
    warning = multimetr_Fetch(vi, maxTime, reading);
    DRV_CHECK(warning);
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    error = multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKED_SESSION, VI_NULL, error);
    return error < 0 ? error : warning;
}

ViStatus multimetr_Initiate(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL));
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        // The start command's status does not reach the result.
        viCustomWrite(io, (ViConstBuf) "INIT;", 5, VI_NULL);
    }
    multimetr_TraceLog4("calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)");
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL, error);
}

ViStatus multimetr_Fetch(ViSession vi, ViInt32 maxTime, ViReal64 *reading) {
    ViStatus error = VI_SUCCESS;
    ViBoolean overRange = VI_FALSE;
    ViUInt32 savedTimeout = 0;
    ViBoolean timeoutChanged = VI_FALSE;
    ViSession io = VI_NULL;
    ViReal64 answer = 0.0;
    ViReal64 range = 0.0;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKED_SESSION, VI_NULL));
    CHECK_NOT_NULL(reading, 3, "Null address for Reading");
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        DRV_CHECK_RECORDED(viGetAttribute(io, VI_ATTR_TMO_VALUE, &savedTimeout));
        multimetr_TraceLog4("reads attribute : VI_ATTR_TMO_VALUE");
        DRV_CHECK_RECORDED(viSetAttribute(io, VI_ATTR_TMO_VALUE, (ViUInt32)maxTime));
        multimetr_TraceInt(Log4, "writes attribute : VI_ATTR_TMO_VALUE to ", (int)maxTime);
        timeoutChanged = VI_TRUE;
        DRV_CHECK_RECORDED(viCustomPrintf(io, "FETC?", 0));
        error = viCustomScanf(io, "%le", &answer);
        if (error == VI_ERROR_TMO)
            error = MULTIMETR_ERROR_MAX_TIME_EXCEEDED;
        DRV_CHECK_RECORDED(error);
        if (answer == kOverRangeAnswer) {
            *reading = *Ivi_GetPtrToSpecialViReal64Value(IVI_VAL_TYPE_NAN);
            overRange = VI_TRUE;
        } else {
            *reading = answer;
        }
    } else {
        DRV_CHECK(SimulatedRange(vi, &range));
        *reading = SimulatedReading(range);
    }
Error:
    if (timeoutChanged) {
        viSetAttribute(io, VI_ATTR_TMO_VALUE, savedTimeout);
        multimetr_TraceInt(Log4, "writes attribute : VI_ATTR_TMO_VALUE to ", (int)savedTimeout);
    }
    error = multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKED_SESSION, VI_NULL, error);
    if (overRange && error >= 0)
        return MULTIMETR_WARN_OVER_RANGE;
    return error;
}

/* ---- multi-point reading, abort, software trigger, over-range test ---- */

ViStatus multimetr_ReadMultiPoint(ViSession vi, ViInt32 maxTime, ViInt32 arraySize,
                                  ViReal64 readingArray[], ViInt32 *actualPts) {
    ViStatus error = VI_SUCCESS;
    ViStatus fetchStatus = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL));
    CHECK_NOT_NULL(readingArray, 4, "Null address for Reading Array");
    DRV_CHECK(multimetr_Initiate(vi));
    fetchStatus = multimetr_FetchMultiPoint(vi, maxTime, arraySize, readingArray, actualPts);
    DRV_CHECK(fetchStatus);
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    error = multimetr_LeaveFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL, error);
    return error < 0 ? error : fetchStatus;
}

ViStatus multimetr_FetchMultiPoint(ViSession vi, ViInt32 maxTime, ViInt32 arraySize,
                                   ViReal64 readingArray[], ViInt32 *actualPts) {
    ViStatus error = VI_SUCCESS;
    ViInt32 count = 0;
    ViReal64 range = 0.0;

    (void)maxTime; // nothing here waits for the instrument
    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL));
    CHECK_NOT_NULL(readingArray, 4, "Null address for Reading Array");
    if (!Ivi_Simulating(vi)) {
        Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
    } else {
        // The same range as a single simulated reading, so that the auto-range
        // settings give readings within a real range.
        DRV_CHECK(SimulatedRange(vi, &range));
        for (count = 0; count < arraySize; count++)
            readingArray[count] = SimulatedReading(range);
    }
    if (actualPts != VI_NULL)
        *actualPts = count;
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL, error);
}

ViStatus multimetr_Abort(ViSession vi) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL));
    if (!Ivi_Simulating(vi)) {
        Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
    }
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL, error);
}

ViStatus multimetr_SendSoftwareTrigger(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViInt32 triggerSource = 0;
    ViInt32 sampleTrigger = 0;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL));
    DRV_CHECK(
        Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SOURCE, 0, &triggerSource));
    DRV_CHECK(
        Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_SAMPLE_TRIGGER, 0, &sampleTrigger));
    if (triggerSource != MULTIMETR_VAL_SOFTWARE_TRIG &&
        sampleTrigger != MULTIMETR_VAL_SOFTWARE_TRIG)
        DRV_CHECK_RECORDED(MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE);
    if (!Ivi_Simulating(vi)) {
        Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
    }
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL, error);
}

ViStatus multimetr_IsOverRange(ViSession vi, ViReal64 measurementValue, ViBoolean *isOverRange) {
    ViStatus error = VI_SUCCESS;
    ViInt32 kind = 0;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL));
    CHECK_NOT_NULL(isOverRange, 3, "Null address for OverRange status.");
    DRV_CHECK_RECORDED(Ivi_GetViReal64Type(measurementValue, &kind));
    *isOverRange = (kind == IVI_VAL_TYPE_NAN) ? VI_TRUE : VI_FALSE;
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_QUIET, VI_NULL, error);
}

} // extern "C"
