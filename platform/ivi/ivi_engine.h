/* IVI Engine stand-in: the session, lock, attribute, range-table, error and
 * option-string services that an IVI-C specific driver stands on, with the
 * call names and argument lists of the IVI Engine. Behaviour not fixed by the
 * driver follows the public IVI-3.2 rules for inherent capabilities.
 * Safe to call from several threads. C-compatible.
 *
 * ---------------------------------------------------------------------------
 * Contents (what the driver and the bench rely on)
 * ---------------------------------------------------------------------------
 * Sessions
 *   Ivi_SpecificDriverNew(prefix, optionString, &vi)    session with the option string's switches
 *   Ivi_Dispose(vi)                                     destroys it; the handle is dead for good
 *   Ivi_GetInfoFromResourceName(rsrc, options, newRsrc[256], newOptions[256], &isLogical)
 *   Ivi_ApplyDefaultSetup(vi)                           the logical name's attribute values
 *   Ivi_IOSession(vi)                                   value of IVI_ATTR_IO_SESSION
 *   Ivi_LiveSessionCount()                              sessions not yet disposed
 * Switches
 *   Ivi_Simulating, Ivi_RangeChecking, Ivi_QueryInstrStatus, Ivi_NeedToCheckStatus (ViBoolean)
 *   Ivi_SetNeedToCheckStatus(vi, flag)
 * Lock
 *   Ivi_LockSession(vi, &callerHasLock or VI_NULL), Ivi_UnlockSession(vi, same)
 * Attributes
 *   Ivi_AddAttributeViInt32/ViReal64/ViString/ViBoolean/ViSession/ViAddr
 *   Ivi_SetAttr{Read,Write,Check,Coerce}CallbackVi<Type>, Ivi_SetAttrRangeTableCallback
 *   Ivi_AddAttributeInvalidation, Ivi_GetAttributeFlags, Ivi_SetAttributeFlags
 *   Ivi_{Get,Set,Check}AttributeVi<Type>(vi, channel, id, optionFlags, value)
 *   Ivi_InvalidateAttribute, Ivi_InvalidateAllAttributes, Ivi_SetValInStringCallback
 *   Ivi_DefaultCheckCallbackViInt32/ViReal64, Ivi_GetAttrMinMaxViInt32/ViReal64
 *   option flags 0 (driver's own call), 1 IVI_VAL_DIRECT_USER_CALL,
 *   4 IVI_VAL_DONT_MARK_AS_SET_BY_USER
 * Range tables
 *   IviRangeTable / IviRangeTableEntry (also RangeTable / RangeTableEntry),
 *   IVI_VAL_DISCRETE 0, IVI_VAL_RANGED 1, IVI_VAL_COERCED 2, IVI_RANGE_TABLE_LAST_ENTRY
 *   Ivi_RangeTableNew, Ivi_RangeTableFree, Ivi_SetRangeTableEntry, Ivi_SetRangeTableEnd,
 *   Ivi_GetRangeTableNumEntries, Ivi_GetStoredRangeTablePtr, Ivi_SetStoredRangeTablePtr,
 *   Ivi_GetAttrRangeTable
 *   Ivi_GetViInt32EntryFromValue/FromString/FromIndex,
 *   Ivi_GetViReal64EntryFromValue/FromString/FromIndex
 * Errors
 *   Ivi_SetErrorInfo(vi or VI_NULL, overwrite, primary, secondary, elaboration)
 *   Ivi_GetErrorInfo(vi, &primary, &secondary, elaboration[256]), Ivi_ClearErrorInfo(vi)
 *   Ivi_ParamPositionError(n), Ivi_GetSpecificDriverStatusDesc(vi, status, buf[256], table)
 *   attributes IVI_ATTR_PRIMARY_ERROR, _SECONDARY_ERROR, _ERROR_ELABORATION (also of VI_NULL)
 * Records, raw data, files
 *   Ivi_GetNextCoercionString, Ivi_GetNextInterchangeCheckString, Ivi_ResetInterchangeCheck,
 *   Ivi_ClearInterchangeWarnings, Ivi_WriteInstrData, Ivi_ReadInstrData,
 *   Ivi_ReadToFile, Ivi_WriteFromFile
 * Special readings
 *   Ivi_GetPtrToSpecialViReal64Value(IVI_VAL_TYPE_NAN), Ivi_GetViReal64Type(value, &type)
 * Callback types
 *   ReadAttrVi<Type>_CallbackPtr, WriteAttrVi<Type>_CallbackPtr,
 *   CheckAttrVi<Type>_CallbackPtr, CoerceAttrVi<Type>_CallbackPtr, RangeTableCallbackPtr,
 *   IviOPCCallbackPtr, IviCheckStatusCallbackPtr
 *
 * ---------------------------------------------------------------------------
 * General rules
 * ---------------------------------------------------------------------------
 * - Every routine returns a ViStatus (negative error, positive warning, 0
 *   success), except the switches (ViBoolean), Ivi_IOSession (ViSession),
 *   Ivi_ParamPositionError (the status to record) and
 *   Ivi_GetPtrToSpecialViReal64Value (a pointer).
 * - Session handles are unique and never reused while the process runs. A
 *   handle of 0, an unknown handle and a disposed handle give
 *   IVI_ERROR_INVALID_SESSION_HANDLE (0xBFFA1190) from every routine that
 *   takes a session; the switches then give VI_FALSE and Ivi_IOSession
 *   VI_NULL. The routines that accept VI_NULL are the error routines
 *   (Ivi_SetErrorInfo, Ivi_GetErrorInfo, Ivi_ClearErrorInfo,
 *   Ivi_GetSpecificDriverStatusDesc) and the three error attributes
 *   1050101 to 1050103: VI_NULL names the error record of the calling thread.
 *   Ivi_GetSpecificDriverStatusDesc depends on no session: it writes the
 *   text for any handle, live, disposed or unknown, and fails only on a
 *   null buffer.
 * - Channel (repeated-capability) names are handed to the callbacks as given
 *   and are otherwise ignored: VI_NULL and "" alike.
 * - The engine records error information only where a routine says so (the
 *   option string, the resource name, the default setup, a file that cannot
 *   be opened). Attribute and
 *   range-table routines return their status without a record, so that the
 *   record a driver makes with its parameter position is the one that stands.
 * - A null pointer where a routine writes a result is refused with
 *   IVI_ERROR_INVALID_PARAMETER and nothing is written, unless a parameter
 *   says that VI_NULL is allowed.
 * - Text results follow the IVI buffer rule: a buffer size of 0 only returns
 *   the size needed (text length + 1, a positive number) and writes nothing;
 *   a size too small gets the first size - 1 characters and a NUL and returns
 *   the size needed; a big enough size gets the whole text and returns 0; a
 *   negative size gets the whole text (the caller vouches for the room).
 * - Engine texts (elaborations, records) hold at most 255 characters and the
 *   NUL: longer texts are cut.
 *
 * Attributes
 * - Get: a simulating session gives the stored value (the default until a
 *   set) and runs no read callback, except for an attribute flagged
 *   IVI_VAL_USE_CALLBACKS_FOR_SIMULATION. Otherwise a valid cached value is
 *   returned (Cache option on, or IVI_VAL_ALWAYS_CACHE; never with
 *   IVI_VAL_NEVER_CACHE); else the read callback runs and its value is stored
 *   and, where caching applies, cached; without a read callback the stored
 *   value is returned. Values start invalid, so the first get of a session
 *   that does not simulate runs the read callback.
 * - Set: user flags (option 1), IVI_VAL_NOT_WRITABLE, then, with RangeCheck
 *   on, the check callback (by default the check against the present range
 *   table), then the coerce callback, or a coerced range table's coercion (a
 *   value in no row stays as it is), then, when the coerced value equals a
 *   valid cached value (reals: within the compare precision), nothing more;
 *   else the write callback (not while simulating, except with
 *   IVI_VAL_USE_CALLBACKS_FOR_SIMULATION), after which the value is stored
 *   and cached. A set that succeeds invalidates the attributes registered
 *   with Ivi_AddAttributeInvalidation. A failing callback fails the set and
 *   leaves the cached value invalid.
 * - Check: user flags (option 1), IVI_VAL_NOT_WRITABLE, then the check
 *   callback whatever the RangeCheck option says. Nothing is stored.
 * - After a direct user call (option 1) that ran a read or write callback,
 *   the engine runs the session's IVI_ATTR_CHECK_STATUS_CALLBACK when status
 *   querying is on, the session does not simulate and the attribute lacks
 *   IVI_VAL_DONT_CHECK_STATUS; its negative status is the call's result. The
 *   need-to-check-status mark is the driver's: the engine never changes it.
 * - Coercion records: with RecordCoercions on, every set whose value the
 *   engine coerced to another value appends "Attribute NAME was coerced from
 *   OLD to NEW." (at most 1024 kept, the oldest dropped first).
 * - Interchange warnings: with InterchangeCheck on, a get made by the driver
 *   (option without IVI_VAL_DIRECT_USER_CALL) of an attribute that the driver
 *   added, that the user may write and that has not been set without
 *   IVI_VAL_DONT_MARK_AS_SET_BY_USER since the session began or since the
 *   last Ivi_ResetInterchangeCheck, appends once per attribute "Attribute
 *   NAME was used without having been set." (at most 1024 kept).
 *
 * Range tables: the shared-bound rule
 *   A lookup by value (check, coercion, Ivi_Get...EntryFromValue) takes a
 *   row that holds the value: a discrete row when the value equals its
 *   value, a ranged or coerced row when discreteOrMin <= value <= max, both
 *   bounds included. Of several such rows (a bound that two neighbouring
 *   rows share) a coerced table takes the row that coerces the value to
 *   itself when there is one; otherwise, and in the other tables, the first
 *   row in table order. With the rows [1.0, 10.0] -> 10.0 and
 *   [10.0, 100.0] -> 100.0 the value 10.0 stays 10.0; with the rows
 *   [0.0001, 0.001] -> 0.0001 and [0.001, 0.01] -> 0.001 the value 0.001
 *   stays 0.001; with [0.0, 1.0] -> 0.5 and [1.0, 2.0] -> 1.5 the value 1.0
 *   goes to the first row (0.5). A row whose minimum lies above its
 *   maximum holds no value. A lookup by text takes the first row whose
 *   cmdString equals the text exactly (case counts). A lookup that finds no
 *   row fails with IVI_ERROR_INVALID_VALUE and writes nothing.
 *
 * Option string (Ivi_SpecificDriverNew)
 *   Comma-separated NAME=VALUE items; names case-insensitive, blanks around
 *   names, values and commas allowed, empty items ignored. Names and
 *   defaults: Simulate (0), RangeCheck (1), QueryInstrStatus (0), Cache (1),
 *   RecordCoercions (0), InterchangeCheck (0): values 1/0, true/false,
 *   VI_TRUE/VI_FALSE (case-insensitive); DriverSetup: the rest of the string
 *   after its "=", commas included (so it comes last); LogicalName: the
 *   logical name of the configuration store whose resource and default setup
 *   the session takes (Ivi_GetInfoFromResourceName adds it for a logical
 *   name when it fits, see there). A later item overrides an earlier one. A
 *   bad name fails with IVI_ERROR_BAD_OPTION_NAME, a bad value with
 *   IVI_ERROR_BAD_OPTION_VALUE, an item without "=" with
 *   IVI_ERROR_MISSING_OPTION_VALUE, one without a name with
 *   IVI_ERROR_MISSING_OPTION_NAME; each is recorded on VI_NULL with an
 *   elaboration that names the item.
 *
 * Logical names
 *   A small text file, the configuration store: its path is the environment
 *   variable IVI_CONFIG_STORE, else $HOME/.config/ovix/ivi_config_store.txt;
 *   an absent file is an empty store. It is read afresh at each resolution,
 *   in one pass (time linear in its size, memory bounded whatever the
 *   file). Format (README, "Logical names"): lines end at LF, CR or CR LF;
 *   "[name]" starts a logical name (at most 255 characters, at most 100000
 *   names); below it "resource = ..." and "options = ..." (each at most 255
 *   characters) and up to 1000 "setup = ATTRIBUTE = VALUE" lines (see
 *   Ivi_ApplyDefaultSetup); "#" or ";" starts a comment line, of any length;
 *   any other line holds at most 4096 characters from its first non-blank
 *   one. A path that is no regular file fails at once
 *   (IVI_ERROR_CANNOT_OPEN_FILE), never waiting on a FIFO.
 *
 * Sessions
 *   Ivi_SpecificDriverNew opens VISA's default resource manager
 *   (viOpenDefaultRM) for IVI_ATTR_VISA_RM_SESSION, simulating or not; when
 *   that fails the attribute holds VI_NULL and the session is made all the
 *   same. Ivi_Dispose closes it.
 */
