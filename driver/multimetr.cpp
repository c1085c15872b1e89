// The multimetr driver's programming interface: opening and closing sessions,
// reset, disable, self test, revision and error queries, error texts and
// error information, attribute access and engine pass-throughs, measurement,
// trigger, multi-point and further configuration, single- and multi-point
// reading, abort, software trigger and the over-range test.
//
// Every routine returns a ViStatus and leaves through one exit (the Error
// label), where a locked session is unlocked. Trace lines go to the trace
// console under Log1 (lock and unlock lines) and Log4 (the other lines).
#include "multimetr.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "ivi_engine.h"
#include "multimetr_internal.h"
#include "multimetr_private.h"
#include "trace_console.h"
#include "visa.h"
#include "visa_custom.h"

namespace {

// The answer by which the instrument reports over range.
const ViReal64 kOverRangeAnswer = 9.9e37;
// A draw of the shared generator runs from 0 to this value.
const ViReal64 kDrawDivisor = 32767.0;

// Handed to the engine when a session is created. It is kept apart from kIdPrefix, whose capitals
// matter in the case-sensitive comparison of the instrument's answer.
const char kDriverPrefix[] = "multimetr";
const char kIdPrefix[] = "MULTIMETR";

// Text sizes of the driver's buffers.
enum { NAME_SIZE = 256, ID_SIZE = 512, ERROR_TEXT_SIZE = 1024 };

// I/O session settings made at session initialisation.
const ViUInt32 kIoTimeout = 5000;
// Bytes for the read buffer and for the write buffer. The trace lines in multimetr_InitSession
// spell 5000 and 4000 out as fixed text, so a change to either constant needs the matching text
// changed too.
const ViUInt32 kIoBufferSize = 4000;

// The driver's status codes and their texts, closed by an end row.
const IviStringValueEntry kStatusTable[] = {
    {MULTIMETR_WARN_OVER_RANGE, "Over range."},
    {MULTIMETR_ERROR_MAX_TIME_EXCEEDED, "Max Time exceeded before operation completed."},
    {MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE, "The trigger source is not software trigger."},
    {VI_NULL, VI_NULL},
};

// Formats a line into tempstring (always, cut to the buffer's 254
// characters), then appends it when its switch is on.
__attribute__((format(printf, 2, 3))) void traceFormatted(int enabled, const char *format, ...) {
    // tempstring is an array, so sizeof gives its full 255 bytes and vsnprintf cuts and terminates
    // a longer line. An argument must not point into tempstring itself, because vsnprintf does not
    // allow its source and target to overlap.
    va_list args;
    va_start(args, format);
    std::vsnprintf(tempstring, sizeof tempstring, format, args);
    va_end(args);
    if (enabled)
        InsertTextBoxLine(testpanel, TRACE_TEXTBOX, -1, tempstring);
}

} // namespace

// A null output pointer: the engine's invalid-parameter status, recorded with
// the parameter's position and a "Null address for ..." text.
#define CHECK_NOT_NULL(pointer, position, text)                                                    \
    do {                                                                                           \
        if ((pointer) == VI_NULL) {                                                                \
            error = IVI_ERROR_INVALID_PARAMETER;                                                   \
            Ivi_SetErrorInfo(vi, VI_FALSE, error, Ivi_ParamPositionError(position), text);         \
            goto Error;                                                                            \
        }                                                                                          \
    } while (0)

namespace {

// The range that a simulated reading is scaled by: a range above 0 (or not a
// number) as it stands, auto range on the auto-range value, any other setting
// the largest range of the present function.
ViStatus simulatedRange(ViSession vi, ViReal64 *range) {
    ViStatus error = VI_SUCCESS;

    // *range first holds the setting and is then overwritten in place by the two other branches.
    // After a negative status its content must not be used as a range.
    DRV_CHECK(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, range));
    if (*range > 0.0 || std::isnan(*range)) {
        // a range: used as it stands
    } else if (*range == MULTIMETR_VAL_AUTO_RANGE_ON) {
        // The setting is then a marker and not a range, so the reading is scaled by the range that
        // auto ranging has chosen.
        DRV_CHECK(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_AUTO_RANGE_VALUE, 0, range));
    } else {
        // The output in front of range, the minimum, is not wanted and is passed as VI_NULL; the
        // maximum lands in *range.
        DRV_CHECK(Ivi_GetAttrMinMaxViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, VI_NULL, range,
                                            VI_NULL, VI_NULL));
    }
// Success falls through to this label as well. DRV_CHECK has dropped any warning by then, so the
// result is 0 or a negative status.
Error:
    return error;
}

// One simulated reading: the range times a draw of the shared generator.
ViReal64 simulatedReading(ViReal64 range) {
    // The divisor is a real number, so the quotient is not cut to an integer. With range 10, a
    // draw of 0 gives 0, 16383 gives about 4.99985 and 32767 gives the full 10. A range that is
    // not a number gives a reading that is not a number.
    return range * (viCustomRandom() / kDrawDivisor);
}

// Closes the I/O session of a session being given up after its
// initialisation succeeded (the default setup of a logical name failed).
void dropIoSession(ViSession vi) {
    // multimetr_InitSession opens no I/O session for a simulating session, so there is nothing to
    // close.
    if (Ivi_Simulating(vi))
        return;
    // The handle must be read before the next line clears the attribute that holds it.
    ViSession io = Ivi_IOSession(vi);
    // Cleared before the close, so that the session does not go on holding the handle of a closed
    // I/O session.
    Ivi_SetAttributeViSession(vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, VI_NULL);
    if (io != VI_NULL)
        viClose(io);
}

