// Attributes of the IVI engine stand-in: creation, callbacks, flags,
// invalidations, the get, set and check paths with cache, range checking,
// coercion and simulation, the default check and min/max of range tables,
// coercion records and interchange warnings.
#include "ivi_internal.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

namespace ivi {

namespace {

// Where a get hands its value out: a typed variable, or a text buffer under
// the IVI buffer rule.
template <typename T> struct ValueOut {
    T *p;
    // getValue asks this before it runs any read callback, so a null pointer is refused without
    // I/O, and put() may then write without a test of its own.
    bool ok() const { return p != nullptr; }
    ViStatus put(const T &v, ViStatus result) const {
        *p = v;
        return result;
    }
};
struct TextOut {
    ViInt32 size;
    ViChar *buf;
    // A null buffer is accepted only together with size 0; with any other size the get is refused
    // before the attribute is read.
    bool ok() const { return size == 0 || buf != nullptr; }
    ViStatus put(const std::string &v, ViStatus result) const {
        // Any status of the copy other than VI_SUCCESS, warning or error, replaces the status of
        // the read; the read callback's own warning reaches the caller only when copyOut reports
        // VI_SUCCESS.
        const ViStatus st = copyOut(v, size, buf);
        return st != VI_SUCCESS ? st : result;
    }
};

// What differs between the attribute types: the callback types, where the
// value is kept, how it is handed in and out, and which types also name
// fields of the error record.
template <typename T> struct ScalarTraits {
    using Stored = T; // the value as the attribute keeps it
    using In = T;     // the value as a set or check hands it in
    using Out = ValueOut<T>;
    // ViInt32 and ViString hide this with true. For the other types getValue and setValue drop
    // their error-record branches at compile time, so those types need no recordOf, recordValue or
    // storeRecord.
    static constexpr bool hasRecord = false;
    // Every scalar counts as present, zero and a null ViAddr included; only text has a value that
    // setValue and checkValue refuse as missing.
    static bool present(T) { return true; }
    static T arg(const T &v) { return v; }
};
// Declared without a body, so a value type that has no specialisation fails to compile instead of
// falling back to some default behaviour.
template <typename T> struct Traits;
template <> struct Traits<ViInt32> : ScalarTraits<ViInt32> {
    static constexpr Type type = Type::Int32;
    using Read = ReadAttrViInt32_CallbackPtr;
    using Write = WriteAttrViInt32_CallbackPtr;
    using Check = CheckAttrViInt32_CallbackPtr;
    using Coerce = CoerceAttrViInt32_CallbackPtr;
    // Numeric types take part in range tables: runCheck falls back to defaultCheck and runCoerce
    // to the table's coerced values. Where this is false, both fallbacks are compiled out and only
    // callbacks can check or coerce.
    static constexpr bool numeric = true;
    static ViInt32 &value(Attribute &a) { return a.i32; }
    static ViReal64 toReal(ViInt32 v) { return (ViReal64)v; }
    static ViInt32 fromReal(ViReal64 v) { return toInt32(v); }
    static std::string text(ViInt32 v) { return std::to_string(v); }
    // The primary and secondary errors.
    static constexpr bool hasRecord = true;
    static Special recordOf(ViAttr id) {
        return id == IVI_ATTR_PRIMARY_ERROR     ? Special::PrimaryError
               : id == IVI_ATTR_SECONDARY_ERROR ? Special::SecondaryError
                                                : Special::None;
    }
    // Whatever is not PrimaryError is taken as the secondary error, so callers must rule out
    // Special::None first, as getValue does on both of its paths.
    static ViInt32 recordValue(const ErrorRecord &rec, Special sp) {
        return sp == Special::PrimaryError ? rec.primary : rec.secondary;
    }
    static void storeRecord(ErrorRecord &rec, Special sp, ViInt32 v) {
        (sp == Special::PrimaryError ? rec.primary : rec.secondary) = v;
    }
};
template <> struct Traits<ViReal64> : ScalarTraits<ViReal64> {
    static constexpr Type type = Type::Real64;
    using Read = ReadAttrViReal64_CallbackPtr;
    using Write = WriteAttrViReal64_CallbackPtr;
    using Check = CheckAttrViReal64_CallbackPtr;
    using Coerce = CoerceAttrViReal64_CallbackPtr;
    static constexpr bool numeric = true;
    static ViReal64 &value(Attribute &a) { return a.r64; }
    static ViReal64 toReal(ViReal64 v) { return v; }
    static ViReal64 fromReal(ViReal64 v) { return v; }
    static std::string text(ViReal64 v) { return realText(v); }
};
template <> struct Traits<ViBoolean> : ScalarTraits<ViBoolean> {
    static constexpr Type type = Type::Boolean;
    using Read = ReadAttrViBoolean_CallbackPtr;
    using Write = WriteAttrViBoolean_CallbackPtr;
    using Check = CheckAttrViBoolean_CallbackPtr;
    using Coerce = CoerceAttrViBoolean_CallbackPtr;
    static constexpr bool numeric = false;
    static ViBoolean &value(Attribute &a) { return a.b; }
    static ViReal64 toReal(ViBoolean v) { return (ViReal64)v; }
    static ViBoolean fromReal(ViReal64 v) { return v != 0.0 ? VI_TRUE : VI_FALSE; }
    static std::string text(ViBoolean v) { return v ? "VI_TRUE" : "VI_FALSE"; }
};
template <> struct Traits<ViSession> : ScalarTraits<ViSession> {
    static constexpr Type type = Type::Session;
    using Read = ReadAttrViSession_CallbackPtr;
    using Write = WriteAttrViSession_CallbackPtr;
    using Check = CheckAttrViSession_CallbackPtr;
    using Coerce = CoerceAttrViSession_CallbackPtr;
    static constexpr bool numeric = false;
    static ViSession &value(Attribute &a) { return a.ses; }
    static ViReal64 toReal(ViSession v) { return (ViReal64)v; }
    static ViSession fromReal(ViReal64 v) { return (ViSession)toInt32(v); }
    static std::string text(ViSession v) { return std::to_string(v); }
};
template <> struct Traits<ViAddr> : ScalarTraits<ViAddr> {
    static constexpr Type type = Type::Addr;
    using Read = ReadAttrViAddr_CallbackPtr;
    using Write = WriteAttrViAddr_CallbackPtr;
    using Check = CheckAttrViAddr_CallbackPtr;
    using Coerce = CoerceAttrViAddr_CallbackPtr;
    static constexpr bool numeric = false;
    static ViAddr &value(Attribute &a) { return a.addr; }
    static ViReal64 toReal(ViAddr) { return 0.0; }
    static ViAddr fromReal(ViReal64) { return nullptr; }
    static std::string text(ViAddr v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%p", v);
        return buf;
    }
};
// Text attributes keep their own copy; a null text cannot be set or checked.
template <> struct Traits<ViString> {
    static constexpr Type type = Type::String;
    using Read = ReadAttrViString_CallbackPtr;
    using Write = WriteAttrViString_CallbackPtr;
    using Check = CheckAttrViString_CallbackPtr;
    using Coerce = CoerceAttrViString_CallbackPtr;
    using Stored = std::string;
    using In = ViConstString;
    using Out = TextOut;
    static constexpr bool numeric = false;
    static std::string &value(Attribute &a) { return a.str; }
    static bool present(ViConstString v) { return v != nullptr; }
    // The pointer belongs to v and dies when v changes. setValue therefore hands it to the write
    // callback before it moves the text into the attribute, and a callback that wants to keep the
    // text must copy it.
    static ViConstString arg(const std::string &v) { return v.c_str(); }
    // The quotes let an empty text still show in a coercion record.
    static std::string text(const std::string &v) { return "\"" + v + "\""; }
    // The elaboration.
    static constexpr bool hasRecord = true;
    static Special recordOf(ViAttr id) {
        return id == IVI_ATTR_ERROR_ELABORATION ? Special::Elaboration : Special::None;
    }
    static std::string recordValue(const ErrorRecord &rec, Special) { return rec.elaboration; }
    static void storeRecord(ErrorRecord &rec, Special, ViConstString v) {
        rec.elaboration = cutMessage(v);
    }
};

// The attribute is not needed here; the parameter keeps one signature for all overloads, so that
// setValue and coercedAway can call sameValue for every stored type.
bool sameValue(const Attribute &a, ViInt32 x, ViInt32 y) {
    (void)a;
    return x == y;
}
// Two reals are the same to the attribute's significant digits (14 unless it
// states its own). An infinity is the same only as the same infinity, and NaN
// is the same as nothing: a difference with either is no measure of nearness.
bool sameValue(const Attribute &a, ViReal64 x, ViReal64 y) {
    // This test must come first: equal infinities would fail the finite test below, although they
    // count as the same value.
    if (x == y)
        return true;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // With a precision of 3, 100.0 and 100.05 are the same: the larger magnitude gives a tolerance
    // of 100.05 * 0.001, about 0.1, and they differ by 0.05. 100.0 and 100.2 differ by more than
    // their tolerance. Zero or a negative precision means 14.
    const int digits = a.comparePrecision > 0 ? a.comparePrecision : 14;
    // The tolerance is relative to the larger magnitude, so a value other than zero is never the
    // same as zero, however small it is.
    const double scale = std::fmax(std::fabs(x), std::fabs(y));
    return std::fabs(x - y) <= scale * std::pow(10.0, -digits);
}
template <typename T> bool sameValue(const Attribute &, const T &x, const T &y) {
    return x == y;
}

// Whether a coercion moved the value: a NaN handed back as NaN did not move.
template <typename T> bool coercedAway(const Attribute &a, const T &from, const T &to) {
    // sameValue calls NaN different from NaN, so without this exception each set of a NaN would be
    // recorded as a coercion.
    if constexpr (std::is_same_v<T, ViReal64>) {
        if (std::isnan(from) && std::isnan(to))
            return false;
    }
    return !sameValue(a, from, to);
}

// The slow path of findAttr: a hash look-up that remembers its hit for the next call. A miss
// leaves the remembered attribute as it was.
ViStatus lookUpAttr(Session &s, ViAttr id, Attribute *&a) {
    auto it = s.attrs.find(id);
    if (it == s.attrs.end())
        return IVI_ERROR_INVALID_ATTRIBUTE;
    a = &it->second;
    s.lastAttrId = id;
    s.lastAttr = a;
    return VI_SUCCESS;
}

// Compares with the attribute found last before going to the map. Even a get may change these two
// fields of the session, so the caller must hold the session's lock through a Frame.
inline ViStatus findAttr(Session &s, ViAttr id, Attribute *&a) {
    // The pointer test is needed as well as the id: lastAttrId starts at 0, and an id of 0 would
    // otherwise match before anything was found.
    if (s.lastAttr != nullptr && s.lastAttrId == id) {
        a = s.lastAttr;
        return VI_SUCCESS;
    }
    return lookUpAttr(s, id, a);
}

// An unknown id is reported before a wrong type. On a type mismatch a is already set, so callers
// must go by the status and not by the pointer.
ViStatus findTyped(Session &s, ViAttr id, Type type, Attribute *&a) {
    ViStatus st = findAttr(s, id, a);
    if (st < 0)
        return st;
    return a->type == type ? VI_SUCCESS : IVI_ERROR_TYPES_DO_NOT_MATCH;
}

// Lack of support is reported ahead of a lack of access. The user-only flag counts just for calls
// marked IVI_VAL_DIRECT_USER_CALL, so the driver can still read an attribute that is hidden from
// its user.
ViStatus readable(const Attribute &a, ViInt32 opt) {
    if (a.flags & IVI_VAL_NOT_SUPPORTED)
        return IVI_ERROR_ATTRIBUTE_NOT_SUPPORTED;
    if ((a.flags & IVI_VAL_NOT_READABLE) ||
        ((opt & IVI_VAL_DIRECT_USER_CALL) && (a.flags & IVI_VAL_NOT_USER_READABLE)))
        return IVI_ERROR_IVI_ATTR_NOT_READABLE;
    return VI_SUCCESS;
}

// Governs the read and write callbacks only; check, coerce and range-table callbacks run in
// simulation too. The session's simulate attribute must be in place before the first get or set
// comes here.
bool callbacksRun(const Session &s, const Attribute &a) {
    return !s.simulate->b || (a.flags & IVI_VAL_USE_CALLBACKS_FOR_SIMULATION);
}

// IVI_VAL_NEVER_CACHE wins when both flags are set. Otherwise either the session's cache setting
// or IVI_VAL_ALWAYS_CACHE is enough.
bool cacheOn(const Session &s, const Attribute &a) {
    if (a.flags & IVI_VAL_NEVER_CACHE)
        return false;
    return s.cache->b || (a.flags & IVI_VAL_ALWAYS_CACHE);
}

// Takes the stored value directly instead of going through getValue, so no callback, cache rule or
// interchange warning applies to the I/O session itself.
ViSession ioOf(const Session &s) {
    return s.ioSession->ses;
}

// The driver uses a value the user has not set: one warning per attribute.
void warnUse(Session &s, Attribute &a, ViInt32 opt) {
    // A warning needs all of this: the driver is asking and not the user, the attribute came
    // through addAttribute, the user is allowed to write it, has not done so, and no warning was
    // given before.
    if ((opt & IVI_VAL_DIRECT_USER_CALL) || !a.addedByDriver ||
        (a.flags & IVI_VAL_NOT_USER_WRITABLE) || a.setByUser || a.warned)
        return;
    // This mark outlives the warning's text: it stays after the record is fetched or cleared,
    // until Ivi_ResetInterchangeCheck takes it away.
    a.warned = true;
    appendRecord(s.interchange, "Attribute " + a.name + " was used without having been set.");
}

// Keeps the common case, interchange checking off, down to one test on the get path; the longer
// conditions are in warnUse.
inline void noteUse(Session &s, Attribute &a, ViInt32 opt) {
    if (s.interchangeCheck->b) [[unlikely]]
        warnUse(s, a, opt);
}

// Runs after a new value is stored, not when a set was skipped because the cached value was the
// same. It marks the attribute as the user's and makes the values that depend on it stale.
void noteSet(Session &s, Attribute &a, ViInt32 opt) {
    if (!(opt & IVI_VAL_DONT_MARK_AS_SET_BY_USER))
        a.setByUser = true;
    // Invalidation goes one level deep: if A invalidates B and B invalidates C, a set of A leaves
    // C valid. A driver that needs C refreshed must register it with A too.
    for (ViAttr dep : a.invalidates) {
        auto it = s.attrs.find(dep);
        if (it != s.attrs.end())
            it->second.valid = false;
    }
    if (a.id == IVI_ATTR_CACHE) { // values kept while the cache was off are stale
        for (auto &[id, other] : s.attrs)
            other.valid = false;
    }
}

void noteCoercion(Session &s, const Attribute &a, const std::string &from, const std::string &to) {
    if (s.recordCoercions->b)
        appendRecord(s.coercions,
                     "Attribute " + a.name + " was coerced from " + from + " to " + to + ".");
}

// The session's status check after the engine's own I/O for a user call.
ViStatus engineStatusCheck(ViSession vi, Session &s, const Attribute &a, ViInt32 opt) {
    // Only a user call triggers the check. Calls that driver callbacks make without
    // IVI_VAL_DIRECT_USER_CALL pass through, so one user call does not query the status again for
    // each nested get or set.
    if (!(opt & IVI_VAL_DIRECT_USER_CALL) || !s.queryStatus->b || s.simulate->b ||
        (a.flags & IVI_VAL_DONT_CHECK_STATUS))
        return VI_SUCCESS;
    ViAddr fn = s.checkStatusCallback->addr;
    if (fn == nullptr)
        return VI_SUCCESS;
    const ViStatus st = reinterpret_cast<IviCheckStatusCallbackPtr>(fn)(vi, ioOf(s));
    // Just errors come back; a warning from the status callback is dropped, so it cannot displace
    // the warning of a check, coerce or write.
    return st < 0 ? st : VI_SUCCESS;
}

// Keeps the first warning of several steps.
void keepWarning(ViStatus &warning, ViStatus st) {
    // If the check gives warning 5 and the write warning 7, the caller sees 5. Errors do not come
    // here; each step returns them at once.
    if (st > 0 && warning == VI_SUCCESS)
        warning = st;
}

// Chooses the table in force: a range-table callback, when set, replaces the stored table
// entirely. The result may be null together with VI_SUCCESS, which means that the attribute has no
// table, so callers must test for it.
ViStatus presentTable(ViSession vi, Attribute &a, ViConstString ch, IviRangeTablePtr &table) {
    table = nullptr;
    if (a.rangeTableCallback != nullptr) {
        // The table was set to null above, so a callback that succeeds without naming a table
        // means none. Its warnings become VI_SUCCESS.
        const ViStatus st = a.rangeTableCallback(vi, ch, a.id, &table);
        if (st < 0)
            return st;
        return VI_SUCCESS;
    }
    table = a.table;
    return VI_SUCCESS;
}

ViStatus defaultCheck(ViSession vi, Attribute &a, ViConstString ch, ViReal64 value) {
    IviRangeTablePtr table = nullptr;
    const ViStatus st = presentTable(vi, a, ch, table);
    if (st < 0)
        return st;
    // Without a table, or with one that has no rows array, there is nothing to check against and
    // every value passes.
    if (table == nullptr || table->rangeValues == nullptr)
        return VI_SUCCESS;
    return rowForValue(table, value) < 0 ? IVI_ERROR_INVALID_VALUE : VI_SUCCESS;
}

// A check callback replaces the range-table check instead of adding to it. A driver that wants
// both calls the matching Ivi_DefaultCheckCallback routine from its own callback. Without a
// callback, types that are not numeric accept every value.
template <typename T>
ViStatus runCheck(ViSession vi, Attribute &a, ViConstString ch, typename Traits<T>::In value) {
    if (a.check != nullptr)
        return fromAny<typename Traits<T>::Check>(a.check)(vi, ch, a.id, value);
    if constexpr (Traits<T>::numeric)
        return defaultCheck(vi, a, ch, Traits<T>::toReal(value));
    return VI_SUCCESS;
}

// Runs a text read or coerce callback with a slot for Ivi_SetValInStringCallback;
// text is what the callback handed over, when it did (set).
template <typename Call>
ViStatus withPendingText(Session &s, ViAttr id, Call call, bool &set, std::string &text) {
    s.pending.push_back(PendingText{id, false, std::string()});
    // The slot is remembered by index, not by reference: the callback may get or set other text
    // attributes, whose slots are pushed onto the same vector and may move it.
    const size_t index = s.pending.size() - 1;
    const ViStatus st = call();
    // The text is taken out before the slot is dropped, and the slot is dropped on failure too, so
    // that a later Ivi_SetValInStringCallback cannot find a callback that has ended.
    PendingText p = std::move(s.pending[index]);
    s.pending.resize(index);
    set = p.set;
    text = std::move(p.value);
    return st;
}

// The read callback: v holds the present value and receives the new one.
template <typename T>
ViStatus runRead(ViSession vi, Session &s, Attribute &a, ViConstString ch,
                 typename Traits<T>::Stored &v) {
    auto read = fromAny<typename Traits<T>::Read>(a.read);
    if constexpr (std::is_same_v<T, ViString>) {
        bool set = false;
        std::string text;
        const ViStatus st = withPendingText(
            s, a.id, [&] { return read(vi, ioOf(s), ch, a.id, v.c_str()); }, set, text);
        // A callback that succeeds without handing over a text leaves v with the present value,
        // which then counts as the value read.
        if (st >= 0 && set)
            v = std::move(text);
        return st;
    } else {
        return read(vi, ioOf(s), ch, a.id, &v);
    }
}

// The value to write: the coerce callback's, else for numbers the coerced
// value of the range table's row; any other value as it is.
template <typename T>
ViStatus runCoerce(ViSession vi, Session &s, Attribute &a, ViConstString ch,
                   typename Traits<T>::In value, typename Traits<T>::Stored &coerced) {
    // Starts from the value as given, so a callback that succeeds without writing a result leaves
    // it unchanged. For text this copies from the pointer, so setValue must have refused null
    // before.
    coerced = value;
    if constexpr (std::is_same_v<T, ViString>) {
        if (a.coerce == nullptr)
            return VI_SUCCESS;
        auto coerce = fromAny<typename Traits<T>::Coerce>(a.coerce);
        bool set = false;
        std::string text;
        const ViStatus st = withPendingText(
            s, a.id, [&] { return coerce(vi, ch, a.id, value); }, set, text);
        if (st >= 0 && set)
            coerced = std::move(text);
        return st;
    } else {
        (void)s;
        // A coerce callback replaces the table's coercion; the table is not consulted after it.
        if (a.coerce != nullptr)
            return fromAny<typename Traits<T>::Coerce>(a.coerce)(vi, ch, a.id, value, &coerced);
        if constexpr (Traits<T>::numeric) {
            IviRangeTablePtr table = nullptr;
            const ViStatus st = presentTable(vi, a, ch, table);
            if (st < 0)
                return st;
            // Only a table of type IVI_VAL_COERCED changes the value. If its row from 1 to 10 has
            // the coerced value 10, a set of 3 writes 10.
            if (table != nullptr && table->rangeValues != nullptr &&
                table->type == IVI_VAL_COERCED) {
                // No row can match when range checking is off or when the driver's own check
                // callback let the value through.
                const ViInt32 row = rowForValue(table, Traits<T>::toReal(value));
                if (row >= 0) // a value in no row stays as it is
                    coerced = Traits<T>::fromReal(table->rangeValues[row].coerced);
            }
        }
        return VI_SUCCESS;
    }
}

// ---- get, set and check: one path for every type ----

template <typename T>
ViStatus getValue(ViSession vi, ViConstString ch, ViAttr id, ViInt32 opt,
                  typename Traits<T>::Out out) {
    using Tr = Traits<T>;
    if constexpr (Tr::hasRecord) { // the calling thread's error record
        const Special sp = Tr::recordOf(id);
        // VI_NULL reaches the thread's record only for the error attributes; any other id goes on
        // to the session look-up below.
        if (vi == VI_NULL && sp != Special::None) {
            if (!out.ok())
                return IVI_ERROR_INVALID_PARAMETER;
            return out.put(Tr::recordValue(threadError(), sp), VI_SUCCESS);
        }
    }
    // Held until the return, so callbacks run with the session locked. The lock is re-entrant: a
    // callback may call the engine on the same session, while other threads wait.
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Session &s = f.s();
    Attribute *a = nullptr;
    ViStatus st = findTyped(s, id, Tr::type, a);
    if (st < 0)
        return st;
    if ((st = readable(*a, opt)) < 0)
        return st;
    if (!out.ok())
        return IVI_ERROR_INVALID_PARAMETER;
    if constexpr (Tr::hasRecord) {
        // The error attributes leave here, ahead of interchange warnings, cache and callbacks.
        if (a->special != Special::None)
            return out.put(Tr::recordValue(s.error, a->special), VI_SUCCESS);
    }
    noteUse(s, *a, opt);
    // The callback runs only outside simulation (or with the flag that allows it) and when no
    // valid cached value may stand in. In simulation the stored value is returned even if it is
    // marked stale.
    if (callbacksRun(s, *a) && a->read != nullptr && !(cacheOn(s, *a) && a->valid)) {
        // The callback works on a copy, so a failed read leaves the stored value alone. When it
        // succeeds, the copy overwrites whatever the callback itself may have set on this same
        // attribute meanwhile.
        typename Tr::Stored v = Tr::value(*a);
        const ViStatus result = runRead<T>(vi, s, *a, ch, v);
        if (result < 0) {
            // The callback may have set the attribute itself and so made it valid; after a failure
            // the next get must read again.
            a->valid = false;
            return result;
        }
        Tr::value(*a) = v;
        // Asked again instead of reusing the earlier answer, since the callback may have changed
        // the cache setting or the flags.
        a->valid = cacheOn(s, *a);
        // If this check fails, the caller's variable stays unwritten, but the value read is
        // already stored and keeps its valid mark.
        if ((st = engineStatusCheck(vi, s, *a, opt)) < 0)
            return st;
        return out.put(v, result);
    }
    // No I/O took place on this path, so no status check follows.
    return out.put(Tr::value(*a), VI_SUCCESS);
}

// A set checks the value as given, coerces it, compares the coerced value with the cache, writes
// it if it differs, then stores it and notes its effects. Each step can end the set with an error
// before the stored value changes, except the final status check. Success returns the first
// warning of check, coerce and write.
template <typename T>
ViStatus setValue(ViSession vi, ViConstString ch, ViAttr id, ViInt32 opt,
                  typename Traits<T>::In value) {
    using Tr = Traits<T>;
    if constexpr (Tr::hasRecord) { // the calling thread's error record
        const Special sp = Tr::recordOf(id);
        if (vi == VI_NULL && sp != Special::None) {
            // The user may read the thread's error record through the attributes but not write it;
            // the driver may do both.
            if (opt & IVI_VAL_DIRECT_USER_CALL)
                return IVI_ERROR_IVI_ATTR_NOT_WRITABLE;
            Tr::storeRecord(threadError(), sp, value);
            return VI_SUCCESS;
        }
    }
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Session &s = f.s();
    Attribute *a = nullptr;
    ViStatus st = findTyped(s, id, Tr::type, a);
    if (st < 0)
        return st;
    if ((st = writable(*a, opt)) < 0)
        return st;
    if (!Tr::present(value))
        return IVI_ERROR_INVALID_PARAMETER;
    if constexpr (Tr::hasRecord) {
        if (a->special != Special::None) {
            // Goes straight into the session's record: no range check, no cache and no mark as set
            // by the user.
            Tr::storeRecord(s.error, a->special, value);
            return VI_SUCCESS;
        }
    }
    ViStatus warning = VI_SUCCESS;
    // With range checking off the driver's check callback is skipped as well as the table, but
    // coercion below still runs.
    if (s.rangeCheck->b) {
        if ((st = runCheck<T>(vi, *a, ch, value)) < 0)
            return st;
        keepWarning(warning, st);
    }
    typename Tr::Stored coerced;
    if ((st = runCoerce<T>(vi, s, *a, ch, value, coerced)) < 0)
        return st;
    keepWarning(warning, st);
    // A copy in the stored type: for text, the comparison below is then by content and not by
    // pointer.
    const typename Tr::Stored wanted = value;
    // The record is made before the write, so it remains even if the write fails. For reals, a
    // move within the compare precision is not recorded.
    if (coercedAway(*a, wanted, coerced))
        noteCoercion(s, *a, Tr::text(wanted), Tr::text(coerced));

    const bool caching = cacheOn(s, *a);
    // Setting a value that is cached, valid and the same causes no I/O: a second set of 10.0 in a
    // row ends here. A default value is not valid yet, so the first set writes even when it equals
    // the default.
    if (!(caching && a->valid && sameValue(*a, Tr::value(*a), coerced))) {
        bool ranIO = false;
        if (callbacksRun(s, *a) && a->write != nullptr) {
            st = fromAny<typename Tr::Write>(a->write)(vi, ioOf(s), ch, id, Tr::arg(coerced));
            if (st < 0) {
                // After a failed write the instrument's state is unknown. The stored value stays
                // but is no longer trusted, so the next set writes even if it equals the old
                // value.
                a->valid = false;
                return st;
            }
            keepWarning(warning, st);
            ranIO = true;
        }
        // The coerced text is moved from here on and must not be used below.
        Tr::value(*a) = std::move(coerced);
        // This must come before noteSet: an attribute that invalidates itself, or the cache
        // attribute, which makes all values stale, would otherwise be marked valid again.
        a->valid = caching;
        noteSet(s, *a, opt);
        // The check follows only a write callback that ran. Its error does not undo the set: the
        // new value stays stored.
        if (ranIO && (st = engineStatusCheck(vi, s, *a, opt)) < 0)
            return st;
    } else if (!(opt & IVI_VAL_DONT_MARK_AS_SET_BY_USER)) {
        // A skipped write still counts as the user's choice for interchange checking, but
        // dependent attributes stay valid because nothing changed.
        a->setByUser = true;
    }
    return warning;
}

// Answers whether a set would pass its check, with the same refusals as setValue but without
// coercing, writing or storing anything. It runs the check even when the session's range checking
// is off.
template <typename T>
ViStatus checkValue(ViSession vi, ViConstString ch, ViAttr id, ViInt32 opt,
                    typename Traits<T>::In value) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    ViStatus st = findTyped(f.s(), id, Traits<T>::type, a);
    if (st < 0)
        return st;
    if ((st = writable(*a, opt)) < 0)
        return st;
    if (!Traits<T>::present(value))
        return IVI_ERROR_INVALID_PARAMETER;
    return runCheck<T>(vi, *a, ch, value);
}

// ---- creation and changes ----

ViStatus addAttribute(ViSession vi, Attribute &&a) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Session &s = f.s();
    // The first attribute under an id stays, with its callbacks and value; the new one is dropped.
    if (s.attrs.count(a.id) != 0)
        return IVI_ERROR_ITEM_ALREADY_EXISTS;
    // warnUse passes over attributes that lack this mark.
    a.addedByDriver = true;
    s.attrs.emplace(a.id, std::move(a));
    return VI_SUCCESS;
}

