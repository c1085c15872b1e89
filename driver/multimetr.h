/* Public interface of the multimetr driver: an IviDmm specific driver for
 * the simulated multimeter. Attribute ids, value names, status codes and the
 * C-callable functions. C-compatible. */
#ifndef MULTIMETR_H
#define MULTIMETR_H

#include "vitypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- attribute ids, values and status codes ---- */
/* Inherent attributes of the IVI engine, under the driver's names (the
 * engine's ids, IVI-3.2). */
#define MULTIMETR_ATTR_RANGE_CHECK 1050002
#define MULTIMETR_ATTR_QUERY_INSTRUMENT_STATUS 1050003
#define MULTIMETR_ATTR_CACHE 1050004
#define MULTIMETR_ATTR_SIMULATE 1050005
#define MULTIMETR_ATTR_RECORD_COERCIONS 1050006
#define MULTIMETR_ATTR_DRIVER_SETUP 1050007
#define MULTIMETR_ATTR_INTERCHANGE_CHECK 1050021
#define MULTIMETR_ATTR_PRIMARY_ERROR 1050101
#define MULTIMETR_ATTR_SECONDARY_ERROR 1050102
#define MULTIMETR_ATTR_ERROR_ELABORATION 1050103
#define MULTIMETR_ATTR_LOGICAL_NAME 1050305
#define MULTIMETR_ATTR_IO_RESOURCE_DESCRIPTOR 1050304
#define MULTIMETR_ATTR_SUPPORTED_INSTRUMENT_MODELS 1050327
#define MULTIMETR_ATTR_GROUP_CAPABILITIES 1050401
#define MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION 1050510
#define MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER 1050511
#define MULTIMETR_ATTR_INSTRUMENT_MODEL 1050512
#define MULTIMETR_ATTR_SPECIFIC_DRIVER_VENDOR 1050513
#define MULTIMETR_ATTR_SPECIFIC_DRIVER_DESCRIPTION 1050514
#define MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION 1050515
#define MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION 1050516
#define MULTIMETR_ATTR_SPECIFIC_DRIVER_REVISION 1050551

/* The driver's own public attribute. */
#define MULTIMETR_ATTR_ID_QUERY_RESPONSE 1150001

/* Hidden attributes of the driver (not readable or writable by the user). */
#define MULTIMETR_ATTR_OPC_TIMEOUT 1100001
#define MULTIMETR_ATTR_VISA_RM_SESSION 1100005
#define MULTIMETR_ATTR_OPC_CALLBACK 1100006
#define MULTIMETR_ATTR_CHECK_STATUS_CALLBACK 1100007
#define MULTIMETR_ATTR_USER_INTERCHANGEx_CHECK_CALLBACK 1100008

/* IviDmm class attributes. */
#define MULTIMETR_ATTR_FUNCTION 1250001
#define MULTIMETR_ATTR_RANGE 1250002
#define MULTIMETR_ATTR_TRIGGER_SOURCE 1250004
#define MULTIMETR_ATTR_TRIGGER_DELAY 1250005
#define MULTIMETR_ATTR_AC_MIN_FREQ 1250006
#define MULTIMETR_ATTR_AC_MAX_FREQ 1250007
#define MULTIMETR_ATTR_RESOLUTION_ABSOLUTE 1250008
#define MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE 1250101
#define MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE 1250201
#define MULTIMETR_ATTR_TEMP_TC_TYPE 1250231
#define MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE 1250232
#define MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC 1250233
#define MULTIMETR_ATTR_TEMP_RTD_ALPHA 1250241
#define MULTIMETR_ATTR_TEMP_RTD_RES 1250242
#define MULTIMETR_ATTR_TEMP_THERMISTOR_RES 1250251
#define MULTIMETR_ATTR_SAMPLE_COUNT 1250301
#define MULTIMETR_ATTR_SAMPLE_TRIGGER 1250302
#define MULTIMETR_ATTR_SAMPLE_INTERVAL 1250303
#define MULTIMETR_ATTR_TRIGGER_COUNT 1250304
#define MULTIMETR_ATTR_MEAS_COMPLETE_DEST 1250305
#define MULTIMETR_ATTR_APERTURE_TIME 1250321
#define MULTIMETR_ATTR_APERTURE_TIME_UNITS 1250322
#define MULTIMETR_ATTR_AUTO_RANGE_VALUE 1250331
#define MULTIMETR_ATTR_AUTO_ZERO 1250332
#define MULTIMETR_ATTR_POWERLINE_FREQ 1250333
#define MULTIMETR_ATTR_TRIGGER_SLOPE 1250334