// Session initialisation: seeds the shared generator, creates the attributes,
// opens and sets up the I/O session (not simulating), resets or sets up the
// instrument, checks the identification when asked and the instrument status.
ViStatus multimetr_InitSession(ViRsrc resourceName, ViBoolean idQuery, ViBoolean reset,
                               ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;
    ViSession rmSession = VI_NULL;
    ViChar idResponse[ID_SIZE] = {0};

    // srand sets state of the whole process, so opening a further session restarts the sequence
    // for sessions already open. The clock is commonly in whole seconds, and two initialisations
    // within the same second then start the same sequence.
    std::srand((unsigned)std::time(NULL));
    // Must come before the reset or default setup and the identification query below, which write
    // and read attributes created here.
    DRV_CHECK(multimetr_CreateAttributes(vi));
    // On a simulating session io stays VI_NULL and no VISA call is made.
    if (!Ivi_Simulating(vi)) {
        DRV_CHECK(Ivi_GetAttributeViSession(vi, VI_NULL, IVI_ATTR_VISA_RM_SESSION, 0, &rmSession));
        // Checked by hand and not with DRV_CHECK, because io has to be set back to VI_NULL before
        // the jump; the exit would otherwise try to close it.
        error = viCustomOpen(rmSession, resourceName, VI_NULL, VI_NULL, &io);
        if (error < 0) {
            // Whatever VISA left in io is no session of ours to close.
            io = VI_NULL;
            Ivi_SetErrorInfo(vi, VI_FALSE, error, 0, VI_NULL);
            goto Error;
        }
        error = VI_SUCCESS;
        // From here on the routines that talk to the instrument find the handle through
        // Ivi_IOSession(vi). The reset below depends on that.
        DRV_CHECK(Ivi_SetAttributeViSession(vi, VI_NULL, IVI_ATTR_IO_SESSION, 0, io));
        // In milliseconds. multimetr_Fetch replaces this value with the caller's maximum time for
        // one reading and then puts it back.
        DRV_CHECK_RECORDED(viSetAttribute(io, VI_ATTR_TMO_VALUE, kIoTimeout));
        DRV_CHECK_RECORDED(viSetBuf(io, VI_READ_BUF | VI_WRITE_BUF, kIoBufferSize));
        // Formatted output leaves the buffer as soon as a write call completes, so commands such
        // as "*RST" need no separate flush.
        DRV_CHECK_RECORDED(viSetAttribute(io, VI_ATTR_WR_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS));
        // The read buffer is emptied after each formatted read, so the unread rest of one answer
        // is not taken for the start of the next.
        DRV_CHECK_RECORDED(viSetAttribute(io, VI_ATTR_RD_BUF_OPER_MODE, VI_FLUSH_ON_ACCESS));
    }
    // These lines are written once all settings have succeeded; a failure part way through the I/O
    // setup jumps past them and leaves none of them in the console.
    multimetr_Trace(Log4, "reads attribute (type session) : IVI_ATTR_VISA_RM_SESSION");
    multimetr_Trace(Log4, "writes attribute (type session) : IVI_ATTR_IO_SESSION");
    multimetr_Trace(Log4, "writes attribute : VI_ATTR_TMO_VALUE to 5000");
    multimetr_Trace(Log4, "sets buffer : VI_READ_BUF | VI_WRITE_BUF to 4000");
    multimetr_Trace(Log4, "writes attribute : VI_ATTR_WR_BUF_OPER_MODE to VI_FLUSH_ON_ACCESS");
    multimetr_Trace(Log4, "writes attribute : VI_ATTR_RD_BUF_OPER_MODE to VI_FLUSH_ON_ACCESS");

    // multimetr_reset runs the default setup itself, so each branch performs it once.
    // multimetr_reset takes the session lock on its own, while multimetr_DefaultSetup does not.
    if (reset)
        DRV_CHECK(multimetr_reset(vi));
    else
        DRV_CHECK(multimetr_DefaultSetup(vi));

    if (idQuery) {
        DRV_CHECK(Ivi_GetAttributeViString(vi, VI_NULL, MULTIMETR_ATTR_ID_QUERY_RESPONSE, 0,
                                           ID_SIZE, idResponse));
        // Compares just the 9 characters of the prefix: an answer that starts "MULTIMETR," passes
        // whatever follows, while "Multimetr" fails. The macro is handed an error constant, so it
        // records the error and leaves.
        if (std::strncmp(idResponse, kIdPrefix, std::strlen(kIdPrefix)) != 0)
            DRV_CHECK_RECORDED(VI_ERROR_FAIL_ID_QUERY);
    }
    // Placed last so that it also covers errors the instrument raised while it was identified.
    DRV_CHECK(multimetr_CheckStatus(vi));

Error:
    // On success the I/O session stays open and belongs to vi, whose close routine ends it. On
    // failure it is closed here through the local copy of the handle, and the caller disposes of
    // vi.
    if (error < 0 && !Ivi_Simulating(vi) && io != VI_NULL)
        viClose(io);
    return error;
}

// A pair of attributes written under the lock by one configure function.
struct AttributePair {
    // Written before the second attribute, from the public function's parameter 2.
    ViAttr first;
    // Display name recorded with the error when the engine refuses the first value; it has no part
    // in finding the attribute.
    const char *firstName;
    // Written from parameter 3, and not reached when the first value is refused.
    ViAttr second;
    const char *secondName;
};

// Both attributes are real-valued, so this pair belongs with configurePairViReal64. The order of
// the two halves must follow the parameter order of the public function, because the recorded
// positions 2 and 3 are fixed.
const AttributePair kAcBandwidthPair = {MULTIMETR_ATTR_AC_MIN_FREQ, "AC Min Frequency",
                                        MULTIMETR_ATTR_AC_MAX_FREQ, "AC Max Frequency"};
// Both attributes are 32-bit integers, so this pair belongs with configurePairViInt32.
const AttributePair kThermocouplePair = {MULTIMETR_ATTR_TEMP_TC_TYPE, "Thermocouple Type",
                                         MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE,
                                         "Reference Junction Type"};
const AttributePair kRtdPair = {MULTIMETR_ATTR_TEMP_RTD_ALPHA, "Alpha", MULTIMETR_ATTR_TEMP_RTD_RES,
                                "Resistance"};

