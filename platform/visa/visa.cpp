// VISA stand-in: resource manager and instrument sessions with their
// attributes and buffer sizes, a per-session event queue, raw I/O without a
// device and the status texts. One mutex guards every object; a waiter on an
// event queue sleeps on its session's condition variable.
#include "visa.h"

#include "c_locale.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Imitates a VISA library with no hardware behind it: callers get numeric handles, and one
// registry maps each handle to a shared Object. A resource manager owns the sessions opened
// through it, and a session owns the event objects its waits produce, so closing a handle closes
// everything beneath it. Exported calls that use a handle's object take the registry mutex first,
// then use unlocked helpers that expect it to be held; the mutex is not recursive. Names are
// checked against a grammar table, attributes go through a table of member pointers, and events
// pass from viStandInQueueEvent through a session's queue to viWaitOnEvent.
enum class Kind { ResourceManager, Instrument, Event };

// Events a session keeps before further ones are lost.
constexpr size_t kMaxQueueLength = 50;
// In milliseconds, as VISA timeouts are. It is the starting value of VI_ATTR_TMO_VALUE;
// viWaitOnEvent goes by its own timeout argument instead.
constexpr ViUInt32 kDefaultTimeout = 2000;
constexpr ViUInt32 kDefaultBufferSize = 4096;

// One struct serves all three kinds, and fields that do not belong to an object's kind keep their
// defaults. The condition variable makes it impossible to copy, so objects are handled through
// shared_ptr.
struct Object {
    Kind kind = Kind::Instrument;
    ViObject parent = VI_NULL;             // resource manager of a session, session of an event
    std::unordered_set<ViObject> children; // what was opened through it, still open
    // Set when the object leaves the registry. A thread asleep in viWaitOnEvent still holds a
    // reference then, and learns from this flag that its session is gone.
    bool closed = false;

    // Instrument sessions
    std::string rsrcName;
    ViUInt16 intfType = 0;
    ViUInt16 intfNum = 0;
    ViUInt32 timeout = kDefaultTimeout;
    ViUInt16 rdBufMode = VI_FLUSH_DISABLE;
    ViUInt16 wrBufMode = VI_FLUSH_WHEN_FULL;
    ViUInt32 rdBufSize = kDefaultBufferSize;
    ViUInt32 wrBufSize = kDefaultBufferSize;
    ViUInt32 ioInBufSize = kDefaultBufferSize;
    ViUInt32 ioOutBufSize = kDefaultBufferSize;
    // Gates both queuing and waiting. Turning it off does not empty the queue: events already
    // there stay until viDiscardEvents removes them or a wait after re-enabling takes them.
    bool srqQueueEnabled = false;
    std::deque<ViEventType> queue;
    // Used together with Registry::mutex, which also guards the queue and the closed flag that its
    // waiters test.
    std::condition_variable queueChanged;

    // Event objects
    ViEventType eventType = 0;
};

// The handle table. An object is open exactly as long as its handle is in the map; a shared_ptr
// held elsewhere keeps the memory alive but not the handle.
struct Registry {
    std::mutex mutex;
    std::unordered_map<ViObject, std::shared_ptr<Object>> objects;
    ViObject next = 0x00010000;
};

// Never destroyed, so that calls made from other static destructors at exit
// still find it.
Registry &registry() {
    // A local static is initialised once even when several threads make the first call together,
    // so no separate set-up call is needed.
    static Registry *r = new Registry;
    return *r;
}

// Gives null for a handle that was never issued or is already closed. The caller must hold the
// registry mutex, here and in the helpers below that take the registry.
std::shared_ptr<Object> find(Registry &r, ViObject vi) {
    auto it = r.objects.find(vi);
    return it == r.objects.end() ? nullptr : it->second;
}

// Looks up an open object of the wanted kind: VI_ERROR_INV_OBJECT when there
// is none, VI_ERROR_NSUP_OPER when it is of another kind.
ViStatus lookup(Registry &r, ViObject vi, Kind kind, std::shared_ptr<Object> &out) {
    out = find(r, vi);
    if (!out)
        return VI_ERROR_INV_OBJECT;
    if (out->kind != kind)
        return VI_ERROR_NSUP_OPER;
    return VI_SUCCESS;
}

// Issues the next handle and links the object to its parent. Handles only count up and are not
// reused, so a stale handle cannot come to mean a newer object.
ViStatus addObject(Registry &r, std::shared_ptr<Object> obj, ViObject *handle) {
    // Refusing at the top value keeps the counter from wrapping round to 0, which is VI_NULL, and
    // then to handles that may still be open.
    if (r.next == 0xFFFFFFFFu)
        return VI_ERROR_ALLOC;
    ViObject h = r.next++;
    // Must come before the emplace below, which moves obj away and leaves it null.
    if (obj->parent != VI_NULL) {
        if (auto parent = find(r, obj->parent))
            parent->children.insert(h);
    }
    r.objects.emplace(h, std::move(obj));
    *handle = h;
    return VI_SUCCESS;
}

