// Sessions of the IVI engine stand-in: the table of live sessions, the
// re-entrant session lock, session creation from the option string, the
// inherent attributes, disposal and the switches.
#include "ivi_internal.h"

#include "visa.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace ivi {

namespace {

// A handle is the slot's number in its low 16 bits and the slot's generation
// in its high 16 bits. Generations start far from the VISA layer's handles,
// so that a mix-up fails clearly (the first handle is 0x49560001), and grow
// by one each time the slot is used again; a slot whose generations are used
// up is retired. No handle is therefore ever given twice. Slot 0 is never
// used, so that no handle has 0 in its low bits.
constexpr ViUInt32 kSlotBits = 16;
constexpr ViUInt32 kSlotMask = (1u << kSlotBits) - 1;
constexpr ViUInt32 kFirstGeneration = 0x4956;
constexpr ViUInt32 kLastGeneration = 0xFFFF;
constexpr ViUInt32 kBlockBits = 8;
constexpr ViUInt32 kBlockSize = 1u << kBlockBits;
constexpr ViUInt32 kBlocks = (kSlotMask + 1) / kBlockSize;

// Plain members only (a mutex and atomics), so that it is ready before any
// constructor runs and is never destroyed: calls made from static
// destructors at exit still find it, and sessions left open at exit are not
// reported as leaks (the blocks stay reachable).
struct Table {
    std::mutex mutex;
    std::atomic<Session *> blocks[kBlocks]; // each kBlockSize slots, made on first use
    ViUInt32 used = 0;                      // slots handed out so far (1 to used)
    ViUInt32 firstFree = 0;                 // free list of slots to use again, 0 at its end
    ViInt32 live = 0;                       // sessions not disposed of
};
static_assert(std::is_trivially_destructible_v<Table>);
constinit Table gTable{};

// A free slot under the table's mutex, with its generation set; null when
// no handle is left.
Session *takeSlot(Table &t) {
    if (t.firstFree != 0) {
        Session *s = slotOf(t.firstFree);
        t.firstFree = s->nextFree;
        s->nextFree = 0;
        return s;
    }
    if (t.used == kSlotMask)
        return nullptr;
    const ViUInt32 n = ++t.used;
    Session *block = t.blocks[n >> kBlockBits].load(std::memory_order_relaxed);
    if (block == nullptr) {
        block = new Session[kBlockSize];
        for (ViUInt32 i = 0; i < kBlockSize; ++i) {
            block[i].number = ((n >> kBlockBits) << kBlockBits) | i;
            block[i].generation = kFirstGeneration;
        }
        t.blocks[n >> kBlockBits].store(block, std::memory_order_release);
    }
    return &block[n & (kBlockSize - 1)];
}

} // namespace

Session *slotOf(ViSession vi) {
    const ViUInt32 n = (ViUInt32)vi & kSlotMask;
    if (n == 0)
        return nullptr;
    Session *block = gTable.blocks[n >> kBlockBits].load(std::memory_order_acquire);
    return block == nullptr ? nullptr : &block[n & (kBlockSize - 1)];
}

void releaseSlot(Session &s) {
    Table &t = gTable;
    std::lock_guard l(t.mutex);
    --t.live;
    if (s.generation == kLastGeneration)
        return; // retired: every handle of this slot has been given
    ++s.generation;
    s.nextFree = t.firstFree;
    t.firstFree = s.number;
}

// The slow half of SessionLock::lock: the holder's release wakes one waiter,
// which takes the lock if nobody else was faster. Waiter and releaser order
// their counter and lock word sequentially, so that no wake-up is lost.
void SessionLock::wait(std::uintptr_t me) {
    std::unique_lock l(m_);
    waiters_.fetch_add(1);
    cv_.wait(l, [&] {
        std::uintptr_t e = 0;
        return owner_.compare_exchange_strong(e, me);
    });
    waiters_.fetch_sub(1);
}

void SessionLock::wake() {
    std::lock_guard l(m_);
    cv_.notify_one();
}

void Session::clearContents() {
    disposed = false;
    attrs.clear();
    lastAttrId = 0;
    lastAttr = nullptr;
    error = ErrorRecord{};
    needToCheckStatus = false;
    tables.clear();
    coercions.clear();
    interchange.clear();
    pending.clear();
    setup.clear();
    logicalName.clear();
    storeFile.clear();
    simulate = rangeCheck = queryStatus = cache = recordCoercions = nullptr;
    interchangeCheck = ioSession = rmSession = checkStatusCallback = nullptr;
}

