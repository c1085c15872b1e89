// The driver's attribute access and engine pass-throughs: typed get, set
// and check of an attribute as a direct user call, and the engine's cache,
// coercion-record, interchange-check, lock and raw-data functions under the
// driver's names.
#include "multimetr.h"

#include "ivi_engine.h"

extern "C" {

// The get functions differ only in value type. IVI_VAL_DIRECT_USER_CALL tells the engine that the
// request comes from the user, so access flags such as IVI_VAL_HIDDEN count here. Reading
// MULTIMETR_ATTR_OPC_TIMEOUT this way is refused, for example.
ViStatus multimetr_GetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt32 *attributeValue) {
    return Ivi_GetAttributeViInt32(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                   attributeValue);
}

ViStatus multimetr_GetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViReal64 *attributeValue) {
    return Ivi_GetAttributeViReal64(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                    attributeValue);
}

// The status is handed on as it comes. By the IVI convention for string getters, a positive result
// can be the buffer size the text needs, so a caller must not take every positive value for a
// warning.
ViStatus multimetr_GetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViInt32 bufferSize, ViChar attributeValue[]) {
    return Ivi_GetAttributeViString(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                    bufferSize, attributeValue);
}

ViStatus multimetr_GetAttributeViBoolean(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViBoolean *attributeValue) {
    return Ivi_GetAttributeViBoolean(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                     attributeValue);
}

// The attribute table creates nothing of session type. Even MULTIMETR_ATTR_VISA_RM_SESSION is
// added there as a hidden ViInt32, so this getter serves session attributes that the engine itself
// provides.
ViStatus multimetr_GetAttributeViSession(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViSession *attributeValue) {
    return Ivi_GetAttributeViSession(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                     attributeValue);
}

// A set has effects beyond the one attribute, because the engine applies the range table, write
// callback and invalidations registered in the attribute table. Writing MULTIMETR_VAL_AC_VOLTS (2)
// to MULTIMETR_ATTR_FUNCTION also invalidates the cached range and absolute resolution, so set the
// function before those two.
ViStatus multimetr_SetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt32 attributeValue) {
    return Ivi_SetAttributeViInt32(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                   attributeValue);
}

// The value that reaches the instrument may differ from the one passed in:
// MULTIMETR_ATTR_TRIGGER_DELAY and MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE have coerce callbacks, and
// the resolution uses a coerced range table.
ViStatus multimetr_SetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViReal64 attributeValue) {
    return Ivi_SetAttributeViReal64(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                    attributeValue);
}

// The one string attribute that the driver creates, MULTIMETR_ATTR_ID_QUERY_RESPONSE, carries
// IVI_VAL_NOT_USER_WRITABLE, so a set through this user-level entry does not change it.
ViStatus multimetr_SetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViConstString attributeValue) {
    return Ivi_SetAttributeViString(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                    attributeValue);
}

// No row of the attribute table is boolean. This setter is for the engine's own switches, such as
// MULTIMETR_ATTR_CACHE or MULTIMETR_ATTR_SIMULATE.
ViStatus multimetr_SetAttributeViBoolean(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViBoolean attributeValue) {
    return Ivi_SetAttributeViBoolean(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                     attributeValue);
}

ViStatus multimetr_SetAttributeViSession(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViSession attributeValue) {
    return Ivi_SetAttributeViSession(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                     attributeValue);
}

// The check functions judge a value by the same rules as a set but do not write it, so a caller
// can test a setting first.
ViStatus multimetr_CheckAttributeViInt32(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViInt32 attributeValue) {
    return Ivi_CheckAttributeViInt32(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                     attributeValue);
}

// For MULTIMETR_ATTR_RESOLUTION_ABSOLUTE the verdict comes from the check callback that the driver
// attaches in AddCreated.
ViStatus multimetr_CheckAttributeViReal64(ViSession vi, ViConstString channelName,
                                          ViAttr attributeId, ViReal64 attributeValue) {
    return Ivi_CheckAttributeViReal64(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                      attributeValue);
}

ViStatus multimetr_CheckAttributeViString(ViSession vi, ViConstString channelName,
                                          ViAttr attributeId, ViConstString attributeValue) {
    return Ivi_CheckAttributeViString(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                      attributeValue);
}

ViStatus multimetr_CheckAttributeViBoolean(ViSession vi, ViConstString channelName,
                                           ViAttr attributeId, ViBoolean attributeValue) {
    return Ivi_CheckAttributeViBoolean(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                       attributeValue);
}

ViStatus multimetr_CheckAttributeViSession(ViSession vi, ViConstString channelName,
                                           ViAttr attributeId, ViSession attributeValue) {
    return Ivi_CheckAttributeViSession(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                       attributeValue);
}

/* ---- engine pass-throughs ---- */

ViStatus multimetr_InvalidateAllAttributes(ViSession vi) {
    return Ivi_InvalidateAllAttributes(vi);
}

// The engine's name for this queue differs from the driver's. Coercions are recorded only while
// MULTIMETR_ATTR_RECORD_COERCIONS is enabled.
ViStatus multimetr_GetNextCoercionRecord(ViSession vi, ViInt32 bufferSize,
                                         ViChar coercionRecord[]) {
    return Ivi_GetNextCoercionString(vi, bufferSize, coercionRecord);
}

ViStatus multimetr_GetNextInterchangeWarning(ViSession vi, ViInt32 bufferSize,
                                             ViChar interchangeWarning[]) {
    return Ivi_GetNextInterchangeCheckString(vi, bufferSize, interchangeWarning);
}

ViStatus multimetr_ResetInterchangeCheck(ViSession vi) {
    return Ivi_ResetInterchangeCheck(vi);
}

ViStatus multimetr_ClearInterchangeWarnings(ViSession vi) {
    return Ivi_ClearInterchangeWarnings(vi);
}

// The flag carries state between this call and multimetr_UnlockSession. Start it at VI_FALSE and
// pass the same variable to both, so that a function with several exits unlocks only what it
// locked.
ViStatus multimetr_LockSession(ViSession vi, ViBoolean *callerHasLock) {
    return Ivi_LockSession(vi, callerHasLock);
}

ViStatus multimetr_UnlockSession(ViSession vi, ViBoolean *callerHasLock) {
    return Ivi_UnlockSession(vi, callerHasLock);
}

// Raw text goes round the attribute model, so the engine does not learn of settings changed this
// way. Call multimetr_InvalidateAllAttributes afterwards if cached values may no longer match the
// instrument.
ViStatus multimetr_WriteInstrData(ViSession vi, ViConstString writeBuffer) {
    return Ivi_WriteInstrData(vi, writeBuffer);
}

ViStatus multimetr_ReadInstrData(ViSession vi, ViInt32 numberBytesToRead, ViChar readBuffer[],
                                 ViInt32 *numBytesRead) {
    return Ivi_ReadInstrData(vi, numberBytesToRead, readBuffer, numBytesRead);
}

} // extern "C"