// Removes an object and everything opened through it, and wakes its waiters.
// Each object lists its own children, so that closing one costs the same
// however many other objects are open.
void closeObject(Registry &r, ViObject vi) {
    auto obj = find(r, vi);
    if (!obj)
        return;
    // Works on a copy, because each recursive call erases its child from obj->children and would
    // invalidate an iterator over the set itself.
    const std::vector<ViObject> children(obj->children.begin(), obj->children.end());
    for (ViObject child : children)
        closeObject(r, child);
    if (obj->parent != VI_NULL) {
        if (auto parent = find(r, obj->parent))
            parent->children.erase(vi);
    }
    // The flag is set before the wake-up so that a waiter, once it gets the mutex back, finds its
    // condition true and returns VI_ERROR_INV_OBJECT instead of going back to sleep.
    obj->closed = true;
    obj->queueChanged.notify_all();
    r.objects.erase(vi);
}

// ---- resource names ----

// Upper case in ASCII: a resource name is the same in every locale.
std::string upper(std::string s) {
    for (char &c : s)
        c = (char)CLocale_toupper((unsigned char)c);
    return s;
}

// The limit of nine digits keeps std::stoul in decimalIn from overflowing: 999999999 fits even
// where unsigned long has 32 bits. An empty string is no number.
bool isDecimal(const std::string &s) {
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal number from lo to hi.
bool decimalIn(const std::string &s, unsigned long lo, unsigned long hi) {
    if (!isDecimal(s))
        return false;
    unsigned long v = std::stoul(s);
    return v >= lo && v <= hi;
}

// A USB vendor or model id: decimal or 0x-prefixed hexadecimal, 16 bits.
bool usbId(const std::string &s) {
    // The test is for a capital X because parseResourceName has already put the whole name in
    // upper case. A bare "0X" is too short for this branch and then fails as a decimal number.
    if (s.size() > 2 && s[0] == '0' && s[1] == 'X') {
        std::string hex = s.substr(2);
        return hex.size() <= 4 && std::all_of(hex.begin(), hex.end(), [](char c) {
                   return CLocale_isxdigit((unsigned char)c) != 0;
               });
    }
    return decimalIn(s, 0, 0xFFFF);
}

// True for a non-empty string made of ASCII letters, digits and the characters in extra. The test
// for '\0' is needed because strchr also finds the terminator of extra, so a zero character would
// otherwise pass.
bool charsIn(const std::string &s, const char *extra) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [extra](char c) {
        return CLocale_isalnum((unsigned char)c) || (c != '\0' && std::strchr(extra, c) != nullptr);
    });
}

// Walks the text from dot to dot and wants exactly four numbers of at most three digits. "1.2.3"
// stops at three parts and is refused; a doubled or trailing dot gives an empty part, which
// decimalIn refuses.
bool ipv4(const std::string &s) {
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t dot = s.find('.', start);
        std::string part =
            s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!decimalIn(part, 0, 255) || part.size() > 3)
            return false;
        ++parts;
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return parts == 4;
}

// A host name, a dotted IPv4 address or a bracketed IPv6 address.
bool hostAddress(const std::string &s) {
    // Inside the brackets only the character set is checked, not the IPv6 structure. Empty
    // brackets miss this branch and fail the next test, which allows no brackets.
    if (s.size() > 2 && s.front() == '[' && s.back() == ']')
        return charsIn(s.substr(1, s.size() - 2), ":.%");
    if (!charsIn(s, ".-_"))
        return false;
    // Text of digits and dots alone must be a full IPv4 address and is not tried as a host name,
    // so "12345" and "1.2" are both refused.
    bool numeric =
        std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    if (numeric)
        return ipv4(s);
    return s.front() != '.' && s.back() != '.' && s.find("..") == std::string::npos;
}

// Splits at "::", keeping a bracketed IPv6 address whole. Empty parts are
// kept (and refused by the caller).
std::vector<std::string> splitSegments(const std::string &s) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    // For example "TCPIP0::[A::B]::INSTR" gives "TCPIP0", "[A::B]" and "INSTR": while depth is 1
    // the inner colons are copied like any other character. A name ending in "::" gives an empty
    // last part.
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '[')
            ++depth;
        else if (c == ']' && depth > 0)
            --depth;
        if (depth == 0 && c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            out.push_back(cur);
            cur.clear();
            // Skips the second colon of the pair; the loop's own increment skips the first.
            ++i;
            continue;
        }
        cur.push_back(c);
    }
    out.push_back(cur);
    return out;
}

// Drops a trailing resource class word when it is there.
bool dropClass(std::vector<std::string> &rest, const char *word) {
    if (!rest.empty() && rest.back() == word) {
        rest.pop_back();
        return true;
    }
    return false;
}

