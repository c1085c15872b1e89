// Command callbacks of the attributes that map one-to-one onto instrument
// commands and queries. Five families, each written once and driven by the
// attribute's row of the command table: numeric write, enumerated write,
// numeric read, enumerated read and flag read. The trigger delay and the
// frequency voltage range add logic of their own.
#include "multimetr_private.h"

#include "visa_custom.h"

// How a read callback asks: the query written with viCustomPrintf and the
// answer read with viCustomScanf, or both in one viCustomQueryf.
enum QueryForm { PRINTF_SCANF, QUERYF };

struct CommandRow {
    ViAttr attribute;
    ViConstString command;    // setting, with one conversion ("%le", "%d" or "%s")
    ViConstString query;      // query text, handed over unformatted
    QueryForm form;           // how the query is read
    ViConstString readFormat; // "%le", "%ld" or "%#s"
    IviRangeTablePtr table;   // words of the enumerated families
    ViInt32 ifNonZero;        // flag read: value for a non-zero answer
    ViInt32 ifZero;           // flag read: value for the answer 0
};

// The texts are the contract with the instrument and are sent exactly so.
static constexpr CommandRow commandTable[] = {
    // attribute, command, query, form, read format, table, flag values
    {MULTIMETR_ATTR_TRIGGER_SOURCE, ":TRIG:SOUR %s;", ":TRIG:SOUR?", PRINTF_SCANF, "%#s",
     &multimetrAttrTriggerSource_RangeTable, 0, 0},
    {MULTIMETR_ATTR_AC_MIN_FREQ, ":AC:MINFREQ %le;", ":AC:MINFREQ?", PRINTF_SCANF, "%le", VI_NULL,
     0, 0},
    {MULTIMETR_ATTR_AC_MAX_FREQ, ":AC:MAXFREQ %le;", ":AC:MAXFREQ?", PRINTF_SCANF, "%le", VI_NULL,
     0, 0},
    {MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, ":FREQ:VOLT:RANGE %le;", ":FREQ:VOLT:RANGE?", QUERYF, "%le",
     VI_NULL, 0, 0},
    {MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE, ":TRANS:TYPE %s;", ":TRANS:TYPE?", QUERYF, "%#s",
     &multimetrAttrTempTransducerType_RangeTable, 0, 0},
    {MULTIMETR_ATTR_TEMP_TC_TYPE, ":TC:TYPE %s;", ":TC:TYPE?", QUERYF, "%#s",
     &multimetrAttrTempTcType_RangeTable, 0, 0},
    {MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE, ":TC:REFJ:TYPE %s;", ":TC:REFJ:TYPE?", QUERYF, "%#s",
     &multimetrAttrTempTcRefJuncType_RangeTable, 0, 0},
    {MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC, ":TC:REFJ:FIXED %le;", ":TC:REFJ:FIXED?", QUERYF, "%le",
     VI_NULL, 0, 0},
    {MULTIMETR_ATTR_TEMP_RTD_ALPHA, ":RTD:ALPHA %le;", ":RTD:ALPHA?", QUERYF, "%le", VI_NULL, 0, 0},
    {MULTIMETR_ATTR_TEMP_RTD_RES, ":RTD:RES %le;", ":RTD:RES?", QUERYF, "%le", VI_NULL, 0, 0},
    {MULTIMETR_ATTR_TEMP_THERMISTOR_RES, ":THERM:RES %le;", ":THERM:RES?", QUERYF, "%le", VI_NULL,
     0, 0},
    // The "%s" of the two aperture queries is part of the text the instrument
    // knows; no argument is passed for it.
    {MULTIMETR_ATTR_APERTURE_TIME, VI_NULL, ":%s:APER?", QUERYF, "%le", VI_NULL, 0, 0},
    {MULTIMETR_ATTR_APERTURE_TIME_UNITS, VI_NULL, ":%s:APER:UNITS?", QUERYF, "%ld", VI_NULL,
     MULTIMETR_VAL_SECONDS, MULTIMETR_VAL_POWER_LINE_CYCLES},
    {MULTIMETR_ATTR_AUTO_ZERO, ":ZERO:AUTO %s;", ":ZERO:AUTO?", QUERYF, "%ld",
     &multimetrAttrAutoZero_RangeTable, MULTIMETR_VAL_AUTO_ZERO_ON, MULTIMETR_VAL_AUTO_ZERO_OFF},
    {MULTIMETR_ATTR_POWERLINE_FREQ, ":PWLN;FREQ %le;", ":PWLN;FREQ?", QUERYF, "%le", VI_NULL, 0, 0},
    {MULTIMETR_ATTR_SAMPLE_COUNT, ":SAMP:COUN %d;", ":SAMP:COUN?", PRINTF_SCANF, "%ld", VI_NULL, 0,
     0},
    {MULTIMETR_ATTR_SAMPLE_TRIGGER, ":SAMP:SOUR %s;", ":SAMP:SOUR?", PRINTF_SCANF, "%#s",
     &multimetrAttrSampleTrigger_RangeTable, 0, 0},
    {MULTIMETR_ATTR_SAMPLE_INTERVAL, ":SAMP:INT %le;", ":SAMP:INT?", PRINTF_SCANF, "%le", VI_NULL,
     0, 0},
    {MULTIMETR_ATTR_TRIGGER_COUNT, ":TRIG:COUN %d", ":TRIG:COUN?", PRINTF_SCANF, "%ld", VI_NULL, 0,
     0},
    {MULTIMETR_ATTR_TRIGGER_SLOPE, ":TRIG:SLOP %s;", ":TRIG:SLOP?", PRINTF_SCANF, "%#s",
     &multimetrAttrTriggerSlope_RangeTable, 0, 0},
    {MULTIMETR_ATTR_MEAS_COMPLETE_DEST, ":MEASCOM:DEST %s;", ":MEASCOM:DEST?", PRINTF_SCANF, "%#s",
     &multimetrAttrMeasCompleteDest_RangeTable, 0, 0},
};