// ---- inherent attributes ----

namespace {

struct InherentRow {
    ViAttr id;
    const char *name;
    Type type;
    ViInt32 flags;
    Special special;
};

constexpr ViInt32 kUserReadOnly = IVI_VAL_NOT_USER_WRITABLE;
constexpr ViInt32 kReadOnly = IVI_VAL_NOT_USER_WRITABLE | IVI_VAL_NOT_WRITABLE;
constexpr ViInt32 kRecord = IVI_VAL_NOT_USER_WRITABLE | IVI_VAL_NEVER_CACHE;

const InherentRow kInherent[] = {
    {IVI_ATTR_RANGE_CHECK, "IVI_ATTR_RANGE_CHECK", Type::Boolean, 0, Special::None},
    {IVI_ATTR_QUERY_INSTRUMENT_STATUS, "IVI_ATTR_QUERY_INSTRUMENT_STATUS", Type::Boolean, 0,
     Special::None},
    {IVI_ATTR_CACHE, "IVI_ATTR_CACHE", Type::Boolean, 0, Special::None},
    {IVI_ATTR_SIMULATE, "IVI_ATTR_SIMULATE", Type::Boolean, kUserReadOnly, Special::None},
    {IVI_ATTR_RECORD_COERCIONS, "IVI_ATTR_RECORD_COERCIONS", Type::Boolean, 0, Special::None},
    {IVI_ATTR_DRIVER_SETUP, "IVI_ATTR_DRIVER_SETUP", Type::String, kReadOnly, Special::None},
    {IVI_ATTR_INTERCHANGE_CHECK, "IVI_ATTR_INTERCHANGE_CHECK", Type::Boolean, 0, Special::None},
    {IVI_ATTR_PRIMARY_ERROR, "IVI_ATTR_PRIMARY_ERROR", Type::Int32, kRecord, Special::PrimaryError},
    {IVI_ATTR_SECONDARY_ERROR, "IVI_ATTR_SECONDARY_ERROR", Type::Int32, kRecord,
     Special::SecondaryError},
    {IVI_ATTR_ERROR_ELABORATION, "IVI_ATTR_ERROR_ELABORATION", Type::String, kRecord,
     Special::Elaboration},
    {IVI_ATTR_CHANNEL_COUNT, "IVI_ATTR_CHANNEL_COUNT", Type::Int32, kUserReadOnly, Special::None},
    {IVI_ATTR_SPECIFIC_DRIVER_PREFIX, "IVI_ATTR_SPECIFIC_DRIVER_PREFIX", Type::String, kReadOnly,
     Special::None},
    {IVI_ATTR_IO_RESOURCE_DESCRIPTOR, "IVI_ATTR_IO_RESOURCE_DESCRIPTOR", Type::String, kReadOnly,
     Special::None},
    {IVI_ATTR_LOGICAL_NAME, "IVI_ATTR_LOGICAL_NAME", Type::String, kReadOnly, Special::None},
    {IVI_ATTR_VISA_RM_SESSION, "IVI_ATTR_VISA_RM_SESSION", Type::Session, kUserReadOnly,
     Special::None},
    {IVI_ATTR_IO_SESSION, "IVI_ATTR_IO_SESSION", Type::Session, kUserReadOnly, Special::None},
    {IVI_ATTR_IO_SESSION_TYPE, "IVI_ATTR_IO_SESSION_TYPE", Type::String, kReadOnly, Special::None},
    {IVI_ATTR_SUPPORTED_INSTRUMENT_MODELS, "IVI_ATTR_SUPPORTED_INSTRUMENT_MODELS", Type::String,
     kUserReadOnly, Special::None},
    {IVI_ATTR_GROUP_CAPABILITIES, "IVI_ATTR_GROUP_CAPABILITIES", Type::String, kUserReadOnly,
     Special::None},
    {IVI_ATTR_ENGINE_MAJOR_VERSION, "IVI_ATTR_ENGINE_MAJOR_VERSION", Type::Int32, kReadOnly,
     Special::None},
    {IVI_ATTR_ENGINE_MINOR_VERSION, "IVI_ATTR_ENGINE_MINOR_VERSION", Type::Int32, kReadOnly,
     Special::None},
    {IVI_ATTR_INSTRUMENT_FIRMWARE_REVISION, "IVI_ATTR_INSTRUMENT_FIRMWARE_REVISION", Type::String,
     kUserReadOnly, Special::None},
    {IVI_ATTR_INSTRUMENT_MANUFACTURER, "IVI_ATTR_INSTRUMENT_MANUFACTURER", Type::String,
     kUserReadOnly, Special::None},
    {IVI_ATTR_INSTRUMENT_MODEL, "IVI_ATTR_INSTRUMENT_MODEL", Type::String, kUserReadOnly,
     Special::None},
    {IVI_ATTR_SPECIFIC_DRIVER_VENDOR, "IVI_ATTR_SPECIFIC_DRIVER_VENDOR", Type::String,
     kUserReadOnly, Special::None},
    {IVI_ATTR_SPECIFIC_DRIVER_DESCRIPTION, "IVI_ATTR_SPECIFIC_DRIVER_DESCRIPTION", Type::String,
     kUserReadOnly, Special::None},
    {IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION,
     "IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION", Type::Int32, kUserReadOnly,
     Special::None},
    {IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION,
     "IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION", Type::Int32, kUserReadOnly,
     Special::None},
    // The driver's revision text needs no instrument: its callback runs while
    // simulating too.
    {IVI_ATTR_SPECIFIC_DRIVER_REVISION, "IVI_ATTR_SPECIFIC_DRIVER_REVISION", Type::String,
     kUserReadOnly | IVI_VAL_USE_CALLBACKS_FOR_SIMULATION, Special::None},
    {IVI_ATTR_ENGINE_REVISION, "IVI_ATTR_ENGINE_REVISION", Type::String, kReadOnly, Special::None},
    {IVI_ATTR_OPC_CALLBACK, "IVI_ATTR_OPC_CALLBACK", Type::Addr, IVI_VAL_HIDDEN, Special::None},
    {IVI_ATTR_CHECK_STATUS_CALLBACK, "IVI_ATTR_CHECK_STATUS_CALLBACK", Type::Addr, IVI_VAL_HIDDEN,
     Special::None},
};

const char kEngineRevision[] = "ovix IVI engine stand-in 1.0";

Attribute &attr(Session &s, ViAttr id) {
    return s.attrs.at(id);
}

} // namespace