#ifndef IVI_ENGINE_H
#define IVI_ENGINE_H

#include "vitypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- sizes ---- */
#define IVI_MAX_MESSAGE_BUF_SIZE 256 /* elaboration and status-text buffers */
#define IVI_MAX_MESSAGE_LEN 255

/* ---- status codes: IVI-3.2 values ---- */
#define IVI_STATUS_CODE_BASE 0x3FFA0000L
#define IVI_WARN_BASE VI_STATUS(0x3FFA0000)
#define IVI_ERROR_BASE VI_STATUS(0xBFFA0000)
#define IVI_CROSS_CLASS_ERROR_BASE VI_STATUS(0xBFFA1000)
#define IVI_CLASS_ERROR_BASE VI_STATUS(0xBFFA2000)
#define IVI_CLASS_WARN_BASE VI_STATUS(0x3FFA2000)
#define IVI_SPECIFIC_ERROR_BASE VI_STATUS(0xBFFA4000)
#define IVI_SPECIFIC_WARN_BASE VI_STATUS(0x3FFA4000)

#define IVI_ERROR_CANNOT_RECOVER VI_STATUS(0xBFFA0000)
#define IVI_ERROR_INSTRUMENT_STATUS VI_STATUS(0xBFFA0001) /* the instrument reports an error */
#define IVI_ERROR_CANNOT_OPEN_FILE VI_STATUS(0xBFFA0002)
#define IVI_ERROR_READING_FILE VI_STATUS(0xBFFA0003)
#define IVI_ERROR_WRITING_FILE VI_STATUS(0xBFFA0004)
#define IVI_ERROR_INVALID_PATHNAME VI_STATUS(0xBFFA000B)
#define IVI_ERROR_INVALID_ATTRIBUTE VI_STATUS(0xBFFA000C)
#define IVI_ERROR_IVI_ATTR_NOT_WRITABLE VI_STATUS(0xBFFA000D)
#define IVI_ERROR_IVI_ATTR_NOT_READABLE VI_STATUS(0xBFFA000E)
#define IVI_ERROR_INVALID_PARAMETER VI_STATUS(0xBFFA000F)
#define IVI_ERROR_INVALID_VALUE VI_STATUS(0xBFFA0010)
#define IVI_ERROR_FUNCTION_NOT_SUPPORTED VI_STATUS(0xBFFA0011)
#define IVI_ERROR_ATTRIBUTE_NOT_SUPPORTED VI_STATUS(0xBFFA0012)
#define IVI_ERROR_VALUE_NOT_SUPPORTED VI_STATUS(0xBFFA0013)
#define IVI_ERROR_TYPES_DO_NOT_MATCH VI_STATUS(0xBFFA0015)
#define IVI_ERROR_ITEM_ALREADY_EXISTS VI_STATUS(0xBFFA0017)
/* A range-table callback finds no table for the present configuration
 * (e.g. a measurement function without a RANGE table). */