// The part checks take their vector by value, so dropping the class word changes only their own
// copy. Here either INTFC stands alone, naming the board itself, or there is a primary address
// with an optional secondary one. "GPIB0::5::INSTR" leaves {"5"} and passes; "GPIB0::INSTR" leaves
// nothing and is refused.
bool gpibRest(std::vector<std::string> rest) {
    if (rest.size() == 1 && rest[0] == "INTFC")
        return true;
    dropClass(rest, "INSTR");
    if (rest.empty() || rest.size() > 2)
        return false;
    return decimalIn(rest[0], 0, 30) && (rest.size() == 1 || decimalIn(rest[1], 0, 30));
}

// Serves both VXI and GPIB-VXI, which take a single logical address.
bool vxiRest(std::vector<std::string> rest) {
    dropClass(rest, "INSTR");
    return rest.size() == 1 && decimalIn(rest[0], 0, 255);
}

// A serial port is named entirely by the number in its first segment, so "ASRL1" and
// "ASRL1::INSTR" pass and anything more is refused.
bool asrlRest(std::vector<std::string> rest) {
    dropClass(rest, "INSTR");
    return rest.empty();
}

// With SOCKET, both host and port are required. Without it, a second part is taken as a device
// name: "TCPIP::HOST::5025" passes as an instrument whose device name is "5025", not as a port.
bool tcpipRest(std::vector<std::string> rest) {
    if (dropClass(rest, "SOCKET"))
        return rest.size() == 2 && hostAddress(rest[0]) && decimalIn(rest[1], 0, 65535);
    dropClass(rest, "INSTR");
    if (rest.empty() || rest.size() > 2)
        return false;
    return hostAddress(rest[0]) && (rest.size() == 1 || charsIn(rest[1], "_,."));
}

// At most one class word is dropped, RAW or INSTR. What remains is vendor id, model id and serial
// number, with an optional interface number up to 255.
bool usbRest(std::vector<std::string> rest) {
    if (!dropClass(rest, "RAW"))
        dropClass(rest, "INSTR");
    if (rest.size() < 3 || rest.size() > 4)
        return false;
    return usbId(rest[0]) && usbId(rest[1]) && charsIn(rest[2], "_-.") &&
           (rest.size() == 3 || decimalIn(rest[3], 0, 255));
}

// A decimal number from 0 to hi right after a fixed word ("CHASSIS1", "SLOT4").
bool numberAfter(const std::string &s, const char *word, unsigned long hi) {
    size_t n = std::strlen(word);
    // When s is shorter than the word, compare already gives a mismatch, so substr is reached only
    // with n within the string. "SLOT" without digits leaves an empty string and is refused.
    return s.compare(0, n, word) == 0 && decimalIn(s.substr(n), 0, hi);
}

// Accepts three spellings, told apart by the number of parts and the CHASSIS prefix. The prefix is
// tested first because "CHASSIS1::SLOT4" has two parts, just like device::function.
bool pxiRest(std::vector<std::string> rest) {
    dropClass(rest, "INSTR");
    // CHASSISn::SLOTm[::FUNCf]
    if ((rest.size() == 2 || rest.size() == 3) && rest[0].compare(0, 7, "CHASSIS") == 0)
        return numberAfter(rest[0], "CHASSIS", 0xFFFF) && numberAfter(rest[1], "SLOT", 0xFFFF) &&
               (rest.size() == 2 || numberAfter(rest[2], "FUNC", 7));
    // device::function
    if (rest.size() == 2)
        return decimalIn(rest[0], 0, 31) && decimalIn(rest[1], 0, 7);
    if (rest.size() != 1)
        return false;
    // [bus-]device[.function]
    std::string s = rest[0];
    // The function is cut off at the end first, then the bus at the front, leaving the device.
    // "1-3.2" gives function 2, then bus 1, then device 3.
    size_t dot = s.find('.');
    if (dot != std::string::npos) {
        if (!decimalIn(s.substr(dot + 1), 0, 7))
            return false;
        s = s.substr(0, dot);
    }
    size_t dash = s.find('-');
    if (dash != std::string::npos) {
        if (!decimalIn(s.substr(0, dash), 0, 255))
            return false;
        s = s.substr(dash + 1);
    }
    return decimalIn(s, 0, 31);
}

// Pairs an interface word with its type code and with the check for the segments that follow the
// first.
struct Interface {
    const char *name;
    ViUInt16 type;
    bool (*rest)(std::vector<std::string>);
};

// Words are compared whole, so the order of the rows does not matter although GPIB is a prefix of
// GPIB-VXI. They must be in upper case, since the name is converted before the comparison.
const Interface kInterfaces[] = {
    {"GPIB", VI_INTF_GPIB, gpibRest},    {"GPIB-VXI", VI_INTF_GPIB_VXI, vxiRest},
    {"VXI", VI_INTF_VXI, vxiRest},       {"ASRL", VI_INTF_ASRL, asrlRest},
    {"TCPIP", VI_INTF_TCPIP, tcpipRest}, {"USB", VI_INTF_USB, usbRest},
    {"PXI", VI_INTF_PXI, pxiRest},
};