void addInherentAttributes(Session &s, const char *prefix, const Options &options) {
    for (const auto &row : kInherent) {
        Attribute a;
        a.id = row.id;
        a.name = row.name;
        a.type = row.type;
        a.flags = row.flags;
        a.special = row.special;
        s.attrs.emplace(row.id, std::move(a));
    }
    attr(s, IVI_ATTR_RANGE_CHECK).b = options.rangeCheck ? VI_TRUE : VI_FALSE;
    attr(s, IVI_ATTR_QUERY_INSTRUMENT_STATUS).b = options.queryInstrStatus ? VI_TRUE : VI_FALSE;
    attr(s, IVI_ATTR_CACHE).b = options.cache ? VI_TRUE : VI_FALSE;
    attr(s, IVI_ATTR_SIMULATE).b = options.simulate ? VI_TRUE : VI_FALSE;
    attr(s, IVI_ATTR_RECORD_COERCIONS).b = options.recordCoercions ? VI_TRUE : VI_FALSE;
    attr(s, IVI_ATTR_INTERCHANGE_CHECK).b = options.interchangeCheck ? VI_TRUE : VI_FALSE;
    attr(s, IVI_ATTR_DRIVER_SETUP).str = options.driverSetup;
    attr(s, IVI_ATTR_CHANNEL_COUNT).i32 = 1;
    attr(s, IVI_ATTR_SPECIFIC_DRIVER_PREFIX).str = prefix;
    attr(s, IVI_ATTR_IO_SESSION_TYPE).str = "VISA";
    attr(s, IVI_ATTR_ENGINE_MAJOR_VERSION).i32 = 1;
    attr(s, IVI_ATTR_ENGINE_MINOR_VERSION).i32 = 0;
    attr(s, IVI_ATTR_ENGINE_REVISION).str = kEngineRevision;

    s.simulate = &attr(s, IVI_ATTR_SIMULATE);
    s.rangeCheck = &attr(s, IVI_ATTR_RANGE_CHECK);
    s.queryStatus = &attr(s, IVI_ATTR_QUERY_INSTRUMENT_STATUS);
    s.cache = &attr(s, IVI_ATTR_CACHE);
    s.recordCoercions = &attr(s, IVI_ATTR_RECORD_COERCIONS);
    s.interchangeCheck = &attr(s, IVI_ATTR_INTERCHANGE_CHECK);
    s.ioSession = &attr(s, IVI_ATTR_IO_SESSION);
    s.rmSession = &attr(s, IVI_ATTR_VISA_RM_SESSION);
    s.checkStatusCallback = &attr(s, IVI_ATTR_CHECK_STATUS_CALLBACK);
}

} // namespace ivi