#define IVI_ERROR_INVALID_CONFIGURATION VI_STATUS(0xBFFA0018)
#define IVI_ERROR_NO_RANGE_TABLE VI_STATUS(0xBFFA001B)
#define IVI_ERROR_INVALID_RANGE_TABLE VI_STATUS(0xBFFA001C)
#define IVI_ERROR_NOT_INITIALIZED VI_STATUS(0xBFFA001D)
#define IVI_ERROR_MISSING_OPTION_NAME VI_STATUS(0xBFFA0049)
#define IVI_ERROR_MISSING_OPTION_VALUE VI_STATUS(0xBFFA004A)
#define IVI_ERROR_BAD_OPTION_NAME VI_STATUS(0xBFFA004B)
#define IVI_ERROR_BAD_OPTION_VALUE VI_STATUS(0xBFFA004C)
#define IVI_ERROR_OUT_OF_MEMORY VI_STATUS(0xBFFA0056)
#define IVI_ERROR_FILE_NOT_FOUND VI_STATUS(0xBFFA005B)
#define IVI_ERROR_INVALID_FILE_FORMAT VI_STATUS(0xBFFA005C)
#define IVI_ERROR_CANNOT_CHANGE_SIMULATION_STATE VI_STATUS(0xBFFA0062)
/* The engine's own status for a handle that names no live session (0,
 * unknown or disposed): 0xBFFA1190, as the IVI Engine numbers it. */
#define IVI_ERROR_INVALID_SESSION_HANDLE VI_STATUS(0xBFFA1190)

/* VPP-3.4 instrument-driver codes: the secondary statuses that name a bad
 * parameter (Ivi_ParamPositionError), the failed identification query and
 * the "not supported" warnings. */
#define VI_ERROR_PARAMETER1 VI_STATUS(0xBFFC0001)
#define VI_ERROR_PARAMETER2 VI_STATUS(0xBFFC0002)
#define VI_ERROR_PARAMETER3 VI_STATUS(0xBFFC0003)
#define VI_ERROR_PARAMETER4 VI_STATUS(0xBFFC0004)
#define VI_ERROR_PARAMETER5 VI_STATUS(0xBFFC0005)
#define VI_ERROR_PARAMETER6 VI_STATUS(0xBFFC0006)
#define VI_ERROR_PARAMETER7 VI_STATUS(0xBFFC0007)
#define VI_ERROR_PARAMETER8 VI_STATUS(0xBFFC0008)
#define VI_ERROR_FAIL_ID_QUERY VI_STATUS(0xBFFC0011)
#define VI_ERROR_INV_RESPONSE VI_STATUS(0xBFFC0012)
#define VI_WARN_NSUP_ID_QUERY VI_STATUS(0x3FFC0101)
#define VI_WARN_NSUP_RESET VI_STATUS(0x3FFC0102)
#define VI_WARN_NSUP_SELF_TEST VI_STATUS(0x3FFC0103)
#define VI_WARN_NSUP_ERROR_QUERY VI_STATUS(0x3FFC0104)
#define VI_WARN_NSUP_REV_QUERY VI_STATUS(0x3FFC0105)

/* ---- attribute flags (Ivi_AddAttribute..., Ivi_SetAttributeFlags) ---- */
#define IVI_VAL_NOT_SUPPORTED 0x0001L     /* every get and set fails */
#define IVI_VAL_NOT_READABLE 0x0002L      /* nobody may read it */
#define IVI_VAL_NOT_WRITABLE 0x0004L      /* nobody may write it, the driver neither */
#define IVI_VAL_NOT_USER_READABLE 0x0008L /* direct user calls may not read it */
#define IVI_VAL_NOT_USER_WRITABLE 0x0010L /* direct user calls may not write it */
#define IVI_VAL_NEVER_CACHE 0x0020L       /* every get runs the read callback */
#define IVI_VAL_ALWAYS_CACHE 0x0040L      /* cached even with the Cache option off */
#define IVI_VAL_HIDDEN (IVI_VAL_NOT_USER_READABLE | IVI_VAL_NOT_USER_WRITABLE)
#define IVI_VAL_USE_CALLBACKS_FOR_SIMULATION 0x4000L /* callbacks run while simulating */
#define IVI_VAL_DONT_CHECK_STATUS 0x8000L            /* no status check after the engine's I/O */

/* ---- option flags of the get, set and check routines ---- */
#define IVI_VAL_DIRECT_USER_CALL 0x0001L /* a call for the driver's user: user flags apply */
#define IVI_VAL_DONT_MARK_AS_SET_BY_USER 0x0004L /* a set that does not count as the user's */

/* ---- range tables ---- */
#define IVI_VAL_DISCRETE 0
#define IVI_VAL_RANGED 1
#define IVI_VAL_COERCED 2

/* One row. Discrete tables hold the value in discreteOrMin (integers as
 * doubles), max and coerced 0.0; ranged tables [discreteOrMin, max]; coerced
 * tables [discreteOrMin, max] and the value it becomes in coerced. cmdString
 * is the instrument word ("" where none), cmdValue a command number. */
typedef struct IviRangeTableEntry {
    ViReal64 discreteOrMin;
    ViReal64 max;
    ViReal64 coerced;
    ViConstString cmdString;
    ViInt32 cmdValue;
} IviRangeTableEntry, RangeTableEntry;

/* A table: its kind, whether it states a minimum and a maximum (reported by
 * Ivi_GetAttrMinMax...), a free text and its rows, closed by the end entry. */
typedef struct IviRangeTable {
    ViInt32 type; /* IVI_VAL_DISCRETE, IVI_VAL_RANGED or IVI_VAL_COERCED */
    ViBoolean hasMin;
    ViBoolean hasMax;
    ViConstString customInfo;
    const IviRangeTableEntry *rangeValues;
} IviRangeTable, RangeTable;
/* Tables are handed around read-only: constant tables of the driver may be
 * const records; the engine writes only the tables that it made itself. */
typedef const IviRangeTable *IviRangeTablePtr;

/* The end entry: every number 0, cmdString the all-ones pointer. */
#define IVI_RANGE_TABLE_END_STRING ((ViConstString)(intptr_t)-1)
#define IVI_RANGE_TABLE_LAST_ENTRY                                                                 \
    { 0.0, 0.0, 0.0, IVI_RANGE_TABLE_END_STRING, 0 }

