// Sessions of the IVI engine stand-in: the table of live sessions, the
// re-entrant session lock, session creation from the option string, the
// inherent attributes, disposal and the switches.
#include "ivi_internal.h"

#include "visa.h"

#include <cstdio>
#include <cstring>

namespace ivi {

namespace {

// Handles start far from the VISA layer's so that a mix-up fails clearly.
constexpr ViUInt64 kFirstHandle = 0x49560001ULL;

struct Table {
    std::mutex mutex;
    std::unordered_map<ViSession, std::shared_ptr<Session>> sessions;
    ViUInt64 next = kFirstHandle;
};

// Never destroyed, so that calls made from static destructors at exit still
// find it (and sessions left open at exit are not reported as leaks).
Table &table() {
    static Table *t = new Table;
    return *t;
}

// The reference that keeps the thread's last-found session (tLast) alive.
// When the thread ends (for the main thread: before the static destructors,
// which may still call the engine), the entry is emptied and no longer
// filled.
thread_local bool tLastGone = false;
struct LastOwner {
    std::shared_ptr<Session> session;
    ~LastOwner() {
        tLast.handle = VI_NULL;
        tLast.raw = nullptr;
        tLastGone = true;
    }
};
thread_local LastOwner tLastOwner;

void forgetLast() {
    tLast.handle = VI_NULL;
    tLast.raw = nullptr;
    if (!tLastGone)
        tLastOwner.session.reset();
}

void rememberLast(ViSession vi, const std::shared_ptr<Session> &s) {
    if (tLast.pins != 0 || tLastGone)
        return;
    tLastOwner.session = s;
    tLast.handle = vi;
    tLast.raw = s.get();
}

} // namespace

constinit thread_local LastFound tLast{VI_NULL, nullptr, 0};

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
    attrs.clear();
    lastAttrId = 0;
    lastAttr = nullptr;
    tables.clear();
    coercions.clear();
    interchange.clear();
    pending.clear();
    setup.clear();
    simulate = rangeCheck = queryStatus = cache = recordCoercions = nullptr;
    interchangeCheck = ioSession = rmSession = checkStatusCallback = nullptr;
}

std::shared_ptr<Session> findSession(ViSession vi) {
    if (vi == VI_NULL)
        return nullptr;
    if (tLast.handle == vi && tLast.raw != nullptr) {
        if (!tLast.raw->disposedFlag.load(std::memory_order_acquire))
            return tLastOwner.session;
        if (tLast.pins == 0)
            forgetLast();
        return nullptr;
    }
    Table &t = table();
    std::shared_ptr<Session> s;
    {
        std::lock_guard l(t.mutex);
        auto it = t.sessions.find(vi);
        if (it != t.sessions.end())
            s = it->second;
    }
    if (s)
        rememberLast(vi, s);
    return s;
}

namespace {
// The live session of a handle for the length of one call that takes or
// drops its lock outside a frame: the thread's last-found session pinned, so
// that it needs no reference count of its own; any other held by one.
class CallSession {
  public:
    explicit CallSession(ViSession vi) {
        Session *s = tLast.raw;
        if (vi != VI_NULL && tLast.handle == vi && s != nullptr &&
            !s->disposedFlag.load(std::memory_order_acquire)) {
            raw_ = s;
            pinned_ = true;
            ++tLast.pins;
        } else {
            keep_ = findSession(vi);
            raw_ = keep_.get();
        }
    }
    ~CallSession() {
        if (pinned_)
            --tLast.pins;
    }
    CallSession(const CallSession &) = delete;
    CallSession &operator=(const CallSession &) = delete;
    Session *operator->() const { return raw_; }
    explicit operator bool() const { return raw_ != nullptr; }

  private:
    std::shared_ptr<Session> keep_;
    Session *raw_ = nullptr;
    bool pinned_ = false;
};
} // namespace

