// Scriptable stand-in for the simulated instrument's I/O functions (see
// instrument_double.h). Declared by visa_custom.h, so that the driver's
// sources compile against it unchanged.
#include "instrument_double.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>

#include "visa.h"
#include "visa_custom.h"

namespace {

struct DoubleState {
    std::map<std::string, ScriptedAnswer> answers;
    // Answers scripted for a query once a command has been written, by command.
    std::multimap<std::string, std::pair<std::string, ScriptedAnswer>> answersAfter;
    std::vector<std::string> writes;
    std::vector<ViSession> opened;
    std::vector<Exchange> exchanges;
    std::map<std::string, int> serviceRequests;
    std::string lastQuery;
    ViStatus openStatus = 0;
    ViSession openLeftover = VI_NULL;
};

DoubleState &state() {
    static DoubleState s;
    return s;
}

// The answer to a query text, or null when none is scripted.
const ScriptedAnswer *answerFor(const std::string &query) {
    auto it = state().answers.find(query);
    return it == state().answers.end() ? nullptr : &it->second;
}

// A command was written: the answers scripted for after it take effect.
void written(const std::string &command) {
    DoubleState &s = state();
    auto [first, last] = s.answersAfter.equal_range(command);
    for (auto it = first; it != last; ++it)
        s.answers[it->second.first] = it->second.second;
}

// Hands an answer back through the places that follow the read format.
ViStatus deliver(const ScriptedAnswer *answer, const char *readFmt, va_list args) {
    if (answer == nullptr)
        return 0;
    if (answer->status < 0)
        return answer->status;
    if (std::strcmp(readFmt, "%le") == 0) {
        *va_arg(args, ViReal64 *) = answer->real;
    } else if (std::strcmp(readFmt, "%hd") == 0) {
        *va_arg(args, ViInt16 *) = (ViInt16)answer->integer;
    } else if (std::strcmp(readFmt, "%ld") == 0) {
        *va_arg(args, ViInt32 *) = answer->integer;
    } else if (std::strcmp(readFmt, "%#s") == 0) {
        ViInt32 *count = va_arg(args, ViInt32 *);
        ViChar *buffer = va_arg(args, ViChar *);
        // At most the buffer's size less the NUL, as the count hands it in.
        size_t room = *count > 0 ? (size_t)*count - 1 : 0;
        size_t n = answer->text.size() < room ? answer->text.size() : room;
        std::memcpy(buffer, answer->text.data(), n);
        buffer[n] = '\0';
        *count = (ViInt32)(n + 1);
    } else if (std::strncmp(readFmt, "%ld,", 4) == 0) {
        // The error query: code, then the message (into 256 bytes).
        *va_arg(args, ViInt32 *) = answer->integer;
        ViChar *message = va_arg(args, ViChar *);
        size_t n = answer->text.size() < 255 ? answer->text.size() : 255;
        std::memcpy(message, answer->text.data(), n);
        message[n] = '\0';
    }
    return answer->status;
}

// The conversion character of the first conversion in a write format ("%%"
// is none), or 0 when it has none.
char conversionOf(const char *format) {
    for (const char *p = format; *p != '\0'; p++) {
        if (*p != '%')
            continue;
        p++;
        if (*p == '%')
            continue;
        while (*p != '\0' && std::strchr("-+ #0123456789.lhL", *p) != nullptr)
            p++;
        return *p;
    }
    return 0;
}

// The count that a "%#s" read hands in before its buffer, without moving
// the caller's argument list.
long countIn(const char *readFmt, va_list args) {
    if (std::strcmp(readFmt, "%#s") != 0)
        return -1;
    va_list copy;
    va_copy(copy, args);
    ViInt32 *count = va_arg(copy, ViInt32 *);
    va_end(copy);
    return count == nullptr ? -2 : *count;
}

} // namespace

void PrintTo(const Exchange &e, std::ostream *os) {
    static const char *const calls[] = {"printf", "scanf", "queryf", "read", "write"};
    *os << calls[e.call] << "(\"" << e.format << "\"";
    if (e.call == Exchange::QUERYF)
        *os << ", \"" << e.readFormat << "\"";
    if (e.argument == 'd')
        *os << ", int " << e.integer;
    if (e.argument == 'e')
        *os << ", double " << e.real;
    if (e.argument == 's')
        *os << ", \"" << e.text << "\"";
    if (e.call == Exchange::PRINTF && e.argument == 0)
        *os << ", spare " << e.integer;
    if (e.count != -1)
        *os << ", count " << e.count;
    *os << ")";
}

const std::vector<Exchange> &double_exchanges() {
    return state().exchanges;
}

void double_clear_exchanges() {
    state().exchanges.clear();
}

void double_request_service_on(const std::string &text, int count) {
    state().serviceRequests[text] = count;
}

void double_reset() {
    DoubleState &s = state();
    s = DoubleState{};
    ScriptedAnswer idn;
    idn.text = "MULTIMETR";
    s.answers["*IDN?"] = idn;
    s.answers["*ESR?"] = ScriptedAnswer{};
    ScriptedAnswer fetch;
    fetch.real = 1.0;
    s.answers["FETC?"] = fetch;
    ScriptedAnswer range;
    range.real = 10.0;
    s.answers["RANGEQUERY?"] = range;
}