/* ---- status-text tables (Ivi_GetSpecificDriverStatusDesc) ---- */
/* Rows of a code and its text, closed by the row {0, VI_NULL}. */
typedef struct IviStringValueEntry {
    ViInt32 value;
    ViConstString string;
} IviStringValueEntry;
typedef const IviStringValueEntry *IviStringValueTablePtr;

/* ---- special real values ---- */
#define IVI_VAL_TYPE_NORMAL 0
#define IVI_VAL_TYPE_NAN 1  /* the engine's not-a-number reading */
#define IVI_VAL_TYPE_PINF 2 /* positive infinity */
#define IVI_VAL_TYPE_NINF 3 /* negative infinity */

/* ---- file actions (Ivi_ReadToFile) ---- */
#define IVI_VAL_TRUNCATE 1
#define IVI_VAL_APPEND 2

/* ---- inherent attributes (ids of IVI-3.2) ----
 * id: type, flags, value; every session has these. */
#define IVI_ATTR_BASE 1000000L
#define IVI_ENGINE_PUBLIC_ATTR_BASE (IVI_ATTR_BASE + 50000L)
#define IVI_SPECIFIC_PUBLIC_ATTR_BASE (IVI_ATTR_BASE + 150000L)
#define IVI_CLASS_PUBLIC_ATTR_BASE (IVI_ATTR_BASE + 250000L)
#define IVI_SPECIFIC_PRIVATE_ATTR_BASE (IVI_ATTR_BASE + 100000L)

/* The option-string switches: ViBoolean, 0 (Simulate 0x10). */
#define IVI_ATTR_RANGE_CHECK 1050002L
#define IVI_ATTR_QUERY_INSTRUMENT_STATUS 1050003L
#define IVI_ATTR_CACHE 1050004L
#define IVI_ATTR_SIMULATE 1050005L
#define IVI_ATTR_RECORD_COERCIONS 1050006L
#define IVI_ATTR_DRIVER_SETUP 1050007L /* ViString, 0x14: DriverSetup's value */
#define IVI_ATTR_INTERCHANGE_CHECK 1050021L
/* The error record: ViInt32, ViInt32, ViString; 0x30; of VI_NULL too. */
#define IVI_ATTR_PRIMARY_ERROR 1050101L
#define IVI_ATTR_SECONDARY_ERROR 1050102L
#define IVI_ATTR_ERROR_ELABORATION 1050103L
#define IVI_ATTR_CHANNEL_COUNT 1050203L               /* ViInt32, 0x10, 1 */
#define IVI_ATTR_SPECIFIC_DRIVER_PREFIX 1050302L      /* ViString, 0x14, the prefix */
#define IVI_ATTR_IO_RESOURCE_DESCRIPTOR 1050304L      /* ViString, 0x14, "" or the logical name's */
#define IVI_ATTR_LOGICAL_NAME 1050305L                /* ViString, 0x14, "" or the logical name */
#define IVI_ATTR_VISA_RM_SESSION 1050321L             /* ViSession, 0x10, viOpenDefaultRM's */
#define IVI_ATTR_IO_SESSION 1050322L                  /* ViSession, 0x10, VI_NULL */
#define IVI_ATTR_IO_SESSION_TYPE 1050324L             /* ViString, 0x14, "VISA" */
#define IVI_ATTR_SUPPORTED_INSTRUMENT_MODELS 1050327L /* ViString, 0x10, "" */
#define IVI_ATTR_GROUP_CAPABILITIES 1050401L          /* ViString, 0x10, "" */
#define IVI_ATTR_ENGINE_MAJOR_VERSION 1050501L        /* ViInt32, 0x14, 1 */
#define IVI_ATTR_ENGINE_MINOR_VERSION 1050502L        /* ViInt32, 0x14, 0 */
#define IVI_ATTR_INSTRUMENT_FIRMWARE_REVISION 1050510L             /* ViString, 0x10, "" */
#define IVI_ATTR_INSTRUMENT_MANUFACTURER 1050511L                  /* ViString, 0x10, "" */
#define IVI_ATTR_INSTRUMENT_MODEL 1050512L                         /* ViString, 0x10, "" */
#define IVI_ATTR_SPECIFIC_DRIVER_VENDOR 1050513L                   /* ViString, 0x10, "" */
#define IVI_ATTR_SPECIFIC_DRIVER_DESCRIPTION 1050514L              /* ViString, 0x10, "" */
#define IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION 1050515L /* ViInt32, 0x10, 0 */
#define IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION 1050516L /* ViInt32, 0x10, 0 */
#define IVI_ATTR_SPECIFIC_DRIVER_REVISION 1050551L                 /* ViString, 0x4010, "" */
#define IVI_ATTR_ENGINE_REVISION 1050553L       /* ViString, 0x14, engine's text */
#define IVI_ATTR_OPC_CALLBACK 1050602L          /* ViAddr, 0x18, VI_NULL */
#define IVI_ATTR_CHECK_STATUS_CALLBACK 1050603L /* ViAddr, 0x18, VI_NULL */

/* ---- callback types ---- */
typedef ViStatus (*ReadAttrViInt32_CallbackPtr)(ViSession vi, ViSession io,
                                                ViConstString repCapName, ViAttr attributeId,
                                                ViInt32 *value);
typedef ViStatus (*WriteAttrViInt32_CallbackPtr)(ViSession vi, ViSession io,
                                                 ViConstString repCapName, ViAttr attributeId,
                                                 ViInt32 value);
typedef ViStatus (*CheckAttrViInt32_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                 ViAttr attributeId, ViInt32 value);
typedef ViStatus (*CoerceAttrViInt32_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                  ViAttr attributeId, ViInt32 value,
                                                  ViInt32 *coercedValue);

typedef ViStatus (*ReadAttrViReal64_CallbackPtr)(ViSession vi, ViSession io,
                                                 ViConstString repCapName, ViAttr attributeId,
                                                 ViReal64 *value);
typedef ViStatus (*WriteAttrViReal64_CallbackPtr)(ViSession vi, ViSession io,
                                                  ViConstString repCapName, ViAttr attributeId,
                                                  ViReal64 value);
typedef ViStatus (*CheckAttrViReal64_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                  ViAttr attributeId, ViReal64 value);
typedef ViStatus (*CoerceAttrViReal64_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                   ViAttr attributeId, ViReal64 value,
                                                   ViReal64 *coercedValue);

/* A text read callback hands its text over with Ivi_SetValInStringCallback;
 * cacheValue is the engine's present text of the attribute. A text coerce
 * callback does the same with the coerced text. */
typedef ViStatus (*ReadAttrViString_CallbackPtr)(ViSession vi, ViSession io,
                                                 ViConstString repCapName, ViAttr attributeId,
                                                 ViConstString cacheValue);
typedef ViStatus (*WriteAttrViString_CallbackPtr)(ViSession vi, ViSession io,
                                                  ViConstString repCapName, ViAttr attributeId,
                                                  ViConstString value);
typedef ViStatus (*CheckAttrViString_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                  ViAttr attributeId, ViConstString value);
typedef ViStatus (*CoerceAttrViString_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                   ViAttr attributeId, ViConstString value);

typedef ViStatus (*ReadAttrViBoolean_CallbackPtr)(ViSession vi, ViSession io,
                                                  ViConstString repCapName, ViAttr attributeId,
                                                  ViBoolean *value);
typedef ViStatus (*WriteAttrViBoolean_CallbackPtr)(ViSession vi, ViSession io,
                                                   ViConstString repCapName, ViAttr attributeId,
                                                   ViBoolean value);