// Parses a resource name by the VISA grammar (case-insensitive; the board
// number may be left out and is then 0).
ViStatus parseResourceName(const char *name, ViUInt16 &type, ViUInt16 &board) {
    // The length limit leaves room for the terminator, so viGetAttribute can later return any
    // accepted name whole in a buffer of VI_FIND_BUFLEN characters.
    if (name == nullptr || name[0] == '\0' || std::strlen(name) >= VI_FIND_BUFLEN)
        return VI_ERROR_INV_RSRC_NAME;
    std::vector<std::string> segs = splitSegments(upper(name));
    for (const auto &s : segs)
        if (s.empty())
            return VI_ERROR_INV_RSRC_NAME;
    const std::string &first = segs[0];
    size_t letters = 0;
    // A hyphen counts as part of the word after the first letter: "GPIB-VXI0" splits into
    // "GPIB-VXI" and "0", and "GPIB" into "GPIB" and an empty number.
    while (letters < first.size() && (CLocale_isalpha((unsigned char)first[letters]) ||
                                      (letters > 0 && first[letters] == '-')))
        ++letters;
    std::string intf = first.substr(0, letters);
    std::string num = first.substr(letters);
    if (intf.empty() || (!num.empty() && !decimalIn(num, 0, 0xFFFF)))
        return VI_ERROR_INV_RSRC_NAME;
    for (const auto &i : kInterfaces) {
        if (intf != i.name)
            continue;
        if (!i.rest(std::vector<std::string>(segs.begin() + 1, segs.end())))
            return VI_ERROR_INV_RSRC_NAME;
        // The outputs are written only once the whole name has passed; on an error they keep what
        // the caller put there.
        type = i.type;
        board = num.empty() ? 0 : (ViUInt16)std::stoul(num);
        return VI_SUCCESS;
    }
    // A well-formed first segment with an unknown interface word gets a different status from a
    // name that breaks the grammar.
    return VI_ERROR_RSRC_NFOUND;
}

// ---- attributes ----

enum class Width { U16, U32, Text };

// Describes one attribute. The width says which member pointer is used: u16 for U16, u32 for U32,
// and neither for Text, which viGetAttribute takes from rsrcName. A writable row must have a valid
// function, because viSetAttribute calls it without a null check, and must not be Text, because
// anything other than U16 is stored through u32.
struct AttrRow {
    ViAttr id;
    Kind kind;
    Width width;
    bool writable;
    ViUInt16 Object::*u16;
    ViUInt32 Object::*u32;
    bool (*valid)(ViAttrState); // for writable rows
};

// The stored timeout has 32 bits, while an attribute state may be wider. A larger value is refused
// here instead of being cut by the cast in viSetAttribute.
bool anyTimeout(ViAttrState v) {
    return v <= 0xFFFFFFFFull;
}
bool readBufMode(ViAttrState v) {
    return v == VI_FLUSH_ON_ACCESS || v == VI_FLUSH_DISABLE;
}
bool writeBufMode(ViAttrState v) {
    return v == VI_FLUSH_ON_ACCESS || v == VI_FLUSH_WHEN_FULL;
}

// Resource managers have no rows, so every attribute request on one gives VI_ERROR_NSUP_ATTR. The
// buffer sizes are read-only here and change through viSetBuf.
const AttrRow kAttributes[] = {
    {VI_ATTR_RSRC_NAME, Kind::Instrument, Width::Text, false, nullptr, nullptr, nullptr},
    {VI_ATTR_TMO_VALUE, Kind::Instrument, Width::U32, true, nullptr, &Object::timeout, anyTimeout},
    {VI_ATTR_RD_BUF_OPER_MODE, Kind::Instrument, Width::U16, true, &Object::rdBufMode, nullptr,
     readBufMode},
    {VI_ATTR_WR_BUF_OPER_MODE, Kind::Instrument, Width::U16, true, &Object::wrBufMode, nullptr,
     writeBufMode},
    {VI_ATTR_RD_BUF_SIZE, Kind::Instrument, Width::U32, false, nullptr, &Object::rdBufSize,
     nullptr},
    {VI_ATTR_WR_BUF_SIZE, Kind::Instrument, Width::U32, false, nullptr, &Object::wrBufSize,
     nullptr},
    {VI_ATTR_INTF_TYPE, Kind::Instrument, Width::U16, false, &Object::intfType, nullptr, nullptr},
    {VI_ATTR_INTF_NUM, Kind::Instrument, Width::U16, false, &Object::intfNum, nullptr, nullptr},
    {VI_ATTR_EVENT_TYPE, Kind::Event, Width::U32, false, nullptr, &Object::eventType, nullptr},
};

// Both id and kind must match: VI_ATTR_EVENT_TYPE is found on an event object but not on the
// session it came from.
const AttrRow *findAttr(const Object &obj, ViAttr id) {
    for (const auto &row : kAttributes)
        if (row.id == id && row.kind == obj.kind)
            return &row;
    return nullptr;
}

