/* Shared by the driver's sources: the status-check macros of the single
 * clean-up exit, the trace helpers, the lock frame of the public functions,
 * the number-or-word setting and the attribute callbacks that attribute
 * creation registers with the engine. Internal. */
#ifndef MULTIMETR_PRIVATE_H
#define MULTIMETR_PRIVATE_H

#include "ivi_engine.h"
#include "multimetr.h"
#include "multimetr_internal.h"
#include "multimetr_ranges.h"
#include "trace_console.h"

/* A negative status leaves through the routine's Error label; a warning is
 * dropped. The second form first records the error for the session. Both
 * expect ViStatus error and ViSession vi in scope. */
#define DRV_CHECK(call)                                                                            \
    do {                                                                                           \
        error = (call);                                                                            \
        if (error < 0)                                                                             \
            goto Error;                                                                            \
        error = VI_SUCCESS;                                                                        \
    } while (0)
#define DRV_CHECK_RECORDED(call)                                                                   \
    do {                                                                                           \
        error = (call);                                                                            \
        if (error < 0) {                                                                           \
            Ivi_SetErrorInfo(vi, VI_FALSE, error, 0, VI_NULL);                                     \
            goto Error;                                                                            \
        }                                                                                          \
        error = VI_SUCCESS;                                                                        \
    } while (0)

/* The same, recording the refused parameter's position and display name. */
#define DRV_CHECK_PARAM(call, position, name)                                                      \
    do {                                                                                           \
        error = (call);                                                                            \
        if (error < 0) {                                                                           \
            Ivi_SetErrorInfo(vi, VI_FALSE, error, Ivi_ParamPositionError(position), name);         \
            goto Error;                                                                            \
        }                                                                                          \
        error = VI_SUCCESS;                                                                        \
    } while (0)

/* A null output pointer: the engine's invalid-parameter status, recorded with
 * the parameter's position and a "Null address for ..." text. */
#define CHECK_NOT_NULL(pointer, position, text)                                                    \
    do {                                                                                           \
        if ((pointer) == VI_NULL) {                                                                \
            error = IVI_ERROR_INVALID_PARAMETER;                                                   \
            Ivi_SetErrorInfo(vi, VI_FALSE, error, Ivi_ParamPositionError(position), text);         \
            goto Error;                                                                            \
        }                                                                                          \
    } while (0)

/* Appends a fixed line to the trace console when its switch is on. */
inline void multimetr_Trace(int enabled, const char *line) {
    if (enabled)
        InsertTextBoxLine(testpanel, TRACE_TEXTBOX, -1, line);
}

/* Appends a line to the trace console when Log4 is on. */
inline void multimetr_TraceLog4(const char *line) {
    multimetr_Trace(Log4, line);
}

/* A fixed text followed by a value, put into tempstring whether or not the
 * switch is on (cut to its 254 characters), then appended when it is: the
 * value as "%i" gives it, or as "%f" gives it. */
void multimetr_TraceInt(int enabled, const char *text, int value);
void multimetr_TraceReal(int enabled, const char *text, ViReal64 value);

/* The lock frame of a public function: the session lock taken at its start
 * and given back at its single exit, with the trace lines of both. */
typedef enum {
    MULTIMETR_FRAME_QUIET,          /* no lines */
    MULTIMETR_FRAME_LOCKS,          /* "locks session", "unlocks session" */
    MULTIMETR_FRAME_LOCKED_SESSION, /* "locked session", "unlocked session" */
    MULTIMETR_FRAME_LOCKED_SEASON,  /* "locked season", "unlocked season" */
    MULTIMETR_FRAME_UNLOCK_LINE,    /* "unlocks session" at the exit only */
    MULTIMETR_FRAME_ERROR_MESSAGE,  /* VI_NULL too; lock status dropped; unlock line under Log4 */
    MULTIMETR_FRAME_ERROR_INFO,     /* VI_NULL too, unlock called for it; the caller's flag */
} multimetr_Frame;

/* Takes the lock (with the caller's flag, or VI_NULL) and traces the lock
 * line. Returns the lock's status, to be checked by the caller. */
ViStatus multimetr_EnterFrame(ViSession vi, multimetr_Frame frame, ViBoolean *callerHasLock);

/* Gives the lock back and traces the unlock line, whether or not the lock
 * was taken. Returns result unchanged. */
ViStatus multimetr_LeaveFrame(ViSession vi, multimetr_Frame frame, ViBoolean *callerHasLock,
                              ViStatus result);

/* A setting sent as a number or as a word: a value above 0 (or at 0 when
 * zeroIsNumber) goes as a number with numberCommand, any other as the word of
 * its truncated value in table (VI_NULL: the present range table of
 * tableAttribute) with wordCommand. */
