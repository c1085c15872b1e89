// The driver's attribute table and attribute creation. Every attribute of a
// session is one row below: the engine's inherent attributes that the driver
// sets, hooks or flags, then the attributes the driver creates, each with
// its type, default, flags, callbacks, range table and invalidations.
// multimetr_CreateAttributes walks the table and makes the engine calls in
// row order, with a fixed Log4 line after each call.
#include "multimetr_private.h"

// The driver's names of inherent attributes carry the engine's ids.
static_assert(MULTIMETR_ATTR_RANGE_CHECK == IVI_ATTR_RANGE_CHECK);
// The public header spells the ids as plain numbers, and both the table rows and the attribute
// access functions hand them to the engine untranslated. A wrong digit would therefore reach a
// different attribute at run time; these checks turn it into a build error. Add one for each
// inherent id that the public header gains.
static_assert(MULTIMETR_ATTR_QUERY_INSTRUMENT_STATUS == IVI_ATTR_QUERY_INSTRUMENT_STATUS);
static_assert(MULTIMETR_ATTR_CACHE == IVI_ATTR_CACHE);
static_assert(MULTIMETR_ATTR_SIMULATE == IVI_ATTR_SIMULATE);
static_assert(MULTIMETR_ATTR_RECORD_COERCIONS == IVI_ATTR_RECORD_COERCIONS);
static_assert(MULTIMETR_ATTR_DRIVER_SETUP == IVI_ATTR_DRIVER_SETUP);
static_assert(MULTIMETR_ATTR_INTERCHANGE_CHECK == IVI_ATTR_INTERCHANGE_CHECK);
static_assert(MULTIMETR_ATTR_PRIMARY_ERROR == IVI_ATTR_PRIMARY_ERROR);
static_assert(MULTIMETR_ATTR_SECONDARY_ERROR == IVI_ATTR_SECONDARY_ERROR);
static_assert(MULTIMETR_ATTR_ERROR_ELABORATION == IVI_ATTR_ERROR_ELABORATION);
static_assert(MULTIMETR_ATTR_LOGICAL_NAME == IVI_ATTR_LOGICAL_NAME);
static_assert(MULTIMETR_ATTR_IO_RESOURCE_DESCRIPTOR == IVI_ATTR_IO_RESOURCE_DESCRIPTOR);
static_assert(MULTIMETR_ATTR_SUPPORTED_INSTRUMENT_MODELS == IVI_ATTR_SUPPORTED_INSTRUMENT_MODELS);
static_assert(MULTIMETR_ATTR_GROUP_CAPABILITIES == IVI_ATTR_GROUP_CAPABILITIES);
static_assert(MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION == IVI_ATTR_INSTRUMENT_FIRMWARE_REVISION);
static_assert(MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER == IVI_ATTR_INSTRUMENT_MANUFACTURER);
static_assert(MULTIMETR_ATTR_INSTRUMENT_MODEL == IVI_ATTR_INSTRUMENT_MODEL);
static_assert(MULTIMETR_ATTR_SPECIFIC_DRIVER_VENDOR == IVI_ATTR_SPECIFIC_DRIVER_VENDOR);
static_assert(MULTIMETR_ATTR_SPECIFIC_DRIVER_DESCRIPTION == IVI_ATTR_SPECIFIC_DRIVER_DESCRIPTION);
static_assert(MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION ==
              IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION);
static_assert(MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION ==
              IVI_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION);
static_assert(MULTIMETR_ATTR_SPECIFIC_DRIVER_REVISION == IVI_ATTR_SPECIFIC_DRIVER_REVISION);

// INHERENT: the engine gives every session the attribute; the driver only
// changes its flags, attaches a read callback or writes a value into it.
// CREATED: the driver adds the attribute.
enum AttrOrigin { INHERENT, CREATED };
// The type selects which value field of a row is used and which engine function receives it. ADDR
// is meant for INHERENT rows alone, since AddCreated makes no engine call for it.
enum AttrType { INT32, REAL64, STRING, ADDR };

// An id of 0 marks an unused slot, which multimetr_CreateAttributes skips. Rows can thus fill
// fewer slots than the array holds.
struct Invalidation {
    ViAttr id = {};        // attribute whose cached value a set invalidates
    const char *line = {}; // trace line of the invalidation
};

