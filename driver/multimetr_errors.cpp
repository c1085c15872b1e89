// The driver's errors and utility functions: disable, self test, revision
// and error queries, the text of a status code, the session's error
// information as one composed text, and clearing it.
//
// Every routine returns a ViStatus and leaves through one exit (the Error
// label), where a locked session is unlocked.
#include "multimetr.h"

#include <cstdio>
#include <cstring>

#include "multimetr_private.h"
#include "visa_custom.h"

// The driver's status codes and their texts, closed by an end row.
static const IviStringValueEntry kStatusTable[] = {
    {MULTIMETR_WARN_OVER_RANGE, "Over range."},
    {MULTIMETR_ERROR_MAX_TIME_EXCEEDED, "Max Time exceeded before operation completed."},
    {MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE, "The trigger source is not software trigger."},
    {VI_NULL, VI_NULL},
};

// Appends one status line ("Primary Error: (Hex 0x...) text") to the
// composed error text, never past its end.
static void AppendStatusLine(ViChar *text, size_t size, const char *label, ViStatus code,
                             const char *codeText) {
    // The text must already be terminated, which is why multimetr_GetError starts with a zeroed
    // buffer.
    size_t used = std::strlen(text);
    // Written as a sum because size - 1 would wrap for a size of 0. With size 100 and 99
    // characters used, 100 < 100 is false and nothing is added; with 98 used, snprintf gets 2
    // bytes and stores one character and the terminator. The cast lets a negative status print as
    // its 32-bit pattern: -1 gives 0xFFFFFFFF.
    if (used + 1 < size)
        std::snprintf(text + used, size - used, "%s: (Hex 0x%08X) %s\n", label, (unsigned)code,
                      codeText);
}

extern "C" {

ViStatus multimetr_Disable(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKS, VI_NULL));
    // A simulated session does no I/O: the routine sends nothing and reports success.
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        // Set before the command goes out, so that the engine's flag stands even if the write
        // fails and jumps to Error.
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        multimetr_TraceLog4("calls Ivi_SetNeedToCheckStatus(vi,VI_TRUE)");
        DRV_CHECK_RECORDED(viCustomPrintf(io, ":OPER:CH:ALL:OFF;", 0));
    }
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKS, VI_NULL, error);
}

ViStatus multimetr_self_test(ViSession vi, ViInt16 *testResult, ViChar testMessage[]) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL));
    // The number is the parameter's position counting vi as 1. Both pointers are checked before
    // any I/O, so a null address sends nothing to the instrument.
    CHECK_NOT_NULL(testResult, 2, "Null address for Test Result");
    CHECK_NOT_NULL(testMessage, 3, "Null address for Test Message");
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        multimetr_TraceLog4("calls Ivi_SetNeedToCheckStatus(vi,VI_TRUE)");
        DRV_CHECK_RECORDED(viCustomPrintf(io, "*TST?", 0));
        // The conversion must match the 16-bit ViInt16 behind testResult; a wider one would write
        // past it.
        DRV_CHECK_RECORDED(viCustomScanf(io, "%hd", testResult));
    } else {
        *testResult = 0;
    }
    std::strcpy(testMessage, "No error.");
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL, error);
}

ViStatus multimetr_revision_query(ViSession vi, ViChar driverRev[], ViChar instrRev[]) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL));
    CHECK_NOT_NULL(driverRev, 2, "Null address for Driver Revision");
    CHECK_NOT_NULL(instrRev, 3, "Null address for Instrument Revision");
    // The routine takes no buffer sizes, so the caller must supply at least MULTIMETR_NAME_SIZE
    // characters for each of the two texts.
    DRV_CHECK(Ivi_GetAttributeViString(vi, "", MULTIMETR_ATTR_SPECIFIC_DRIVER_REVISION, 0,
                                       MULTIMETR_NAME_SIZE, driverRev));
    DRV_CHECK(Ivi_GetAttributeViString(vi, "", MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION, 0,
                                       MULTIMETR_NAME_SIZE, instrRev));
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL, error);
}

ViStatus multimetr_error_query(ViSession vi, ViInt32 *errorCode, ViChar errorMessage[]) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL));
    CHECK_NOT_NULL(errorCode, 2, "Null address for Error Code");
    CHECK_NOT_NULL(errorMessage, 3, "Null address for Error Message");
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        // An instrument that answers only the code leaves an empty message,
        // never what the buffer held before.
        errorMessage[0] = '\0';
        DRV_CHECK_RECORDED(viCustomPrintf(io, ":SYST:ERR?", 0));
        // Code, comma, quoted message of at most 255 characters.
        DRV_CHECK_RECORDED(viCustomScanf(io, "%ld,\"%255[^\"]", errorCode, errorMessage));
    } else {
        *errorCode = 0;
        std::strcpy(errorMessage, "No error.");
    }
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_LOCKED_SEASON, VI_NULL, error);
}