typedef struct {
    ViConstString numberCommand;
    ViConstString wordCommand;
    ViBoolean zeroIsNumber;
    IviRangeTablePtr table;
    ViAttr tableAttribute;
} multimetr_NumberOrWord;

ViStatus multimetr_WriteNumberOrWord(ViSession vi, ViSession io,
                                     const multimetr_NumberOrWord *setting, ViReal64 value);

/* A real value truncated toward zero to a ViInt32; not-a-number and values
 * below the 32-bit range give the most negative integer, values above it the
 * largest. */
inline ViInt32 multimetr_TruncateToInt32(ViReal64 value) {
    if (!(value > -2147483649.0))
        return (ViInt32)(-2147483647 - 1);
    if (!(value < 2147483648.0))
        return (ViInt32)2147483647;
    return (ViInt32)value;
}

/* Buffer sizes of the callbacks: identification and instrument words. */
#define MULTIMETR_IO_BUFFER_SIZE 512
#define MULTIMETR_TEXT_BUFFER_SIZE 256

/* Buffer sizes of the public functions: names and revisions, the
 * identification answer, the composed error text. */
#define MULTIMETR_NAME_SIZE 256
#define MULTIMETR_ID_SIZE 512
#define MULTIMETR_ERROR_TEXT_SIZE 1024

/* Attribute callbacks, registered by multimetr_CreateAttributes. The
 * parameter lists are the engine's callback prototypes; a callback need not
 * use every parameter. */
#define MULTIMETR_READ_CB(Name, T)                                                                 \
    ViStatus Name##_ReadCallback([[maybe_unused]] ViSession vi, [[maybe_unused]] ViSession io,     \
                                 [[maybe_unused]] ViConstString repCapName,                        \
                                 [[maybe_unused]] ViAttr attributeId, [[maybe_unused]] T *value)
#define MULTIMETR_WRITE_CB(Name, T)                                                                \
    ViStatus Name##_WriteCallback([[maybe_unused]] ViSession vi, [[maybe_unused]] ViSession io,    \
                                  [[maybe_unused]] ViConstString repCapName,                       \
                                  [[maybe_unused]] ViAttr attributeId, [[maybe_unused]] T value)
#define MULTIMETR_READ_STRING_CB(Name)                                                             \
    ViStatus Name##_ReadCallback([[maybe_unused]] ViSession vi, [[maybe_unused]] ViSession io,     \
                                 [[maybe_unused]] ViConstString repCapName,                        \
                                 [[maybe_unused]] ViAttr attributeId,                              \
                                 [[maybe_unused]] const ViConstString cacheValue)
#define MULTIMETR_CHECK_CB(Name)                                                                   \
    ViStatus Name##_CheckCallback(                                                                 \
        [[maybe_unused]] ViSession vi, [[maybe_unused]] ViConstString repCapName,                  \
        [[maybe_unused]] ViAttr attributeId, [[maybe_unused]] ViReal64 value)
#define MULTIMETR_COERCE_CB(Name)                                                                  \
    ViStatus Name##_CoerceCallback(                                                                \
        [[maybe_unused]] ViSession vi, [[maybe_unused]] ViConstString repCapName,                  \
        [[maybe_unused]] ViAttr attributeId, [[maybe_unused]] ViReal64 value,                      \
        [[maybe_unused]] ViReal64 *coercedValue)
#define MULTIMETR_RANGE_TABLE_CB(Name)                                                             \
    ViStatus Name##_RangeTableCallback(                                                            \
        [[maybe_unused]] ViSession vi, [[maybe_unused]] ViConstString repCapName,                  \
        [[maybe_unused]] ViAttr attributeId, [[maybe_unused]] IviRangeTablePtr *rangeTablePtr)