typedef ViStatus (*CheckAttrViBoolean_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                   ViAttr attributeId, ViBoolean value);
typedef ViStatus (*CoerceAttrViBoolean_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                    ViAttr attributeId, ViBoolean value,
                                                    ViBoolean *coercedValue);

typedef ViStatus (*ReadAttrViSession_CallbackPtr)(ViSession vi, ViSession io,
                                                  ViConstString repCapName, ViAttr attributeId,
                                                  ViSession *value);
typedef ViStatus (*WriteAttrViSession_CallbackPtr)(ViSession vi, ViSession io,
                                                   ViConstString repCapName, ViAttr attributeId,
                                                   ViSession value);
typedef ViStatus (*CheckAttrViSession_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                   ViAttr attributeId, ViSession value);
typedef ViStatus (*CoerceAttrViSession_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                    ViAttr attributeId, ViSession value,
                                                    ViSession *coercedValue);

typedef ViStatus (*ReadAttrViAddr_CallbackPtr)(ViSession vi, ViSession io, ViConstString repCapName,
                                               ViAttr attributeId, ViAddr *value);
typedef ViStatus (*WriteAttrViAddr_CallbackPtr)(ViSession vi, ViSession io,
                                                ViConstString repCapName, ViAttr attributeId,
                                                ViAddr value);
typedef ViStatus (*CheckAttrViAddr_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                ViAttr attributeId, ViAddr value);
typedef ViStatus (*CoerceAttrViAddr_CallbackPtr)(ViSession vi, ViConstString repCapName,
                                                 ViAttr attributeId, ViAddr value,
                                                 ViAddr *coercedValue);

/* Leaves the attribute's present range table at *rangeTablePtr. */
typedef ViStatus (*RangeTableCallbackPtr)(ViSession vi, ViConstString repCapName,
                                          ViAttr attributeId, IviRangeTablePtr *rangeTablePtr);

/* Engine-level callbacks kept in IVI_ATTR_OPC_CALLBACK and
 * IVI_ATTR_CHECK_STATUS_CALLBACK (as ViAddr values). */
typedef ViStatus (*IviOPCCallbackPtr)(ViSession vi, ViSession io);
typedef ViStatus (*IviCheckStatusCallbackPtr)(ViSession vi, ViSession io);

/* ---- sessions ---- */

/* Creates a session for the driver prefix with the option string's settings
 * (VI_NULL counts as ""). *newVi is VI_NULL first, the new handle on
 * success. Option errors are recorded on VI_NULL. At most 65535 sessions
 * are open at once; beyond that, or once every handle has been given, it
 * fails with IVI_ERROR_OUT_OF_MEMORY ("No session handle is left."). */
ViStatus Ivi_SpecificDriverNew(ViConstString specificPrefix, ViConstString optionString,
                               ViSession *newVi);

/* Destroys the session: attributes, callbacks, range tables made with
 * Ivi_RangeTableNew, records; closes the resource-manager session. Waits for
 * another thread that holds the lock; releases holds of the calling thread.
 * Its error record is lost. VI_NULL or a dead handle:
 * IVI_ERROR_INVALID_SESSION_HANDLE, nothing recorded. */
ViStatus Ivi_Dispose(ViSession vi);

/* Resolves a resource name. A name of the configuration store (a logical
 * name, matched case-insensitively) gives its resource and the option string
 * "<stored options>,<optionString>,LogicalName=<name>" and *isLogicalName
 * VI_TRUE (a DriverSetup item, the caller's over the store's, is moved to the
 * end, since it takes the rest of the string); any other name is copied with
 * the option string unchanged and *isLogicalName VI_FALSE. Each output holds
 * 256 bytes. The engine's own LogicalName item does not count against them:
 * when it does not fit it is left out, and the session that the calling
 * thread makes next from that option string (Ivi_SpecificDriverNew) takes
 * the name all the same. That session takes the entry as this resolution
 * read it, so an open reads the store once. A name or option string longer
 * than 255 characters, store options and given options that together do
 * not fit, a null input name or output, or an unreadable or malformed store
 * fails (IVI_ERROR_INVALID_PARAMETER, IVI_ERROR_CANNOT_OPEN_FILE,
 * IVI_ERROR_READING_FILE, IVI_ERROR_INVALID_FILE_FORMAT; a store line with a
 * NUL byte is malformed), and so do the stored options of the name when
 * they do not parse (their option error), and a LogicalName item in the
 * given or the stored options (IVI_ERROR_BAD_OPTION_NAME: a session's
 * logical name is the one its resource name resolves to). Each failure is
 * recorded on VI_NULL with an elaboration that gives the line (where there
 * is one) and the reason first and the store's file last; the outputs are
 * then "" where not null. */
ViStatus Ivi_GetInfoFromResourceName(ViConstString resourceName, ViConstString optionString,
                                     ViChar newResourceName[], ViChar newOptionString[],
                                     ViBoolean *isLogicalName);

/* Sets the attribute values of the "setup" lines of the session's logical
 * name, as the store held them when the session was made, in store order,
 * as a user's set does (option flags IVI_VAL_DIRECT_USER_CALL: range check,
 * coercion, write callback, status check). A session without a logical
 * name, or whose name has no setup lines, gets nothing and 0. An unknown
 * attribute (IVI_ERROR_INVALID_ATTRIBUTE), one that the user may not write
 * (IVI_VAL_NOT_WRITABLE or IVI_VAL_NOT_USER_WRITABLE:
 * IVI_ERROR_IVI_ATTR_NOT_WRITABLE, before its value is read), a value that
 * does not parse for its type (IVI_ERROR_INVALID_VALUE) or a failing set
 * stops it. The status is recorded on the session alone, with an
 * elaboration that names the line and the reason, then what the line's own
 * write recorded (a refused value, a check callback's reason, a failed
 * status check), the logical name and the store's file, in that order; a
 * session that held an error before the line keeps that record as it was.
 * An open that gives the session up hands the record on itself. ATTRIBUTE
 * is the attribute's decimal id, the name it was added with, or
 * PREFIX_ATTR_X (PREFIX the session's driver prefix in capitals) for the
 * engine's IVI_ATTR_X; integer values are decimal. */
ViStatus Ivi_ApplyDefaultSetup(ViSession vi);

/* Number of sessions made by Ivi_SpecificDriverNew and not yet disposed
 * (test support: a failed open must leave none behind). */
ViInt32 Ivi_LiveSessionCount(void);

/* The value of IVI_ATTR_IO_SESSION; VI_NULL for a dead handle. */
ViSession Ivi_IOSession(ViSession vi);

/* ---- switches: VI_FALSE for a dead handle ---- */
ViBoolean Ivi_Simulating(ViSession vi);
ViBoolean Ivi_RangeChecking(ViSession vi);
ViBoolean Ivi_QueryInstrStatus(ViSession vi);
/* The need-to-check-status mark: VI_FALSE when the session starts. */
ViBoolean Ivi_NeedToCheckStatus(ViSession vi);
ViStatus Ivi_SetNeedToCheckStatus(ViSession vi, ViBoolean needToCheck);

/* ---- lock ----
 * One lock per session, re-entrant for the thread that holds it (holds
 * nest), exclusive between threads (another thread waits). Every engine
 * routine on a session also holds it while it works, callbacks included.
 * With callerHasLock VI_NULL, lock and unlock pair. With a flag: lock takes
 * the lock only while *callerHasLock is VI_FALSE and then sets it VI_TRUE (a
 * lock with the flag already VI_TRUE takes nothing more); unlock releases
 * only while *callerHasLock is VI_TRUE and then sets it VI_FALSE. An unlock
 * by a thread that holds no lock fails with IVI_ERROR_INVALID_PARAMETER. */