/* Fixed values that every session reports. */
#define MULTIMETR_CLASS_SPEC_MAJOR_VERSION 2
#define MULTIMETR_CLASS_SPEC_MINOR_VERSION 0
#define MULTIMETR_SUPPORTED_INSTRUMENT_MODELS "MODEL1,MODEL2,MODEL3,MODEL4"
#define MULTIMETR_DRIVER_VENDOR "My Company & Co."
#define MULTIMETR_DRIVER_DESCRIPTION "Description"

/* MULTIMETR_ATTR_FUNCTION */
#define MULTIMETR_VAL_DC_VOLTS 1
#define MULTIMETR_VAL_AC_VOLTS 2
#define MULTIMETR_VAL_DC_CURRENT 3
#define MULTIMETR_VAL_AC_CURRENT 4
#define MULTIMETR_VAL_2_WIRE_RES 5
#define MULTIMETR_VAL_4_WIRE_RES 101
#define MULTIMETR_VAL_FREQ 104
#define MULTIMETR_VAL_PERIOD 105
#define MULTIMETR_VAL_AC_PLUS_DC_VOLTS 106
#define MULTIMETR_VAL_AC_PLUS_DC_CURRENT 107
#define MULTIMETR_VAL_TEMPERATURE 108

/* MULTIMETR_ATTR_RANGE: a range of 0 or more, or one of these. */
#define MULTIMETR_VAL_AUTO_RANGE_ON (-1.0)
#define MULTIMETR_VAL_AUTO_RANGE_OFF (-2.0)
#define MULTIMETR_VAL_AUTO_RANGE_ONCE (-3.0)

/* MULTIMETR_ATTR_TRIGGER_SOURCE, MULTIMETR_ATTR_SAMPLE_TRIGGER and
 * MULTIMETR_ATTR_MEAS_COMPLETE_DEST */
#define MULTIMETR_VAL_NONE (-1)
#define MULTIMETR_VAL_IMMEDIATE 1
#define MULTIMETR_VAL_EXTERNAL 2
#define MULTIMETR_VAL_SOFTWARE_TRIG 3
#define MULTIMETR_VAL_INTERVAL 10
#define MULTIMETR_VAL_TTL0 111
#define MULTIMETR_VAL_TTL1 112
#define MULTIMETR_VAL_TTL2 113
#define MULTIMETR_VAL_TTL3 114
#define MULTIMETR_VAL_TTL4 115
#define MULTIMETR_VAL_TTL5 116
#define MULTIMETR_VAL_TTL6 117
#define MULTIMETR_VAL_TTL7 118
#define MULTIMETR_VAL_ECL0 119
#define MULTIMETR_VAL_ECL1 120
#define MULTIMETR_VAL_PXI_STAR 131
#define MULTIMETR_VAL_RTSI0 140
#define MULTIMETR_VAL_RTSI1 141
#define MULTIMETR_VAL_RTSI2 142
#define MULTIMETR_VAL_RTSI3 143
#define MULTIMETR_VAL_RTSI4 144
#define MULTIMETR_VAL_RTSI5 145
#define MULTIMETR_VAL_RTSI6 146

/* MULTIMETR_ATTR_TRIGGER_DELAY: a delay in seconds, or one of these. */
#define MULTIMETR_VAL_AUTO_DELAY_ON (-1.0)
#define MULTIMETR_VAL_AUTO_DELAY_OFF (-2.0)

/* MULTIMETR_ATTR_TRIGGER_SLOPE */
#define MULTIMETR_VAL_POSITIVE 0
#define MULTIMETR_VAL_NEGATIVE 1

/* MULTIMETR_ATTR_AUTO_ZERO */
#define MULTIMETR_VAL_AUTO_ZERO_OFF 0
#define MULTIMETR_VAL_AUTO_ZERO_ON 1
#define MULTIMETR_VAL_AUTO_ZERO_ONCE 2

/* MULTIMETR_ATTR_APERTURE_TIME_UNITS */
#define MULTIMETR_VAL_SECONDS 0
#define MULTIMETR_VAL_POWER_LINE_CYCLES 1

/* MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE */
#define MULTIMETR_VAL_THERMOCOUPLE 1
#define MULTIMETR_VAL_THERMISTOR 2
#define MULTIMETR_VAL_RTD 3
#define MULTIMETR_VAL_FRTD 4

/* MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE */
#define MULTIMETR_VAL_REF_JUNC_INTERNAL 1
#define MULTIMETR_VAL_REF_JUNC_FIXED 2

/* Status codes of the driver (IviDmm class and cross-class codes). */
#define MULTIMETR_WARN_OVER_RANGE VI_STATUS(0x3FFA2001)
#define MULTIMETR_ERROR_MAX_TIME_EXCEEDED VI_STATUS(0xBFFA2003)
#define MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE VI_STATUS(0xBFFA1001)
/* ---- end of attribute ids, values and status codes ---- */

/* ---- public functions ---- */
/* Every function returns a ViStatus: 0 success, negative an error, positive a
 * warning. The error texts come from multimetr_error_message; the error the
 * engine recorded for a session (or, with vi 0, for the caller) comes from
 * multimetr_GetError. Text buffers are 256 bytes unless said otherwise. */

/* Sessions. resourceName may be a VISA resource name or a logical name of the
 * engine's configuration store; optionString is the IVI option string
 * ("Simulate=1,RangeCheck=1,QueryInstrStatus=0,Cache=1"). On failure *newVi
 * is VI_NULL and no session remains. multimetr_close always destroys the
 * session. */
ViStatus multimetr_init(ViRsrc resourceName, ViBoolean IDQuery, ViBoolean resetDevice,
                        ViSession *newVi);
ViStatus multimetr_InitWithOptions(ViRsrc resourceName, ViBoolean IDQuery, ViBoolean resetDevice,
                                   ViConstString optionString, ViSession *newVi);
ViStatus multimetr_close(ViSession vi);

/* Reset and utility. */
ViStatus multimetr_reset(ViSession vi);
ViStatus multimetr_ResetWithDefaults(ViSession vi);
ViStatus multimetr_Disable(ViSession vi);
ViStatus multimetr_self_test(ViSession vi, ViInt16 *testResult, ViChar testMessage[]);
ViStatus multimetr_revision_query(ViSession vi, ViChar driverRev[], ViChar instrRev[]);
ViStatus multimetr_error_query(ViSession vi, ViInt32 *errorCode, ViChar errorMessage[]);

/* Errors. multimetr_GetError composes "Primary Error: ...", "Secondary Error:
 * ..." and "Elaboration: ..." into description: bufferSize 0 writes nothing
 * and returns the size the text needs (its NUL included); a smaller positive
 * size gets the text cut to bufferSize - 1 characters and the needed size is
 * returned; a size big enough gets the whole text and 0; a negative size
 * gets the whole text (up to 1024 bytes) and 0. */
ViStatus multimetr_error_message(ViSession vi, ViStatus errorCode, ViChar errorMessage[]);
ViStatus multimetr_GetError(ViSession vi, ViStatus *errorCode, ViInt32 bufferSize,
                            ViChar description[]);
ViStatus multimetr_ClearError(ViSession vi);

/* Attribute access: the engine's result is returned unchanged. */
ViStatus multimetr_GetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt32 *attributeValue);
ViStatus multimetr_GetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViReal64 *attributeValue);
ViStatus multimetr_GetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViInt32 bufferSize, ViChar attributeValue[]);
ViStatus multimetr_GetAttributeViBoolean(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViBoolean *attributeValue);
ViStatus multimetr_GetAttributeViSession(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViSession *attributeValue);
ViStatus multimetr_SetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt32 attributeValue);
ViStatus multimetr_SetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViReal64 attributeValue);
ViStatus multimetr_SetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViConstString attributeValue);
ViStatus multimetr_SetAttributeViBoolean(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViBoolean attributeValue);
ViStatus multimetr_SetAttributeViSession(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViSession attributeValue);
ViStatus multimetr_CheckAttributeViInt32(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViInt32 attributeValue);
ViStatus multimetr_CheckAttributeViReal64(ViSession vi, ViConstString channelName,
                                          ViAttr attributeId, ViReal64 attributeValue);
ViStatus multimetr_CheckAttributeViString(ViSession vi, ViConstString channelName,
                                          ViAttr attributeId, ViConstString attributeValue);
ViStatus multimetr_CheckAttributeViBoolean(ViSession vi, ViConstString channelName,
                                           ViAttr attributeId, ViBoolean attributeValue);
ViStatus multimetr_CheckAttributeViSession(ViSession vi, ViConstString channelName,
                                           ViAttr attributeId, ViSession attributeValue);