Attribute newAttribute(ViAttr id, ViConstString name, Type type, ViInt32 flags) {
    Attribute a;
    a.id = id;
    // The name goes into coercion records and interchange warnings, so an attribute added without
    // one shows its id in decimal.
    a.name = name != nullptr ? name : std::to_string(id);
    a.type = type;
    a.flags = flags;
    return a;
}

// The order is that of the member table in setCallback, which is indexed by these values; change
// both together.
enum class Slot { Read, Write, Check, Coerce };

// The type test protects the later cast: the pointer is stored untyped and cast back according to
// the attribute's type, so a setter of another type must be refused. A null function removes the
// callback.
ViStatus setCallback(ViSession vi, ViAttr id, Type type, Slot slot, AnyFn fn) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    const ViStatus st = findTyped(f.s(), id, type, a);
    if (st < 0)
        return st;
    AnyFn Attribute::*const slots[] = {&Attribute::read, &Attribute::write, &Attribute::check,
                                       &Attribute::coerce};
    a->*slots[(int)slot] = fn;
    return VI_SUCCESS;
}

// Reports the lowest and highest value over all rows, so the rows need not be sorted: rows 20 to
// 30 and 1 to 10 give 1 and 30. Unlike defaultCheck, it treats a missing table as an error.
template <typename T>
ViStatus minMax(ViSession vi, ViConstString ch, ViAttr id, Type type, T *min, T *max,
                ViBoolean *hasMin, ViBoolean *hasMax) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    ViStatus st = findTyped(f.s(), id, type, a);
    if (st < 0)
        return st;
    IviRangeTablePtr table = nullptr;
    if ((st = presentTable(vi, *a, ch, table)) < 0)
        return st;
    if (table == nullptr || table->rangeValues == nullptr)
        return IVI_ERROR_NO_RANGE_TABLE;
    const ViInt32 n = rowCount(table);
    // A limit is stated only when the table claims to have it and holds at least one row; lo and
    // hi mean nothing for an empty table.
    const bool stateMin = table->hasMin && n > 0;
    const bool stateMax = table->hasMax && n > 0;
    ViReal64 lo = 0.0;
    ViReal64 hi = 0.0;
    for (ViInt32 i = 0; i < n; ++i) {
        const IviRangeTableEntry &e = table->rangeValues[i];
        // A row of a discrete table is a single value and its max is not used: discrete values 5,
        // 2 and 9 give 2 and 9.
        const ViReal64 top = table->type == IVI_VAL_DISCRETE ? e.discreteOrMin : e.max;
        // The first row sets the limit outright; starting from the initial 0.0, a table from 5 to
        // 10 would report a minimum of 0.
        if (i == 0 || e.discreteOrMin < lo)
            lo = e.discreteOrMin;
        if (i == 0 || top > hi)
            hi = top;
    }
    if (hasMin != nullptr)
        *hasMin = stateMin ? VI_TRUE : VI_FALSE;
    if (hasMax != nullptr)
        *hasMax = stateMax ? VI_TRUE : VI_FALSE;
    // The caller's variable stays untouched when there is no such limit, so hasMin must be looked
    // at first. All four results are optional.
    if (stateMin && min != nullptr)
        *min = Traits<T>::fromReal(lo);
    if (stateMax && max != nullptr)
        *max = Traits<T>::fromReal(hi);
    return VI_SUCCESS;
}

