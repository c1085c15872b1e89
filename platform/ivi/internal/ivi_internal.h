// Inner records of the IVI engine stand-in, shared by its source files: the
// session with its lock, attributes and records, the session table and the
// per-call frame that finds a session and holds its lock. Not part of the
// engine's interface.
#ifndef IVI_INTERNAL_H
#define IVI_INTERNAL_H

#include "ivi_engine.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ivi {

enum class Type { Int32, Real64, String, Boolean, Session, Addr };

// Attributes whose value lives elsewhere than in the attribute itself.
enum class Special { None, PrimaryError, SecondaryError, Elaboration };

// Any callback, kept as a generic function pointer and cast back to its type.
using AnyFn = void (*)();

template <typename F> AnyFn toAny(F f) {
    return reinterpret_cast<AnyFn>(f);
}
template <typename F> F fromAny(AnyFn f) {
    return reinterpret_cast<F>(f);
}

struct Attribute {
    ViAttr id = 0;
    std::string name;
    Type type = Type::Int32;
    ViInt32 flags = 0;
    Special special = Special::None;
    bool addedByDriver = false;

    ViInt32 i32 = 0;
    ViReal64 r64 = 0.0;
    std::string str;
    ViBoolean b = VI_FALSE;
    ViSession ses = VI_NULL;
    ViAddr addr = nullptr;

    bool valid = false;     // the cached value may be returned
    bool setByUser = false; // set without IVI_VAL_DONT_MARK_AS_SET_BY_USER
    bool warned = false;    // an interchange warning was given for it

    AnyFn read = nullptr;
    AnyFn write = nullptr;
    AnyFn check = nullptr;
    AnyFn coerce = nullptr;
    RangeTableCallbackPtr rangeTableCallback = nullptr;
    IviRangeTablePtr table = nullptr;
    ViInt32 comparePrecision = 0;
    std::vector<ViAttr> invalidates;
};

struct ErrorRecord {
    ViStatus primary = VI_SUCCESS;
    ViStatus secondary = VI_SUCCESS;
    std::string elaboration;
};

// A table made by Ivi_RangeTableNew: the public record first, so that the
// record's address is the object's.
struct OwnedTable {
    OwnedTable() = default;
    OwnedTable(const OwnedTable &) = delete;
    OwnedTable &operator=(const OwnedTable &) = delete;
    ~OwnedTable(); // leaves the registry of run-time tables
    IviRangeTable pub{};
    ViSession owner = VI_NULL;
    std::vector<IviRangeTableEntry> entries; // room + 1: a last end entry that stays
    std::vector<std::string> words;          // the copied command strings
};

// A "setup" line of a logical name: attribute name or id, and value text.
struct SetupLine {
    std::string attribute;
    std::string value;
    uint64_t line = 0;
};

// A number of the calling thread, never 0 and never that of another live
// thread (the address of a thread-local byte).
inline std::uintptr_t threadToken() {
    static thread_local char marker;
    return reinterpret_cast<std::uintptr_t>(&marker);
}

// Re-entrant lock: held by one thread at a time, any number of times. Taking
// a free lock costs one atomic exchange; waiters sleep on a condition
// variable. A thread that ends while it holds the lock leaves it held.
class SessionLock {
  public:
    void lock() {
        const std::uintptr_t me = threadToken();
        if (owner_.load(std::memory_order_relaxed) == me) {
            ++count_;
            return;
        }
        std::uintptr_t expected = 0;
        if (!owner_.compare_exchange_strong(expected, me))
            wait(me);
        count_ = 1;
    }
    void unlock() { release(1); }
    // Drops holds of the calling thread (all of them at disposal).
    void release(int holds) {
        count_ -= holds;
        if (count_ > 0)
            return;
        count_ = 0;
        owner_.store(0);
        if (waiters_.load() > 0)
            wake();
    }
    bool heldByMe() const { return owner_.load(std::memory_order_relaxed) == threadToken(); }

  private:
    void wait(std::uintptr_t me);
    void wake();

    std::atomic<std::uintptr_t> owner_{0}; // token of the holding thread, 0 when free
    int count_ = 0;                        // holds; touched by the holder only
    std::atomic<int> waiters_{0};
    std::mutex m_;
    std::condition_variable cv_;
};