void Frame::enterSlow(ViSession vi) {
    s_ = findSession(vi);
    if (s_)
        enter(s_.get());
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

    auto s = std::make_shared<Session>();
    const StoreEntry *entry = nullptr;
    std::vector<StoreEntry> store;
    if (!options.logicalName.empty()) {
        st = readStore(store, elaboration);
        if (st < 0) {
            recordOn(VI_NULL, st, elaboration.c_str());
            return st;
        }
        for (const auto &e : store) {
            if (equalText(e.name, options.logicalName)) {
                entry = &e;
                break;
            }
        }
        if (entry == nullptr) {
            const std::string text = "Option LogicalName: \"" + options.logicalName +
                                     "\" is no logical name of the configuration store.";
            recordOn(VI_NULL, IVI_ERROR_BAD_OPTION_VALUE, text.c_str());
            return IVI_ERROR_BAD_OPTION_VALUE;
        }
    }

    addInherentAttributes(*s, specificPrefix, options);
    if (entry != nullptr) {
        s->logicalName = entry->name;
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

    Table &t = table();
    {
        std::lock_guard l(t.mutex);
        if (t.next > 0xFFFFFFFFULL) {
            if (rm != VI_NULL)
                viClose(rm);
            recordOn(VI_NULL, IVI_ERROR_OUT_OF_MEMORY, "No session handle is left.");
            return IVI_ERROR_OUT_OF_MEMORY;
        }
        s->handle = (ViSession)t.next++;
        t.sessions.emplace(s->handle, s);
    }
    *newVi = s->handle;
    return VI_SUCCESS;
}

ViStatus Ivi_Dispose(ViSession vi) {
    if (vi == VI_NULL)
        return IVI_ERROR_INVALID_SESSION_HANDLE;
    Table &t = table();
    std::shared_ptr<Session> s;
    {
        std::lock_guard l(t.mutex);
        auto it = t.sessions.find(vi);
        if (it == t.sessions.end())
            return IVI_ERROR_INVALID_SESSION_HANDLE;
        s = it->second;
        t.sessions.erase(it);
    }
    if (tLast.handle == vi && tLast.pins == 0)
        forgetLast();

    s->lock.lock(); // waits for another thread's holds to end
    s->disposed = true;
    s->disposedFlag.store(true, std::memory_order_release);
    const ViSession rm = s->rmSession ? s->rmSession->ses : VI_NULL;
    if (rm != VI_NULL)
        viClose(rm);
    // A callback may dispose of its own session while the engine still works
    // on it: the contents then go with the last reference.
    if (s->frames == 0)
        s->clearContents();
    const int holds = s->apiHolds + 1;
    s->apiHolds = 0;
    s->lock.release(holds);
    return VI_SUCCESS;
}

ViInt32 Ivi_LiveSessionCount(void) {
    Table &t = table();
    std::lock_guard l(t.mutex);
    return (ViInt32)t.sessions.size();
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
    CallSession s(vi);
    if (!s)
        return IVI_ERROR_INVALID_SESSION_HANDLE;
    if (callerHasLock != nullptr && *callerHasLock != VI_FALSE) {
        Frame f(vi); // the caller holds it already: only the handle is checked
        return f.status();
    }
    s->lock.lock();
    if (s->disposed) {
        s->lock.unlock();
        return IVI_ERROR_INVALID_SESSION_HANDLE;
    }
    ++s->apiHolds;
    if (callerHasLock != nullptr)
        *callerHasLock = VI_TRUE;
    return VI_SUCCESS;
}

ViStatus Ivi_UnlockSession(ViSession vi, ViBoolean *callerHasLock) {
    CallSession s(vi);
    if (!s)
        return IVI_ERROR_INVALID_SESSION_HANDLE;
    if (callerHasLock != nullptr && *callerHasLock == VI_FALSE)
        return VI_SUCCESS;
    if (!s->lock.heldByMe())
        return IVI_ERROR_INVALID_PARAMETER;
    // This thread holds the lock, so the counters are its own.
    if (s->apiHolds == 0 || s->disposed)
        return IVI_ERROR_INVALID_PARAMETER;
    --s->apiHolds;
    s->lock.unlock();
    if (callerHasLock != nullptr)
        *callerHasLock = VI_FALSE;
    return VI_SUCCESS;
}

} // extern "C"
