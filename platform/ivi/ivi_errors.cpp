// Error information of the IVI engine stand-in: the record of each session
// and of each thread (VI_NULL), parameter positions, and the status texts of
// the engine, of the VPP-3.4 driver codes and, through VISA, of VISA's codes.
#include "ivi_internal.h"

#include "c_locale.h"
#include "visa.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ivi {

namespace {

// Record behind VI_NULL. Each thread has its own copy, so it is used without a lock, and an error
// set by one thread is not seen by another.
thread_local ErrorRecord tError;

// Upper bound for each list that appendRecord fills; beyond it the oldest entry gives way.
constexpr size_t kMaxRecords = 1024; // coercion records, interchange warnings

// One row of the table that is searched linearly; the first row with a matching status wins. The
// texts are string literals, so no row owns memory.
struct StatusText {
    ViStatus status;
    const char *text;
};

// Every status that the engine returns, and the driver codes it names.
const StatusText kStatusTexts[] = {
    {VI_SUCCESS, "Success."},
    {IVI_ERROR_CANNOT_RECOVER, "Unrecoverable failure."},
    {IVI_ERROR_INSTRUMENT_STATUS,
     "Instrument error detected. Use ErrorQuery to determine the error(s)."},
    {IVI_ERROR_CANNOT_OPEN_FILE, "The file cannot be opened."},
    {IVI_ERROR_READING_FILE, "Error reading from the file."},
    {IVI_ERROR_WRITING_FILE, "Error writing to the file."},
    {IVI_ERROR_INVALID_PATHNAME, "The path name is not valid."},
    {IVI_ERROR_INVALID_ATTRIBUTE, "Attribute ID not recognized."},
    {IVI_ERROR_IVI_ATTR_NOT_WRITABLE, "Attribute is read-only."},
    {IVI_ERROR_IVI_ATTR_NOT_READABLE, "Attribute is write-only."},
    {IVI_ERROR_INVALID_PARAMETER, "Invalid parameter."},
    {IVI_ERROR_INVALID_VALUE, "Invalid value for parameter or attribute."},
    {IVI_ERROR_FUNCTION_NOT_SUPPORTED, "Function or method not supported."},
    {IVI_ERROR_ATTRIBUTE_NOT_SUPPORTED, "Attribute or property not supported."},
    {IVI_ERROR_VALUE_NOT_SUPPORTED, "The enumeration value is not supported."},
    {IVI_ERROR_TYPES_DO_NOT_MATCH, "The attribute's type is not the type of this call."},
    {IVI_ERROR_ITEM_ALREADY_EXISTS, "The item already exists."},
    {IVI_ERROR_INVALID_CONFIGURATION, "The present configuration is not valid for this value."},
    {IVI_ERROR_NO_RANGE_TABLE, "The attribute has no range table."},
    {IVI_ERROR_INVALID_RANGE_TABLE, "The range table is not valid for this operation."},
    {IVI_ERROR_NOT_INITIALIZED, "The session is not initialized."},
    {IVI_ERROR_MISSING_OPTION_NAME, "An option string item has no name."},
    {IVI_ERROR_MISSING_OPTION_VALUE, "An option string item has no value."},
    {IVI_ERROR_BAD_OPTION_NAME, "The option string holds an unknown option name."},
    {IVI_ERROR_BAD_OPTION_VALUE, "The option string holds an invalid option value."},
    {IVI_ERROR_OUT_OF_MEMORY, "Out of memory."},
    {IVI_ERROR_FILE_NOT_FOUND, "File not found."},
    {IVI_ERROR_INVALID_FILE_FORMAT, "The file is not in the expected format."},
    {IVI_ERROR_CANNOT_CHANGE_SIMULATION_STATE, "The simulation state cannot be changed."},
    {IVI_ERROR_INVALID_SESSION_HANDLE, "The session handle is not valid."},
    {VI_ERROR_PARAMETER1, "Parameter 1 out of range."},
    {VI_ERROR_PARAMETER2, "Parameter 2 out of range."},
    {VI_ERROR_PARAMETER3, "Parameter 3 out of range."},
    {VI_ERROR_PARAMETER4, "Parameter 4 out of range."},
    {VI_ERROR_PARAMETER5, "Parameter 5 out of range."},
    {VI_ERROR_PARAMETER6, "Parameter 6 out of range."},
    {VI_ERROR_PARAMETER7, "Parameter 7 out of range."},
    {VI_ERROR_PARAMETER8, "Parameter 8 out of range."},
    {VI_ERROR_FAIL_ID_QUERY, "Instrument identification query failed."},
    {VI_ERROR_INV_RESPONSE, "Invalid response from the instrument."},
    {VI_WARN_NSUP_ID_QUERY, "Identification query not supported."},
    {VI_WARN_NSUP_RESET, "Reset not supported."},
    {VI_WARN_NSUP_SELF_TEST, "Self test not supported."},
    {VI_WARN_NSUP_ERROR_QUERY, "Error query not supported."},
    {VI_WARN_NSUP_REV_QUERY, "Revision query not supported."},
};

} // namespace