// ---- events ----

bool queueMechanism(ViUInt16 mechanism) {
    // The mechanism is a bit mask, so a value that combines the queue with other mechanisms counts
    // as well.
    return (mechanism & VI_QUEUE) != 0;
}

// The event types a disable, discard or wait acts on.
bool eventTypeOrAll(ViEventType t) {
    return t == VI_EVENT_SERVICE_REQ || t == VI_ALL_ENABLED_EVENTS;
}

// ---- status texts ----

struct StatusText {
    ViStatus status;
    const char *text;
};

// viStatusDesc searches this in order for an exact match. A status without a row gets a generic
// text with its number, so a newly returned status needs a row here to be described.
const StatusText kStatusTexts[] = {
    {VI_SUCCESS, "VI_SUCCESS: Operation completed successfully."},
    {VI_SUCCESS_EVENT_EN, "VI_SUCCESS_EVENT_EN: Specified event is already enabled for at least "
                          "one of the specified mechanisms."},
    {VI_SUCCESS_EVENT_DIS, "VI_SUCCESS_EVENT_DIS: Specified event is already disabled for at "
                           "least one of the specified mechanisms."},
    {VI_SUCCESS_QUEUE_EMPTY,
     "VI_SUCCESS_QUEUE_EMPTY: Operation completed successfully, but queue was already empty."},
    {VI_SUCCESS_MAX_CNT, "VI_SUCCESS_MAX_CNT: The number of bytes read is equal to the input "
                         "count."},
    {VI_SUCCESS_QUEUE_NEMPTY, "VI_SUCCESS_QUEUE_NEMPTY: Wait terminated successfully on receipt "
                              "of an event notification. There is still at least one more event "
                              "occurrence available for this session."},
    {VI_WARN_QUEUE_OVERFLOW, "VI_WARN_QUEUE_OVERFLOW: The event queue overflowed; an event "
                             "occurrence was lost."},
    {VI_WARN_NULL_OBJECT, "VI_WARN_NULL_OBJECT: The specified object reference is uninitialized."},
    {VI_WARN_UNKNOWN_STATUS, "VI_WARN_UNKNOWN_STATUS: The status code passed to the operation "
                             "could not be interpreted."},
    {VI_WARN_NSUP_BUF, "VI_WARN_NSUP_BUF: The specified buffer is not supported."},
    {VI_ERROR_SYSTEM_ERROR, "VI_ERROR_SYSTEM_ERROR: Unknown system error (miscellaneous error)."},
    {VI_ERROR_INV_OBJECT, "VI_ERROR_INV_OBJECT: The given session or object reference is "
                          "invalid."},
    {VI_ERROR_RSRC_NFOUND, "VI_ERROR_RSRC_NFOUND: Insufficient location information or resource "
                           "not present in the system."},
    {VI_ERROR_INV_RSRC_NAME, "VI_ERROR_INV_RSRC_NAME: Invalid resource reference specified. "
                             "Parsing error."},
    {VI_ERROR_INV_ACC_MODE, "VI_ERROR_INV_ACC_MODE: Invalid access mode."},
    {VI_ERROR_TMO, "VI_ERROR_TMO: Timeout expired before operation completed."},
    {VI_ERROR_NSUP_ATTR, "VI_ERROR_NSUP_ATTR: The specified attribute is not defined or not "
                         "supported by the referenced session, event, or find list."},
    {VI_ERROR_NSUP_ATTR_STATE, "VI_ERROR_NSUP_ATTR_STATE: The specified state of the attribute is "
                               "not valid, or is not supported as defined by the session, event, "
                               "or find list."},
    {VI_ERROR_ATTR_READONLY, "VI_ERROR_ATTR_READONLY: The specified attribute is Read Only."},
    {VI_ERROR_INV_EVENT, "VI_ERROR_INV_EVENT: Specified event type is not supported by the "
                         "resource."},
    {VI_ERROR_INV_MECH, "VI_ERROR_INV_MECH: Invalid mechanism specified."},
    {VI_ERROR_HNDLR_NINSTALLED, "VI_ERROR_HNDLR_NINSTALLED: A handler is not currently installed "
                                "for the specified event."},
    {VI_ERROR_NENABLED, "VI_ERROR_NENABLED: The session must be enabled for events of the "
                        "specified type in order to receive them."},
    {VI_ERROR_ALLOC, "VI_ERROR_ALLOC: Insufficient system resources to perform necessary memory "
                     "allocation."},
    {VI_ERROR_INV_MASK, "VI_ERROR_INV_MASK: Invalid buffer mask specified."},
    {VI_ERROR_IO, "VI_ERROR_IO: Could not perform operation because of I/O error."},
    {VI_ERROR_NSUP_OPER, "VI_ERROR_NSUP_OPER: The given session or object reference does not "
                         "support this operation."},
    {VI_ERROR_INV_PARAMETER, "VI_ERROR_INV_PARAMETER: The value of some parameter (which "
                             "parameter is not known) is invalid."},
    {VI_ERROR_INV_SIZE, "VI_ERROR_INV_SIZE: Invalid size of window specified."},
    {VI_ERROR_USER_BUF, "VI_ERROR_USER_BUF: A specified user buffer is not valid or cannot be "
                        "accessed for the required size."},
};