// A string handed over by Ivi_SetValInStringCallback while the read or
// coerce callback of the attribute runs.
struct PendingText {
    ViAttr id = 0;
    bool set = false;
    std::string value;
};

// A session lives in a slot of the session table (ivi_session.cpp). Slots are
// never freed: a slot whose session is disposed of is cleared and later
// holds a new session under a new handle, so that a stale handle can always
// be compared with the slot's present one without touching freed memory.
struct Session {
    // The live handle, VI_NULL while the slot holds no session. Written only
    // under lock; read before the lock as a quick test and again under it.
    std::atomic<ViSession> handle{VI_NULL};
    SessionLock lock;

    // Everything below is guarded by lock.
    bool disposed = false; // disposed of while routines still ran on it
    int apiHolds = 0;      // holds taken by Ivi_LockSession
    int frames = 0;        // engine routines running on the session
    std::unordered_map<ViAttr, Attribute> attrs;
    // The attribute found last: most calls name the same one again. Map
    // nodes stay where they are and attributes are only removed all at once
    // (clearContents), so the pointer stays good until then.
    ViAttr lastAttrId = 0;
    Attribute *lastAttr = nullptr;
    ErrorRecord error;
    bool needToCheckStatus = false;
    std::deque<std::string> coercions;
    std::deque<std::string> interchange;
    std::vector<std::unique_ptr<OwnedTable>> tables;
    std::vector<PendingText> pending;
    std::vector<SetupLine> setup;
    std::string logicalName;
    std::string storeFile; // the configuration store that the setup came from

    Attribute *simulate = nullptr;
    Attribute *rangeCheck = nullptr;
    Attribute *queryStatus = nullptr;
    Attribute *cache = nullptr;
    Attribute *recordCoercions = nullptr;
    Attribute *interchangeCheck = nullptr;
    Attribute *ioSession = nullptr;
    Attribute *rmSession = nullptr;
    Attribute *checkStatusCallback = nullptr;

    // The table's own bookkeeping, guarded by the table's mutex.
    ViUInt32 number = 0;     // the slot's number, fixed
    ViUInt32 generation = 0; // of the present or the next handle of the slot
    ViUInt32 nextFree = 0;   // next slot of the free list

    void clearContents();
};

// The slot that a handle names (the low bits of the handle), or null when
// there is none. Constant time: the table is a fixed directory of blocks of
// slots that are made once and never freed.
Session *slotOf(ViSession vi);

// Hands a disposed slot back to the table once nothing runs on it.
void releaseSlot(Session &s);

// Finds a live session and holds its lock for the length of one engine
// routine. status() is IVI_ERROR_INVALID_SESSION_HANDLE when there is none.
//
// Why a look-up needs neither the table's mutex nor a reference count (each
// invariant with the test, run under ThreadSanitizer, that guards it):
// 1. Slots are never freed: a block of slots, once made, stays for the whole
//    process, so any handle, stale or made up, is compared with memory that
//    is always there (Lock.ReadersOfHeldValuesSeeTheWritesInOrderUntilDisposal,
//    Sessions.DeadHandlesFailEverywhere).
// 2. A slot's handle changes only under the slot's lock (set when the new
//    session is complete, VI_NULL at disposal). A handle that still matches
//    once the lock is held therefore stays live until the lock is released;
//    the test before the lock only spares dead handles the wait
//    (Lock.WaiterOfADisposedSessionFailsCleanly,
//    Lock.StaleHandlesNeverReachTheSessionThatTookTheirPlace).
// 3. Everything else in a session is read and written under its lock only,
//    and a new session is filled in under it before its handle is stored, so
//    the holder of the lock sees a complete session (Lock.ExcludesOtherThreads,
//    Lock.StaleHandlesNeverReachTheSessionThatTookTheirPlace).
// 4. A session is emptied only when no routine runs on it (frames == 0): at
//    disposal, or by the last routine when a callback disposed of it under
//    them; and its slot goes back to the table only after that, so a slot is
//    never used again while a routine still works in it
//    (Sessions.CallbackMayDisposeOfItsOwnSession).
// 5. A slot's generation only grows and a slot whose generations are used up
//    is retired, so no handle is given twice
//    (Sessions.HandlesAreUniqueAndNeverReused,
//    Sessions.HandlesStayUniqueOverManyOpenings,
//    Sessions.ManyLiveSessionsEachFindTheirOwn).
// 6. Locks are taken in one order: a session's lock, then the table's mutex
//    or the run-time tables' registry. Creation takes the table's mutex and
//    lets it go before it locks the new slot; a slot is handed back after
//    the session's lock is released (Lock.RunTimeTableWritesRaceDisposalCleanly).
class Frame {
  public:
    explicit Frame(ViSession vi) {
        Session *s = slotOf(vi);
        if (s == nullptr || s->handle.load(std::memory_order_acquire) != vi)
            return;
        s->lock.lock();
        if (s->handle.load(std::memory_order_relaxed) != vi) {
            s->lock.unlock(); // disposed of while this thread waited
            return;
        }
        ++s->frames;
        raw_ = s;
        status_ = VI_SUCCESS;
    }
    ~Frame() {
        if (raw_ == nullptr)
            return;
        // The last routine on a session disposed of under it empties it.
        const bool release = --raw_->frames == 0 && raw_->disposed;
        if (release)
            raw_->clearContents();
        raw_->lock.unlock();
        if (release)
            releaseSlot(*raw_);
    }
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;
    ViStatus status() const { return status_; }
    Session &s() { return *raw_; }