// Hands out the calling thread's own record by reference. The reference must not outlive that
// thread.
ErrorRecord &threadError() {
    return tError;
}

std::string cutMessage(const char *text) {
    if (text == nullptr)
        return std::string();
    // strnlen stops at the limit, so a long text is cut there and no byte past the limit is read.
    return std::string(text, strnlen(text, IVI_MAX_MESSAGE_LEN));
}

void recordError(ErrorRecord &rec, bool overwrite, ViStatus primary, ViStatus secondary,
                 const char *elaboration) {
    // Without overwrite the first error wins: a negative primary stays, and the new call is
    // dropped whole, secondary and elaboration included. A held success or warning (zero or
    // positive) is replaced.
    if (!overwrite && rec.primary < 0)
        return;
    rec.primary = primary;
    rec.secondary = secondary;
    rec.elaboration = cutMessage(elaboration);
}

void recordOn(ViSession vi, ViStatus primary, const char *elaboration) {
    if (vi == VI_NULL) {
        recordError(tError, false, primary, VI_SUCCESS, elaboration);
        return;
    }
    // The session is touched only if the frame reports no error. With a bad handle the record is
    // silently dropped, as this function has no status to return.
    Frame f(vi);
    if (f.status() >= 0)
        recordError(f.s().error, false, primary, VI_SUCCESS, elaboration);
}

// Copies text under a size protocol where a positive result is the size needed. For "abc" (4 bytes
// with the terminator): size 0 returns 4 and writes nothing, size 3 writes "ab" and returns 4,
// size 4 writes it all and returns VI_SUCCESS. A negative size means no limit, so the caller must
// then guarantee the room.
ViStatus copyOut(const std::string &text, ViInt32 bufSize, ViChar *buf) {
    const size_t needed = text.size() + 1;
    // Clamped because a larger value would not fit ViInt32 and could turn negative, which callers
    // would read as an error.
    const ViInt32 neededStatus = needed > 0x7FFFFFFF ? 0x7FFFFFFF : (ViInt32)needed;
    // Tested before the null check, so that a pure size query may pass a null buffer.
    if (bufSize == 0)
        return neededStatus;
    if (buf == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    if (bufSize < 0 || (size_t)bufSize >= needed) {
        std::memcpy(buf, text.c_str(), needed);
        return VI_SUCCESS;
    }
    // bufSize is at least 1 here and smaller than needed. With size 1 nothing is copied and only
    // the terminator is written.
    std::memcpy(buf, text.data(), (size_t)bufSize - 1);
    buf[bufSize - 1] = '\0';
    return neededStatus;
}

void appendRecord(std::deque<std::string> &list, std::string text) {
    // Dropping the oldest before adding keeps the list at kMaxRecords entries at most.
    if (list.size() >= kMaxRecords)
        list.pop_front();
    list.push_back(cutMessage(text.c_str()));
}

// The shortest "%g" text, written the C way, that reads back as the value.
std::string realText(ViReal64 value) {
    char buf[64];
    for (int digits = 6; digits <= 17; ++digits) {
        CLocale_snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (CLocale_strtod(buf, nullptr) == value)
            break;
    }
    return buf;
}

} // namespace ivi

using namespace ivi;