// Serves coercion records and interchange warnings alike, oldest first; the pointer to member
// picks the list.
ViStatus nextRecord(ViSession vi, std::deque<std::string> Session::*list, ViInt32 bufferSize,
                    ViChar *buffer) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    auto &records = f.s().*list;
    // An empty list is no error of its own: the caller receives an empty text.
    if (records.empty())
        return copyOut(std::string(), bufferSize, buffer);
    const ViStatus st = copyOut(records.front(), bufferSize, buffer);
    // Any other status keeps the record at the front, so a caller whose buffer was too small can
    // ask again and miss nothing.
    if (st == VI_SUCCESS)
        records.pop_front(); // handed over whole
    return st;
}

} // namespace

// The counterpart of readable for sets and checks, with the same order of refusals. The user-only
// flag leaves the driver free to write the attribute.
ViStatus writable(const Attribute &a, ViInt32 opt) {
    if (a.flags & IVI_VAL_NOT_SUPPORTED)
        return IVI_ERROR_ATTRIBUTE_NOT_SUPPORTED;
    if ((a.flags & IVI_VAL_NOT_WRITABLE) ||
        ((opt & IVI_VAL_DIRECT_USER_CALL) && (a.flags & IVI_VAL_NOT_USER_WRITABLE)))
        return IVI_ERROR_IVI_ATTR_NOT_WRITABLE;
    return VI_SUCCESS;
}

} // namespace ivi