ViStatus Ivi_LockSession(ViSession vi, ViBoolean *callerHasLock);
ViStatus Ivi_UnlockSession(ViSession vi, ViBoolean *callerHasLock);

/* ---- adding attributes ----
 * id must be new for the session (else IVI_ERROR_ITEM_ALREADY_EXISTS); the
 * name is copied and used in records; callbacks and table may be VI_NULL. The
 * range table is kept by pointer: it must live as long as the session (a
 * table of Ivi_RangeTableNew does). comparePrecision: significant digits for
 * telling two reals equal, 0 for the default 14. */
ViStatus Ivi_AddAttributeViInt32(ViSession vi, ViAttr attributeId, ViConstString name,
                                 ViInt32 defaultValue, ViInt32 flags,
                                 ReadAttrViInt32_CallbackPtr readCallback,
                                 WriteAttrViInt32_CallbackPtr writeCallback,
                                 IviRangeTablePtr rangeTable);
ViStatus Ivi_AddAttributeViReal64(ViSession vi, ViAttr attributeId, ViConstString name,
                                  ViReal64 defaultValue, ViInt32 flags,
                                  ReadAttrViReal64_CallbackPtr readCallback,
                                  WriteAttrViReal64_CallbackPtr writeCallback,
                                  IviRangeTablePtr rangeTable, ViInt32 comparePrecision);
ViStatus Ivi_AddAttributeViString(ViSession vi, ViAttr attributeId, ViConstString name,
                                  ViConstString defaultValue, ViInt32 flags,
                                  ReadAttrViString_CallbackPtr readCallback,
                                  WriteAttrViString_CallbackPtr writeCallback);
ViStatus Ivi_AddAttributeViBoolean(ViSession vi, ViAttr attributeId, ViConstString name,
                                   ViBoolean defaultValue, ViInt32 flags,
                                   ReadAttrViBoolean_CallbackPtr readCallback,
                                   WriteAttrViBoolean_CallbackPtr writeCallback);
ViStatus Ivi_AddAttributeViSession(ViSession vi, ViAttr attributeId, ViConstString name,
                                   ViSession defaultValue, ViInt32 flags,
                                   ReadAttrViSession_CallbackPtr readCallback,
                                   WriteAttrViSession_CallbackPtr writeCallback);
ViStatus Ivi_AddAttributeViAddr(ViSession vi, ViAttr attributeId, ViConstString name,
                                ViAddr defaultValue, ViInt32 flags,
                                ReadAttrViAddr_CallbackPtr readCallback,
                                WriteAttrViAddr_CallbackPtr writeCallback);

/* ---- changing attributes: callbacks (VI_NULL removes one), flags,
 * invalidations. An unknown id gives IVI_ERROR_INVALID_ATTRIBUTE, a callback
 * of another type IVI_ERROR_TYPES_DO_NOT_MATCH. ---- */
ViStatus Ivi_SetAttrReadCallbackViInt32(ViSession vi, ViAttr attributeId,
                                        ReadAttrViInt32_CallbackPtr readCallback);
ViStatus Ivi_SetAttrWriteCallbackViInt32(ViSession vi, ViAttr attributeId,
                                         WriteAttrViInt32_CallbackPtr writeCallback);
ViStatus Ivi_SetAttrCheckCallbackViInt32(ViSession vi, ViAttr attributeId,
                                         CheckAttrViInt32_CallbackPtr checkCallback);
ViStatus Ivi_SetAttrCoerceCallbackViInt32(ViSession vi, ViAttr attributeId,
                                          CoerceAttrViInt32_CallbackPtr coerceCallback);
ViStatus Ivi_SetAttrReadCallbackViReal64(ViSession vi, ViAttr attributeId,
                                         ReadAttrViReal64_CallbackPtr readCallback);
ViStatus Ivi_SetAttrWriteCallbackViReal64(ViSession vi, ViAttr attributeId,
                                          WriteAttrViReal64_CallbackPtr writeCallback);
ViStatus Ivi_SetAttrCheckCallbackViReal64(ViSession vi, ViAttr attributeId,
                                          CheckAttrViReal64_CallbackPtr checkCallback);
ViStatus Ivi_SetAttrCoerceCallbackViReal64(ViSession vi, ViAttr attributeId,
                                           CoerceAttrViReal64_CallbackPtr coerceCallback);
ViStatus Ivi_SetAttrReadCallbackViString(ViSession vi, ViAttr attributeId,
                                         ReadAttrViString_CallbackPtr readCallback);
ViStatus Ivi_SetAttrWriteCallbackViString(ViSession vi, ViAttr attributeId,
                                          WriteAttrViString_CallbackPtr writeCallback);
ViStatus Ivi_SetAttrCheckCallbackViString(ViSession vi, ViAttr attributeId,
                                          CheckAttrViString_CallbackPtr checkCallback);
ViStatus Ivi_SetAttrCoerceCallbackViString(ViSession vi, ViAttr attributeId,
                                           CoerceAttrViString_CallbackPtr coerceCallback);
ViStatus Ivi_SetAttrReadCallbackViBoolean(ViSession vi, ViAttr attributeId,
                                          ReadAttrViBoolean_CallbackPtr readCallback);
ViStatus Ivi_SetAttrWriteCallbackViBoolean(ViSession vi, ViAttr attributeId,
                                           WriteAttrViBoolean_CallbackPtr writeCallback);
ViStatus Ivi_SetAttrCheckCallbackViBoolean(ViSession vi, ViAttr attributeId,
                                           CheckAttrViBoolean_CallbackPtr checkCallback);
ViStatus Ivi_SetAttrCoerceCallbackViBoolean(ViSession vi, ViAttr attributeId,
                                            CoerceAttrViBoolean_CallbackPtr coerceCallback);
ViStatus Ivi_SetAttrReadCallbackViSession(ViSession vi, ViAttr attributeId,
                                          ReadAttrViSession_CallbackPtr readCallback);
ViStatus Ivi_SetAttrWriteCallbackViSession(ViSession vi, ViAttr attributeId,
                                           WriteAttrViSession_CallbackPtr writeCallback);
ViStatus Ivi_SetAttrCheckCallbackViSession(ViSession vi, ViAttr attributeId,
                                           CheckAttrViSession_CallbackPtr checkCallback);
ViStatus Ivi_SetAttrCoerceCallbackViSession(ViSession vi, ViAttr attributeId,
                                            CoerceAttrViSession_CallbackPtr coerceCallback);
ViStatus Ivi_SetAttrReadCallbackViAddr(ViSession vi, ViAttr attributeId,
                                       ReadAttrViAddr_CallbackPtr readCallback);
ViStatus Ivi_SetAttrWriteCallbackViAddr(ViSession vi, ViAttr attributeId,
                                        WriteAttrViAddr_CallbackPtr writeCallback);
ViStatus Ivi_SetAttrCheckCallbackViAddr(ViSession vi, ViAttr attributeId,
                                        CheckAttrViAddr_CallbackPtr checkCallback);
ViStatus Ivi_SetAttrCoerceCallbackViAddr(ViSession vi, ViAttr attributeId,
                                         CoerceAttrViAddr_CallbackPtr coerceCallback);