// Writes both halves of a real-valued pair under one lock, so that no other thread that takes the
// lock sees one new and one old value. If the second value is refused, the first stays written;
// there is no roll-back.
ViStatus configurePairViReal64(ViSession vi, const AttributePair &pair, ViReal64 firstValue,
                               ViReal64 secondValue) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    // Positions count the session as parameter 1. A refused alpha from multimetr_ConfigureRTD is
    // thus recorded as parameter 2 with the name "Alpha".
    DRV_CHECK_PARAM(Ivi_SetAttributeViReal64(vi, VI_NULL, pair.first, 0, firstValue), 2,
                    pair.firstName);
    DRV_CHECK_PARAM(Ivi_SetAttributeViReal64(vi, VI_NULL, pair.second, 0, secondValue), 3,
                    pair.secondName);
    // One check after both writes covers the pair. The helper takes no lock itself and relies on
    // the one held here.
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    return error;
}

// The integer twin of configurePairViReal64, with the same order, positions and partial result on
// failure. It is separate because the engine has one setter for each value type.
ViStatus configurePairViInt32(ViSession vi, const AttributePair &pair, ViInt32 firstValue,
                              ViInt32 secondValue) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    DRV_CHECK_PARAM(Ivi_SetAttributeViInt32(vi, VI_NULL, pair.first, 0, firstValue), 2,
                    pair.firstName);
    DRV_CHECK_PARAM(Ivi_SetAttributeViInt32(vi, VI_NULL, pair.second, 0, secondValue), 3,
                    pair.secondName);
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    return error;
}

// Appends one status line ("Primary Error: (Hex 0x...) text") to the
// composed error text, never past its end.
void appendStatusLine(ViChar *text, size_t size, const char *label, ViStatus code,
                      const char *codeText) {
    // The new line goes where the present text ends, so text must already be terminated; the
    // caller starts with a zeroed buffer.
    size_t used = std::strlen(text);
    // Needs room for at least one character besides the NUL, and also keeps size - used from
    // wrapping round. snprintf cuts a line that does not fit and terminates it. The unsigned cast
    // prints a negative status in its usual form: VISA's timeout error appears as 0xBFFF0015.
    if (used + 1 < size)
        std::snprintf(text + used, size - used, "%s: (Hex 0x%08X) %s\n", label, (unsigned)code,
                      codeText);
}

} // namespace

extern "C" {

/* ---- sessions ---- */

ViStatus multimetr_init(ViRsrc resourceName, ViBoolean IDQuery, ViBoolean resetDevice,
                        ViSession *newVi) {
    ViStatus error = VI_SUCCESS;

    // multimetr_InitWithOptions makes the same test, but there the handle is parameter 5. Testing
    // here reports position 4, which is right for this function's shorter list.
    if (newVi == VI_NULL) {
        error = IVI_ERROR_INVALID_PARAMETER;
        // No session exists yet, so the error is recorded under VI_NULL instead of a handle.
        Ivi_SetErrorInfo(VI_NULL, VI_FALSE, error, VI_ERROR_PARAMETER4,
                         "Null address for Instrument Handle");
        goto Error;
    }
    DRV_CHECK(multimetr_InitWithOptions(resourceName, IDQuery, resetDevice, "", newVi));
Error:
    return error;
}

// Resolves the resource name, creates the engine session, stores the resource descriptor,
// initialises the instrument and, for a logical name, applies its default setup. *newVi is VI_NULL
// until all of that has succeeded, so a caller never receives a half-built session.
ViStatus multimetr_InitWithOptions(ViRsrc resourceName, ViBoolean IDQuery, ViBoolean resetDevice,
                                   ViConstString optionString, ViSession *newVi) {
    ViStatus error = VI_SUCCESS;
    ViSession vi = VI_NULL;
    ViChar newResourceName[NAME_SIZE] = {0};
    ViChar newOptionString[NAME_SIZE] = {0};
    ViBoolean isLogicalName = VI_FALSE;
    ViInt32 oldFlag = 0;

    if (newVi == VI_NULL) {
        error = IVI_ERROR_INVALID_PARAMETER;
        Ivi_SetErrorInfo(VI_NULL, VI_FALSE, error, VI_ERROR_PARAMETER5,
                         "Null address for Instrument Handle");
        goto Error;
    }
    *newVi = VI_NULL;

    // Splits the caller's input into a resource name, an option string and a flag for logical
    // names. The calls below use these local copies.
    DRV_CHECK(Ivi_GetInfoFromResourceName(resourceName, optionString, newResourceName,
                                          newOptionString, &isLogicalName));
    // From here on a failure has an engine session to give up, which the exit does.
    DRV_CHECK(Ivi_SpecificDriverNew(kDriverPrefix, newOptionString, &vi));
    if (!isLogicalName) {
        // The old flags are read so that the other low bits survive the change below. For example,
        // 0x0005 becomes (0x0005 & 0xFFFB) | 0x0010 = 0x0011.
        DRV_CHECK(Ivi_GetAttributeFlags(vi, IVI_ATTR_IO_RESOURCE_DESCRIPTOR, &oldFlag));
        multimetr_Trace(Log4, "reads attribute flags : IVI_ATTR_IO_RESOURCE_DESCRIPTOR");
        // Clears the not-writable flag (0x0004) and bits 16 to 31, sets the
        // not-user-writable flag (0x0010), so that the driver can store it.
        DRV_CHECK(Ivi_SetAttributeFlags(vi, IVI_ATTR_IO_RESOURCE_DESCRIPTOR,
                                        (oldFlag & 0xFFFB) | 0x0010));
        multimetr_Trace(Log4,
                        "writes attribute flags : IVI_ATTR_IO_RESOURCE_DESCRIPTOR flags oldFlag & "
                        "0xfffb | 0x0010");
        // Must follow the change of flags, since the not-writable flag would otherwise stand in
        // the way of this write.
        DRV_CHECK(
            Ivi_SetAttributeViString(vi, "", IVI_ATTR_IO_RESOURCE_DESCRIPTOR, 0, newResourceName));
        multimetr_Trace(Log4, "writes attribute string : IVI_ATTR_IO_RESOURCE_DESCRIPTOR");
    }

    // Closes its own I/O session when it fails, so a plain DRV_CHECK is enough here, unlike for
    // the default setup below.
    DRV_CHECK(multimetr_InitSession(newResourceName, IDQuery, resetDevice, vi));

    if (isLogicalName) {
        // Checked by hand because multimetr_InitSession has already succeeded and left an open I/O
        // session in vi. That has to be closed before the exit disposes of the session which holds
        // its handle.
        error = Ivi_ApplyDefaultSetup(vi);
        if (error < 0) {
            // The session is given up: its I/O session goes with it.
            dropIoSession(vi);
            goto Error;
        }
        // Drops a warning, so that a successful opening returns 0.
        error = VI_SUCCESS;
    }
    *newVi = vi;

Error:
    // On success the session passes to the caller, who ends it with multimetr_close.
    if (error < 0)
        Ivi_Dispose(vi);
    return error;
}

// Closes the I/O session, gives the lock back and disposes of the engine session. The disposal is
// done even when closing failed, so the handle must not be used again whatever status comes back.
ViStatus multimetr_close(ViSession vi) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locked session");
    // Needs the engine session still alive, because the I/O handle is read from one of its
    // attributes.
    DRV_CHECK(multimetr_CloseSession(vi));
Error:
    // The unlock has to precede Ivi_Dispose, after which vi no longer names a session that could
    // be unlocked.
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocked session");
    Ivi_Dispose(vi);
    return error;
}