// The checks that disabling and discarding events share: an instrument
// session, the service-request event (or all events) and a mask of known
// mechanisms. Called with the registry locked.
ViStatus lookupForDisable(Registry &r, ViSession vi, ViEventType eventType, ViUInt16 mechanism,
                          std::shared_ptr<Object> &obj) {
    const ViStatus st = lookup(r, vi, Kind::Instrument, obj);
    if (st < 0)
        return st;
    if (!eventTypeOrAll(eventType))
        return VI_ERROR_INV_EVENT;
    // A zero mask names no mechanism at all and is refused like an unknown bit.
    if ((mechanism & ~VI_ALL_MECH) != 0 || mechanism == 0)
        return VI_ERROR_INV_MECH;
    return VI_SUCCESS;
}

} // namespace

extern "C" {

// Each call creates a separate manager with its own handle, so closing one closes only the
// sessions opened through that one.
ViStatus viOpenDefaultRM(ViSession *rmSession) {
    if (rmSession == nullptr)
        return VI_ERROR_USER_BUF;
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    auto obj = std::make_shared<Object>();
    obj->kind = Kind::ResourceManager;
    ViStatus st = addObject(r, std::move(obj), rmSession);
    if (st < 0)
        *rmSession = VI_NULL;
    return st;
}

ViStatus viOpen(ViSession rmSession, ViConstRsrc resourceName, ViAccessMode accessMode,
                ViUInt32 openTimeout, ViSession *vi) {
    (void)openTimeout; // no device to wait for
    // Once the pointer is known to be usable, the handle is cleared, so that every later error
    // return leaves VI_NULL in it.
    if (vi == nullptr)
        return VI_ERROR_USER_BUF;
    *vi = VI_NULL;
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Object> rm;
    ViStatus st = lookup(r, rmSession, Kind::ResourceManager, rm);
    if (st < 0)
        return st;
    // Exclusive and shared lock may each be asked for, but not both at once. The mode is checked
    // only; no lock state is kept in the session.
    const ViAccessMode known = VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK | VI_LOAD_CONFIG;
    if ((accessMode & ~known) != 0 ||
        (accessMode & (VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK)) == (VI_EXCLUSIVE_LOCK | VI_SHARED_LOCK))
        return VI_ERROR_INV_ACC_MODE;
    ViUInt16 type = 0;
    ViUInt16 board = 0;
    st = parseResourceName(resourceName, type, board);
    if (st < 0)
        return st;
    auto obj = std::make_shared<Object>();
    obj->kind = Kind::Instrument;
    obj->parent = rmSession;
    // Keeps the spelling the caller used; upper case is only for parsing. The name cannot be null
    // here, since parseResourceName refuses that.
    obj->rsrcName = resourceName;
    obj->intfType = type;
    obj->intfNum = board;
    return addObject(r, std::move(obj), vi);
}

ViStatus viClose(ViObject vi) {
    // A null handle gives a warning, which is not negative and so passes a caller's test for st <
    // 0. A handle closed before gives an error instead.
    if (vi == VI_NULL)
        return VI_WARN_NULL_OBJECT;
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    if (!find(r, vi))
        return VI_ERROR_INV_OBJECT;
    closeObject(r, vi);
    return VI_SUCCESS;
}

ViStatus viGetAttribute(ViObject vi, ViAttr attrName, void *attrValue) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    auto obj = find(r, vi);
    if (!obj)
        return VI_ERROR_INV_OBJECT;
    const AttrRow *row = findAttr(*obj, attrName);
    if (row == nullptr)
        return VI_ERROR_NSUP_ATTR;
    if (attrValue == nullptr)
        return VI_ERROR_USER_BUF;
    // The caller's variable must have the width of the attribute: 16 bits, 32 bits, or a character
    // buffer of VI_FIND_BUFLEN. The void pointer gives no way to check this.
    switch (row->width) {
    case Width::U16:
        *(ViUInt16 *)attrValue = (*obj).*(row->u16);
        break;
    case Width::U32:
        *(ViUInt32 *)attrValue = (*obj).*(row->u32);
        break;
    case Width::Text:
        std::snprintf((char *)attrValue, VI_FIND_BUFLEN, "%s", obj->rsrcName.c_str());
        break;
    }
    return VI_SUCCESS;
}