/* For ViInt32 and ViReal64 attributes: the callback's table replaces the
 * stored one wherever the engine needs the present table. */
ViStatus Ivi_SetAttrRangeTableCallback(ViSession vi, ViAttr attributeId,
                                       RangeTableCallbackPtr rangeTableCallback);

/* After a successful set of attributeId, the cached value of
 * attributeToInvalidate is invalid. globalDependency is kept for the
 * argument list; channels are not distinguished. */
ViStatus Ivi_AddAttributeInvalidation(ViSession vi, ViAttr attributeId,
                                      ViAttr attributeToInvalidate, ViBoolean globalDependency);

/* The flag word as given at creation or by the last Ivi_SetAttributeFlags. */
ViStatus Ivi_GetAttributeFlags(ViSession vi, ViAttr attributeId, ViInt32 *flags);
ViStatus Ivi_SetAttributeFlags(ViSession vi, ViAttr attributeId, ViInt32 flags);

/* ---- get, set and check by type ----
 * optionFlags: 0, IVI_VAL_DIRECT_USER_CALL, IVI_VAL_DONT_MARK_AS_SET_BY_USER
 * (other bits are ignored). Errors: IVI_ERROR_INVALID_ATTRIBUTE (unknown
 * id), IVI_ERROR_TYPES_DO_NOT_MATCH, IVI_ERROR_ATTRIBUTE_NOT_SUPPORTED,
 * IVI_ERROR_IVI_ATTR_NOT_READABLE / _NOT_WRITABLE (flags), the check's
 * status (IVI_ERROR_INVALID_VALUE by default), a callback's status. A get
 * writes its value only on success. */
ViStatus Ivi_GetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                 ViInt32 optionFlags, ViInt32 *value);
ViStatus Ivi_SetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                 ViInt32 optionFlags, ViInt32 value);
ViStatus Ivi_CheckAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                   ViInt32 optionFlags, ViInt32 value);
ViStatus Ivi_GetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                  ViInt32 optionFlags, ViReal64 *value);
ViStatus Ivi_SetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                  ViInt32 optionFlags, ViReal64 value);
ViStatus Ivi_CheckAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                    ViInt32 optionFlags, ViReal64 value);
/* Text get: the IVI buffer rule (General rules); value may be VI_NULL only
 * with bufSize 0. */
ViStatus Ivi_GetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                  ViInt32 optionFlags, ViInt32 bufSize, ViChar value[]);
ViStatus Ivi_SetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                  ViInt32 optionFlags, ViConstString value);
ViStatus Ivi_CheckAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                    ViInt32 optionFlags, ViConstString value);
ViStatus Ivi_GetAttributeViBoolean(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                   ViInt32 optionFlags, ViBoolean *value);
ViStatus Ivi_SetAttributeViBoolean(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                   ViInt32 optionFlags, ViBoolean value);
ViStatus Ivi_CheckAttributeViBoolean(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                     ViInt32 optionFlags, ViBoolean value);
ViStatus Ivi_GetAttributeViSession(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                   ViInt32 optionFlags, ViSession *value);
ViStatus Ivi_SetAttributeViSession(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                   ViInt32 optionFlags, ViSession value);
ViStatus Ivi_CheckAttributeViSession(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                     ViInt32 optionFlags, ViSession value);
ViStatus Ivi_GetAttributeViAddr(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                ViInt32 optionFlags, ViAddr *value);
ViStatus Ivi_SetAttributeViAddr(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                ViInt32 optionFlags, ViAddr value);
ViStatus Ivi_CheckAttributeViAddr(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                  ViInt32 optionFlags, ViAddr value);

/* Marks one cached value, or every cached value of the session, invalid. */
ViStatus Ivi_InvalidateAttribute(ViSession vi, ViConstString channelName, ViAttr attributeId);
ViStatus Ivi_InvalidateAllAttributes(ViSession vi);

/* From inside a text read or coerce callback of attributeId: the engine
 * copies value as the attribute's new text. Elsewhere:
 * IVI_ERROR_INVALID_PARAMETER. */
ViStatus Ivi_SetValInStringCallback(ViSession vi, ViAttr attributeId, ViConstString value);

/* The engine's check of a value against the attribute's present range table
 * (no table: every value passes): IVI_ERROR_INVALID_VALUE when no row holds
 * it (shared-bound rule above). */
ViStatus Ivi_DefaultCheckCallbackViInt32(ViSession vi, ViConstString channelName,
                                         ViAttr attributeId, ViInt32 value);
ViStatus Ivi_DefaultCheckCallbackViReal64(ViSession vi, ViConstString channelName,
                                          ViAttr attributeId, ViReal64 value);

/* Minimum and maximum stated by the present range table: the smallest value
 * or lower bound of its rows when hasMin, the largest value or upper bound
 * when hasMax. *hasMin / *hasMax tell which; a value the table does not
 * state is not written. Every output may be VI_NULL. No table:
 * IVI_ERROR_NO_RANGE_TABLE. */
ViStatus Ivi_GetAttrMinMaxViInt32(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                  ViInt32 *min, ViInt32 *max, ViBoolean *hasMin, ViBoolean *hasMax);
ViStatus Ivi_GetAttrMinMaxViReal64(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                   ViReal64 *min, ViReal64 *max, ViBoolean *hasMin,
                                   ViBoolean *hasMax);

/* ---- range tables ---- */

/* A table of the session with room for numEntries entries (the end entry
 * included), every entry the end entry at first (no rows). Freed with the
 * session, or by Ivi_RangeTableFree. */
ViStatus Ivi_RangeTableNew(ViSession vi, ViInt32 numEntries, ViInt32 typeOfTable, ViBoolean hasMin,
                           ViBoolean hasMax, IviRangeTablePtr *rangeTable);
/* Frees a table of Ivi_RangeTableNew; its texts are the engine's copies, so
 * freeCmdStrings changes nothing. */
ViStatus Ivi_RangeTableFree(ViSession vi, IviRangeTablePtr rangeTable, ViBoolean freeCmdStrings);
/* Entry index (0 to room - 1) of a table of Ivi_RangeTableNew; cmdString is
 * copied (VI_NULL counts as ""). Other tables: IVI_ERROR_INVALID_RANGE_TABLE;
 * an index outside the room: IVI_ERROR_INVALID_PARAMETER. */
ViStatus Ivi_SetRangeTableEntry(IviRangeTablePtr rangeTable, ViInt32 index, ViReal64 discreteOrMin,
                                ViReal64 max, ViReal64 coerced, ViConstString cmdString,
                                ViInt32 cmdValue);
/* Puts the end entry at index (0 to room - 1). */
ViStatus Ivi_SetRangeTableEnd(IviRangeTablePtr rangeTable, ViInt32 index);
/* Rows before the end entry of any table. */
ViStatus Ivi_GetRangeTableNumEntries(IviRangeTablePtr rangeTable, ViInt32 *numEntries);

/* The table given at creation or by Ivi_SetStoredRangeTablePtr (VI_NULL when
 * none), and the present table: the range-table callback's when there is
 * one, else the stored one. */
ViStatus Ivi_GetStoredRangeTablePtr(ViSession vi, ViAttr attributeId, IviRangeTablePtr *rangeTable);
ViStatus Ivi_SetStoredRangeTablePtr(ViSession vi, ViAttr attributeId, IviRangeTablePtr rangeTable);
ViStatus Ivi_GetAttrRangeTable(ViSession vi, ViConstString channelName, ViAttr attributeId,
                               IviRangeTablePtr *rangeTable);