/* ---- reset and utility ---- */

ViStatus multimetr_reset(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    // multimetr_ResetWithDefaults calls this with the lock already held, so the code depends on a
    // lock that the same thread can take more than once.
    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locks session");
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        multimetr_Trace(Log4, "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)");
        // Marked before the command is sent, so that the next status check asks the instrument
        // even if sending goes wrong half way.
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        multimetr_Trace(Log4, "calls Ivi_SetNeedToCheckStatus with parameter TRUE (attribute "
                              "CHECK_STATUS_CALLBACK)");
        // "*RST" is the standard reset command. The extra argument is unused, since the format has
        // no conversion.
        DRV_CHECK_RECORDED(viCustomPrintf(io, "*RST", ""));
    }
    // Must come after "*RST", which would undo the settings it makes. It also runs on a simulating
    // session, where no command was sent.
    DRV_CHECK(multimetr_DefaultSetup(vi));
    // The default setup already ends with a status check that clears the mark on success, so this
    // one asks the instrument again only if a check has been marked as needed since.
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocks session");
    return error;
}

// Resets first and applies the engine's default setup second, because the reset would overwrite
// what the setup writes. The outer lock joins both steps; multimetr_reset takes it a second time
// inside.
ViStatus multimetr_ResetWithDefaults(ViSession vi) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    DRV_CHECK(multimetr_reset(vi));
    DRV_CHECK(Ivi_ApplyDefaultSetup(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocks session");
    return error;
}

// Sends one command that switches outputs off and runs no status check of its own. The mark set
// here stays, so the next driver function that checks the status also covers this command. A
// simulating session just takes and releases the lock.
ViStatus multimetr_Disable(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locks session");
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        multimetr_Trace(Log4, "calls Ivi_SetNeedToCheckStatus(vi,VI_TRUE)");
        DRV_CHECK_RECORDED(viCustomPrintf(io, ":OPER:CH:ALL:OFF;", 0));
    }
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocks session");
    return error;
}

// Runs the instrument's self test and reads its numeric result; a simulating session reports 0.
// The verdict is in *testResult, because the message text does not depend on it.
ViStatus multimetr_self_test(ViSession vi, ViInt16 *testResult, ViChar testMessage[]) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locked season");
    // Tested under the lock, so that a refused pointer leaves through the same exit as every other
    // error and the lock is given back.
    CHECK_NOT_NULL(testResult, 2, "Null address for Test Result");
    CHECK_NOT_NULL(testMessage, 3, "Null address for Test Message");
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        multimetr_Trace(Log4, "calls Ivi_SetNeedToCheckStatus(vi,VI_TRUE)");
        // "*TST?" is the standard self-test query. The answer is read with "%hd", which matches
        // the 16-bit *testResult; a wider type there would need another conversion.
        DRV_CHECK_RECORDED(viCustomPrintf(io, "*TST?", 0));
        DRV_CHECK_RECORDED(viCustomScanf(io, "%hd", testResult));
    } else {
        *testResult = 0;
    }
    // Writes 10 bytes including the NUL, without knowing the size of the caller's buffer.
    std::strcpy(testMessage, "No error.");
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocked season");
    return error;
}

// Fetches two string attributes. The engine is told that each buffer holds NAME_SIZE characters,
// so the caller must supply 256 bytes for each, however short the revisions are.
ViStatus multimetr_revision_query(ViSession vi, ViChar driverRev[], ViChar instrRev[]) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locked season");
    CHECK_NOT_NULL(driverRev, 2, "Null address for Driver Revision");
    CHECK_NOT_NULL(instrRev, 3, "Null address for Instrument Revision");
    DRV_CHECK(Ivi_GetAttributeViString(vi, "", MULTIMETR_ATTR_SPECIFIC_DRIVER_REVISION, 0,
                                       NAME_SIZE, driverRev));
    DRV_CHECK(Ivi_GetAttributeViString(vi, "", MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION, 0,
                                       NAME_SIZE, instrRev));
    // Reading the firmware revision may have involved the instrument, so its status is checked
    // before returning.
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocked season");
    return error;
}

// Takes one entry from the instrument's own error report, which is separate from the driver's
// error information returned by multimetr_GetError. The message buffer must hold 256 bytes: up to
// 255 scanned characters and the NUL.
ViStatus multimetr_error_query(ViSession vi, ViInt32 *errorCode, ViChar errorMessage[]) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locked season");
    CHECK_NOT_NULL(errorCode, 2, "Null address for Error Code");
    CHECK_NOT_NULL(errorMessage, 3, "Null address for Error Message");
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        // An instrument that answers only the code leaves an empty message,
        // never what the buffer held before.
        errorMessage[0] = '\0';
        // An answer such as -113,"Undefined header" is split by the scan below into the code -113
        // and the text without its quotes.
        DRV_CHECK_RECORDED(viCustomPrintf(io, ":SYST:ERR?", 0));
        // Code, comma, quoted message of at most 255 characters.
        DRV_CHECK_RECORDED(viCustomScanf(io, "%ld,\"%255[^\"]", errorCode, errorMessage));
    } else {
        *errorCode = 0;
        // A simulating session has no instrument to ask, so it reports code 0 with a fixed text.
        std::strcpy(errorMessage, "No error.");
    }
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocked season");
    return error;
}