// Each member has an empty initializer, so whatever a row leaves out is zero or null, and the
// set-up functions read that as "not wanted". Rows use designated initializers, which C++ requires
// in declaration order: moving a member here means reordering the rows that name it.
struct AttributeRow {
    ViAttr id = {};
    // Passed to the engine when a CREATED attribute is added. For an INHERENT row it only labels
    // the entry, because SetUpInherent works by id.
    const char *name = {};
    AttrOrigin origin = {};
    AttrType type = {};
    // Handed to the add call as a complete set; 0 leaves the attribute open to user reads and
    // writes. INHERENT rows do not use this field, since their existing flags must be kept and
    // extended through callbacksSimulating.
    ViInt32 flags = {};                 // created attributes
    ViBoolean callbacksSimulating = {}; // inherent: add IVI_VAL_USE_CALLBACKS_FOR_SIMULATION
    ViBoolean setsValue = {};           // inherent: write the value below
    // Used by INT32 rows. The hidden callback and VISA session rows omit it and so start at 0,
    // which their trace lines show as VI_NULL.
    ViInt32 intValue = {};              // default, or value set
    ViReal64 realValue = {};
    ViConstString textValue = {};
    // The operation-complete and check-status callbacks share this pointer type, so one field
    // serves both rows. SetUpInherent casts it to ViAddr when it stores it.
    IviOPCCallbackPtr engineCallback = {}; // the value of an ADDR attribute
    // Only the callbacks that match the row's type are used. A null read or write callback is
    // passed on as null, as in the MULTIMETR_ATTR_OPC_TIMEOUT row, whose value then lives purely
    // in the engine.
    ReadAttrViInt32_CallbackPtr readInt32 = {};
    WriteAttrViInt32_CallbackPtr writeInt32 = {};
    ReadAttrViReal64_CallbackPtr readReal64 = {};
    WriteAttrViReal64_CallbackPtr writeReal64 = {};
    ReadAttrViString_CallbackPtr readString = {};
    // The check and coerce callbacks are attached with the ViReal64 engine functions whatever the
    // row's type is, so only REAL64 rows may set them.
    CheckAttrViReal64_CallbackPtr check = {};
    CoerceAttrViReal64_CallbackPtr coerce = {};
    // For attributes whose valid values depend on other settings. The range and the absolute
    // resolution use it; the rows with fixed limits name a table instead.
    RangeTableCallbackPtr rangeTableCallback = {};
    // Points at a table that all sessions share, so nothing may alter it for one session. A row
    // that needs its own modifiable table sets runtimeTable and leaves this null.
    IviRangeTablePtr table = {};
    ViBoolean runtimeTable = {}; // the table is made for the session before the attribute
    // No row sets it, so the real attributes are added with 0, which selects the engine's default
    // comparison precision.
    ViInt32 comparePrecision = {};
    // Two slots are enough for the longest list, that of MULTIMETR_ATTR_FUNCTION, which names the
    // range and the absolute resolution. A third dependency needs a larger array.
    Invalidation invalidates[2] = {};
    // Trace lines of the row's steps, fixed texts.
    const char *flagsReadLine = {};
    // Goes with flagsReadLine: both are needed whenever callbacksSimulating is set, and
    // FLAGS_LINES supplies the two together.
    const char *flagsWriteLine = {};
    // Needed only in INHERENT rows with a read callback. A CREATED attribute receives its read
    // callback within the add call, which valueLine already traces.
    const char *readCallbackLine = {};
    const char *valueLine = {}; // value set, or attribute added
    // This line and the next two belong to check, coerce and rangeTableCallback in that order. A
    // row that sets one of those callbacks must also give its line, because STEP passes the line
    // to the trace without testing it for null.
    const char *checkLine = {};
    const char *coerceLine = {};
    const char *rangeTableLine = {};
};

// The adjacent literals join into one comma-separated string without spaces. Keep the comma at the
// end of each piece but the last: without it "IviDmmMultiPoint" and "IviDmmTriggerSlope" would
// fuse into one unknown group name. The trace line of the row repeats the list by hand, so a new
// group has to be added there too.
#define GROUP_CAPABILITIES                                                                         \
    "IviDmmBase,IviDmmACMeasurement,IviDmmFrequencyMeasurement,IviDmmTemperatureMeasurement,"      \
    "IviDmmThermocouple,IviDmmResistanceTemperatureDevice,IviDmmThermistor,IviDmmMultiPoint,"      \
    "IviDmmTriggerSlope,IviDmmSoftwareTrigger,IviDmmDeviceInfo,IviDmmAutoRangeValue,"              \
    "IviDmmAutoZero,IviDmmPowerLineFrequency"

// The run-time resolution table: room for 10 entries, coerced, with minimum
// and maximum.
#define RESOLUTION_TABLE_ENTRIES 10

// Joins its parts at compile time, so both arguments must be string literals.
// ADD_LINE("MULTIMETR_ATTR_SAMPLE_COUNT", "1") gives "adds attribute : MULTIMETR_ATTR_SAMPLE_COUNT
// with value 1". The text is not derived from the row's default, so a changed default needs a
// changed line.
#define ADD_LINE(name, value) "adds attribute : " name " with value " value
// The "to 0" is fixed text and not the value written; the second argument names that value. The
// vendor row, for example, traces "writes attribute : MULTIMETR_ATTR_SPECIFIC_DRIVER_VENDOR to 0
// with flag MULTIMETR_DRIVER_VENDOR".
#define SET_LINE(name, what) "writes attribute : " name " to 0 with " what
#define READ_CALLBACK_LINE(name, cb) "writes attribute read callback: " name " to " cb
// Expands to two designated initializers, so in a row it must stand after the callbacks and before
// readCallbackLine to keep declaration order. The word "oldflags" is printed literally; the actual
// flag number is not traced.
#define FLAGS_LINES(name)                                                                          \
    .flagsReadLine = "reads attribute flags : " name,                                              \
    .flagsWriteLine =                                                                              \
        "writes attribute flags: " name " flags oldflags|IVI_VAL_USE_CALLBACKS_FOR_SIMULATION"