// Index of an attribute's row, found while compiling.
static constexpr int CommandIndex(ViAttr attribute) {
    for (int i = 0; i < (int)(sizeof commandTable / sizeof commandTable[0]); i++)
        if (commandTable[i].attribute == attribute)
            return i;
    return -1;
}

// ---- the five families ----

// viCustomPrintf(io, command, value): a ViInt32 for "%d", a double for "%le".
template <typename T>
static ViStatus NumericWrite(ViSession vi, ViSession io, const CommandRow &row, T value) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK_RECORDED(viCustomPrintf(io, row.command, value));
Error:
    return error;
}

// The value's word from the row's table, sent with the command's "%s".
static ViStatus EnumeratedWrite(ViSession vi, ViSession io, const CommandRow &row, ViInt32 value) {
    ViStatus error = VI_SUCCESS;
    ViConstString word = VI_NULL;

    DRV_CHECK_RECORDED(Ivi_GetViInt32EntryFromValue(value, row.table, VI_NULL, VI_NULL, VI_NULL,
                                                    VI_NULL, &word, VI_NULL));
    DRV_CHECK_RECORDED(viCustomPrintf(io, row.command, word));
Error:
    return error;
}

// The answer lands in the caller's variable directly.
template <typename T>
static ViStatus NumericRead(ViSession vi, ViSession io, const CommandRow &row, T *value) {
    ViStatus error = VI_SUCCESS;

    if (row.form == PRINTF_SCANF) {
        DRV_CHECK_RECORDED(viCustomPrintf(io, row.query, 0));
        DRV_CHECK_RECORDED(viCustomScanf(io, row.readFormat, value));
    } else {
        DRV_CHECK_RECORDED(viCustomQueryf(io, row.query, row.readFormat, value));
    }
Error:
    return error;
}