ViStatus viSetAttribute(ViObject vi, ViAttr attrName, ViAttrState attrValue) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    auto obj = find(r, vi);
    if (!obj)
        return VI_ERROR_INV_OBJECT;
    const AttrRow *row = findAttr(*obj, attrName);
    if (row == nullptr)
        return VI_ERROR_NSUP_ATTR;
    if (!row->writable)
        return VI_ERROR_ATTR_READONLY;
    // The value is tested at full width before the casts below narrow it, and a refused value
    // leaves the old one in place.
    if (!row->valid(attrValue))
        return VI_ERROR_NSUP_ATTR_STATE;
    if (row->width == Width::U16)
        (*obj).*(row->u16) = (ViUInt16)attrValue;
    else
        (*obj).*(row->u32) = (ViUInt32)attrValue;
    return VI_SUCCESS;
}

// Gives the same size to each buffer named in the mask: VI_READ_BUF | VI_WRITE_BUF with 8192 sets
// rdBufSize and wrBufSize and leaves the two I/O sizes alone. The mask is checked first, so a
// wrong one changes nothing.
ViStatus viSetBuf(ViSession vi, ViUInt16 mask, ViUInt32 size) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Object> obj;
    ViStatus st = lookup(r, vi, Kind::Instrument, obj);
    if (st < 0)
        return st;
    const ViUInt16 known = VI_READ_BUF | VI_WRITE_BUF | VI_IO_IN_BUF | VI_IO_OUT_BUF;
    if (mask == 0 || (mask & ~known) != 0)
        return VI_ERROR_INV_MASK;
    if (mask & VI_READ_BUF)
        obj->rdBufSize = size;
    if (mask & VI_WRITE_BUF)
        obj->wrBufSize = size;
    if (mask & VI_IO_IN_BUF)
        obj->ioInBufSize = size;
    if (mask & VI_IO_OUT_BUF)
        obj->ioOutBufSize = size;
    return VI_SUCCESS;
}

ViStatus viEnableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism,
                       ViEventFilter context) {
    (void)context;
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Object> obj;
    ViStatus st = lookup(r, vi, Kind::Instrument, obj);
    if (st < 0)
        return st;
    if (eventType != VI_EVENT_SERVICE_REQ)
        return VI_ERROR_INV_EVENT;
    // Only the queue is offered: this layer has no handler installation.
    if (mechanism == VI_HNDLR || mechanism == VI_SUSPEND_HNDLR)
        return VI_ERROR_HNDLR_NINSTALLED;
    // The mechanism must be exactly VI_QUEUE here; the queue combined with a handler bit is
    // refused, whereas disabling and discarding accept such masks.
    if (mechanism != VI_QUEUE)
        return VI_ERROR_INV_MECH;
    if (obj->srqQueueEnabled)
        return VI_SUCCESS_EVENT_EN;
    obj->srqQueueEnabled = true;
    return VI_SUCCESS;
}

ViStatus viDisableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Object> obj;
    const ViStatus st = lookupForDisable(r, vi, eventType, mechanism, obj);
    if (st < 0)
        return st;
    if (!queueMechanism(mechanism) || !obj->srqQueueEnabled)
        return VI_SUCCESS_EVENT_DIS;
    obj->srqQueueEnabled = false;
    return VI_SUCCESS;
}

ViStatus viDiscardEvents(ViSession vi, ViEventType eventType, ViUInt16 mechanism) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Object> obj;
    const ViStatus st = lookupForDisable(r, vi, eventType, mechanism, obj);
    if (st < 0)
        return st;
    // Discarding does not need the event to be enabled, so events left over after viDisableEvent
    // can still be cleared.
    if (!queueMechanism(mechanism) || obj->queue.empty())
        return VI_SUCCESS_QUEUE_EMPTY;
    obj->queue.clear();
    return VI_SUCCESS;
}

ViStatus viWaitOnEvent(ViSession vi, ViEventType inEventType, ViUInt32 timeout,
                       ViEventType *outEventType, ViEvent *outContext) {
    Registry &r = registry();
    // A unique_lock, because the condition variable must release the mutex while it sleeps;
    // otherwise no other thread could queue an event or close the session.
    std::unique_lock lock(r.mutex);
    // This reference keeps the object and its condition variable alive while the thread sleeps,
    // even if another thread closes the session and the registry drops it.
    std::shared_ptr<Object> obj;
    ViStatus st = lookup(r, vi, Kind::Instrument, obj);
    if (st < 0)
        return st;
    if (!eventTypeOrAll(inEventType))
        return VI_ERROR_INV_EVENT;
    if (!obj->srqQueueEnabled)
        return VI_ERROR_NENABLED;
    // Tested under the mutex before sleeping and after every wake-up, so an event queued earlier
    // is taken at once and a spurious wake-up is ignored. With a timeout of 0 the wait is a plain
    // poll.
    auto ready = [&obj] { return obj->closed || !obj->queue.empty(); };
    // Infinite needs its own branch: VISA defines it as 0xFFFFFFFF, which counted as milliseconds
    // would end after about 49.7 days.
    if (timeout == VI_TMO_INFINITE)
        obj->queueChanged.wait(lock, ready);
    else
        obj->queueChanged.wait_for(lock, std::chrono::milliseconds(timeout), ready);
    // Tested before the queue, so a closed session is reported even when events were still
    // waiting, and no event object is created under a handle that is gone.
    if (obj->closed)
        return VI_ERROR_INV_OBJECT;
    if (obj->queue.empty())
        return VI_ERROR_TMO;
    ViEventType type = obj->queue.front();
    obj->queue.pop_front();
    // Only a caller that asks for the context gets an event object. It is a child of the session
    // and lives until viClose is called on it, on the session or on the manager.
    if (outContext != nullptr) {
        auto ev = std::make_shared<Object>();
        ev->kind = Kind::Event;
        ev->parent = vi;
        ev->eventType = type;
        st = addObject(r, std::move(ev), outContext);
        if (st < 0) {
            *outContext = VI_NULL;
            return st;
        }
    }
    if (outEventType != nullptr)
        *outEventType = type;
    // Tells the caller whether to come back: with two events queued, the first wait returns
    // VI_SUCCESS_QUEUE_NEMPTY and the second VI_SUCCESS.
    return obj->queue.empty() ? VI_SUCCESS : VI_SUCCESS_QUEUE_NEMPTY;
}