using namespace ivi;

extern "C" {

// ---- adding ----

ViStatus Ivi_AddAttributeViInt32(ViSession vi, ViAttr attributeId, ViConstString name,
                                 ViInt32 defaultValue, ViInt32 flags,
                                 ReadAttrViInt32_CallbackPtr readCallback,
                                 WriteAttrViInt32_CallbackPtr writeCallback,
                                 IviRangeTablePtr rangeTable) {
    Attribute a = newAttribute(attributeId, name, Type::Int32, flags);
    // The default is stored without a check and not marked valid: outside simulation the first get
    // still runs a read callback if there is one. Without one, the default is what a get returns.
    a.i32 = defaultValue;
    a.read = toAny(readCallback);
    a.write = toAny(writeCallback);
    // Only the pointer is kept, so the table must live as long as the attribute uses it.
    a.table = rangeTable;
    return addAttribute(vi, std::move(a));
}

ViStatus Ivi_AddAttributeViReal64(ViSession vi, ViAttr attributeId, ViConstString name,
                                  ViReal64 defaultValue, ViInt32 flags,
                                  ReadAttrViReal64_CallbackPtr readCallback,
                                  WriteAttrViReal64_CallbackPtr writeCallback,
                                  IviRangeTablePtr rangeTable, ViInt32 comparePrecision) {
    Attribute a = newAttribute(attributeId, name, Type::Real64, flags);
    a.r64 = defaultValue;
    a.read = toAny(readCallback);
    a.write = toAny(writeCallback);
    a.table = rangeTable;
    a.comparePrecision = comparePrecision;
    return addAttribute(vi, std::move(a));
}

ViStatus Ivi_AddAttributeViString(ViSession vi, ViAttr attributeId, ViConstString name,
                                  ViConstString defaultValue, ViInt32 flags,
                                  ReadAttrViString_CallbackPtr readCallback,
                                  WriteAttrViString_CallbackPtr writeCallback) {
    Attribute a = newAttribute(attributeId, name, Type::String, flags);
    // A null default is stored as an empty text; a set, in contrast, refuses null.
    a.str = defaultValue != nullptr ? defaultValue : "";
    a.read = toAny(readCallback);
    a.write = toAny(writeCallback);
    return addAttribute(vi, std::move(a));
}

ViStatus Ivi_AddAttributeViBoolean(ViSession vi, ViAttr attributeId, ViConstString name,
                                   ViBoolean defaultValue, ViInt32 flags,
                                   ReadAttrViBoolean_CallbackPtr readCallback,
                                   WriteAttrViBoolean_CallbackPtr writeCallback) {
    Attribute a = newAttribute(attributeId, name, Type::Boolean, flags);
    a.b = defaultValue;
    a.read = toAny(readCallback);
    a.write = toAny(writeCallback);
    return addAttribute(vi, std::move(a));
}

ViStatus Ivi_AddAttributeViSession(ViSession vi, ViAttr attributeId, ViConstString name,
                                   ViSession defaultValue, ViInt32 flags,
                                   ReadAttrViSession_CallbackPtr readCallback,
                                   WriteAttrViSession_CallbackPtr writeCallback) {
    Attribute a = newAttribute(attributeId, name, Type::Session, flags);
    a.ses = defaultValue;
    a.read = toAny(readCallback);
    a.write = toAny(writeCallback);
    return addAttribute(vi, std::move(a));
}

ViStatus Ivi_AddAttributeViAddr(ViSession vi, ViAttr attributeId, ViConstString name,
                                ViAddr defaultValue, ViInt32 flags,
                                ReadAttrViAddr_CallbackPtr readCallback,
                                WriteAttrViAddr_CallbackPtr writeCallback) {
    Attribute a = newAttribute(attributeId, name, Type::Addr, flags);
    a.addr = defaultValue;
    a.read = toAny(readCallback);
    a.write = toAny(writeCallback);
    return addAttribute(vi, std::move(a));
}

// ---- callbacks ----

#define IVI_CALLBACK_SETTERS(Suffix, TypeTag)                                                      \
    ViStatus Ivi_SetAttrReadCallback##Suffix(ViSession vi, ViAttr attributeId,                     \
                                             ReadAttr##Suffix##_CallbackPtr readCallback) {        \
        return setCallback(vi, attributeId, TypeTag, Slot::Read, toAny(readCallback));             \
    }                                                                                              \
    ViStatus Ivi_SetAttrWriteCallback##Suffix(ViSession vi, ViAttr attributeId,                    \
                                              WriteAttr##Suffix##_CallbackPtr writeCallback) {     \
        return setCallback(vi, attributeId, TypeTag, Slot::Write, toAny(writeCallback));           \
    }                                                                                              \
    ViStatus Ivi_SetAttrCheckCallback##Suffix(ViSession vi, ViAttr attributeId,                    \
                                              CheckAttr##Suffix##_CallbackPtr checkCallback) {     \
        return setCallback(vi, attributeId, TypeTag, Slot::Check, toAny(checkCallback));           \
    }                                                                                              \
    ViStatus Ivi_SetAttrCoerceCallback##Suffix(ViSession vi, ViAttr attributeId,                   \
                                               CoerceAttr##Suffix##_CallbackPtr coerceCallback) {  \
        return setCallback(vi, attributeId, TypeTag, Slot::Coerce, toAny(coerceCallback));         \
    }