// The answer word mapped back to its value by the row's table.
static ViStatus EnumeratedRead(ViSession vi, ViSession io, const CommandRow &row, ViInt32 *value) {
    ViStatus error = VI_SUCCESS;
    ViChar answer[MULTIMETR_IO_BUFFER_SIZE];
    ViInt32 count = MULTIMETR_IO_BUFFER_SIZE;

    // An instrument that answers nothing leaves the empty text, never unset
    // bytes; the lookup then refuses it.
    answer[0] = '\0';
    if (row.form == PRINTF_SCANF) {
        DRV_CHECK_RECORDED(viCustomPrintf(io, row.query, 0));
        DRV_CHECK_RECORDED(viCustomScanf(io, "%#s", &count, answer));
    } else {
        DRV_CHECK_RECORDED(viCustomQueryf(io, row.query, "%#s", &count, answer));
    }
    answer[MULTIMETR_IO_BUFFER_SIZE - 1] = '\0';
    DRV_CHECK_RECORDED(Ivi_GetViInt32EntryFromString(answer, row.table, value, VI_NULL, VI_NULL,
                                                     VI_NULL, VI_NULL));
Error:
    return error;
}

// One of two values, by whether the numeric answer is 0.
static ViStatus FlagRead(ViSession vi, ViSession io, const CommandRow &row, ViInt32 *value) {
    ViStatus error = VI_SUCCESS;
    ViInt32 answer = 0;

    DRV_CHECK_RECORDED(viCustomQueryf(io, row.query, "%ld", &answer));
    *value = answer != 0 ? row.ifNonZero : row.ifZero;
Error:
    return error;
}

// ---- the attributes' callbacks, one family member each ----

#define ROW_OF(id) commandTable[CommandIndex(id)]
#define CHECK_ROW(id) static_assert(CommandIndex(id) >= 0, "attribute has no command row")

#define NUMERIC_WRITE(Name, T, id)                                                                 \
    MULTIMETR_WRITE_CB(multimetrAttr##Name, T) {                                                   \
        CHECK_ROW(id);                                                                             \
        return NumericWrite<T>(vi, io, ROW_OF(id), value);                                         \
    }
#define ENUMERATED_WRITE(Name, id)                                                                 \
    MULTIMETR_WRITE_CB(multimetrAttr##Name, ViInt32) {                                             \
        CHECK_ROW(id);                                                                             \
        return EnumeratedWrite(vi, io, ROW_OF(id), value);                                         \
    }
#define NUMERIC_READ(Name, T, id)                                                                  \
    MULTIMETR_READ_CB(multimetrAttr##Name, T) {                                                    \
        CHECK_ROW(id);                                                                             \
        return NumericRead<T>(vi, io, ROW_OF(id), value);                                          \
    }
#define ENUMERATED_READ(Name, id)                                                                  \
    MULTIMETR_READ_CB(multimetrAttr##Name, ViInt32) {                                              \
        CHECK_ROW(id);                                                                             \
        return EnumeratedRead(vi, io, ROW_OF(id), value);                                          \
    }
#define FLAG_READ(Name, id)                                                                        \
    MULTIMETR_READ_CB(multimetrAttr##Name, ViInt32) {                                              \
        CHECK_ROW(id);                                                                             \
        return FlagRead(vi, io, ROW_OF(id), value);                                                \
    }