/* ---- errors ---- */

ViStatus multimetr_error_message(ViSession vi, ViStatus errorCode, ViChar errorMessage[]) {
    ViStatus error = VI_SUCCESS;

    // A null session is allowed, so that a status can be turned into text when opening a session
    // has failed and there is nothing to lock.
    if (vi != VI_NULL)
        Ivi_LockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "locked season");
    CHECK_NOT_NULL(errorMessage, 3, "Null address for Error Message");
    // Hands kStatusTable to the engine, so that the driver's own codes find their texts too.
    DRV_CHECK(Ivi_GetSpecificDriverStatusDesc(vi, errorCode, errorMessage, kStatusTable));
Error:
    // The same test as at the start, so that lock and unlock stay paired.
    if (vi != VI_NULL)
        Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log4, "unlocked season");
    return error;
}

// Composes one text from the primary code, the secondary code and the elaboration. Call it with
// size 0 to learn the size needed, then again with a buffer of that size. A positive result is the
// size needed, including the NUL, and not a failure.
ViStatus multimetr_GetError(ViSession vi, ViStatus *errorCode, ViInt32 bufferSize,
                            ViChar description[]) {
    ViStatus error = VI_SUCCESS;
    // Starts false and is handed to both the lock and the unlock call, so that the exit can tell
    // whether this call took the lock, also when vi is VI_NULL.
    ViBoolean locked = VI_FALSE;
    ViStatus primary = VI_SUCCESS;
    ViStatus secondary = VI_SUCCESS;
    ViChar elaboration[NAME_SIZE] = {0};
    ViChar codeText[NAME_SIZE] = {0};
    ViChar text[ERROR_TEXT_SIZE] = {0};
    ViInt32 needed = 0;

    if (vi != VI_NULL) {
        DRV_CHECK(Ivi_LockSession(vi, &locked));
        multimetr_Trace(Log1, "locked season");
    }
    // With size 0 neither output pointer is required. The size query reads the three attributes
    // one by one instead of fetching the error information, which would clear it before the second
    // call could return it.
    if (bufferSize != 0) {
        CHECK_NOT_NULL(errorCode, 2, "Null address for Error");
        CHECK_NOT_NULL(description, 4, "Null address for Description");
        DRV_CHECK(Ivi_GetErrorInfo(vi, &primary, &secondary, elaboration));
    } else {
        DRV_CHECK(Ivi_GetAttributeViString(vi, VI_NULL, IVI_ATTR_ERROR_ELABORATION, 0, NAME_SIZE,
                                           elaboration));
        DRV_CHECK(Ivi_GetAttributeViInt32(vi, VI_NULL, IVI_ATTR_SECONDARY_ERROR, 0, &secondary));
        DRV_CHECK(Ivi_GetAttributeViInt32(vi, VI_NULL, IVI_ATTR_PRIMARY_ERROR, 0, &primary));
    }
    // Makes sure the text is terminated before it is measured and formatted below.
    elaboration[NAME_SIZE - 1] = '\0';

    // Any code other than 0 gets a line, so a positive warning appears as well as an error.
    if (primary != VI_SUCCESS) {
        // Cleared before each lookup, so that a code without a text cannot show text left from an
        // earlier one.
        codeText[0] = '\0';
        // Takes the session lock a second time inside this one.
        DRV_CHECK(multimetr_error_message(vi, primary, codeText));
        appendStatusLine(text, sizeof text, "Primary Error", primary, codeText);
    }
    if (secondary != VI_SUCCESS) {
        codeText[0] = '\0';
        DRV_CHECK(multimetr_error_message(vi, secondary, codeText));
        appendStatusLine(text, sizeof text, "Secondary Error", secondary, codeText);
    }
    // The three parts always fit. With 255-character texts the primary line takes 288 characters,
    // the secondary 290 and the elaboration 268, together 846 of 1024, so size minus used stays
    // positive.
    if (elaboration[0] != '\0') {
        size_t used = std::strlen(text);
        std::snprintf(text + used, sizeof text - used, "Elaboration: %s", elaboration);
    }

    // Counts the NUL. With no error recorded the text is empty and the size needed is 1, not 0.
    needed = (ViInt32)std::strlen(text) + 1;
    if (bufferSize == 0) {
        error = needed;
    } else if (bufferSize > 0 && bufferSize < needed) {
        // Copies what fits and terminates it. With bufferSize 10 and needed 30, 9 characters and a
        // NUL are stored and 30 is returned; with bufferSize 1 just the NUL is stored.
        std::memcpy(description, text, (size_t)bufferSize - 1);
        description[bufferSize - 1] = '\0';
        error = needed;
    } else {
        // Room enough, or a negative size: the caller vouches for the room.
        std::memcpy(description, text, (size_t)needed);
    }
    // Tested again because a size query may pass VI_NULL; any other call was refused above if the
    // pointer was null.
    if (errorCode != VI_NULL)
        *errorCode = primary;

Error:
    Ivi_UnlockSession(vi, &locked);
    multimetr_Trace(Log1, "unlocked season");
    return error;
}

ViStatus multimetr_ClearError(ViSession vi) {
    return Ivi_ClearErrorInfo(vi);
}

/* ---- attribute access ---- */

ViStatus multimetr_GetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt32 *attributeValue) {
    // The flag marks the access as made by the driver's user, so the engine applies its user-level
    // rules, such as the not-user-writable flag. The driver's internal accesses pass 0 instead.
    return Ivi_GetAttributeViInt32(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                   attributeValue);
}

ViStatus multimetr_GetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViReal64 *attributeValue) {
    return Ivi_GetAttributeViReal64(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                    attributeValue);
}

// The buffer size goes to the engine unchanged, so the engine's own rule for a short buffer
// applies, and its status comes back as it is.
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

ViStatus multimetr_GetAttributeViSession(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViSession *attributeValue) {
    return Ivi_GetAttributeViSession(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                     attributeValue);
}