/* Engine pass-throughs. */
ViStatus multimetr_InvalidateAllAttributes(ViSession vi);
ViStatus multimetr_GetNextCoercionRecord(ViSession vi, ViInt32 bufferSize, ViChar coercionRecord[]);
ViStatus multimetr_GetNextInterchangeWarning(ViSession vi, ViInt32 bufferSize,
                                             ViChar interchangeWarning[]);
ViStatus multimetr_ResetInterchangeCheck(ViSession vi);
ViStatus multimetr_ClearInterchangeWarnings(ViSession vi);
ViStatus multimetr_LockSession(ViSession vi, ViBoolean *callerHasLock);
ViStatus multimetr_UnlockSession(ViSession vi, ViBoolean *callerHasLock);
ViStatus multimetr_WriteInstrData(ViSession vi, ViConstString writeBuffer);
ViStatus multimetr_ReadInstrData(ViSession vi, ViInt32 numberBytesToRead, ViChar readBuffer[],
                                 ViInt32 *numBytesRead);

/* Configuration. */
ViStatus multimetr_ConfigureMeasurement(ViSession vi, ViInt32 measFunction, ViReal64 range,
                                        ViReal64 resolution);
ViStatus multimetr_ConfigureTrigger(ViSession vi, ViInt32 triggerSource, ViReal64 triggerDelay);
ViStatus multimetr_ConfigureMultiPoint(ViSession vi, ViInt32 triggerCount, ViInt32 sampleCount,
                                       ViInt32 sampleTrigger, ViReal64 sampleInterval);
ViStatus multimetr_ConfigureACBandwidth(ViSession vi, ViReal64 acMinFreq, ViReal64 acMaxFreq);
ViStatus multimetr_ConfigureThermocouple(ViSession vi, ViInt32 thermocoupleType,
                                         ViInt32 refJunctionType);
ViStatus multimetr_ConfigureRTD(ViSession vi, ViReal64 rtdAlpha, ViReal64 rtdResistance);
ViStatus multimetr_ConfigureFrequencyVoltageRange(ViSession vi, ViReal64 freqVoltageRange);
ViStatus multimetr_ConfigureTransducerType(ViSession vi, ViInt32 transducerType);
ViStatus multimetr_ConfigureFixedRefJunction(ViSession vi, ViReal64 fixedRefJunction);
ViStatus multimetr_ConfigureThermistor(ViSession vi, ViReal64 thermistorResistance);
ViStatus multimetr_ConfigureMeasCompleteDest(ViSession vi, ViInt32 measCompleteDest);
ViStatus multimetr_ConfigureTriggerSlope(ViSession vi, ViInt32 triggerSlope);
ViStatus multimetr_ConfigureAutoZeroMode(ViSession vi, ViInt32 autoZeroMode);
ViStatus multimetr_ConfigurePowerLineFrequency(ViSession vi, ViReal64 powerLineFreq);
ViStatus multimetr_GetAutoRangeValue(ViSession vi, ViReal64 *autoRangeValue);
ViStatus multimetr_GetApertureTimeInfo(ViSession vi, ViReal64 *apertureTime,
                                       ViInt32 *apertureTimeUnits);

/* Measurement. maxTime in milliseconds. A read or fetch returns
 * MULTIMETR_WARN_OVER_RANGE with the engine's not-a-number value (which
 * multimetr_IsOverRange recognises) when the instrument reports over range,
 * and MULTIMETR_ERROR_MAX_TIME_EXCEEDED when the instrument does not answer
 * in time. */
ViStatus multimetr_Read(ViSession vi, ViInt32 maxTime, ViReal64 *reading);
ViStatus multimetr_Initiate(ViSession vi);
ViStatus multimetr_Fetch(ViSession vi, ViInt32 maxTime, ViReal64 *reading);
ViStatus multimetr_ReadMultiPoint(ViSession vi, ViInt32 maxTime, ViInt32 arraySize,
                                  ViReal64 readingArray[], ViInt32 *actualPts);
ViStatus multimetr_FetchMultiPoint(ViSession vi, ViInt32 maxTime, ViInt32 arraySize,
                                   ViReal64 readingArray[], ViInt32 *actualPts);
ViStatus multimetr_Abort(ViSession vi);
ViStatus multimetr_SendSoftwareTrigger(ViSession vi);
ViStatus multimetr_IsOverRange(ViSession vi, ViReal64 measurementValue, ViBoolean *isOverRange);
/* ---- end of public functions ---- */

#ifdef __cplusplus
}
#endif

#endif /* MULTIMETR_H */