ENUMERATED_WRITE(TriggerSource, MULTIMETR_ATTR_TRIGGER_SOURCE)
ENUMERATED_READ(TriggerSource, MULTIMETR_ATTR_TRIGGER_SOURCE)
NUMERIC_WRITE(ACMinFreq, ViReal64, MULTIMETR_ATTR_AC_MIN_FREQ)
NUMERIC_READ(ACMinFreq, ViReal64, MULTIMETR_ATTR_AC_MIN_FREQ)
NUMERIC_WRITE(ACMaxFreq, ViReal64, MULTIMETR_ATTR_AC_MAX_FREQ)
NUMERIC_READ(ACMaxFreq, ViReal64, MULTIMETR_ATTR_AC_MAX_FREQ)
NUMERIC_WRITE(FreqVoltageRange, ViReal64, MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE)
NUMERIC_READ(FreqVoltageRange, ViReal64, MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE)
ENUMERATED_WRITE(TempTransducerType, MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE)
ENUMERATED_READ(TempTransducerType, MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE)
ENUMERATED_WRITE(TempTcType, MULTIMETR_ATTR_TEMP_TC_TYPE)
ENUMERATED_READ(TempTcType, MULTIMETR_ATTR_TEMP_TC_TYPE)
ENUMERATED_WRITE(TempTcRefJuncType, MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE)
ENUMERATED_READ(TempTcRefJuncType, MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE)
NUMERIC_WRITE(TempTcFixedRefJunc, ViReal64, MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC)
NUMERIC_READ(TempTcFixedRefJunc, ViReal64, MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC)
NUMERIC_WRITE(TempRTDAlpha, ViReal64, MULTIMETR_ATTR_TEMP_RTD_ALPHA)
NUMERIC_READ(TempRTDAlpha, ViReal64, MULTIMETR_ATTR_TEMP_RTD_ALPHA)
NUMERIC_WRITE(TempRTDRes, ViReal64, MULTIMETR_ATTR_TEMP_RTD_RES)
NUMERIC_READ(TempRTDRes, ViReal64, MULTIMETR_ATTR_TEMP_RTD_RES)
NUMERIC_WRITE(TempThermistorRes, ViReal64, MULTIMETR_ATTR_TEMP_THERMISTOR_RES)
NUMERIC_READ(TempThermistorRes, ViReal64, MULTIMETR_ATTR_TEMP_THERMISTOR_RES)
NUMERIC_READ(ApertureTime, ViReal64, MULTIMETR_ATTR_APERTURE_TIME)
FLAG_READ(ApertureTimeUnits, MULTIMETR_ATTR_APERTURE_TIME_UNITS)
ENUMERATED_WRITE(AutoZero, MULTIMETR_ATTR_AUTO_ZERO)
FLAG_READ(AutoZero, MULTIMETR_ATTR_AUTO_ZERO)
NUMERIC_WRITE(PowerlineFreq, ViReal64, MULTIMETR_ATTR_POWERLINE_FREQ)
NUMERIC_READ(PowerlineFreq, ViReal64, MULTIMETR_ATTR_POWERLINE_FREQ)
NUMERIC_WRITE(SampleCount, ViInt32, MULTIMETR_ATTR_SAMPLE_COUNT)
NUMERIC_READ(SampleCount, ViInt32, MULTIMETR_ATTR_SAMPLE_COUNT)
ENUMERATED_WRITE(SampleTrigger, MULTIMETR_ATTR_SAMPLE_TRIGGER)
ENUMERATED_READ(SampleTrigger, MULTIMETR_ATTR_SAMPLE_TRIGGER)
NUMERIC_WRITE(SampleInterval, ViReal64, MULTIMETR_ATTR_SAMPLE_INTERVAL)
NUMERIC_READ(SampleInterval, ViReal64, MULTIMETR_ATTR_SAMPLE_INTERVAL)
NUMERIC_WRITE(TriggerCount, ViInt32, MULTIMETR_ATTR_TRIGGER_COUNT)
NUMERIC_READ(TriggerCount, ViInt32, MULTIMETR_ATTR_TRIGGER_COUNT)
ENUMERATED_WRITE(TriggerSlope, MULTIMETR_ATTR_TRIGGER_SLOPE)
ENUMERATED_READ(TriggerSlope, MULTIMETR_ATTR_TRIGGER_SLOPE)
ENUMERATED_WRITE(MeasCompleteDest, MULTIMETR_ATTR_MEAS_COMPLETE_DEST)
ENUMERATED_READ(MeasCompleteDest, MULTIMETR_ATTR_MEAS_COMPLETE_DEST)