extern "C" {
/* Identification and revision. */
MULTIMETR_READ_STRING_CB(multimetrAttrIdQueryResponse);
MULTIMETR_READ_STRING_CB(multimetrAttrDriverRevision);
MULTIMETR_READ_STRING_CB(multimetrAttrFirmwareRevision);
MULTIMETR_READ_STRING_CB(multimetrAttrInstrumentManufacturer);
MULTIMETR_READ_STRING_CB(multimetrAttrInstrumentModel);

/* Measurement function, range, auto-range value. */
MULTIMETR_WRITE_CB(multimetrAttrFunction, ViInt32);
MULTIMETR_READ_CB(multimetrAttrFunction, ViInt32);
MULTIMETR_RANGE_TABLE_CB(multimetrAttrRange);
MULTIMETR_WRITE_CB(multimetrAttrRange, ViReal64);
MULTIMETR_READ_CB(multimetrAttrRange, ViReal64);
MULTIMETR_READ_CB(multimetrAttrAutoRangeValue, ViReal64);

/* Resolution. */
MULTIMETR_RANGE_TABLE_CB(multimetrAttrResolutionAbsolute);
MULTIMETR_CHECK_CB(multimetrAttrResolutionAbsolute);
MULTIMETR_WRITE_CB(multimetrAttrResolutionAbsolute, ViReal64);
MULTIMETR_READ_CB(multimetrAttrResolutionAbsolute, ViReal64);

/* Command callbacks. */
MULTIMETR_WRITE_CB(multimetrAttrTriggerSource, ViInt32);
MULTIMETR_READ_CB(multimetrAttrTriggerSource, ViInt32);
MULTIMETR_WRITE_CB(multimetrAttrACMinFreq, ViReal64);
MULTIMETR_READ_CB(multimetrAttrACMinFreq, ViReal64);
MULTIMETR_WRITE_CB(multimetrAttrACMaxFreq, ViReal64);
MULTIMETR_READ_CB(multimetrAttrACMaxFreq, ViReal64);
MULTIMETR_COERCE_CB(multimetrAttrFreqVoltageRange);
MULTIMETR_WRITE_CB(multimetrAttrFreqVoltageRange, ViReal64);
MULTIMETR_READ_CB(multimetrAttrFreqVoltageRange, ViReal64);
MULTIMETR_WRITE_CB(multimetrAttrTempTransducerType, ViInt32);
MULTIMETR_READ_CB(multimetrAttrTempTransducerType, ViInt32);
MULTIMETR_WRITE_CB(multimetrAttrTempTcType, ViInt32);
MULTIMETR_READ_CB(multimetrAttrTempTcType, ViInt32);
MULTIMETR_WRITE_CB(multimetrAttrTempTcRefJuncType, ViInt32);
MULTIMETR_READ_CB(multimetrAttrTempTcRefJuncType, ViInt32);
MULTIMETR_WRITE_CB(multimetrAttrTempTcFixedRefJunc, ViReal64);
MULTIMETR_READ_CB(multimetrAttrTempTcFixedRefJunc, ViReal64);
MULTIMETR_WRITE_CB(multimetrAttrTempRTDAlpha, ViReal64);
MULTIMETR_READ_CB(multimetrAttrTempRTDAlpha, ViReal64);
MULTIMETR_WRITE_CB(multimetrAttrTempRTDRes, ViReal64);
MULTIMETR_READ_CB(multimetrAttrTempRTDRes, ViReal64);
MULTIMETR_WRITE_CB(multimetrAttrTempThermistorRes, ViReal64);
MULTIMETR_READ_CB(multimetrAttrTempThermistorRes, ViReal64);
MULTIMETR_READ_CB(multimetrAttrApertureTime, ViReal64);
MULTIMETR_READ_CB(multimetrAttrApertureTimeUnits, ViInt32);
MULTIMETR_WRITE_CB(multimetrAttrAutoZero, ViInt32);
MULTIMETR_READ_CB(multimetrAttrAutoZero, ViInt32);
MULTIMETR_WRITE_CB(multimetrAttrPowerlineFreq, ViReal64);
MULTIMETR_READ_CB(multimetrAttrPowerlineFreq, ViReal64);
MULTIMETR_WRITE_CB(multimetrAttrSampleCount, ViInt32);
MULTIMETR_READ_CB(multimetrAttrSampleCount, ViInt32);
MULTIMETR_WRITE_CB(multimetrAttrSampleTrigger, ViInt32);
MULTIMETR_READ_CB(multimetrAttrSampleTrigger, ViInt32);
MULTIMETR_WRITE_CB(multimetrAttrSampleInterval, ViReal64);
MULTIMETR_READ_CB(multimetrAttrSampleInterval, ViReal64);
MULTIMETR_WRITE_CB(multimetrAttrTriggerCount, ViInt32);
MULTIMETR_READ_CB(multimetrAttrTriggerCount, ViInt32);
MULTIMETR_COERCE_CB(multimetrAttrTriggerDelay);
MULTIMETR_WRITE_CB(multimetrAttrTriggerDelay, ViReal64);
MULTIMETR_READ_CB(multimetrAttrTriggerDelay, ViReal64);
MULTIMETR_WRITE_CB(multimetrAttrTriggerSlope, ViInt32);
MULTIMETR_READ_CB(multimetrAttrTriggerSlope, ViInt32);
MULTIMETR_WRITE_CB(multimetrAttrMeasCompleteDest, ViInt32);
MULTIMETR_READ_CB(multimetrAttrMeasCompleteDest, ViInt32);
}

#endif /* MULTIMETR_PRIVATE_H */