using namespace ivi;

extern "C" {

ViStatus Ivi_SpecificDriverNew(ViConstString specificPrefix, ViConstString optionString,
                               ViSession *newVi) {
    // The logical name that its resolution handed over beside this option
    // string; taken (and forgotten) by this call whatever follows.
    Store store;
    const bool resolved = takeResolved(optionString, store);
    if (newVi == nullptr) {
        recordOn(VI_NULL, IVI_ERROR_INVALID_PARAMETER, "Null address for the new session.");
        return IVI_ERROR_INVALID_PARAMETER;
    }
    *newVi = VI_NULL;
    if (specificPrefix == nullptr || specificPrefix[0] == '\0') {
        recordOn(VI_NULL, IVI_ERROR_INVALID_PARAMETER, "The driver prefix is empty.");
        return IVI_ERROR_INVALID_PARAMETER;
    }
    Options options;
    std::string elaboration;
    ViStatus st = parseOptions(optionString, options, elaboration);
    if (st < 0) {
        recordOn(VI_NULL, st, elaboration.c_str());
        return st;
    }
    const StoreEntry *entry = nullptr;
    if (resolved) {
        entry = &store.entry;
    } else if (!options.logicalName.empty()) {
        st = readStore(options.logicalName, store, elaboration);
        if (st < 0) {
            recordOn(VI_NULL, st, elaboration.c_str());
            return st;
        }
        entry = store.found ? &store.entry : nullptr;
        if (entry == nullptr) {
            const std::string text = "Option LogicalName: \"" + options.logicalName +
                                     "\" is no logical name of the configuration store.";
            recordOn(VI_NULL, IVI_ERROR_BAD_OPTION_VALUE, text.c_str());
            return IVI_ERROR_BAD_OPTION_VALUE;
        }
    }

    Table &t = gTable;
    Session *s = nullptr;
    {
        std::lock_guard l(t.mutex);
        s = takeSlot(t);
        if (s != nullptr)
            ++t.live;
    }
    if (s == nullptr) {
        recordOn(VI_NULL, IVI_ERROR_OUT_OF_MEMORY, "No session handle is left.");
        return IVI_ERROR_OUT_OF_MEMORY;
    }
    // The slot is this thread's alone until its handle is published; the
    // lock orders the contents before the handle for every later holder.
    std::lock_guard hold(s->lock);
    addInherentAttributes(*s, specificPrefix, options);
    if (entry != nullptr) {
        s->logicalName = entry->name;
        s->storeFile = store.path;
        s->setup = entry->setup;
        s->attrs.at(IVI_ATTR_LOGICAL_NAME).str = entry->name;
        s->attrs.at(IVI_ATTR_IO_RESOURCE_DESCRIPTOR).str = entry->resource;
    }
    // The resource manager for the driver's I/O session. A failure leaves
    // VI_NULL: only a session that opens an instrument needs it.
    ViSession rm = VI_NULL;
    if (viOpenDefaultRM(&rm) < 0)
        rm = VI_NULL;
    s->rmSession->ses = rm;
    const ViSession vi = (ViSession)((s->generation << kSlotBits) | s->number);
    s->handle.store(vi, std::memory_order_release);
    *newVi = vi;
    return VI_SUCCESS;
}

ViStatus Ivi_Dispose(ViSession vi) {
    Session *s = slotOf(vi);
    if (s == nullptr || s->handle.load(std::memory_order_acquire) != vi)
        return IVI_ERROR_INVALID_SESSION_HANDLE;
    s->lock.lock(); // waits for another thread's holds to end
    if (s->handle.load(std::memory_order_relaxed) != vi) {
        s->lock.unlock(); // another thread disposed of it meanwhile
        return IVI_ERROR_INVALID_SESSION_HANDLE;
    }
    s->handle.store(VI_NULL, std::memory_order_release);
    const ViSession rm = s->rmSession ? s->rmSession->ses : VI_NULL;
    if (rm != VI_NULL)
        viClose(rm);
    // A callback may dispose of its own session while the engine still works
    // on it: the last of those routines then empties it (~Frame).
    const int holds = s->apiHolds + 1;
    s->apiHolds = 0;
    const bool idle = s->frames == 0;
    if (idle)
        s->clearContents();
    else
        s->disposed = true;
    s->lock.release(holds);
    if (idle)
        releaseSlot(*s);
    return VI_SUCCESS;
}

ViInt32 Ivi_LiveSessionCount(void) {
    Table &t = gTable;
    std::lock_guard l(t.mutex);
    return t.live;
}

ViSession Ivi_IOSession(ViSession vi) {
    Frame f(vi);
    if (f.status() < 0)
        return VI_NULL;
    return f.s().ioSession->ses;
}

ViBoolean Ivi_Simulating(ViSession vi) {
    Frame f(vi);
    return f.status() < 0 ? VI_FALSE : (f.s().simulate->b ? VI_TRUE : VI_FALSE);
}

ViBoolean Ivi_RangeChecking(ViSession vi) {
    Frame f(vi);
    return f.status() < 0 ? VI_FALSE : (f.s().rangeCheck->b ? VI_TRUE : VI_FALSE);
}

ViBoolean Ivi_QueryInstrStatus(ViSession vi) {
    Frame f(vi);
    return f.status() < 0 ? VI_FALSE : (f.s().queryStatus->b ? VI_TRUE : VI_FALSE);
}

ViBoolean Ivi_NeedToCheckStatus(ViSession vi) {
    Frame f(vi);
    return f.status() < 0 ? VI_FALSE : (f.s().needToCheckStatus ? VI_TRUE : VI_FALSE);
}

ViStatus Ivi_SetNeedToCheckStatus(ViSession vi, ViBoolean needToCheck) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    f.s().needToCheckStatus = needToCheck != VI_FALSE;
    return VI_SUCCESS;
}