// Unlike the configure functions that write several attributes, the setters take no lock and run
// no status check here; they leave the whole access to the engine.
ViStatus multimetr_SetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                       ViInt32 attributeValue) {
    return Ivi_SetAttributeViInt32(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                   attributeValue);
}

ViStatus multimetr_SetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViReal64 attributeValue) {
    return Ivi_SetAttributeViReal64(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                    attributeValue);
}

ViStatus multimetr_SetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                        ViConstString attributeValue) {
    return Ivi_SetAttributeViString(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                    attributeValue);
}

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

// The check functions ask whether the engine would accept a value, without writing it.
ViStatus multimetr_CheckAttributeViInt32(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViInt32 attributeValue) {
    return Ivi_CheckAttributeViInt32(vi, channelName, attributeId, IVI_VAL_DIRECT_USER_CALL,
                                     attributeValue);
}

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
    // Discards the cached attribute values, so that the next access does not rely on them. This is
    // useful after the instrument has been changed by other means than the attributes.
    return Ivi_InvalidateAllAttributes(vi);
}

// Hands over one record for each call, so a caller repeats it to read them all.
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

// Lets a caller hold the lock over several driver calls. The driver functions that lock for
// themselves then take it again inside, and each lock needs its matching unlock.
ViStatus multimetr_LockSession(ViSession vi, ViBoolean *callerHasLock) {
    return Ivi_LockSession(vi, callerHasLock);
}

ViStatus multimetr_UnlockSession(ViSession vi, ViBoolean *callerHasLock) {
    return Ivi_UnlockSession(vi, callerHasLock);
}

// Sends raw text past the attribute functions. A command that changes a setting does not update
// the cached value, so call multimetr_InvalidateAllAttributes afterwards.
ViStatus multimetr_WriteInstrData(ViSession vi, ViConstString writeBuffer) {
    return Ivi_WriteInstrData(vi, writeBuffer);
}

ViStatus multimetr_ReadInstrData(ViSession vi, ViInt32 numberBytesToRead, ViChar readBuffer[],
                                 ViInt32 *numBytesRead) {
    return Ivi_ReadInstrData(vi, numberBytesToRead, readBuffer, numBytesRead);
}

/* ---- measurement, trigger and multi-point configuration ---- */

ViStatus multimetr_ConfigureMeasurement(ViSession vi, ViInt32 measFunction, ViReal64 range,
                                        ViReal64 resolution) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locked season");
    // The function goes first because it selects the table of legal ranges. Written the other way
    // round, the new range would be judged by the old function's table.
    DRV_CHECK_PARAM(Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, 0, measFunction),
                    2, "Measurement Function");
    multimetr_Trace(Log4, "writes attribute :MULTIMETR_ATTR_FUNCTION to measFunction");
    // Must precede the resolution, whose legal values are fractions scaled by the present range.
    DRV_CHECK_PARAM(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, range), 3,
                    "Range");
    traceFormatted(Log4, "writes attribute :MULTIMETR_ATTR_RANGE to %f", range);
    // With auto range on there is no fixed range to judge a resolution by, so the resolution
    // argument is ignored. Every other range value that was accepted goes on to write it.
    if (range != MULTIMETR_VAL_AUTO_RANGE_ON) {
        // The resolution is offered, not insisted on: its status is not kept.
        Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0, resolution);
        traceFormatted(Log4, "writes attribute :MULTIMETR_ATTR_RESOLUTION_ABSOLUTE to %f",
                       resolution);
    }
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocked season");
    return error;
}

// Writes the source and then the delay under one lock. A refused delay leaves the new source in
// place.
ViStatus multimetr_ConfigureTrigger(ViSession vi, ViInt32 triggerSource, ViReal64 triggerDelay) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locked session");
    DRV_CHECK_PARAM(
        Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SOURCE, 0, triggerSource), 2,
        "Trigger Source");
    // Reached only after the write succeeded, so a refused value is not traced.
    traceFormatted(Log4, "writes attribute : MULTIMETR_ATTR_TRIGGER_SOURCE to %i", triggerSource);
    DRV_CHECK_PARAM(
        Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_DELAY, 0, triggerDelay), 3,
        "Trigger Delay");
    traceFormatted(Log4, "writes attribute : MULTIMETR_ATTR_TRIGGER_DELAY to %f", triggerDelay);
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocked session");
    return error;
}

// Writes only the settings that have an effect, so an unused argument is neither checked nor
// stored. The default setup sets both counts to 1, so after a reset this has to be called again
// for multi-point work.
ViStatus multimetr_ConfigureMultiPoint(ViSession vi, ViInt32 triggerCount, ViInt32 sampleCount,
                                       ViInt32 sampleTrigger, ViReal64 sampleInterval) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    DRV_CHECK_PARAM(
        Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_COUNT, 0, triggerCount), 2,
        "Trigger Count");
    DRV_CHECK_PARAM(
        Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_SAMPLE_COUNT, 0, sampleCount), 3,
        "Sample Count");
    // With a single sample there is nothing to pace, so both the sample trigger and the interval
    // are ignored.
    if (sampleCount > 1) {
        DRV_CHECK_PARAM(
            Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_SAMPLE_TRIGGER, 0, sampleTrigger),
            4, "Sample Trigger Source");
        // The interval matters only when samples are paced by time. With another sample trigger,
        // an illegal interval passes unnoticed.
        if (sampleTrigger == MULTIMETR_VAL_INTERVAL)
            DRV_CHECK_PARAM(Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_SAMPLE_INTERVAL, 0,
                                                     sampleInterval),
                            5, "Sample Interval");
    }
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    return error;
}

/* ---- AC bandwidth, temperature and other configuration ---- */

ViStatus multimetr_ConfigureACBandwidth(ViSession vi, ViReal64 acMinFreq, ViReal64 acMaxFreq) {
    // The minimum is written first, so if the maximum is refused the new minimum stays in force
    // with the old maximum.
    return configurePairViReal64(vi, kAcBandwidthPair, acMinFreq, acMaxFreq);
}