// Each line makes the four setters of one type. Suffix and tag must belong together: the suffix
// fixes the callback's signature, and the tag decides which attributes may receive it.
IVI_CALLBACK_SETTERS(ViInt32, Type::Int32)
IVI_CALLBACK_SETTERS(ViReal64, Type::Real64)
IVI_CALLBACK_SETTERS(ViString, Type::String)
IVI_CALLBACK_SETTERS(ViBoolean, Type::Boolean)
IVI_CALLBACK_SETTERS(ViSession, Type::Session)
IVI_CALLBACK_SETTERS(ViAddr, Type::Addr)

ViStatus Ivi_SetAttrRangeTableCallback(ViSession vi, ViAttr attributeId,
                                       RangeTableCallbackPtr rangeTableCallback) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    const ViStatus st = findAttr(f.s(), attributeId, a);
    if (st < 0)
        return st;
    // These two are the types marked numeric in Traits; range tables are not consulted for the
    // others.
    if (a->type != Type::Int32 && a->type != Type::Real64)
        return IVI_ERROR_TYPES_DO_NOT_MATCH;
    // From now on the callback hides the stored table; setting null brings that table back into
    // use.
    a->rangeTableCallback = rangeTableCallback;
    return VI_SUCCESS;
}

ViStatus Ivi_AddAttributeInvalidation(ViSession vi, ViAttr attributeId,
                                      ViAttr attributeToInvalidate, ViBoolean globalDependency) {
    (void)globalDependency; // the engine has no channels to tell apart
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    Attribute *b = nullptr;
    ViStatus st = findAttr(f.s(), attributeId, a);
    // Both attributes must exist already, so a driver adds its attributes first and links them
    // afterwards. The first pointer stays good through the second look-up, as a look-up moves no
    // attribute.
    if (st < 0 || (st = findAttr(f.s(), attributeToInvalidate, b)) < 0)
        return st;
    // Registering the same pair twice succeeds and changes nothing.
    for (ViAttr id : a->invalidates) {
        if (id == attributeToInvalidate)
            return VI_SUCCESS;
    }
    a->invalidates.push_back(attributeToInvalidate);
    return VI_SUCCESS;
}