// Row order is creation order and therefore also the order of the trace lines. A new attribute
// needs one row, with the value field and callbacks that fit its type.
// MULTIMETR_ATTR_AUTO_RANGE_VALUE is marked IVI_VAL_NEVER_CACHE because an auto-ranging instrument
// can change its range by itself, so each read has to ask again. The aperture attributes and the
// auto-range value are read-only for the user and so have neither a write callback nor a range
// table.
static const AttributeRow attributeTable[] = {
    // ---- inherent attributes ----
    {.id = MULTIMETR_ATTR_SPECIFIC_DRIVER_REVISION,
     .name = "MULTIMETR_ATTR_SPECIFIC_DRIVER_REVISION",
     .origin = INHERENT,
     .type = STRING,
     .readString = multimetrAttrDriverRevision_ReadCallback,
     .readCallbackLine = READ_CALLBACK_LINE("MULTIMETR_ATTR_SPECIFIC_DRIVER_REVISION",
                                            "multimetrAttrDriverRevision_ReadCallback")},
    {.id = MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION,
     .name = "MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION",
     .origin = INHERENT,
     .type = INT32,
     .setsValue = VI_TRUE,
     .intValue = MULTIMETR_CLASS_SPEC_MAJOR_VERSION,
     .valueLine = SET_LINE("MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MAJOR_VERSION",
                           "flag MULTIMETR_CLASS_SPEC_MAJOR_VERSION")},
    {.id = MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION,
     .name = "MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION",
     .origin = INHERENT,
     .type = INT32,
     .setsValue = VI_TRUE,
     .intValue = MULTIMETR_CLASS_SPEC_MINOR_VERSION,
     .valueLine = SET_LINE("MULTIMETR_ATTR_SPECIFIC_DRIVER_CLASS_SPEC_MINOR_VERSION",
                           "flag MULTIMETR_CLASS_SPEC_MINOR_VERSION")},
    {.id = MULTIMETR_ATTR_SUPPORTED_INSTRUMENT_MODELS,
     .name = "MULTIMETR_ATTR_SUPPORTED_INSTRUMENT_MODELS",
     .origin = INHERENT,
     .type = STRING,
     .setsValue = VI_TRUE,
     .textValue = MULTIMETR_SUPPORTED_INSTRUMENT_MODELS,
     .valueLine = SET_LINE("MULTIMETR_ATTR_SUPPORTED_INSTRUMENT_MODELS",
                           "flag MULTIMETR_SUPPORTED_INSTRUMENT_MODELS")},
    {.id = MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION,
     .name = "MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION",
     .origin = INHERENT,
     .type = STRING,
     .callbacksSimulating = VI_TRUE,
     .readString = multimetrAttrFirmwareRevision_ReadCallback,
     FLAGS_LINES("MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION"),
     .readCallbackLine = READ_CALLBACK_LINE("MULTIMETR_ATTR_INSTRUMENT_FIRMWARE_REVISION",
                                            "multimetrAttrFirmwareRevision_ReadCallback")},
    {.id = MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER,
     .name = "MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER",
     .origin = INHERENT,
     .type = STRING,
     .callbacksSimulating = VI_TRUE,
     .readString = multimetrAttrInstrumentManufacturer_ReadCallback,
     FLAGS_LINES("MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER"),
     .readCallbackLine = READ_CALLBACK_LINE("MULTIMETR_ATTR_INSTRUMENT_MANUFACTURER",
                                            "multimetrAttrInstrumentManufacturer_ReadCallback")},
    {.id = MULTIMETR_ATTR_INSTRUMENT_MODEL,
     .name = "MULTIMETR_ATTR_INSTRUMENT_MODEL",
     .origin = INHERENT,
     .type = STRING,
     .callbacksSimulating = VI_TRUE,
     .readString = multimetrAttrInstrumentModel_ReadCallback,
     FLAGS_LINES("MULTIMETR_ATTR_INSTRUMENT_MODEL"),
     .readCallbackLine = READ_CALLBACK_LINE("MULTIMETR_ATTR_INSTRUMENT_MODEL",
                                            "multimetrAttrInstrumentModel_ReadCallback")},
    {.id = MULTIMETR_ATTR_SPECIFIC_DRIVER_VENDOR,
     .name = "MULTIMETR_ATTR_SPECIFIC_DRIVER_VENDOR",
     .origin = INHERENT,
     .type = STRING,
     .setsValue = VI_TRUE,
     .textValue = MULTIMETR_DRIVER_VENDOR,
     .valueLine =
         SET_LINE("MULTIMETR_ATTR_SPECIFIC_DRIVER_VENDOR", "flag MULTIMETR_DRIVER_VENDOR")},
    {.id = MULTIMETR_ATTR_SPECIFIC_DRIVER_DESCRIPTION,
     .name = "MULTIMETR_ATTR_SPECIFIC_DRIVER_DESCRIPTION",
     .origin = INHERENT,
     .type = STRING,
     .setsValue = VI_TRUE,
     .textValue = MULTIMETR_DRIVER_DESCRIPTION,
     .valueLine = SET_LINE("MULTIMETR_ATTR_SPECIFIC_DRIVER_DESCRIPTION",
                           "flag MULTIMETR_DRIVER_DESCRIPTION")},
    {.id = IVI_ATTR_OPC_CALLBACK,
     .name = "IVI_ATTR_OPC_CALLBACK",
     .origin = INHERENT,
     .type = ADDR,
     .setsValue = VI_TRUE,
     .engineCallback = multimetr_WaitForOPCCallback,
     .valueLine = SET_LINE("IVI_ATTR_OPC_CALLBACK", "flag multimetr_WaitForOPCCallback")},
    {.id = IVI_ATTR_CHECK_STATUS_CALLBACK,
     .name = "IVI_ATTR_CHECK_STATUS_CALLBACK",
     .origin = INHERENT,
     .type = ADDR,
     .setsValue = VI_TRUE,
     .engineCallback = multimetr_CheckStatusCallback,
     .valueLine = SET_LINE("IVI_ATTR_CHECK_STATUS_CALLBACK", "flag multimetr_CheckStatusCallback")},
    {.id = MULTIMETR_ATTR_GROUP_CAPABILITIES,
     .name = "MULTIMETR_ATTR_GROUP_CAPABILITIES",
     .origin = INHERENT,
     .type = STRING,
     .setsValue = VI_TRUE,
     .textValue = GROUP_CAPABILITIES,
     .valueLine = SET_LINE("MULTIMETR_ATTR_GROUP_CAPABILITIES",
                           "flags IviDmmBase IviDmmACMeasurement IviDmmFrequencyMeasurement "
                           "IviDmmTemperatureMeasurement IviDmmThermocouple "
                           "IviDmmResistanceTemperatureDevice IviDmmThermistor IviDmmMultiPoint "
                           "IviDmmTriggerSlope IviDmmSoftwareTrigger IviDmmDeviceInfo "
                           "IviDmmAutoRangeValue IviDmmAutoZero IviDmmPowerLineFrequency")},

    // ---- IviDmm class attributes ----
    {.id = MULTIMETR_ATTR_FUNCTION,
     .name = "MULTIMETR_ATTR_FUNCTION",
     .origin = CREATED,
     .type = INT32,
     .intValue = MULTIMETR_VAL_DC_VOLTS,
     .readInt32 = multimetrAttrFunction_ReadCallback,
     .writeInt32 = multimetrAttrFunction_WriteCallback,
     .table = &multimetrAttrFunction_RangeTable,
     .invalidates = {{MULTIMETR_ATTR_RANGE,
                      "invalidation attribute : MULTIMETR_ATTR_FUNCTION with MULTIMETR_ATTR_RANGE"},
                     {MULTIMETR_ATTR_RESOLUTION_ABSOLUTE,
                      "invalidation attribute : MULTIMETR_ATTR_FUNCTION with "
                      "MULTIMETR_ATTR_RESOLUTION_ABSOLUTE"}},
     .valueLine = ADD_LINE("MULTIMETR_ATTR_FUNCTION", "MULTIMETR_VAL_DC_VOLTS")},
    {.id = MULTIMETR_ATTR_RANGE,
     .name = "MULTIMETR_ATTR_RANGE",
     .origin = CREATED,
     .type = REAL64,
     .realValue = MULTIMETR_VAL_AUTO_RANGE_ON,
     .readReal64 = multimetrAttrRange_ReadCallback,
     .writeReal64 = multimetrAttrRange_WriteCallback,
     .rangeTableCallback = multimetrAttrRange_RangeTableCallback,
     .invalidates = {{MULTIMETR_ATTR_RESOLUTION_ABSOLUTE,
                      "invalidation attribute : MULTIMETR_ATTR_RANGE with "
                      "MULTIMETR_ATTR_RESOLUTION_ABSOLUTE"}},
     .valueLine = ADD_LINE("MULTIMETR_ATTR_RANGE", "MULTIMETR_VAL_AUTO_RANGE_ON"),
     .rangeTableLine = "writes attribute range table callback: MULTIMETR_ATTR_RANGE with value "
                       "multimetrAttrRange_RangeTableCallback"},
    {.id = MULTIMETR_ATTR_RESOLUTION_ABSOLUTE,
     .name = "MULTIMETR_ATTR_RESOLUTION_ABSOLUTE",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 0.0001,
     .readReal64 = multimetrAttrResolutionAbsolute_ReadCallback,
     .writeReal64 = multimetrAttrResolutionAbsolute_WriteCallback,
     .check = multimetrAttrResolutionAbsolute_CheckCallback,
     .rangeTableCallback = multimetrAttrResolutionAbsolute_RangeTableCallback,
     .runtimeTable = VI_TRUE,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_RESOLUTION_ABSOLUTE", ".0001"),
     .checkLine = "writes attribute check callback: MULTIMETR_ATTR_RESOLUTION_ABSOLUTE with value "
                  "multimetrAttrResolutionAbsolute_CheckCallback",
     .rangeTableLine = "writes attribute range table callback: MULTIMETR_ATTR_RESOLUTION_ABSOLUTE "
                       "with value multimetrAttrResolutionAbsolute_RangeTableCallback"},
    {.id = MULTIMETR_ATTR_TRIGGER_SOURCE,
     .name = "MULTIMETR_ATTR_TRIGGER_SOURCE",
     .origin = CREATED,
     .type = INT32,
     .intValue = MULTIMETR_VAL_IMMEDIATE,
     .readInt32 = multimetrAttrTriggerSource_ReadCallback,
     .writeInt32 = multimetrAttrTriggerSource_WriteCallback,
     .table = &multimetrAttrTriggerSource_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TRIGGER_SOURCE", "MULTIMETR_VAL_IMMEDIATE")},
    {.id = MULTIMETR_ATTR_AC_MIN_FREQ,
     .name = "MULTIMETR_ATTR_AC_MIN_FREQ",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 20.0,
     .readReal64 = multimetrAttrACMinFreq_ReadCallback,
     .writeReal64 = multimetrAttrACMinFreq_WriteCallback,
     .table = &multimetrAttrACMinFreq_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_AC_MIN_FREQ", "20.0")},
    {.id = MULTIMETR_ATTR_AC_MAX_FREQ,
     .name = "MULTIMETR_ATTR_AC_MAX_FREQ",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 300000.0,
     .readReal64 = multimetrAttrACMaxFreq_ReadCallback,
     .writeReal64 = multimetrAttrACMaxFreq_WriteCallback,
     .table = &multimetrAttrACMaxFreq_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_AC_MAX_FREQ", "300000.0")},
    {.id = MULTIMETR_ATTR_APERTURE_TIME,
     .name = "MULTIMETR_ATTR_APERTURE_TIME",
     .origin = CREATED,
     .type = REAL64,
     .flags = IVI_VAL_NOT_USER_WRITABLE,
     .realValue = 0.0167,
     .readReal64 = multimetrAttrApertureTime_ReadCallback,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_APERTURE_TIME", "0.0167")},
    {.id = MULTIMETR_ATTR_APERTURE_TIME_UNITS,
     .name = "MULTIMETR_ATTR_APERTURE_TIME_UNITS",
     .origin = CREATED,
     .type = INT32,
     .flags = IVI_VAL_NOT_USER_WRITABLE,
     .intValue = MULTIMETR_VAL_SECONDS,
     .readInt32 = multimetrAttrApertureTimeUnits_ReadCallback,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_APERTURE_TIME_UNITS", "MULTIMETR_VAL_SECONDS")},
    {.id = MULTIMETR_ATTR_AUTO_RANGE_VALUE,
     .name = "MULTIMETR_ATTR_AUTO_RANGE_VALUE",
     .origin = CREATED,
     .type = REAL64,
     .flags = IVI_VAL_NOT_USER_WRITABLE | IVI_VAL_NEVER_CACHE,
     .realValue = 10.0,
     .readReal64 = multimetrAttrAutoRangeValue_ReadCallback,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_AUTO_RANGE_VALUE", "10.0")},
    {.id = MULTIMETR_ATTR_AUTO_ZERO,
     .name = "MULTIMETR_ATTR_AUTO_ZERO",
     .origin = CREATED,
     .type = INT32,
     .intValue = MULTIMETR_VAL_AUTO_ZERO_OFF,
     .readInt32 = multimetrAttrAutoZero_ReadCallback,
     .writeInt32 = multimetrAttrAutoZero_WriteCallback,
     .table = &multimetrAttrAutoZero_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_AUTO_ZERO", "MULTIMETR_VAL_AUTO_ZERO_OFF")},
    {.id = MULTIMETR_ATTR_POWERLINE_FREQ,
     .name = "MULTIMETR_ATTR_POWERLINE_FREQ",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 60.0,
     .readReal64 = multimetrAttrPowerlineFreq_ReadCallback,
     .writeReal64 = multimetrAttrPowerlineFreq_WriteCallback,
     .table = &multimetrAttrPowerlineFreq_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_POWERLINE_FREQ", "60.0")},
    {.id = MULTIMETR_ATTR_SAMPLE_COUNT,
     .name = "MULTIMETR_ATTR_SAMPLE_COUNT",
     .origin = CREATED,
     .type = INT32,
     .intValue = 1,
     .readInt32 = multimetrAttrSampleCount_ReadCallback,
     .writeInt32 = multimetrAttrSampleCount_WriteCallback,
     .table = &multimetrAttrSampleCount_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_SAMPLE_COUNT", "1")},
    {.id = MULTIMETR_ATTR_SAMPLE_TRIGGER,
     .name = "MULTIMETR_ATTR_SAMPLE_TRIGGER",
     .origin = CREATED,
     .type = INT32,
     .intValue = MULTIMETR_VAL_IMMEDIATE,
     .readInt32 = multimetrAttrSampleTrigger_ReadCallback,
     .writeInt32 = multimetrAttrSampleTrigger_WriteCallback,
     .table = &multimetrAttrSampleTrigger_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_SAMPLE_TRIGGER", "MULTIMETR_VAL_IMMEDIATE")},
    {.id = MULTIMETR_ATTR_SAMPLE_INTERVAL,
     .name = "MULTIMETR_ATTR_SAMPLE_INTERVAL",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 0.0,
     .readReal64 = multimetrAttrSampleInterval_ReadCallback,
     .writeReal64 = multimetrAttrSampleInterval_WriteCallback,
     .table = &multimetrAttrSampleInterval_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_SAMPLE_INTERVAL", "0")},
    {.id = MULTIMETR_ATTR_TRIGGER_COUNT,
     .name = "MULTIMETR_ATTR_TRIGGER_COUNT",
     .origin = CREATED,
     .type = INT32,
     .intValue = 1,
     .readInt32 = multimetrAttrTriggerCount_ReadCallback,
     .writeInt32 = multimetrAttrTriggerCount_WriteCallback,
     .table = &multimetrAttrTriggerCount_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TRIGGER_COUNT", "1")},
    {.id = MULTIMETR_ATTR_TRIGGER_DELAY,
     .name = "MULTIMETR_ATTR_TRIGGER_DELAY",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 0.0,
     .readReal64 = multimetrAttrTriggerDelay_ReadCallback,
     .writeReal64 = multimetrAttrTriggerDelay_WriteCallback,
     .coerce = multimetrAttrTriggerDelay_CoerceCallback,
     .table = &multimetrAttrTriggerDelay_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TRIGGER_DELAY", "0.0"),
     .coerceLine = "writes attribute coerce callback: MULTIMETR_ATTR_TRIGGER_DELAY with value "
                   "multimetrAttrTriggerDelay_CoerceCallback"},
    {.id = MULTIMETR_ATTR_TRIGGER_SLOPE,
     .name = "MULTIMETR_ATTR_TRIGGER_SLOPE",
     .origin = CREATED,
     .type = INT32,
     .intValue = MULTIMETR_VAL_NEGATIVE,
     .readInt32 = multimetrAttrTriggerSlope_ReadCallback,
     .writeInt32 = multimetrAttrTriggerSlope_WriteCallback,
     .table = &multimetrAttrTriggerSlope_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TRIGGER_SLOPE", "MULTIMETR_VAL_NEGATIVE")},
    {.id = MULTIMETR_ATTR_MEAS_COMPLETE_DEST,
     .name = "MULTIMETR_ATTR_MEAS_COMPLETE_DEST",
     .origin = CREATED,
     .type = INT32,
     .intValue = MULTIMETR_VAL_EXTERNAL,
     .readInt32 = multimetrAttrMeasCompleteDest_ReadCallback,
     .writeInt32 = multimetrAttrMeasCompleteDest_WriteCallback,
     .table = &multimetrAttrMeasCompleteDest_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_MEAS_COMPLETE_DEST", "MULTIMETR_VAL_EXTERNAL")},
    {.id = MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE,
     .name = "MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 0.05,
     .readReal64 = multimetrAttrFreqVoltageRange_ReadCallback,
     .writeReal64 = multimetrAttrFreqVoltageRange_WriteCallback,
     .coerce = multimetrAttrFreqVoltageRange_CoerceCallback,
     .table = &multimetrAttrFreqVoltageRange_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE", "50e-3"),
     .coerceLine = "writes attribute coerce callback: MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE with value "
                   "multimetrAttrFreqVoltageRange_CoerceCallback"},
    // The three temperature types default to 0, outside their tables: the
    // tables judge values written, not the defaults.
    {.id = MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE,
     .name = "MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE",
     .origin = CREATED,
     .type = INT32,
     .intValue = 0,
     .readInt32 = multimetrAttrTempTransducerType_ReadCallback,
     .writeInt32 = multimetrAttrTempTransducerType_WriteCallback,
     .table = &multimetrAttrTempTransducerType_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE", "0")},
    {.id = MULTIMETR_ATTR_TEMP_TC_TYPE,
     .name = "MULTIMETR_ATTR_TEMP_TC_TYPE",
     .origin = CREATED,
     .type = INT32,
     .intValue = 0,
     .readInt32 = multimetrAttrTempTcType_ReadCallback,
     .writeInt32 = multimetrAttrTempTcType_WriteCallback,
     .table = &multimetrAttrTempTcType_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TEMP_TC_TYPE", "0")},
    {.id = MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE,
     .name = "MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE",
     .origin = CREATED,
     .type = INT32,
     .intValue = 0,
     .readInt32 = multimetrAttrTempTcRefJuncType_ReadCallback,
     .writeInt32 = multimetrAttrTempTcRefJuncType_WriteCallback,
     .table = &multimetrAttrTempTcRefJuncType_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE", "0")},
    {.id = MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC,
     .name = "MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 25.0,
     .readReal64 = multimetrAttrTempTcFixedRefJunc_ReadCallback,
     .writeReal64 = multimetrAttrTempTcFixedRefJunc_WriteCallback,
     .table = &multimetrAttrTempTcFixedRefJunc_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC", "25")},
    {.id = MULTIMETR_ATTR_TEMP_RTD_ALPHA,
     .name = "MULTIMETR_ATTR_TEMP_RTD_ALPHA",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 0.001,
     .readReal64 = multimetrAttrTempRTDAlpha_ReadCallback,
     .writeReal64 = multimetrAttrTempRTDAlpha_WriteCallback,
     .table = &multimetrAttrTempRTDAlpha_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TEMP_RTD_ALPHA", "1e-3")},
    {.id = MULTIMETR_ATTR_TEMP_RTD_RES,
     .name = "MULTIMETR_ATTR_TEMP_RTD_RES",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 0.0,
     .readReal64 = multimetrAttrTempRTDRes_ReadCallback,
     .writeReal64 = multimetrAttrTempRTDRes_WriteCallback,
     .table = &multimetrAttrTempRTDRes_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TEMP_RTD_RES", "0")},
    {.id = MULTIMETR_ATTR_TEMP_THERMISTOR_RES,
     .name = "MULTIMETR_ATTR_TEMP_THERMISTOR_RES",
     .origin = CREATED,
     .type = REAL64,
     .realValue = 0.0,
     .readReal64 = multimetrAttrTempThermistorRes_ReadCallback,
     .writeReal64 = multimetrAttrTempThermistorRes_WriteCallback,
     .table = &multimetrAttrTempThermistorRes_RangeTable,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_TEMP_THERMISTOR_RES", "0")},

    // ---- the driver's own attribute ----
    {.id = MULTIMETR_ATTR_ID_QUERY_RESPONSE,
     .name = "MULTIMETR_ATTR_ID_QUERY_RESPONSE",
     .origin = CREATED,
     .type = STRING,
     .flags = IVI_VAL_NOT_USER_WRITABLE,
     .textValue = "MULTIMETR",
     .readString = multimetrAttrIdQueryResponse_ReadCallback,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_ID_QUERY_RESPONSE", "MULTIMETR")},

    // ---- hidden attributes ----
    {.id = MULTIMETR_ATTR_OPC_TIMEOUT,
     .name = "MULTIMETR_ATTR_OPC_TIMEOUT",
     .origin = CREATED,
     .type = INT32,
     .flags = IVI_VAL_HIDDEN | IVI_VAL_DONT_CHECK_STATUS,
     .intValue = 5000,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_OPC_TIMEOUT", "5000")},
    {.id = MULTIMETR_ATTR_VISA_RM_SESSION,
     .name = "MULTIMETR_ATTR_VISA_RM_SESSION",
     .origin = CREATED,
     .type = INT32,
     .flags = IVI_VAL_HIDDEN | IVI_VAL_DONT_CHECK_STATUS,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_VISA_RM_SESSION", "VI_NULL")},
    {.id = MULTIMETR_ATTR_OPC_CALLBACK,
     .name = "MULTIMETR_ATTR_OPC_CALLBACK",
     .origin = CREATED,
     .type = INT32,
     .flags = IVI_VAL_HIDDEN | IVI_VAL_DONT_CHECK_STATUS,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_OPC_CALLBACK", "VI_NULL")},
    {.id = MULTIMETR_ATTR_CHECK_STATUS_CALLBACK,
     .name = "MULTIMETR_ATTR_CHECK_STATUS_CALLBACK",
     .origin = CREATED,
     .type = INT32,
     .flags = IVI_VAL_HIDDEN | IVI_VAL_DONT_CHECK_STATUS,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_CHECK_STATUS_CALLBACK", "VI_NULL")},
    {.id = MULTIMETR_ATTR_USER_INTERCHANGEx_CHECK_CALLBACK,
     .name = "MULTIMETR_ATTR_USER_INTERCHANGEx_CHECK_CALLBACK",
     .origin = CREATED,
     .type = INT32,
     .flags = IVI_VAL_HIDDEN | IVI_VAL_DONT_CHECK_STATUS,
     .valueLine = ADD_LINE("MULTIMETR_ATTR_USER_INTERCHANGEx_CHECK_CALLBACK", "VI_NULL")},
};

// One engine call of attribute creation: a negative status ends creation, a
// warning is dropped, and the step's line is traced.
#define STEP(call, line)                                                                           \
    do {                                                                                           \
        error = (call);                                                                            \
        if (error < 0)                                                                             \
            goto Error;                                                                            \
        error = VI_SUCCESS;                                                                        \
        multimetr_TraceLog4(line);                                                                 \
    } while (0)

// Flags, read callback and value of an inherent attribute.
static ViStatus SetUpInherent(ViSession vi, const AttributeRow &row, ViInt32 *oldflags) {
    // Declared ahead of the first STEP because C++ does not let a goto jump forward over an
    // initialized variable in the same scope. Any new local must be declared up here as well.
    ViStatus error = VI_SUCCESS;

    // Set for firmware revision, manufacturer and model. Without the extra flag the engine would
    // not call their read callbacks in a simulated session. The driver revision row does without
    // it.
    if (row.callbacksSimulating) {
        // Setting flags replaces the whole set, so the current flags are fetched first. The next
        // step depends on this one having succeeded, which STEP ensures by leaving on a negative
        // status.
        STEP(Ivi_GetAttributeFlags(vi, row.id, oldflags), row.flagsReadLine);
        // The OR adds one bit and keeps those the engine had already given the attribute. Passing
        // the new flag alone would drop the others, such as a restriction on user writes.
        STEP(Ivi_SetAttributeFlags(vi, row.id, *oldflags | IVI_VAL_USE_CALLBACKS_FOR_SIMULATION),
             row.flagsWriteLine);
    }
    // Only string read callbacks are attached for INHERENT rows; a row that set readInt32 or
    // readReal64 would need its own branch here. STEP is a do-while block, so it forms a single
    // statement under this unbraced if.
    if (row.readString != VI_NULL)
        STEP(Ivi_SetAttrReadCallbackViString(vi, row.id, row.readString), row.readCallbackLine);
    // Rows that only attach a read callback finish here with VI_SUCCESS. The Error label is the
    // common exit, not a sign of failure.
    if (!row.setsValue)
        goto Error;
    // The type must agree with the engine's own type for the attribute, since it decides both the
    // setter called and the field read.
    switch (row.type) {
    case INT32:
        // The option argument is 0, not IVI_VAL_DIRECT_USER_CALL, which marks this as a write by
        // the driver itself. Attributes that a user may not write can thus still be filled, for
        // example the class specification's major version with 2.
        STEP(Ivi_SetAttributeViInt32(vi, "", row.id, 0, row.intValue), row.valueLine);
        break;
    case STRING:
        // Used for the supported models, vendor, description and group capabilities. Their texts
        // are string literals, so the pointers stay valid for the life of the program.
        STEP(Ivi_SetAttributeViString(vi, "", row.id, 0, row.textValue), row.valueLine);
        break;
    case ADDR:
        // The engine keeps these callbacks as plain addresses, hence the cast, after which the
        // compiler no longer checks the signature. Its type is checked only at engineCallback in
        // the table.
        STEP(Ivi_SetAttributeViAddr(vi, VI_NULL, row.id, 0, (ViAddr)row.engineCallback),
             row.valueLine);
        break;
    case REAL64:
        STEP(Ivi_SetAttributeViReal64(vi, "", row.id, 0, row.realValue), row.valueLine);
        break;
    }
// Both success and failure end here. STEP resets warnings to VI_SUCCESS, so the result is either 0
// or a negative engine status.
Error:
    return error;
}

// Adds an attribute the driver creates, then attaches its check, coerce and
// range-table callbacks.
static ViStatus AddCreated(ViSession vi, const AttributeRow &row) {
    // The status and the table pointer are both set before the first jump to Error, as a goto may
    // not skip their initialization.
    ViStatus error = VI_SUCCESS;
    // A local copy, because the row is constant and shared by all sessions, while a run-time table
    // is a new object for each session. It stays null for rows with no table, such as the aperture
    // time.
    IviRangeTablePtr table = row.table;

    // Only the absolute resolution takes this path. The table has to exist before the add call
    // below, which receives its pointer. It is created under vi, so it belongs to that session and
    // two open sessions never fill the same table.
    if (row.runtimeTable) {
        // Made empty; the range-table callback fills it. No trace line.
        error = Ivi_RangeTableNew(vi, RESOLUTION_TABLE_ENTRIES, IVI_VAL_COERCED, VI_TRUE, VI_TRUE,
                                  &table);
        // Does by hand what STEP does, since STEP would insist on a trace line. On failure the
        // attribute is not added at all, so none exists without its table.
        if (error < 0)
            goto Error;
        // Drops a positive status, so that a warning from making the table does not count as a
        // failure later.
        error = VI_SUCCESS;
    }
    // The add call takes the default, flags, callbacks and table together, so an attribute is
    // never present without its read and write callbacks. The default goes in as it is and is not
    // sent to the instrument here.
    switch (row.type) {
    case INT32:
        // The trigger count row, for example, becomes an attribute with default 1, flags 0, its
        // two callbacks and its range table. The hidden MULTIMETR_ATTR_OPC_TIMEOUT passes 5000
        // with null callbacks and a null table.
        STEP(Ivi_AddAttributeViInt32(vi, row.id, row.name, row.intValue, row.flags, row.readInt32,
                                     row.writeInt32, table),
             row.valueLine);
        break;
    case REAL64:
        // MULTIMETR_ATTR_RANGE arrives here with default -1.0 (auto range on) and a null table;
        // its limits come from the range-table callback attached below.
        STEP(Ivi_AddAttributeViReal64(vi, row.id, row.name, row.realValue, row.flags,
                                      row.readReal64, row.writeReal64, table, row.comparePrecision),
             row.valueLine);
        break;
    case STRING:
        // A string has no range table, and the write callback is always null. A string attribute
        // that is to be written to the instrument would need a new field in AttributeRow and a
        // change here.
        STEP(Ivi_AddAttributeViString(vi, row.id, row.name, row.textValue, row.flags,
                                      row.readString, VI_NULL),
             row.valueLine);
        break;
    // Addresses are only written into attributes that the engine already has, so there is nothing
    // to add. The case is listed so that the switch covers every AttrType.
    case ADDR:
        break;
    }
    // The callbacks below are attached by id and therefore must follow the add call. Only the
    // absolute resolution has its own check; the other attributes rely on the engine's default
    // checking.
    if (row.check != VI_NULL)
        STEP(Ivi_SetAttrCheckCallbackViReal64(vi, row.id, row.check), row.checkLine);
    // Applies to the trigger delay and the frequency voltage range, which have a fixed table as
    // well as a coerce callback.
    if (row.coerce != VI_NULL)
        STEP(Ivi_SetAttrCoerceCallbackViReal64(vi, row.id, row.coerce), row.coerceLine);
    // From here on the engine asks the callback for the table to use. For the absolute resolution
    // this comes on top of the empty run-time table added above, which the callback fills. The
    // range row has only the callback.
    if (row.rangeTableCallback != VI_NULL)
        STEP(Ivi_SetAttrRangeTableCallback(vi, row.id, row.rangeTableCallback), row.rangeTableLine);
// Nothing is undone on failure: an attribute already added stays in the session, perhaps without
// its later callbacks. The negative status tells the caller that the session is incomplete and
// must not be used.
Error:
    return error;
}

// Works in two passes over the same table. The first sets up or adds the attributes, the second
// links them. The second cannot be merged into the first, since the function row names the range
// and the resolution, whose rows come later. The session must already exist in the engine, because
// the INHERENT rows change attributes that it provides.
ViStatus multimetr_CreateAttributes(ViSession vi) {
    ViStatus error = VI_SUCCESS;
    // Scratch space that SetUpInherent fills and uses within one row. Its content means nothing to
    // the next row, which reads its own flags first.
    ViInt32 oldflags = 0;

    // The first failing row ends the whole set-up, so later rows are not tried and no
    // invalidations are registered.
    for (const AttributeRow &row : attributeTable) {
        // The origin decides whether the engine already knows the id. A wrong origin would either
        // write to an attribute that does not exist yet or add one whose id is taken.
        if (row.origin == INHERENT)
            DRV_CHECK(SetUpInherent(vi, row, &oldflags));
        else
            DRV_CHECK(AddCreated(vi, row));
    }
    // Invalidations last, once every attribute exists.
    for (const AttributeRow &row : attributeTable)
        for (const Invalidation &invalidation : row.invalidates)
            if (invalidation.id != 0)
                STEP(Ivi_AddAttributeInvalidation(vi, row.id, invalidation.id, VI_FALSE),
                     invalidation.line);
// Also the way out of the nested loops when an invalidation fails. A complete second pass makes
// three links: function to range, function to resolution, and range to resolution. A new range
// thus outdates the cached resolution even when the function stays the same.
Error:
    return error;
}