ViStatus multimetr_error_message(ViSession vi, ViStatus errorCode, ViChar errorMessage[]) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_ERROR_MESSAGE, VI_NULL));
    CHECK_NOT_NULL(errorMessage, 3, "Null address for Error Message");
    // The engine gets kStatusTable along with the code so that it can also describe the driver's
    // own codes. No size is passed, so the caller's buffer must have room for the text.
    DRV_CHECK(Ivi_GetSpecificDriverStatusDesc(vi, errorCode, errorMessage, kStatusTable));
Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_ERROR_MESSAGE, VI_NULL, error);
}

ViStatus multimetr_GetError(ViSession vi, ViStatus *errorCode, ViInt32 bufferSize,
                            ViChar description[]) {
    ViStatus error = VI_SUCCESS;
    // Handed to both multimetr_EnterFrame and multimetr_LeaveFrame, so the frame's end sees the
    // value its start left; it has a defined value even if the start fails.
    ViBoolean locked = VI_FALSE;
    ViStatus primary = VI_SUCCESS;
    ViStatus secondary = VI_SUCCESS;
    ViChar elaboration[MULTIMETR_NAME_SIZE] = {0};
    ViChar codeText[MULTIMETR_NAME_SIZE] = {0};
    ViChar text[MULTIMETR_ERROR_TEXT_SIZE] = {0};
    ViInt32 needed = 0;

    DRV_CHECK(multimetr_EnterFrame(vi, MULTIMETR_FRAME_ERROR_INFO, &locked));
    // A size of 0 asks only for the length needed. description is then never touched, and both
    // pointers may be null.
    if (bufferSize != 0) {
        CHECK_NOT_NULL(errorCode, 2, "Null address for Error");
        CHECK_NOT_NULL(description, 4, "Null address for Description");
        // Ivi_GetErrorInfo clears the error information as it hands it over. The size query below
        // reads the attributes instead, so the errors are still there for the second call that
        // fetches the text.
        DRV_CHECK(Ivi_GetErrorInfo(vi, &primary, &secondary, elaboration));
    } else {
        DRV_CHECK(Ivi_GetAttributeViString(vi, VI_NULL, IVI_ATTR_ERROR_ELABORATION, 0,
                                           MULTIMETR_NAME_SIZE, elaboration));
        DRV_CHECK(Ivi_GetAttributeViInt32(vi, VI_NULL, IVI_ATTR_SECONDARY_ERROR, 0, &secondary));
        DRV_CHECK(Ivi_GetAttributeViInt32(vi, VI_NULL, IVI_ATTR_PRIMARY_ERROR, 0, &primary));
    }
    elaboration[MULTIMETR_NAME_SIZE - 1] = '\0';

    if (primary != VI_SUCCESS) {
        codeText[0] = '\0';
        DRV_CHECK(multimetr_error_message(vi, primary, codeText));
        AppendStatusLine(text, sizeof text, "Primary Error", primary, codeText);
    }
    if (secondary != VI_SUCCESS) {
        // Emptied again so that the secondary line cannot show the primary code's text.
        codeText[0] = '\0';
        DRV_CHECK(multimetr_error_message(vi, secondary, codeText));
        AppendStatusLine(text, sizeof text, "Secondary Error", secondary, codeText);
    }
    if (elaboration[0] != '\0') {
        size_t used = std::strlen(text);
        // AppendStatusLine keeps the text terminated, so used is below the buffer size and at
        // least one byte remains. A long elaboration is cut to fit.
        std::snprintf(text + used, sizeof text - used, "Elaboration: %s", elaboration);
    }

    // Counts the terminator. An elaboration of "abc" alone composes 16 characters, so needed is
    // 17.
    needed = (ViInt32)std::strlen(text) + 1;
    if (bufferSize == 0) {
        error = needed;
    } else if (bufferSize > 0 && bufferSize < needed) {
        // With needed 17 and a bufferSize of 10, 9 characters and a terminator are stored and the
        // positive 17 becomes the status, telling the caller what size to use. A size of 1 gives
        // just the empty text.
        std::memcpy(description, text, (size_t)bufferSize - 1);
        description[bufferSize - 1] = '\0';
        error = needed;
    } else {
        // Room enough, or a negative size: the caller vouches for the room.
        std::memcpy(description, text, (size_t)needed);
    }
    // Only the size query can arrive here with a null errorCode; the other path has refused it
    // above.
    if (errorCode != VI_NULL)
        *errorCode = primary;

Error:
    return multimetr_LeaveFrame(vi, MULTIMETR_FRAME_ERROR_INFO, &locked, error);
}

// Opens no frame, and returns the engine's status as it is.
ViStatus multimetr_ClearError(ViSession vi) {
    return Ivi_ClearErrorInfo(vi);
}

} // extern "C"