ViStatus Ivi_GetAttributeFlags(ViSession vi, ViAttr attributeId, ViInt32 *flags) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    const ViStatus st = findAttr(f.s(), attributeId, a);
    if (st < 0)
        return st;
    if (flags == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    *flags = a->flags;
    return VI_SUCCESS;
}

ViStatus Ivi_SetAttributeFlags(ViSession vi, ViAttr attributeId, ViInt32 flags) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    const ViStatus st = findAttr(f.s(), attributeId, a);
    if (st < 0)
        return st;
    // Replaces all flags. To change one, read them with Ivi_GetAttributeFlags, alter the bit and
    // set the result. The cached value and its valid mark stay as they are.
    a->flags = flags;
    return VI_SUCCESS;
}

// ---- get, set, check ----

#define IVI_SCALAR_ACCESSORS(Suffix, T)                                                            \
    ViStatus Ivi_GetAttribute##Suffix(ViSession vi, ViConstString channelName, ViAttr attributeId, \
                                      ViInt32 optionFlags, T *value) {                             \
        return getValue<T>(vi, channelName, attributeId, optionFlags, ValueOut<T>{value});         \
    }                                                                                              \
    ViStatus Ivi_SetAttribute##Suffix(ViSession vi, ViConstString channelName, ViAttr attributeId, \
                                      ViInt32 optionFlags, T value) {                              \
        return setValue<T>(vi, channelName, attributeId, optionFlags, value);                      \
    }                                                                                              \
    ViStatus Ivi_CheckAttribute##Suffix(ViSession vi, ViConstString channelName,                   \
                                        ViAttr attributeId, ViInt32 optionFlags, T value) {        \
        return checkValue<T>(vi, channelName, attributeId, optionFlags, value);                    \
    }