  private:
    Session *raw_ = nullptr;
    ViStatus status_ = IVI_ERROR_INVALID_SESSION_HANDLE;
};

// The error record of the calling thread (VI_NULL).
ErrorRecord &threadError();
// Sets a record under the overwrite rule.
void recordError(ErrorRecord &rec, bool overwrite, ViStatus primary, ViStatus secondary,
                 const char *elaboration);
// Records on the calling thread's record, or on a live session.
void recordOn(ViSession vi, ViStatus primary, const char *elaboration);

// Writes text under the IVI buffer rule; the result is the routine's status.
ViStatus copyOut(const std::string &text, ViInt32 bufSize, ViChar *buf);

// Appends to a bounded list of records (coercions, interchange warnings).
void appendRecord(std::deque<std::string> &list, std::string text);

// Text of a real value for records: shortest form that reads back the same.
std::string realText(ViReal64 value);

// Cuts a text to IVI_MAX_MESSAGE_LEN characters.
std::string cutMessage(const char *text);

// Range-table helpers shared with the attribute code.
ViInt32 toInt32(ViReal64 value);
// Index of the first row that holds value (shared-bound rule), or -1.
ViInt32 rowForValue(IviRangeTablePtr table, ViReal64 value);
ViInt32 rowCount(IviRangeTablePtr table);

bool equalText(const std::string &a, const std::string &b); // case-insensitive
std::string trim(const std::string &text);

// Session creation from the option string and the configuration store.
struct Options {
    bool simulate = false;
    bool rangeCheck = true;
    bool queryInstrStatus = false;
    bool cache = true;
    bool recordCoercions = false;
    bool interchangeCheck = false;
    std::string driverSetup;
    std::string logicalName;
};
ViStatus parseOptions(const char *text, Options &out, std::string &elaboration);

struct StoreEntry {
    std::string name;
    std::string resource;
    std::string options;
    bool hasResource = false;
    bool hasOptions = false;
    uint64_t optionsLine = 0; // where the options stand in the store
    std::vector<SetupLine> setup;
};
// What a reading of the configuration store keeps: its path and the entry
// of the logical name asked for, when the store has it.
struct Store {
    std::string path;
    bool found = false;
    StoreEntry entry;
};
// Reads the configuration store in one pass, checking all of it, and keeps
// the entry of `name` (matched without regard to case and to blanks around
// it). An absent file is an empty store; a path that is no regular file
// fails at once. What the reading holds is bounded whatever the file.
ViStatus readStore(const std::string &name, Store &store, std::string &elaboration);
std::string storePath();

// What the calling thread's last resolution of a logical name found (the
// store's path and the name's entry), handed over beside the option string
// it gave: the next session made on the thread from that same option string
// takes the name from it, so that the store is read once per open and the
// name needs no room in the option string. False when there is none; every
// call forgets it.
bool takeResolved(const char *optionString, Store &store);

// Whether a set with these option flags may write the attribute: 0, or the
// refusal of the set path.
ViStatus writable(const Attribute &a, ViInt32 opt);

// Adds the inherent attributes of a new session.
void addInherentAttributes(Session &s, const char *prefix, const Options &options);

} // namespace ivi

#endif // IVI_INTERNAL_H
