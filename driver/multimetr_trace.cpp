// The driver's trace lines that are more than a fixed text: a text with a
// value, built in tempstring without printf formatting, and the lock frame
// of the public functions (the lock, the unlock and their lines).
#include "multimetr_private.h"

#include <charconv>
#include <cstring>

// Puts text and then the value's characters into tempstring, cut to its 254
// characters, and appends it when the switch is on.
static void TraceComposed(int enabled, const char *text, const char *value, size_t valueLength) {
    size_t used = std::strlen(text);
    if (used > TEMPSTRING_SIZE - 1)
        used = TEMPSTRING_SIZE - 1;
    std::memcpy(tempstring, text, used);
    if (valueLength > TEMPSTRING_SIZE - 1 - used)
        valueLength = TEMPSTRING_SIZE - 1 - used;
    std::memcpy(tempstring + used, value, valueLength);
    tempstring[used + valueLength] = '\0';
    multimetr_Trace(enabled, tempstring);
}

// Room for any double in fixed notation with six decimals (309 digits, sign,
// point and decimals).
enum { VALUE_TEXT_SIZE = 400 };

struct FrameRow {
    const char *lockLine;    // Log1 line once the lock is taken, or VI_NULL
    const int *unlockSwitch; // switch of the unlock line
    const char *unlockLine;  // line once the lock is given back, or VI_NULL
    ViBoolean anySession;    // VI_NULL is served, without taking a lock
    ViBoolean lockDropped;   // the lock's status is dropped; its line always follows
    ViBoolean unlockNull;    // the exit calls the unlock for VI_NULL too (a no-op there)
};

// The lines' texts, the spelling of "season" included, are kept as they
// stand: the trace console has always shown them so.
static const FrameRow kFrames[] = {
    /* MULTIMETR_FRAME_QUIET */ {VI_NULL, &Log1, VI_NULL, VI_FALSE, VI_FALSE, VI_FALSE},
    /* MULTIMETR_FRAME_LOCKS */
    {"locks session", &Log1, "unlocks session", VI_FALSE, VI_FALSE, VI_FALSE},
    /* MULTIMETR_FRAME_LOCKED_SESSION */
    {"locked session", &Log1, "unlocked session", VI_FALSE, VI_FALSE, VI_FALSE},
    /* MULTIMETR_FRAME_LOCKED_SEASON */
    {"locked season", &Log1, "unlocked season", VI_FALSE, VI_FALSE, VI_FALSE},
    /* MULTIMETR_FRAME_UNLOCK_LINE */
    {VI_NULL, &Log1, "unlocks session", VI_FALSE, VI_FALSE, VI_FALSE},
    /* MULTIMETR_FRAME_ERROR_MESSAGE */
    {"locked season", &Log4, "unlocked season", VI_TRUE, VI_TRUE, VI_FALSE},
    /* MULTIMETR_FRAME_ERROR_INFO */
    {"locked season", &Log1, "unlocked season", VI_TRUE, VI_FALSE, VI_TRUE},
};

void multimetr_TraceInt(int enabled, const char *text, int value) {
    char digits[16];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    TraceComposed(enabled, text, digits, (size_t)(end.ptr - digits));
}

void multimetr_TraceReal(int enabled, const char *text, ViReal64 value) {
    char digits[VALUE_TEXT_SIZE];
    std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    TraceComposed(enabled, text, digits, (size_t)(end.ptr - digits));
}

ViStatus multimetr_EnterFrame(ViSession vi, multimetr_Frame frame, ViBoolean *callerHasLock) {
    const FrameRow &row = kFrames[frame];
    ViStatus status = VI_SUCCESS;

    if (row.anySession && vi == VI_NULL) {
        if (row.lockDropped && row.lockLine != VI_NULL)
            multimetr_Trace(Log1, row.lockLine);
        return VI_SUCCESS;
    }
    status = Ivi_LockSession(vi, callerHasLock);
    if (row.lockDropped)
        status = VI_SUCCESS;
    if (status >= 0 && row.lockLine != VI_NULL)
        multimetr_Trace(Log1, row.lockLine);
    return status;
}

ViStatus multimetr_LeaveFrame(ViSession vi, multimetr_Frame frame, ViBoolean *callerHasLock,
                              ViStatus result) {
    const FrameRow &row = kFrames[frame];

    // Called also after a failed lock, its status ignored: the engine gives
    // back only a lock that this thread holds (or, with a flag, one that the
    // flag says was taken).
    if (!(row.anySession && vi == VI_NULL) || row.unlockNull)
        Ivi_UnlockSession(vi, callerHasLock);
    if (row.unlockLine != VI_NULL)
        multimetr_Trace(*row.unlockSwitch, row.unlockLine);
    return result;
}