// Text is left out of this list because its get needs a buffer size and its set takes a constant
// pointer; it has routines of its own below.
IVI_SCALAR_ACCESSORS(ViInt32, ViInt32)
IVI_SCALAR_ACCESSORS(ViReal64, ViReal64)
IVI_SCALAR_ACCESSORS(ViBoolean, ViBoolean)
IVI_SCALAR_ACCESSORS(ViSession, ViSession)
IVI_SCALAR_ACCESSORS(ViAddr, ViAddr)

ViStatus Ivi_GetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                  ViInt32 optionFlags, ViInt32 bufSize, ViChar value[]) {
    return getValue<ViString>(vi, channelName, attributeId, optionFlags, TextOut{bufSize, value});
}

ViStatus Ivi_SetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                  ViInt32 optionFlags, ViConstString value) {
    return setValue<ViString>(vi, channelName, attributeId, optionFlags, value);
}

ViStatus Ivi_CheckAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                    ViInt32 optionFlags, ViConstString value) {
    return checkValue<ViString>(vi, channelName, attributeId, optionFlags, value);
}

ViStatus Ivi_SetValInStringCallback(ViSession vi, ViAttr attributeId, ViConstString value) {
    // The callback's own thread already holds the session's lock and enters again. A call from
    // another thread waits until that routine ends, by which time its slot is gone.
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    if (value == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    auto &pending = f.s().pending;
    // Searches from the newest slot, so when callbacks of the same attribute are nested the text
    // goes to the innermost one.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (it->id == attributeId) {
            // The text is copied, and a further call within the same callback replaces it.
            it->set = true;
            it->value = value;
            return VI_SUCCESS;
        }
    }
    return IVI_ERROR_INVALID_PARAMETER; // no text callback of this attribute is running
}