extern "C" {

ViStatus Ivi_SetErrorInfo(ViSession vi, ViBoolean overwrite, ViStatus primaryError,
                          ViStatus secondaryError, ViConstString errorElaboration) {
    if (vi == VI_NULL) {
        // The caller gets VI_SUCCESS even when an earlier error is kept and this one is dropped.
        recordError(tError, overwrite != VI_FALSE, primaryError, secondaryError, errorElaboration);
        return VI_SUCCESS;
    }
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    recordError(f.s().error, overwrite != VI_FALSE, primaryError, secondaryError, errorElaboration);
    return VI_SUCCESS;
}

ViStatus Ivi_GetErrorInfo(ViSession vi, ViStatus *primaryError, ViStatus *secondaryError,
                          ViChar errorElaboration[]) {
    // Works on a copy, so the frame is already gone when the caller's buffers are written. With a
    // bad handle the outputs stay untouched. Reading does not clear the record.
    ErrorRecord copy;
    if (vi == VI_NULL) {
        copy = tError;
    } else {
        Frame f(vi);
        if (f.status() < 0)
            return f.status();
        copy = f.s().error;
    }
    if (primaryError != nullptr)
        *primaryError = copy.primary;
    if (secondaryError != nullptr)
        *secondaryError = copy.secondary;
    // The caller's buffer must hold IVI_MAX_MESSAGE_BUF_SIZE characters, since no size is passed
    // in.
    if (errorElaboration != nullptr)
        std::snprintf(errorElaboration, IVI_MAX_MESSAGE_BUF_SIZE, "%s", copy.elaboration.c_str());
    return VI_SUCCESS;
}

ViStatus Ivi_ClearErrorInfo(ViSession vi) {
    if (vi == VI_NULL) {
        tError = ErrorRecord{};
        return VI_SUCCESS;
    }
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    // Replaces the whole record, so a held error no longer blocks later ones that come without
    // overwrite.
    f.s().error = ErrorRecord{};
    return VI_SUCCESS;
}

ViStatus Ivi_ParamPositionError(ViInt32 parameterPosition) {
    if (parameterPosition < 1 || parameterPosition > 8)
        return IVI_ERROR_INVALID_PARAMETER;
    // Relies on the eight parameter codes being consecutive: position 3 gives VI_ERROR_PARAMETER1
    // + 2, which is VI_ERROR_PARAMETER3.
    return VI_ERROR_PARAMETER1 + (parameterPosition - 1);
}

// A status text depends on no session: any handle, live or not, gets it.
ViStatus Ivi_GetSpecificDriverStatusDesc(ViSession vi, ViStatus statusCode, ViChar messageBuf[],
                                         IviStringValueTablePtr additionalTableToSearch) {
    (void)vi;
    if (messageBuf == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    if (additionalTableToSearch != nullptr) {
        // The caller's table comes first, so its texts override the built-in ones. It must end
        // with a row whose string is null, as nothing else stops the loop.
        for (const IviStringValueEntry *row = additionalTableToSearch; row->string != nullptr;
             ++row) {
            if (row->value == statusCode) {
                std::snprintf(messageBuf, IVI_MAX_MESSAGE_BUF_SIZE, "%s", row->string);
                return VI_SUCCESS;
            }
        }
    }
    for (const auto &row : kStatusTexts) {
        if (row.status == statusCode) {
            std::snprintf(messageBuf, IVI_MAX_MESSAGE_BUF_SIZE, "%s", row.text);
            return VI_SUCCESS;
        }
    }
    ViChar visaText[IVI_MAX_MESSAGE_BUF_SIZE] = "";
    // Compared with VI_SUCCESS exactly, because VISA answers an unknown code with a positive
    // warning, which a test for non-negative would accept.
    if (viStatusDesc(VI_NULL, statusCode, visaText) == VI_SUCCESS) {
        std::snprintf(messageBuf, IVI_MAX_MESSAGE_BUF_SIZE, "%s", visaText);
        return VI_SUCCESS;
    }
    // The cast to ViUInt32 comes first to keep eight hex digits where long has 64 bits: -1 prints
    // as 0xFFFFFFFF without sign extension. The buffer is filled even though a warning is
    // returned.
    std::snprintf(messageBuf, IVI_MAX_MESSAGE_BUF_SIZE, "Unknown status code 0x%08lX.",
                  (unsigned long)(ViUInt32)statusCode);
    return VI_WARN_UNKNOWN_STATUS;
}

} // extern "C"
