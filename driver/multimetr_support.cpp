// Session support routines behind the driver's public functions: closing the
// I/O session, the instrument status check, operation-complete waiting, the
// default setup, the raw file pass-throughs and the range query; and the two
// engine-level callbacks (status check, operation complete).
#include "multimetr_private.h"

#include "visa.h"
#include "visa_custom.h"

// IEEE 488.2 standard event status bits that mean failure: query error,
// device-dependent error, execution error, command error.
#define ESR_ERROR_MASK 0x3C

// ---- engine-level callbacks ----

ViStatus multimetr_CheckStatusCallback(ViSession vi, ViSession io) {
    ViStatus error = VI_SUCCESS;
    ViInt16 eventStatus = 0;

    DRV_CHECK_RECORDED(viCustomQueryf(io, "*ESR?", "%hd", &eventStatus));
    if (eventStatus & ESR_ERROR_MASK)
        DRV_CHECK_RECORDED(IVI_ERROR_INSTRUMENT_STATUS);
Error:
    return error;
}

// Arms the service-request queue, sends "*OPC" and waits for the request for
// at most MULTIMETR_ATTR_OPC_TIMEOUT milliseconds, then clears the status.
ViStatus multimetr_WaitForOPCCallback(ViSession vi, ViSession io) {
    ViStatus error = VI_SUCCESS;
    ViInt32 timeout = 0;
    ViUInt16 statusByte = 0;

    DRV_CHECK(Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_OPC_TIMEOUT, 0, &timeout));
    DRV_CHECK_RECORDED(viEnableEvent(io, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL));
    DRV_CHECK_RECORDED(viCustomPrintf(io, "*OPC", 0));
    DRV_CHECK_RECORDED(
        viWaitOnEvent(io, VI_EVENT_SERVICE_REQ, (ViUInt32)timeout, VI_NULL, VI_NULL));
    DRV_CHECK_RECORDED(viDisableEvent(io, VI_EVENT_SERVICE_REQ, VI_QUEUE));
    DRV_CHECK_RECORDED(viBufWrite(io, (ViConstBuf) "*CLS", 4, VI_NULL));
    DRV_CHECK_RECORDED(viReadSTB(io, &statusByte));
Error:
    viDiscardEvents(io, VI_EVENT_SERVICE_REQ, VI_QUEUE);
    return error;
}

// ---- support routines ----

ViStatus multimetr_CloseSession(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(Ivi_GetAttributeViSession(vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, &io));
    multimetr_TraceLog4("reads attribute : IVI_ATTR_IO_SESSION");
Error:
    // The attribute is cleared before the session closes, so that it never
    // names a closed session.
    Ivi_SetAttributeViSession(vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, VI_NULL);
    multimetr_TraceLog4("writes attribute : IVI_ATTR_IO_SESSION to VI_NULL");
    if (io != VI_NULL)
        viClose(io);
    return error;
}

ViStatus multimetr_CheckStatus(ViSession vi) {
    ViStatus error = VI_SUCCESS;

    if (Ivi_QueryInstrStatus(vi) && Ivi_NeedToCheckStatus(vi) && !Ivi_Simulating(vi)) {
        DRV_CHECK(multimetr_CheckStatusCallback(vi, Ivi_IOSession(vi)));
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_FALSE));
    }
Error:
    return error;
}

ViStatus multimetr_WaitForOPC(ViSession vi, ViInt32 maxTime) {
    ViStatus error = VI_SUCCESS;
    ViInt32 oldTimeout = 0;

    if (Ivi_Simulating(vi))
        goto Error;
    DRV_CHECK(Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_OPC_TIMEOUT, 0, &oldTimeout));
    Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_OPC_TIMEOUT, 0, maxTime);
    error = multimetr_WaitForOPCCallback(vi, Ivi_IOSession(vi));
    // The old time-out is put back whatever the wait gave.
    Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_OPC_TIMEOUT, 0, oldTimeout);
    DRV_CHECK_RECORDED(error);
Error:
    return error;
}

ViStatus multimetr_DefaultSetup(ViSession vi) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_InvalidateAllAttributes(vi));
    multimetr_TraceLog4("calls Ivi_InvalidateAllAttributes");
    if (!Ivi_Simulating(vi)) {
        ViSession io = Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        multimetr_TraceLog4("calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)");
        multimetr_TraceLog4(
            "calls Ivi_SetNeedToCheckStatus with parameter TRUE (attribute CHECK_STATUS_CALLBACK)");
        // Clear the status, enable operation complete into the event summary
        // and a service request on the event summary bit.
        DRV_CHECK_RECORDED(viCustomPrintf(io, "*CLS;*ESE 1;*SRE 32", 0));
    }
    DRV_CHECK(Ivi_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_TRIGGER_COUNT,
                                      IVI_VAL_DONT_MARK_AS_SET_BY_USER, 1));
    DRV_CHECK(Ivi_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_SAMPLE_COUNT,
                                      IVI_VAL_DONT_MARK_AS_SET_BY_USER, 1));
    DRV_CHECK(Ivi_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_AUTO_ZERO,
                                      IVI_VAL_DONT_MARK_AS_SET_BY_USER,
                                      MULTIMETR_VAL_AUTO_ZERO_OFF));
    multimetr_TraceLog4("writes attribute : MULTIMETR_ATTR_TRIGGER_COUNT to 1 with flag "
                        "IVI_VAL_DONT_MARK_AS_SET_BY_USER");
    multimetr_TraceLog4("writes attribute : MULTIMETR_ATTR_SAMPLE_COUNT to 1 with flag "
                        "IVI_VAL_DONT_MARK_AS_SET_BY_USER");
    multimetr_TraceLog4(
        "writes attribute : MULTIMETR_ATTR_AUTO_ZERO to MULTIMETR_VAL_AUTO_ZERO_OFF "
        "with flag IVI_VAL_DONT_MARK_AS_SET_BY_USER");
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    return error;
}

ViStatus multimetr_ReadToFile(ViSession vi, ViConstString filename, ViInt32 maxBytesToRead,
                              ViInt32 fileAction, ViInt32 *totalBytesWritten) {
    return Ivi_ReadToFile(vi, filename, maxBytesToRead, fileAction, totalBytesWritten);
}

ViStatus multimetr_WriteFromFile(ViSession vi, ViConstString filename, ViInt32 numBytesToWrite,
                                 ViInt32 byteOffset, ViInt32 *numBytesWritten) {
    return Ivi_WriteFromFile(vi, filename, numBytesToWrite, byteOffset, numBytesWritten);
}

// ---- range query ----

ViStatus multimetr_QueryRange(ViSession vi, ViSession io, ViReal64 *value) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK_RECORDED(viCustomPrintf(io, "RANGEQUERY?", 0));
    DRV_CHECK_RECORDED(viCustomScanf(io, "%le", value));
Error:
    return error;
}