/* Lookups: only the outputs that are not VI_NULL are written, and only when
 * a row is found. Integer outputs of real fields are truncated toward zero
 * and held within the ViInt32 range. cmdString points into the table. By
 * value: shared-bound rule; by text: exact match of cmdString; by index:
 * 0 to rows - 1 (else IVI_ERROR_INVALID_PARAMETER). */
ViStatus Ivi_GetViInt32EntryFromValue(ViInt32 value, IviRangeTablePtr rangeTable,
                                      ViInt32 *discreteOrMin, ViInt32 *max, ViInt32 *coerced,
                                      ViInt32 *tableIndex, ViConstString *cmdString,
                                      ViInt32 *cmdValue);
ViStatus Ivi_GetViInt32EntryFromString(ViConstString string, IviRangeTablePtr rangeTable,
                                       ViInt32 *discreteOrMin, ViInt32 *max, ViInt32 *coerced,
                                       ViInt32 *tableIndex, ViInt32 *cmdValue);
ViStatus Ivi_GetViInt32EntryFromIndex(ViInt32 index, IviRangeTablePtr rangeTable,
                                      ViInt32 *discreteOrMin, ViInt32 *max, ViInt32 *coerced,
                                      ViConstString *cmdString, ViInt32 *cmdValue);
ViStatus Ivi_GetViReal64EntryFromValue(ViReal64 value, IviRangeTablePtr rangeTable,
                                       ViReal64 *discreteOrMin, ViReal64 *max, ViReal64 *coerced,
                                       ViInt32 *tableIndex, ViConstString *cmdString,
                                       ViInt32 *cmdValue);
ViStatus Ivi_GetViReal64EntryFromString(ViConstString string, IviRangeTablePtr rangeTable,
                                        ViReal64 *discreteOrMin, ViReal64 *max, ViReal64 *coerced,
                                        ViInt32 *tableIndex, ViInt32 *cmdValue);
ViStatus Ivi_GetViReal64EntryFromIndex(ViInt32 index, IviRangeTablePtr rangeTable,
                                       ViReal64 *discreteOrMin, ViReal64 *max, ViReal64 *coerced,
                                       ViConstString *cmdString, ViInt32 *cmdValue);

/* ---- errors ---- */

/* Records primary, secondary and elaboration (VI_NULL: none; cut to 255
 * characters) for the session, or for the calling thread with VI_NULL. With
 * overwrite VI_FALSE a record whose primary status is an error (negative)
 * is kept and nothing changes; a record holding 0 or a warning is replaced.
 * With VI_TRUE the record is always replaced. */
ViStatus Ivi_SetErrorInfo(ViSession vi, ViBoolean overwrite, ViStatus primaryError,
                          ViStatus secondaryError, ViConstString errorElaboration);
/* Reads the record without emptying it; each output may be VI_NULL;
 * elaboration holds 256 bytes. The error attributes give the same. */
ViStatus Ivi_GetErrorInfo(ViSession vi, ViStatus *primaryError, ViStatus *secondaryError,
                          ViChar errorElaboration[]);
/* Empties the record: 0, 0, "". */
ViStatus Ivi_ClearErrorInfo(ViSession vi);
/* The secondary status that names parameter position 1 to 8
 * (VI_ERROR_PARAMETER1 ... 8); any other position gives
 * IVI_ERROR_INVALID_PARAMETER. */
ViStatus Ivi_ParamPositionError(ViInt32 parameterPosition);
/* Writes the text of statusCode into messageBuf (256 bytes): the row of the
 * driver's table (may be VI_NULL) first, then the engine's texts (every code
 * of this header and 0), then the VISA stand-in's texts; a code nobody knows
 * gets "Unknown status code 0x%08X." and the warning 0x3FFF0085
 * (VI_WARN_UNKNOWN_STATUS of visa.h). vi may be VI_NULL; for a dead non-null
 * handle the text is written all the same and
 * IVI_ERROR_INVALID_SESSION_HANDLE returned. */
ViStatus Ivi_GetSpecificDriverStatusDesc(ViSession vi, ViStatus statusCode, ViChar messageBuf[],
                                         IviStringValueTablePtr additionalTableToSearch);

/* ---- coercion records and interchange warnings ----
 * The oldest record first, under the IVI buffer rule; a record is removed
 * once handed over whole (size 0 or too small keep it); none left: "" and 0. */
ViStatus Ivi_GetNextCoercionString(ViSession vi, ViInt32 bufferSize, ViChar coercionRecord[]);
ViStatus Ivi_GetNextInterchangeCheckString(ViSession vi, ViInt32 bufferSize,
                                           ViChar interchangeWarning[]);
/* Forgets which attributes the user has set, so that later uses warn again;
 * the warnings already kept stay. */
ViStatus Ivi_ResetInterchangeCheck(ViSession vi);
/* Empties the list of interchange warnings. */
ViStatus Ivi_ClearInterchangeWarnings(ViSession vi);

/* ---- raw instrument data over VISA on IVI_ATTR_IO_SESSION ----
 * While simulating nothing is sent and a read gives 0 bytes. VISA's status
 * is returned unchanged (VI_ERROR_INV_OBJECT when there is no I/O session). */
ViStatus Ivi_WriteInstrData(ViSession vi, ViConstString writeBuffer);
/* Reads at most numberBytesToRead (0 or more) bytes into readBuffer (no NUL
 * is added) and their count into *numBytesRead. */
ViStatus Ivi_ReadInstrData(ViSession vi, ViInt32 numberBytesToRead, ViChar readBuffer[],
                           ViInt32 *numBytesRead);
/* Reads at most maxBytesToRead bytes from the instrument into the named file,
 * IVI_VAL_TRUNCATE or IVI_VAL_APPEND; *totalBytesWritten: bytes put into the
 * file. The file is opened first, simulating or not: a path that cannot be
 * opened gives IVI_ERROR_CANNOT_OPEN_FILE, a failed write
 * IVI_ERROR_WRITING_FILE. */
ViStatus Ivi_ReadToFile(ViSession vi, ViConstString filename, ViInt32 maxBytesToRead,
                        ViInt32 fileAction, ViInt32 *totalBytesWritten);
/* Sends at most numBytesToWrite bytes of the named file, from byteOffset on,
 * to the instrument; *totalBytesWritten: bytes sent (while simulating: bytes
 * that would have been sent). A file that cannot be opened gives
 * IVI_ERROR_CANNOT_OPEN_FILE, a failed read IVI_ERROR_READING_FILE. */
ViStatus Ivi_WriteFromFile(ViSession vi, ViConstString filename, ViInt32 numBytesToWrite,
                           ViInt32 byteOffset, ViInt32 *totalBytesWritten);

/* ---- special real values ---- */
/* Points to the engine's value of the kind: IVI_VAL_TYPE_NAN (the
 * not-a-number reading), _PINF, _NINF; VI_NULL for any other kind. */
const ViReal64 *Ivi_GetPtrToSpecialViReal64Value(ViInt32 valueType);
/* The kind of a value: IVI_VAL_TYPE_NAN for any not-a-number, _PINF, _NINF,
 * else IVI_VAL_TYPE_NORMAL. */
ViStatus Ivi_GetViReal64Type(ViReal64 value, ViInt32 *valueType);

#ifdef __cplusplus
}
#endif

#endif /* IVI_ENGINE_H */