// ---- invalidation ----

ViStatus Ivi_InvalidateAttribute(ViSession vi, ViConstString channelName, ViAttr attributeId) {
    (void)channelName;
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    const ViStatus st = findAttr(f.s(), attributeId, a);
    if (st < 0)
        return st;
    // Only the mark changes. The old value is kept and is still what a get returns in simulation
    // or when there is no read callback. Dependent attributes are not touched.
    a->valid = false;
    return VI_SUCCESS;
}

ViStatus Ivi_InvalidateAllAttributes(ViSession vi) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    // This covers the inherent attributes too. Settings such as simulate and cache keep working,
    // since the engine reads their stored values without looking at this mark.
    for (auto &[id, a] : f.s().attrs)
        a.valid = false;
    return VI_SUCCESS;
}

// ---- checks and range tables of attributes ----

ViStatus Ivi_DefaultCheckCallbackViInt32(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViInt32 value) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    const ViStatus st = findTyped(f.s(), attributeId, Type::Int32, a);
    if (st < 0)
        return st;
    // Goes to defaultCheck and not to runCheck, so a driver's check callback can call this routine
    // without being called again itself.
    return defaultCheck(vi, *a, channelName, (ViReal64)value);
}

ViStatus Ivi_DefaultCheckCallbackViReal64(ViSession vi, ViConstString channelName,
                                          ViAttr attributeId, ViReal64 value) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    const ViStatus st = findTyped(f.s(), attributeId, Type::Real64, a);
    if (st < 0)
        return st;
    return defaultCheck(vi, *a, channelName, value);
}

ViStatus Ivi_GetAttrMinMaxViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                  ViInt32 *min, ViInt32 *max, ViBoolean *hasMin,
                                  ViBoolean *hasMax) {
    return minMax<ViInt32>(vi, channelName, attributeId, Type::Int32, min, max, hasMin, hasMax);
}

ViStatus Ivi_GetAttrMinMaxViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                   ViReal64 *min, ViReal64 *max, ViBoolean *hasMin,
                                   ViBoolean *hasMax) {
    return minMax<ViReal64>(vi, channelName, attributeId, Type::Real64, min, max, hasMin, hasMax);
}

ViStatus Ivi_GetStoredRangeTablePtr(ViSession vi, ViAttr attributeId,
                                    IviRangeTablePtr *rangeTable) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    const ViStatus st = findAttr(f.s(), attributeId, a);
    if (st < 0)
        return st;
    if (rangeTable == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    *rangeTable = a->table;
    return VI_SUCCESS;
}

ViStatus Ivi_SetStoredRangeTablePtr(ViSession vi, ViAttr attributeId, IviRangeTablePtr rangeTable) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    const ViStatus st = findAttr(f.s(), attributeId, a);
    if (st < 0)
        return st;
    if (a->type != Type::Int32 && a->type != Type::Real64)
        return IVI_ERROR_TYPES_DO_NOT_MATCH;
    // The pointer is stored, not a copy of the table, and null takes the table away. The present
    // value is not checked against the new table.
    a->table = rangeTable;
    return VI_SUCCESS;
}

ViStatus Ivi_GetAttrRangeTable(ViSession vi, ViConstString channelName, ViAttr attributeId,
                               IviRangeTablePtr *rangeTable) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    Attribute *a = nullptr;
    ViStatus st = findAttr(f.s(), attributeId, a);
    if (st < 0)
        return st;
    if (rangeTable == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    IviRangeTablePtr table = nullptr;
    // Gives the table in force, from the callback if there is one, while
    // Ivi_GetStoredRangeTablePtr ignores the callback. A null table is returned as success here,
    // and an error leaves the caller's pointer untouched.
    if ((st = presentTable(vi, *a, channelName, table)) < 0)
        return st;
    *rangeTable = table;
    return VI_SUCCESS;
}

// ---- coercion records and interchange warnings ----

ViStatus Ivi_GetNextCoercionString(ViSession vi, ViInt32 bufferSize, ViChar coercionRecord[]) {
    return nextRecord(vi, &Session::coercions, bufferSize, coercionRecord);
}

ViStatus Ivi_GetNextInterchangeCheckString(ViSession vi, ViInt32 bufferSize,
                                           ViChar interchangeWarning[]) {
    return nextRecord(vi, &Session::interchange, bufferSize, interchangeWarning);
}

ViStatus Ivi_ResetInterchangeCheck(ViSession vi) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    // Makes each attribute count as not yet set and lets it warn again. Warnings already recorded
    // stay in the list until they are fetched or cleared.
    for (auto &[id, a] : f.s().attrs) {
        a.setByUser = false;
        a.warned = false;
    }
    return VI_SUCCESS;
}

ViStatus Ivi_ClearInterchangeWarnings(ViSession vi) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    // Only the texts go. An attribute that has warned stays marked, so it gives no new warning
    // until Ivi_ResetInterchangeCheck.
    f.s().interchange.clear();
    return VI_SUCCESS;
}

} // extern "C"
