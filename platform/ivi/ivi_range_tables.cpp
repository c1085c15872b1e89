// Range tables of the IVI engine stand-in: tables made at run time for a
// session, and the lookups by value, text and index. A lookup by value takes
// the row that coerces the value to itself among those that hold it (bounds
// included), else the first in table order that holds it.
#include "ivi_internal.h"

#include <cmath>
#include <cstring>

namespace ivi {

namespace {

bool isEnd(const IviRangeTableEntry &e) {
    return e.cmdString == IVI_RANGE_TABLE_END_STRING;
}

bool holds(IviRangeTablePtr table, const IviRangeTableEntry &e, ViReal64 value) {
    if (table->type == IVI_VAL_DISCRETE)
        return value == e.discreteOrMin;
    return e.discreteOrMin <= value && value <= e.max;
}

bool validType(ViInt32 type) {
    return type == IVI_VAL_DISCRETE || type == IVI_VAL_RANGED || type == IVI_VAL_COERCED;
}

// The run-time tables of every session, so that an entry setter (which gets
// no session) can tell a table of its own from any other pointer.
struct OwnedTables {
    std::mutex mutex;
    std::unordered_map<const IviRangeTable *, OwnedTable *> tables;
};
OwnedTables &owned() {
    static OwnedTables *t = new OwnedTables;
    return *t;
}

OwnedTable *findOwned(IviRangeTablePtr table) {
    OwnedTables &o = owned();
    std::lock_guard l(o.mutex);
    auto it = o.tables.find(table);
    return it == o.tables.end() ? nullptr : it->second;
}

// The session that owns a run-time table, VI_NULL for any other pointer. Read
// under the registry's lock: another thread may dispose of the session (and
// free the table) at any time until its lock is held.
ViSession ownerOf(IviRangeTablePtr table) {
    OwnedTables &o = owned();
    std::lock_guard l(o.mutex);
    auto it = o.tables.find(table);
    return it == o.tables.end() ? VI_NULL : it->second->owner;
}

// A row number to look up, told apart from a value.
struct Index {
    ViInt32 row;
};

// The row of a lookup: by value, by text or by index; a status when there is
// none.
ViStatus findRow(IviRangeTablePtr table, ViReal64 value, ViInt32 &row) {
    row = rowForValue(table, value);
    return row < 0 ? IVI_ERROR_INVALID_VALUE : VI_SUCCESS;
}

ViStatus findRow(IviRangeTablePtr table, ViConstString text, ViInt32 &row) {
    if (text == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    for (ViInt32 i = 0; !isEnd(table->rangeValues[i]); ++i) {
        const char *word = table->rangeValues[i].cmdString;
        if (word != nullptr && std::strcmp(word, text) == 0) {
            row = i;
            return VI_SUCCESS;
        }
    }
    return IVI_ERROR_INVALID_VALUE;
}

ViStatus findRow(IviRangeTablePtr table, Index index, ViInt32 &row) {
    if (index.row < 0 || index.row >= rowCount(table))
        return IVI_ERROR_INVALID_PARAMETER;
    row = index.row;
    return VI_SUCCESS;
}

template <typename T> void put(T *out, T value) {
    if (out != nullptr)
        *out = value;
}

ViInt32 fieldAs(ViReal64 field, ViInt32 *) {
    return toInt32(field);
}
ViReal64 fieldAs(ViReal64 field, ViReal64 *) {
    return field;
}

// Every lookup of an entry: finds the row by key and writes the outputs that
// are not null; nothing when no row is found.
template <typename T, typename Key>
ViStatus lookUp(IviRangeTablePtr table, Key key, T *discreteOrMin, T *max, T *coerced,
                ViInt32 *tableIndex, ViConstString *cmdString, ViInt32 *cmdValue) {
    if (table == nullptr || table->rangeValues == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    ViInt32 row = -1;
    const ViStatus st = findRow(table, key, row);
    if (st < 0)
        return st;
    const IviRangeTableEntry &e = table->rangeValues[row];
    put(discreteOrMin, fieldAs(e.discreteOrMin, discreteOrMin));
    put(max, fieldAs(e.max, max));
    put(coerced, fieldAs(e.coerced, coerced));
    put(tableIndex, row);
    put(cmdString, e.cmdString);
    put(cmdValue, e.cmdValue);
    return VI_SUCCESS;
}

// Writes entry `index` of a run-time table. Only the owning session's thread
// may write it: the session's lock is held, which keeps the table alive, and
// the table is found again under it.
template <typename Write>
ViStatus writeOwnedEntry(IviRangeTablePtr rangeTable, ViInt32 index, Write write) {
    if (rangeTable == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    Frame f(ownerOf(rangeTable));
    if (f.status() < 0)
        return IVI_ERROR_INVALID_RANGE_TABLE;
    OwnedTable *t = findOwned(rangeTable);
    if (t == nullptr)
        return IVI_ERROR_INVALID_RANGE_TABLE;
    if (index < 0 || (size_t)index >= t->words.size())
        return IVI_ERROR_INVALID_PARAMETER;
    write(*t, (size_t)index);
    return VI_SUCCESS;
}

} // namespace

ViInt32 toInt32(ViReal64 value) {
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return (ViInt32)value;
}

ViInt32 rowForValue(IviRangeTablePtr table, ViReal64 value) {
    ViInt32 first = -1;
    for (ViInt32 i = 0; !isEnd(table->rangeValues[i]); ++i) {
        const IviRangeTableEntry &e = table->rangeValues[i];
        if (!holds(table, e, value))
            continue;
        // Only a coerced row can move a value; any other row keeps it.
        if (table->type != IVI_VAL_COERCED || e.coerced == value)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

ViInt32 rowCount(IviRangeTablePtr table) {
    ViInt32 n = 0;
    while (!isEnd(table->rangeValues[n]))
        ++n;
    return n;
}

OwnedTable::~OwnedTable() {
    OwnedTables &o = owned();
    std::lock_guard l(o.mutex);
    o.tables.erase(&pub);
}

} // namespace ivi

using namespace ivi;

extern "C" {

ViStatus Ivi_RangeTableNew(ViSession vi, ViInt32 numEntries, ViInt32 typeOfTable, ViBoolean hasMin,
                           ViBoolean hasMax, IviRangeTablePtr *rangeTable) {
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    if (rangeTable == nullptr || numEntries < 1 || numEntries > 100000 || !validType(typeOfTable))
        return IVI_ERROR_INVALID_PARAMETER;
    auto t = std::make_unique<OwnedTable>();
    t->owner = vi;
    const IviRangeTableEntry end = IVI_RANGE_TABLE_LAST_ENTRY;
    t->entries.assign((size_t)numEntries + 1, end);
    t->words.resize((size_t)numEntries);
    t->pub.type = typeOfTable;
    t->pub.hasMin = hasMin ? VI_TRUE : VI_FALSE;
    t->pub.hasMax = hasMax ? VI_TRUE : VI_FALSE;
    t->pub.customInfo = nullptr;
    t->pub.rangeValues = t->entries.data();
    {
        OwnedTables &o = owned();
        std::lock_guard l(o.mutex);
        o.tables.emplace(&t->pub, t.get());
    }
    *rangeTable = &t->pub;
    f.s().tables.push_back(std::move(t));
    return VI_SUCCESS;
}

ViStatus Ivi_RangeTableFree(ViSession vi, IviRangeTablePtr rangeTable, ViBoolean freeCmdStrings) {
    (void)freeCmdStrings; // the texts are the engine's own copies
    Frame f(vi);
    if (f.status() < 0)
        return f.status();
    auto &tables = f.s().tables;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (&(*it)->pub == rangeTable) {
            // An attribute that still names the table forgets it.
            for (auto &[id, a] : f.s().attrs) {
                if (a.table == rangeTable)
                    a.table = nullptr;
            }
            tables.erase(it); // ~OwnedTable leaves the registry
            return VI_SUCCESS;
        }
    }
    return IVI_ERROR_INVALID_RANGE_TABLE;
}

ViStatus Ivi_SetRangeTableEntry(IviRangeTablePtr rangeTable, ViInt32 index, ViReal64 discreteOrMin,
                                ViReal64 max, ViReal64 coerced, ViConstString cmdString,
                                ViInt32 cmdValue) {
    return writeOwnedEntry(rangeTable, index, [&](OwnedTable &t, size_t i) {
        t.words[i] = cmdString ? cmdString : "";
        IviRangeTableEntry &e = t.entries[i];
        e.discreteOrMin = discreteOrMin;
        e.max = max;
        e.coerced = coerced;
        e.cmdString = t.words[i].c_str();
        e.cmdValue = cmdValue;
    });
}

ViStatus Ivi_SetRangeTableEnd(IviRangeTablePtr rangeTable, ViInt32 index) {
    return writeOwnedEntry(rangeTable, index, [](OwnedTable &t, size_t i) {
        t.entries[i] = IVI_RANGE_TABLE_LAST_ENTRY;
    });
}

ViStatus Ivi_GetRangeTableNumEntries(IviRangeTablePtr rangeTable, ViInt32 *numEntries) {
    if (rangeTable == nullptr || rangeTable->rangeValues == nullptr || numEntries == nullptr)
        return IVI_ERROR_INVALID_PARAMETER;
    *numEntries = rowCount(rangeTable);
    return VI_SUCCESS;
}

ViStatus Ivi_GetViInt32EntryFromValue(ViInt32 value, IviRangeTablePtr rangeTable,
                                      ViInt32 *discreteOrMin, ViInt32 *max, ViInt32 *coerced,
                                      ViInt32 *tableIndex, ViConstString *cmdString,
                                      ViInt32 *cmdValue) {
    return lookUp(rangeTable, (ViReal64)value, discreteOrMin, max, coerced, tableIndex, cmdString,
                  cmdValue);
}

ViStatus Ivi_GetViInt32EntryFromString(ViConstString string, IviRangeTablePtr rangeTable,
                                       ViInt32 *discreteOrMin, ViInt32 *max, ViInt32 *coerced,
                                       ViInt32 *tableIndex, ViInt32 *cmdValue) {
    return lookUp(rangeTable, string, discreteOrMin, max, coerced, tableIndex, nullptr, cmdValue);
}

ViStatus Ivi_GetViInt32EntryFromIndex(ViInt32 index, IviRangeTablePtr rangeTable,
                                      ViInt32 *discreteOrMin, ViInt32 *max, ViInt32 *coerced,
                                      ViConstString *cmdString, ViInt32 *cmdValue) {
    return lookUp(rangeTable, Index{index}, discreteOrMin, max, coerced, nullptr, cmdString,
                  cmdValue);
}

ViStatus Ivi_GetViReal64EntryFromValue(ViReal64 value, IviRangeTablePtr rangeTable,
                                       ViReal64 *discreteOrMin, ViReal64 *max, ViReal64 *coerced,
                                       ViInt32 *tableIndex, ViConstString *cmdString,
                                       ViInt32 *cmdValue) {
    return lookUp(rangeTable, value, discreteOrMin, max, coerced, tableIndex, cmdString, cmdValue);
}

ViStatus Ivi_GetViReal64EntryFromString(ViConstString string, IviRangeTablePtr rangeTable,
                                        ViReal64 *discreteOrMin, ViReal64 *max, ViReal64 *coerced,
                                        ViInt32 *tableIndex, ViInt32 *cmdValue) {
    return lookUp(rangeTable, string, discreteOrMin, max, coerced, tableIndex, nullptr, cmdValue);
}

ViStatus Ivi_GetViReal64EntryFromIndex(ViInt32 index, IviRangeTablePtr rangeTable,
                                       ViReal64 *discreteOrMin, ViReal64 *max, ViReal64 *coerced,
                                       ViConstString *cmdString, ViInt32 *cmdValue) {
    return lookUp(rangeTable, Index{index}, discreteOrMin, max, coerced, nullptr, cmdString,
                  cmdValue);
}

} // extern "C"