// ---- settings sent as a number or a word ----

ViStatus multimetr_WriteNumberOrWord(ViSession vi, ViSession io,
                                     const multimetr_NumberOrWord *setting, ViReal64 value) {
    ViStatus error = VI_SUCCESS;
    IviRangeTablePtr table = setting->table;
    ViConstString word = VI_NULL;

    if (value > 0.0 || (setting->zeroIsNumber && value == 0.0)) {
        DRV_CHECK_RECORDED(viCustomPrintf(io, setting->numberCommand, value));
        goto Error;
    }
    if (table == VI_NULL)
        DRV_CHECK(Ivi_GetAttrRangeTable(vi, "", setting->tableAttribute, &table));
    DRV_CHECK_RECORDED(Ivi_GetViInt32EntryFromValue(multimetr_TruncateToInt32(value), table,
                                                    VI_NULL, VI_NULL, VI_NULL, VI_NULL, &word,
                                                    VI_NULL));
    DRV_CHECK_RECORDED(viCustomPrintf(io, setting->wordCommand, word));
Error:
    return error;
}

// ---- frequency voltage range ----

// A value below the table's minimum (0.05) is raised to it; there is no upper
// bound here. The coerced value is stored on every path.
MULTIMETR_COERCE_CB(multimetrAttrFreqVoltageRange) {
    ViStatus error = VI_SUCCESS;
    ViReal64 result = value;
    ViReal64 minimum = 0.0;

    DRV_CHECK_RECORDED(Ivi_GetViReal64EntryFromIndex(0, &multimetrAttrFreqVoltageRange_RangeTable,
                                                     &minimum, VI_NULL, VI_NULL, VI_NULL, VI_NULL));
    if (value < minimum)
        result = minimum;
Error:
    *coercedValue = result;
    return error;
}

// ---- trigger delay ----

// Delays from 0 to 1e-7 seconds become 1e-7; the automatic settings and
// longer delays stay.
MULTIMETR_COERCE_CB(multimetrAttrTriggerDelay) {
    *coercedValue = value;
    if (value >= 0.0 && value <= 1e-7)
        *coercedValue = 1e-7;
    return VI_SUCCESS;
}

// A positive delay is sent as a number; anything else as the word of its
// truncated value in the delay table ("ON" for -1, "OFF" for -2).
static const multimetr_NumberOrWord triggerDelaySetting = {
    ":TRIG:DEL %le;", ":TRIG:DEL %s;", VI_FALSE, &multimetrAttrTriggerDelay_RangeTable, 0};

MULTIMETR_WRITE_CB(multimetrAttrTriggerDelay, ViReal64) {
    return multimetr_WriteNumberOrWord(vi, io, &triggerDelaySetting, value);
}

// Automatic delay on reads as -1.0; otherwise the delay that the instrument
// answers (which is -2.0 after ":TRIG:DEL OFF;").
MULTIMETR_READ_CB(multimetrAttrTriggerDelay, ViReal64) {
    ViStatus error = VI_SUCCESS;
    ViInt32 automatic = 0;

    DRV_CHECK_RECORDED(viCustomPrintf(io, ":TRIG:DEL:AUTO?", 0));
    DRV_CHECK_RECORDED(viCustomScanf(io, "%ld", &automatic));
    if (automatic != 0) {
        *value = MULTIMETR_VAL_AUTO_DELAY_ON;
        goto Error;
    }
    DRV_CHECK_RECORDED(viCustomPrintf(io, "TRIG:DEL?", 0));
    DRV_CHECK_RECORDED(viCustomScanf(io, "%le", value));
Error:
    return error;
}