ViStatus Ivi_LockSession(ViSession vi, ViBoolean *callerHasLock) {
    Session *s = slotOf(vi);
    if (s == nullptr || s->handle.load(std::memory_order_acquire) != vi)
        return IVI_ERROR_INVALID_SESSION_HANDLE;
    if (callerHasLock != nullptr && *callerHasLock != VI_FALSE) {
        Frame f(vi); // the caller holds it already: only the handle is checked
        return f.status();
    }
    s->lock.lock();
    if (s->handle.load(std::memory_order_relaxed) != vi) {
        s->lock.unlock();
        return IVI_ERROR_INVALID_SESSION_HANDLE;
    }
    ++s->apiHolds;
    if (callerHasLock != nullptr)
        *callerHasLock = VI_TRUE;
    return VI_SUCCESS;
}

ViStatus Ivi_UnlockSession(ViSession vi, ViBoolean *callerHasLock) {
    Session *s = slotOf(vi);
    if (s == nullptr || s->handle.load(std::memory_order_acquire) != vi)
        return IVI_ERROR_INVALID_SESSION_HANDLE;
    if (callerHasLock != nullptr && *callerHasLock == VI_FALSE)
        return VI_SUCCESS;
    if (!s->lock.heldByMe())
        return IVI_ERROR_INVALID_PARAMETER;
    // This thread holds the lock, so the counters are its own.
    if (s->apiHolds == 0 || s->handle.load(std::memory_order_relaxed) != vi)
        return IVI_ERROR_INVALID_PARAMETER;
    --s->apiHolds;
    s->lock.unlock();
    if (callerHasLock != nullptr)
        *callerHasLock = VI_FALSE;
    return VI_SUCCESS;
}

} // extern "C"