// The two integer codes are written together. The temperature of a fixed reference junction is not
// among them and is set by multimetr_ConfigureFixedRefJunction.
ViStatus multimetr_ConfigureThermocouple(ViSession vi, ViInt32 thermocoupleType,
                                         ViInt32 refJunctionType) {
    return configurePairViInt32(vi, kThermocouplePair, thermocoupleType, refJunctionType);
}

ViStatus multimetr_ConfigureRTD(ViSession vi, ViReal64 rtdAlpha, ViReal64 rtdResistance) {
    return configurePairViReal64(vi, kRtdPair, rtdAlpha, rtdResistance);
}

// This and the other single-attribute functions make one engine call flagged as the user's own.
// With no second write to keep together, they take no lock here and return the engine's status
// unchanged.
ViStatus multimetr_ConfigureFrequencyVoltageRange(ViSession vi, ViReal64 freqVoltageRange) {
    return Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE,
                                    IVI_VAL_DIRECT_USER_CALL, freqVoltageRange);
}

ViStatus multimetr_ConfigureTransducerType(ViSession vi, ViInt32 transducerType) {
    return Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE,
                                   IVI_VAL_DIRECT_USER_CALL, transducerType);
}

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

ViStatus multimetr_ConfigureTriggerSlope(ViSession vi, ViInt32 triggerSlope) {
    return Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SLOPE,
                                   IVI_VAL_DIRECT_USER_CALL, triggerSlope);
}

// The default setup switches auto-zero off, so another mode has to be set again after
// multimetr_reset.
ViStatus multimetr_ConfigureAutoZeroMode(ViSession vi, ViInt32 autoZeroMode) {
    return Ivi_SetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_AUTO_ZERO, IVI_VAL_DIRECT_USER_CALL,
                                   autoZeroMode);
}

ViStatus multimetr_ConfigurePowerLineFrequency(ViSession vi, ViReal64 powerLineFreq) {
    return Ivi_SetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_POWERLINE_FREQ,
                                    IVI_VAL_DIRECT_USER_CALL, powerLineFreq);
}

// The same attribute by which simulated readings are scaled while auto range is on.
ViStatus multimetr_GetAutoRangeValue(ViSession vi, ViReal64 *autoRangeValue) {
    return Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_AUTO_RANGE_VALUE,
                                    IVI_VAL_DIRECT_USER_CALL, autoRangeValue);
}

// Reads the time and its unit under one lock, so that the number and the unit belong to the same
// setting. If the unit cannot be read, *apertureTime has already been written.
ViStatus multimetr_GetApertureTimeInfo(ViSession vi, ViReal64 *apertureTime,
                                       ViInt32 *apertureTimeUnits) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    DRV_CHECK_PARAM(
        Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_APERTURE_TIME, 0, apertureTime), 2,
        "Aperture Time");
    DRV_CHECK_PARAM(Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_APERTURE_TIME_UNITS, 0,
                                            apertureTimeUnits),
                    3, "Aperture Time Units");
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    return error;
}

/* ---- single-point reading ---- */

ViStatus multimetr_Read(ViSession vi, ViInt32 maxTime, ViReal64 *reading) {
    ViStatus error = VI_SUCCESS;
    ViStatus warning = VI_SUCCESS;

    // Held across starting and fetching, so that another thread using the lock cannot start a
    // measurement in between. Both called functions take it again inside.
    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locked session");
    CHECK_NOT_NULL(reading, 3, "Null address for Reading");
    DRV_CHECK(multimetr_Initiate(vi));
    // Kept in its own variable because DRV_CHECK sets error back to 0 and would lose the
    // over-range warning.
    warning = multimetr_Fetch(vi, maxTime, reading);
    DRV_CHECK(warning);
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocked session");
    // After an over-range reading error is 0 and the warning is returned. A later failure, for
    // example in the status check, takes precedence over it.
    return error < 0 ? error : warning;
}

// Starts a measurement and returns without waiting for it; the result is collected by
// multimetr_Fetch. On a simulating session nothing is sent.
ViStatus multimetr_Initiate(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViSession io = VI_NULL;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locked season");
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        // The mark lets the next status check find out about a start that the instrument refused,
        // as the write itself reports nothing.
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        // The start command's status does not reach the result.
        viCustomWrite(io, (ViConstBuf) "INIT;", 5, VI_NULL);
    }
    multimetr_Trace(Log4, "calls Ivi_IOSession (attribute IVI_ATTR_IO_SEASON)");
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocked season");
    return error;
}

