// The driver's sessions and reset: opening a session (with or without an
// option string, by resource or by logical name), closing it, resetting the
// instrument and resetting it with the logical name's default setup.
//
// Every routine returns a ViStatus and leaves through one exit (the Error
// label), where a locked session is unlocked.
#include "multimetr.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "multimetr_private.h"
#include "visa.h"
#include "visa_custom.h"

static const char kDriverPrefix[] = "multimetr";
static const char kIdPrefix[] = "MULTIMETR";

// I/O session settings made at session initialisation.
static const ViUInt32 kIoTimeout = 5000;
static const ViUInt32 kIoBufferSize = 4000;

// The engine's attribute flags lie in the low 16 bits of a flags value.
static const ViInt32 kAttributeFlagBits = 0xFFFF;

// Closes the I/O session of a session being given up after its
// initialisation succeeded (the default setup of a logical name failed).
static void DropIoSession(ViSession vi) {
    if (Ivi_Simulating(vi))
        return;
    ViSession io = Ivi_IOSession(vi);
    Ivi_SetAttributeViSession(vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, VI_NULL);
    if (io != VI_NULL)
        viClose(io);
}

// A failed open gives its session up: first its error record goes to the
// calling thread's (VI_NULL), where multimetr_GetError(VI_NULL, ...) finds
// it afterwards; a failure that recorded nothing is recorded by its status.
// The thread's record keeps an earlier error that nobody has cleared.
static void HandOnOpenError(ViSession vi, ViStatus error) {
    ViStatus primary = VI_SUCCESS;
    ViStatus secondary = VI_SUCCESS;
    ViChar elaboration[IVI_MAX_MESSAGE_BUF_SIZE] = "";

    if (vi != VI_NULL)
        Ivi_GetErrorInfo(vi, &primary, &secondary, elaboration);
    if (primary >= 0) {
        primary = error;
        secondary = VI_SUCCESS;
        elaboration[0] = '\0';
    }
    Ivi_SetErrorInfo(VI_NULL, VI_FALSE, primary, secondary,
                     elaboration[0] != '\0' ? elaboration : VI_NULL);
}

// Session initialisation: seeds the shared generator, creates the attributes,
// opens and sets up the I/O session (not simulating), resets or sets up the
// instrument, checks the identification when asked and the instrument status.
static ViStatus multimetr_InitSession(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                                      ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;
    ViSession rmSession = VI_NULL;
    ViChar idResponse[MULTIMETR_ID_SIZE] = {0};

    std::srand((unsigned)std::time(NULL));
    DRV_CHECK(multimetr_CreateAttributes(vi));
    if (!Ivi_Simulating(vi)) {
        DRV_CHECK(Ivi_GetAttributeViSession(vi, VI_NULL, IVI_ATTR_VISA_RM_SESSION, 0, &rmSession));
        error = viCustomOpen(rmSession, resourceName, VI_NULL, VI_NULL, &io);
        if (error < 0) {
            // Whatever VISA left in io is no session of ours to close.
            io = VI_NULL;
            Ivi_SetErrorInfo(vi, VI_FALSE, error, 0, VI_NULL);
            goto Error;
        }
        error = VI_SUCCESS;
        DRV_CHECK(Ivi_SetAttributeViSession(vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, io));
        DRV_CHECK_RECORDED(viSetAttribute(io, VI_ATTR_TMO_VALUE, kIoTimeout));
        DRV_CHECK_RECORDED(viSetBuf(io, VI_READ_BUF | VI_WRITE_BUF, kIoBufferSize));
        DRV_CHECK_RECORDED(viSetAttribute(io, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS));
        DRV_CHECK_RECORDED(viSetAttribute(io, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS));
    }
    multimetr_TraceLog4("reads attribute (type session) : IVI_ATTR_VISA_RM_SESSION");
    multimetr_TraceLog4("writes attribute (type session) : IVI_ATTR_IO_SESSION");
    multimetr_TraceLog4("writes attribute : VI_ATTR_TMO_VALUE to 5000");
    multimetr_TraceLog4("sets buffer : VI_READ_BUF | VI_WRITE_BUF to 4000");
    multimetr_TraceLog4("writes attribute : VI_ATTR_WR_BUF_OPER_MODE to VI_FLUSH_ON_ACCESS");
    multimetr_TraceLog4("writes attribute : VI_ATTR_RD_BUF_OPER_MODE to VI_FLUSH_ON_ACCESS");

    if (reset)
        DRV_CHECK(multimetr_reset(vi));
    else
        DRV_CHECK(multimetr_DefaultSetup(vi));

    if (idQuery) {
        DRV_CHECK(Ivi_GetAttributeViString(vi, VI_NULL, MULTIMETR_ATTR_ID_QUERY_RESPONSE, 0,
                                           MULTIMETR_ID_SIZE, idResponse));
        if (std::strncmp(idResponse, kIdPrefix, std::strlen(kIdPrefix)) != 0)
            DRV_CHECK_RECORDED(VI_ERROR_FAIL_ID_QUERY);
    }
    DRV_CHECK(multimetr_CheckStatus(vi));

Error:
    if (error < 0 && !Ivi_Simulating(vi) && io != VI_NULL)
        viClose(io);
    return error;
}