// Puts an event into a session's queue in place of a device. The session must be enabled first, or
// nothing is queued.
ViStatus viStandInQueueEvent(ViSession vi, ViEventType eventType) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Object> obj;
    ViStatus st = lookup(r, vi, Kind::Instrument, obj);
    if (st < 0)
        return st;
    if (eventType != VI_EVENT_SERVICE_REQ)
        return VI_ERROR_INV_EVENT;
    if (!obj->srqQueueEnabled)
        return VI_ERROR_NENABLED;
    // With 50 events waiting, the new one is dropped and the older ones stay. The result is a
    // warning, so a test for st < 0 does not notice the loss.
    if (obj->queue.size() >= kMaxQueueLength)
        return VI_WARN_QUEUE_OVERFLOW;
    obj->queue.push_back(eventType);
    // Wakes every waiter on this session. The first to get the mutex takes the event; the others
    // find the queue empty again and sleep on for the rest of their time.
    obj->queueChanged.notify_all();
    return VI_SUCCESS;
}

// Reports the full count as written without reading the buffer. A null buffer is accepted only
// with a count of 0.
static ViStatus writeNothing(ViSession vi, ViConstBuf buf, ViUInt32 count, ViUInt32 *retCount) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Object> obj;
    ViStatus st = lookup(r, vi, Kind::Instrument, obj);
    if (st < 0)
        return st;
    if (buf == nullptr && count > 0)
        return VI_ERROR_USER_BUF;
    if (retCount != nullptr)
        *retCount = count;
    return VI_SUCCESS;
}

ViStatus viWrite(ViSession vi, ViConstBuf buf, ViUInt32 count, ViUInt32 *retCount) {
    return writeNothing(vi, buf, count, retCount);
}

ViStatus viBufWrite(ViSession vi, ViConstBuf buf, ViUInt32 count, ViUInt32 *retCount) {
    return writeNothing(vi, buf, count, retCount);
}

ViStatus viRead(ViSession vi, ViBuf buf, ViUInt32 count, ViUInt32 *retCount) {
    (void)buf;
    (void)count;
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Object> obj;
    ViStatus st = lookup(r, vi, Kind::Instrument, obj);
    if (st < 0)
        return st;
    // Returns at once without waiting for the session's timeout. The count is set to 0 and the
    // buffer is left untouched, so the caller must not use its contents.
    if (retCount != nullptr)
        *retCount = 0;
    return VI_ERROR_TMO; // no device: nothing ever arrives
}

ViStatus viReadSTB(ViSession vi, ViUInt16 *status) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Object> obj;
    ViStatus st = lookup(r, vi, Kind::Instrument, obj);
    if (st < 0)
        return st;
    if (status == nullptr)
        return VI_ERROR_USER_BUF;
    *status = 0;
    return VI_SUCCESS;
}

// Needs no lock, since it reads only the constant table, and it accepts any handle, even a closed
// one. The buffer must hold VI_FIND_BUFLEN characters.
ViStatus viStatusDesc(ViObject vi, ViStatus status, ViChar desc[]) {
    (void)vi; // the texts do not depend on the session
    if (desc == nullptr)
        return VI_ERROR_USER_BUF;
    for (const auto &row : kStatusTexts) {
        if (row.status == status) {
            std::snprintf(desc, VI_FIND_BUFLEN, "%s", row.text);
            return VI_SUCCESS;
        }
    }
    // The cast to 32 bits comes first so that a negative status is not sign-extended where long
    // has 64 bits: -1 prints as 0xFFFFFFFF, not as sixteen digits.
    std::snprintf(desc, VI_FIND_BUFLEN, "Unknown status code 0x%08lX.",
                  (unsigned long)(ViUInt32)status);
    return VI_WARN_UNKNOWN_STATUS;
}

} // extern "C"