void double_answer(const std::string &query, const ScriptedAnswer &answer) {
    state().answers[query] = answer;
}

void double_answer_after(const std::string &command, const std::string &query,
                         const ScriptedAnswer &answer) {
    state().answersAfter.emplace(command, std::make_pair(query, answer));
}

void double_fail_open(ViStatus status, ViSession leftover) {
    state().openStatus = status;
    state().openLeftover = leftover;
}

const std::vector<std::string> &double_writes() {
    return state().writes;
}

const std::vector<ViSession> &double_opened() {
    return state().opened;
}

extern "C" {

ViStatus viCustomOpen(ViSession rmSession, ViConstRsrc resourceName, ViAccessMode accessMode,
                      ViUInt32 openTimeout, ViSession *io) {
    DoubleState &s = state();
    if (s.openStatus < 0) {
        *io = s.openLeftover;
        return s.openStatus;
    }
    // On a resource manager of the double's own: closing the engine's
    // resource manager (when a session is disposed) then does not end the
    // session, so that a test sees whether the driver itself closed it.
    static ViSession ownRm = VI_NULL;
    if (ownRm == VI_NULL && viOpenDefaultRM(&ownRm) < 0)
        ownRm = rmSession;
    ViStatus status = viOpen(ownRm, resourceName, accessMode, openTimeout, io);
    if (status >= 0)
        s.opened.push_back(*io);
    return status;
}

ViStatus viCustomSetAttribute(ViSession io, ViAttr attrName, ViAttrState attrValue) {
    return viSetAttribute(io, attrName, attrValue);
}

ViStatus viCustomSetBuf(ViSession io, ViUInt16 mask, ViUInt32 size) {
    return viSetBuf(io, mask, size);
}

ViStatus viCustomPrintf(ViSession io, ViConstString writeFmt, ...) {
    DoubleState &s = state();
    s.writes.push_back(writeFmt);
    s.lastQuery = writeFmt;
    Exchange e;
    e.call = Exchange::PRINTF;
    e.format = writeFmt;
    // The argument of the format's conversion; a text without one is
    // followed by a spare int, which is recorded as the integer.
    va_list args;
    va_start(args, writeFmt);
    switch (conversionOf(writeFmt)) {
    case 'd':
    case 'i':
        e.argument = 'd';
        e.integer = va_arg(args, int);
        break;
    case 'e':
    case 'f':
    case 'g':
        e.argument = 'e';
        e.real = va_arg(args, double);
        break;
    case 's': {
        e.argument = 's';
        const char *text = va_arg(args, const char *);
        e.text = text == nullptr ? "(null)" : text;
        break;
    }
    default:
        e.integer = va_arg(args, int);
        break;
    }
    va_end(args);
    s.exchanges.push_back(e);
    written(writeFmt);
    auto requests = s.serviceRequests.find(writeFmt);
    if (requests != s.serviceRequests.end())
        for (int i = 0; i < requests->second; i++)
            viStandInQueueEvent(io, VI_EVENT_SERVICE_REQ);
    return 0;
}

ViStatus viCustomScanf(ViSession, ViConstString readFmt, ...) {
    va_list args;
    va_start(args, readFmt);
    Exchange e;
    e.call = Exchange::SCANF;
    e.format = readFmt;
    e.count = countIn(readFmt, args);
    state().exchanges.push_back(e);
    ViStatus status = deliver(answerFor(state().lastQuery), readFmt, args);
    va_end(args);
    return status;
}

ViStatus viCustomQueryf(ViSession, ViConstString writeFmt, ViConstString readFmt, ...) {
    state().writes.push_back(writeFmt);
    va_list args;
    va_start(args, readFmt);
    Exchange e;
    e.call = Exchange::QUERYF;
    e.format = writeFmt;
    e.readFormat = readFmt;
    e.count = countIn(readFmt, args);
    state().exchanges.push_back(e);
    ViStatus status = deliver(answerFor(writeFmt), readFmt, args);
    va_end(args);
    return status;
}

ViStatus viCustomRead(ViSession, ViBuf buf, ViUInt32 count, ViUInt32 *retCount) {
    Exchange e;
    e.call = Exchange::READ;
    e.count = (long)count;
    state().exchanges.push_back(e);
    const ScriptedAnswer *answer = answerFor(state().lastQuery);
    if (state().lastQuery != "*IDN?" || answer == nullptr)
        return 0;
    if (answer->status < 0)
        return answer->status;
    size_t n = answer->text.size() < count ? answer->text.size() : count;
    std::memcpy(buf, answer->text.data(), n);
    if (retCount != VI_NULL)
        *retCount = (ViUInt32)n;
    return 0;
}

ViStatus viCustomWrite(ViSession, ViConstBuf buf, ViUInt32 count, ViUInt32 *) {
    state().writes.push_back(std::string((const char *)buf, count));
    Exchange e;
    e.call = Exchange::WRITE;
    e.format = std::string((const char *)buf, count);
    state().exchanges.push_back(e);
    written(e.format);
    return 0;
}

int viCustomRandom(void) {
    return std::rand() & 0x7FFF;
}

} // extern "C"