extern "C" {

ViStatus multimetr_init(ViRsrc resourceName, ViBoolean IDQuery, ViBoolean resetDevice,
                        ViSession *newVi) {
    ViStatus error = VI_SUCCESS;

    if (newVi == VI_NULL) {
        error = IVI_ERROR_INVALID_PARAMETER;
        Ivi_SetErrorInfo(VI_NULL, VI_FALSE, error, VI_ERROR_PARAMETER4,
                         "Null address for Instrument Handle");
        goto Error;
    }
    DRV_CHECK(multimetr_InitWithOptions(resourceName, IDQuery, resetDevice, "", newVi));
Error:
    return error;
}

ViStatus multimetr_InitWithOptions(ViRsrc resourceName, ViBoolean IDQuery, ViBoolean resetDevice,
                                   ViConstString optionString, ViSession *newVi) {
    ViStatus error = VI_SUCCESS;
    ViSession vi = VI_NULL;
    ViChar newResourceName[MULTIMETR_NAME_SIZE] = {0};
    ViChar newOptionString[MULTIMETR_NAME_SIZE] = {0};
    ViBoolean isLogicalName = VI_FALSE;
    ViInt32 oldFlag = 0;

    if (newVi == VI_NULL) {
        error = IVI_ERROR_INVALID_PARAMETER;
        Ivi_SetErrorInfo(VI_NULL, VI_FALSE, error, VI_ERROR_PARAMETER5,
                         "Null address for Instrument Handle");
        goto Error;
    }
    *newVi = VI_NULL;

    DRV_CHECK(Ivi_GetInfoFromResourceName(resourceName, optionString, newResourceName,
                                          newOptionString, &isLogicalName));
    DRV_CHECK(Ivi_SpecificDriverNew(kDriverPrefix, newOptionString, &vi));
    if (!isLogicalName) {
        DRV_CHECK(Ivi_GetAttributeFlags(vi, IVI_ATTR_IO_RESOURCE_DESCRIPTOR, &oldFlag));
        multimetr_TraceLog4("reads attribute flags : IVI_ATTR_IO_RESOURCE_DESCRIPTOR");
        // Writable by the driver, not by its user, so that the driver can
        // store the resource name; bits beyond the engine's flags cleared.
        DRV_CHECK(Ivi_SetAttributeFlags(vi, IVI_ATTR_IO_RESOURCE_DESCRIPTOR,
                                        (oldFlag & kAttributeFlagBits & ~IVI_VAL_NOT_WRITABLE) |
                                            IVI_VAL_NOT_USER_WRITABLE));
        multimetr_TraceLog4("writes attribute flags : IVI_ATTR_IO_RESOURCE_DESCRIPTOR flags "
                            "oldFlag & 0xfffb | 0x0010");
        DRV_CHECK(
            Ivi_SetAttributeViString(vi, "", IVI_ATTR_IO_RESOURCE_DESCRIPTOR, 0, newResourceName));
        multimetr_TraceLog4("writes attribute string : IVI_ATTR_IO_RESOURCE_DESCRIPTOR");
    }

    DRV_CHECK(multimetr_InitSession(newResourceName, IDQuery, resetDevice, vi));

    if (isLogicalName) {
        error = Ivi_ApplyDefaultSetup(vi);
        if (error < 0) {
            // The session is given up: its I/O session goes with it.
            DropIoSession(vi);
            goto Error;
        }
        error = VI_SUCCESS;
    }
    *newVi = vi;

Error:
    if (error < 0) {
        HandOnOpenError(vi, error);
        Ivi_Dispose(vi);
    }
    return error;
}

ViStatus multimetr_close(ViSession vi) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKED_SESSION, VI_NULL));
    DRV_CHECK(multimetr_CloseSession(vi));
Error:
    error = multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKED_SESSION, VI_NULL, error);
    Ivi_Dispose(vi);
    return error;
}

ViStatus multimetr_reset(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKS, VI_NULL));
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        multimetr_TraceLog4("calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)");
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        multimetr_TraceLog4("calls Ivi_SetNeedToCheckStatus with parameter TRUE (attribute "
                            "CHECK_STATUS_CALLBACK)");
        DRV_CHECK_RECORDED(viCustomPrintf(io, "*RST", ""));
    }
    DRV_CHECK(multimetr_DefaultSetup(vi));
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKS, VI_NULL, error);
}

ViStatus multimetr_ResetWithDefaults(ViSession vi) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_UNLOCK_LINE, VI_NULL));
    DRV_CHECK(multimetr_reset(vi));
    DRV_CHECK(Ivi_ApplyDefaultSetup(vi));
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_UNLOCK_LINE, VI_NULL, error);
}

} // extern "C"