// Collects one reading with maxTime as the I/O timeout, then restores the old timeout. It does not
// start a measurement, so multimetr_Initiate must come first on a real instrument. Over range
// gives not-a-number in *reading and a warning.
ViStatus multimetr_Fetch(ViSession vi, ViInt32 maxTime, ViReal64 *reading) {
    ViStatus error = VI_SUCCESS;
    ViBoolean overRange = VI_FALSE;
    ViUInt32 savedTimeout = 0;
    // Tells the exit whether savedTimeout holds a value to put back. Leaving before the change, or
    // simulating, keeps it false.
    ViBoolean timeoutChanged = VI_FALSE;
    ViSession io = VI_NULL;
    ViReal64 answer = 0.0;
    ViReal64 range = 0.0;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    multimetr_Trace(Log1, "locked session");
    CHECK_NOT_NULL(reading, 3, "Null address for Reading");
    if (!Ivi_Simulating(vi)) {
        io = Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
        DRV_CHECK_RECORDED(viGetAttribute(io, VI_ATTR_TMO_VALUE, &savedTimeout));
        multimetr_Trace(Log4, "reads attribute : VI_ATTR_TMO_VALUE");
        // VISA timeouts are in milliseconds and unsigned. A maxTime of -1 becomes 0xFFFFFFFF,
        // which VISA takes as no time limit.
        DRV_CHECK_RECORDED(viSetAttribute(io, VI_ATTR_TMO_VALUE, (ViUInt32)maxTime));
        traceFormatted(Log4, "writes attribute : VI_ATTR_TMO_VALUE to %i", (int)maxTime);
        timeoutChanged = VI_TRUE;
        DRV_CHECK_RECORDED(viCustomPrintf(io, "FETC?", 0));
        // Kept out of the macro so that a timeout can be given the driver's own code before it is
        // recorded. This concerns the wait for the answer; a timeout while sending "FETC?" keeps
        // VISA's code.
        error = viCustomScanf(io, "%le", &answer);
        if (error == VI_ERROR_TMO)
            error = MULTIMETR_ERROR_MAX_TIME_EXCEEDED;
        // Records the status, translated or not, and leaves when it is negative; a warning is
        // dropped.
        DRV_CHECK_RECORDED(error);
        // An exact comparison is enough, because the instrument sends this value as a fixed
        // marker: 9.9e37 is over range, while 9.8e37 would pass as a reading.
        if (answer == kOverRangeAnswer) {
            *reading = *Ivi_GetPtrToSpecialViReal64Value(IVI_VAL_TYPE_NAN);
            overRange = VI_TRUE;
        } else {
            *reading = answer;
        }
    } else {
        // A simulated reading lies between 0 and this range, so simulation does not produce the
        // over-range warning.
        DRV_CHECK(simulatedRange(vi, &range));
        *reading = simulatedReading(range);
    }
Error:
    // Runs on success and failure alike. The status of restoring is dropped, so that it cannot
    // hide the error that led here.
    if (timeoutChanged) {
        viSetAttribute(io, VI_ATTR_TMO_VALUE, savedTimeout);
        traceFormatted(Log4, "writes attribute : VI_ATTR_TMO_VALUE to %i", (int)savedTimeout);
    }
    Ivi_UnlockSession(vi, VI_NULL);
    multimetr_Trace(Log1, "unlocked session");
    // An error takes precedence; the warning is returned only when everything else succeeded.
    if (overRange && error >= 0)
        return MULTIMETR_WARN_OVER_RANGE;
    return error;
}

/* ---- multi-point reading, abort, software trigger, over-range test ---- */

ViStatus multimetr_ReadMultiPoint(ViSession vi, ViInt32 maxTime, ViInt32 arraySize,
                                  ViReal64 readingArray[], ViInt32 *actualPts) {
    ViStatus error = VI_SUCCESS;
    ViStatus fetchStatus = VI_SUCCESS;

    // Spans start and fetch in the same way as in multimetr_Read.
    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    CHECK_NOT_NULL(readingArray, 4, "Null address for Reading Array");
    DRV_CHECK(multimetr_Initiate(vi));
    // actualPts is passed on without a test, since multimetr_FetchMultiPoint accepts VI_NULL for
    // it.
    fetchStatus = multimetr_FetchMultiPoint(vi, maxTime, arraySize, readingArray, actualPts);
    DRV_CHECK(fetchStatus);
    DRV_CHECK(multimetr_CheckStatus(vi));
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    // Returns an error if there is one, otherwise the fetch status with any warning it carried.
    return error < 0 ? error : fetchStatus;
}

ViStatus multimetr_FetchMultiPoint(ViSession vi, ViInt32 maxTime, ViInt32 arraySize,
                                   ViReal64 readingArray[], ViInt32 *actualPts) {
    ViStatus error = VI_SUCCESS;
    // Number of readings stored so far, which is also what *actualPts receives at the end.
    ViInt32 count = 0;
    ViReal64 range = 0.0;

    (void)maxTime; // nothing here waits for the instrument
    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    CHECK_NOT_NULL(readingArray, 4, "Null address for Reading Array");
    if (!Ivi_Simulating(vi)) {
        Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
    } else {
        // The same range as a single simulated reading, so that the auto-range
        // settings give readings within a real range.
        DRV_CHECK(simulatedRange(vi, &range));
        // One range serves the whole array, but every element gets its own draw. An arraySize of 0
        // or less stores nothing and leaves the count at 0.
        for (count = 0; count < arraySize; count++)
            readingArray[count] = simulatedReading(range);
    }
    // The count is optional. After an error this line is skipped and *actualPts keeps its old
    // value.
    if (actualPts != VI_NULL)
        *actualPts = count;
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    return error;
}

ViStatus multimetr_Abort(ViSession vi) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    if (!Ivi_Simulating(vi)) {
        Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
    }
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    return error;
}

// Refuses with a recorded error unless a software trigger is configured, and applies that test to
// simulating sessions too.
ViStatus multimetr_SendSoftwareTrigger(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    ViInt32 triggerSource = 0;
    ViInt32 sampleTrigger = 0;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    DRV_CHECK(
        Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SOURCE, 0, &triggerSource));
    DRV_CHECK(
        Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_SAMPLE_TRIGGER, 0, &sampleTrigger));
    // One of the two settings is enough: a software trigger source with samples paced by interval
    // passes, and so does a software sample trigger with another trigger source.
    if (triggerSource != MULTIMETR_VAL_SOFTWARE_TRIG &&
        sampleTrigger != MULTIMETR_VAL_SOFTWARE_TRIG)
        DRV_CHECK_RECORDED(MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE);
    if (!Ivi_Simulating(vi)) {
        Ivi_IOSession(vi);
        DRV_CHECK(Ivi_SetNeedToCheckStatus(vi, VI_TRUE));
    }
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    return error;
}

// Recognises the not-a-number that multimetr_Fetch stores for an over-range reading. It does not
// compare with the instrument's marker, so passing 9.9e37 itself gives VI_FALSE.
ViStatus multimetr_IsOverRange(ViSession vi, ViReal64 measurementValue, ViBoolean *isOverRange) {
    ViStatus error = VI_SUCCESS;
    ViInt32 kind = 0;

    DRV_CHECK(Ivi_LockSession(vi, VI_NULL));
    CHECK_NOT_NULL(isOverRange, 3, "Null address for OverRange status.");
    // The value is classified by type because not-a-number compares unequal even to itself, so a
    // test with == could not find it.
    DRV_CHECK_RECORDED(Ivi_GetViReal64Type(measurementValue, &kind));
    *isOverRange = (kind == IVI_VAL_TYPE_NAN) ? VI_TRUE : VI_FALSE;
Error:
    Ivi_UnlockSession(vi, VI_NULL);
    return error;
}

} // extern "C"
