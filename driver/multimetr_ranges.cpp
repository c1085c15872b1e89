// The driver's constant range tables: legal values, coercions and instrument
// words of the attributes, the eight RANGE tables chosen by the measurement
// function, and the relative resolution table. Read-only, shared by every
// session for the life of the process.
#include "multimetr_ranges.h"

#include "multimetr.h"

// Row forms of the three kinds of table. A row's word is "" where it has none.
#define DISCRETE(value, word)                                                                      \
    { (ViReal64)(value), 0.0, 0.0, word, 0 }
// Both bounds belong to the interval, and a value inside it is kept as given. The coerced field is
// filled with 0.0 because a ranged table does not read it.
#define RANGED(lo, hi, word)                                                                       \
    { lo, hi, 0.0, word, 0 }
// A value from lo to hi is replaced by the third argument, which is also the setting that the
// row's word stands for. In the decade rows below, 0.5 falls between 0.1 and 1.0, becomes 1.0 and
// carries the word "1.0".
#define COERCED(lo, hi, to, word)                                                                  \
    { lo, hi, to, word, 0 }
// The row arrays carry no length, so the engine finds the end by this marker. It must be the last
// row of every array; without it a search for an illegal value would run past the array.
#define TABLE_END IVI_RANGE_TABLE_LAST_ENTRY
// Pastes "Entries" onto the table's name to find its rows, so the array must be defined first and
// named exactly that way. The two flags tell the engine whether the table has a meaningful minimum
// and maximum. The tables are const at file scope, which in C++ means internal linkage unless an
// earlier declaration says extern. The caller supplies the closing semicolon.
#define TABLE(name, kind, hasMin, hasMax)                                                          \
    const IviRangeTable name = {kind, hasMin, hasMax, VI_NULL, name##Entries}

// ---- discrete tables ----

static const IviRangeTableEntry multimetrAttrFunction_RangeTableEntries[] = {
    DISCRETE(MULTIMETR_VAL_DC_VOLTS, "DCV"),
    DISCRETE(MULTIMETR_VAL_AC_VOLTS, "ACV"),
    DISCRETE(MULTIMETR_VAL_DC_CURRENT, "DCA"),
    DISCRETE(MULTIMETR_VAL_AC_CURRENT, "ACA"),
    DISCRETE(MULTIMETR_VAL_2_WIRE_RES, "2WRES"),
    DISCRETE(MULTIMETR_VAL_4_WIRE_RES, "4WRES"),
    DISCRETE(MULTIMETR_VAL_FREQ, "FREQ"),
    DISCRETE(MULTIMETR_VAL_PERIOD, "PERD"),
    DISCRETE(MULTIMETR_VAL_AC_PLUS_DC_VOLTS, "ACDCV"),
    DISCRETE(MULTIMETR_VAL_AC_PLUS_DC_CURRENT, "ACDCA"),
    DISCRETE(MULTIMETR_VAL_TEMPERATURE, "TEMP"),
    TABLE_END,
};
// In a discrete table a value is legal only if it equals a row's value. The function codes are
// labels with no useful order, so neither a minimum nor a maximum is offered.
TABLE(multimetrAttrFunction_RangeTable, IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE);

// Includes the software trigger, one of the two settings that multimetr_SendSoftwareTrigger looks
// for before it accepts a trigger. Unlike the sample trigger table, this one has the RTSI lines
// but no interval setting.
static const IviRangeTableEntry multimetrAttrTriggerSource_RangeTableEntries[] = {
    DISCRETE(MULTIMETR_VAL_IMMEDIATE, "IMM"),    DISCRETE(MULTIMETR_VAL_EXTERNAL, "EXT"),
    DISCRETE(MULTIMETR_VAL_SOFTWARE_TRIG, "SW"), DISCRETE(MULTIMETR_VAL_TTL0, "TTL0"),
    DISCRETE(MULTIMETR_VAL_TTL1, "TTL1"),        DISCRETE(MULTIMETR_VAL_TTL2, "TTL2"),
    DISCRETE(MULTIMETR_VAL_TTL3, "TTL3"),        DISCRETE(MULTIMETR_VAL_TTL4, "TTL4"),
    DISCRETE(MULTIMETR_VAL_TTL5, "TTL5"),        DISCRETE(MULTIMETR_VAL_TTL6, "TTL6"),
    DISCRETE(MULTIMETR_VAL_TTL7, "TTL7"),        DISCRETE(MULTIMETR_VAL_ECL0, "ECL0"),
    DISCRETE(MULTIMETR_VAL_ECL1, "ECL1"),        DISCRETE(MULTIMETR_VAL_PXI_STAR, "PXISTAR"),
    DISCRETE(MULTIMETR_VAL_RTSI0, "RTSI0"),      DISCRETE(MULTIMETR_VAL_RTSI1, "RTSI1"),
    DISCRETE(MULTIMETR_VAL_RTSI2, "RTSI2"),      DISCRETE(MULTIMETR_VAL_RTSI3, "RTSI3"),
    DISCRETE(MULTIMETR_VAL_RTSI4, "RTSI4"),      DISCRETE(MULTIMETR_VAL_RTSI5, "RTSI5"),
    DISCRETE(MULTIMETR_VAL_RTSI6, "RTSI6"),      TABLE_END,
};
TABLE(multimetrAttrTriggerSource_RangeTable, IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE);

// Close to the trigger source table but not interchangeable with it: the interval setting is added
// and the RTSI lines are absent, so a RTSI code that is legal as a trigger source has no row here.
static const IviRangeTableEntry multimetrAttrSampleTrigger_RangeTableEntries[] = {
    DISCRETE(MULTIMETR_VAL_IMMEDIATE, "IMM"),    DISCRETE(MULTIMETR_VAL_EXTERNAL, "EXT"),
    DISCRETE(MULTIMETR_VAL_SOFTWARE_TRIG, "SW"), DISCRETE(MULTIMETR_VAL_INTERVAL, "INT"),
    DISCRETE(MULTIMETR_VAL_TTL0, "TTL0"),        DISCRETE(MULTIMETR_VAL_TTL1, "TTL1"),
    DISCRETE(MULTIMETR_VAL_TTL2, "TTL2"),        DISCRETE(MULTIMETR_VAL_TTL3, "TTL3"),
    DISCRETE(MULTIMETR_VAL_TTL4, "TTL4"),        DISCRETE(MULTIMETR_VAL_TTL5, "TTL5"),
    DISCRETE(MULTIMETR_VAL_TTL6, "TTL6"),        DISCRETE(MULTIMETR_VAL_TTL7, "TTL7"),
    DISCRETE(MULTIMETR_VAL_ECL0, "ECL0"),        DISCRETE(MULTIMETR_VAL_ECL1, "ECL1"),
    DISCRETE(MULTIMETR_VAL_PXI_STAR, "PXISTAR"), TABLE_END,
};
TABLE(multimetrAttrSampleTrigger_RangeTable, IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE);

// These are destinations for a signal, not sources, so "NONE" takes the place of the immediate,
// software and interval settings. The external, TTL, ECL and PXI star words are the same as in the
// trigger tables.
static const IviRangeTableEntry multimetrAttrMeasCompleteDest_RangeTableEntries[] = {
    DISCRETE(MULTIMETR_VAL_NONE, "NONE"),        DISCRETE(MULTIMETR_VAL_EXTERNAL, "EXT"),
    DISCRETE(MULTIMETR_VAL_TTL0, "TTL0"),        DISCRETE(MULTIMETR_VAL_TTL1, "TTL1"),
    DISCRETE(MULTIMETR_VAL_TTL2, "TTL2"),        DISCRETE(MULTIMETR_VAL_TTL3, "TTL3"),
    DISCRETE(MULTIMETR_VAL_TTL4, "TTL4"),        DISCRETE(MULTIMETR_VAL_TTL5, "TTL5"),
    DISCRETE(MULTIMETR_VAL_TTL6, "TTL6"),        DISCRETE(MULTIMETR_VAL_TTL7, "TTL7"),
    DISCRETE(MULTIMETR_VAL_ECL0, "ECL0"),        DISCRETE(MULTIMETR_VAL_ECL1, "ECL1"),
    DISCRETE(MULTIMETR_VAL_PXI_STAR, "PXISTAR"), TABLE_END,
};
TABLE(multimetrAttrMeasCompleteDest_RangeTable, IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE);

// multimetr_DefaultSetup writes the OFF setting whenever a session is opened or reset, so that row
// has to stay legal.
static const IviRangeTableEntry multimetrAttrAutoZero_RangeTableEntries[] = {
    DISCRETE(MULTIMETR_VAL_AUTO_ZERO_OFF, "OFF"),
    DISCRETE(MULTIMETR_VAL_AUTO_ZERO_ON, "ON"),
    DISCRETE(MULTIMETR_VAL_AUTO_ZERO_ONCE, "ONCE"),
    TABLE_END,
};
TABLE(multimetrAttrAutoZero_RangeTable, IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE);

static const IviRangeTableEntry multimetrAttrTriggerSlope_RangeTableEntries[] = {
    DISCRETE(MULTIMETR_VAL_POSITIVE, "POS"),
    DISCRETE(MULTIMETR_VAL_NEGATIVE, "NEG"),
    TABLE_END,
};
TABLE(multimetrAttrTriggerSlope_RangeTable, IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE);

static const IviRangeTableEntry multimetrAttrTempTransducerType_RangeTableEntries[] = {
    DISCRETE(MULTIMETR_VAL_THERMOCOUPLE, "TC"),
    DISCRETE(MULTIMETR_VAL_THERMISTOR, "THERM"),
    DISCRETE(MULTIMETR_VAL_RTD, "RTD"),
    DISCRETE(MULTIMETR_VAL_FRTD, "FRTD"),
    TABLE_END,
};
TABLE(multimetrAttrTempTransducerType_RangeTable, IVI_VAL_DISCRETE, VI_TRUE, VI_TRUE);

// Words need to be unique only within one table: "INT" is the internal reference junction here but
// the interval setting in the sample trigger table.
static const IviRangeTableEntry multimetrAttrTempTcRefJuncType_RangeTableEntries[] = {
    DISCRETE(MULTIMETR_VAL_REF_JUNC_INTERNAL, "INT"),
    DISCRETE(MULTIMETR_VAL_REF_JUNC_FIXED, "FIX"),
    TABLE_END,
};
TABLE(multimetrAttrTempTcRefJuncType_RangeTable, IVI_VAL_DISCRETE, VI_TRUE, VI_TRUE);

// Thermocouple types 1 to 13; the instrument has no word for any of them.
static const IviRangeTableEntry multimetrAttrTempTcType_RangeTableEntries[] = {
    DISCRETE(1, ""),  DISCRETE(2, ""),  DISCRETE(3, ""),  DISCRETE(4, ""), DISCRETE(5, ""),
    DISCRETE(6, ""),  DISCRETE(7, ""),  DISCRETE(8, ""),  DISCRETE(9, ""), DISCRETE(10, ""),
    DISCRETE(11, ""), DISCRETE(12, ""), DISCRETE(13, ""), TABLE_END,
};
TABLE(multimetrAttrTempTcType_RangeTable, IVI_VAL_DISCRETE, VI_TRUE, VI_TRUE);

// Power-line frequencies in hertz (a real-valued attribute).
static const IviRangeTableEntry multimetrAttrPowerlineFreq_RangeTableEntries[] = {
    DISCRETE(50.0, ""),
    DISCRETE(60.0, ""),
    DISCRETE(400.0, ""),
    TABLE_END,
};
TABLE(multimetrAttrPowerlineFreq_RangeTable, IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE);

// ---- interval tables ----

// Both AC tables accept 20 Hz to 300 kHz; the minimum coerces to the lower
// bound, the maximum to the upper bound.
static const IviRangeTableEntry multimetrAttrACMinFreq_RangeTableEntries[] = {
    COERCED(20.0, 300000.0, 20.0, ""),
    TABLE_END,
};
// The single row maps the whole span to one value: a request for 1000 Hz becomes 20 Hz, while 10
// Hz lies outside the row and is not legal.
TABLE(multimetrAttrACMinFreq_RangeTable, IVI_VAL_COERCED, VI_TRUE, VI_TRUE);

static const IviRangeTableEntry multimetrAttrACMaxFreq_RangeTableEntries[] = {
    COERCED(20.0, 300000.0, 300000.0, ""),
    TABLE_END,
};
// The counterpart of the minimum: the same request for 1000 Hz becomes 300000 Hz here. With both
// coerced, the pair always describes the full band.
TABLE(multimetrAttrACMaxFreq_RangeTable, IVI_VAL_COERCED, VI_TRUE, VI_TRUE);

// Ranged, not coerced: a voltage of 3.0 stays 3.0 and is not moved up to a range step as in the
// RANGE tables.
static const IviRangeTableEntry multimetrAttrFreqVoltageRange_RangeTableEntries[] = {
    RANGED(0.05, 300.0, ""),
    TABLE_END,
};
TABLE(multimetrAttrFreqVoltageRange_RangeTable, IVI_VAL_RANGED, VI_TRUE, VI_TRUE);

static const IviRangeTableEntry multimetrAttrTempTcFixedRefJunc_RangeTableEntries[] = {
    RANGED(-20.0, 55.0, ""),
    TABLE_END,
};
TABLE(multimetrAttrTempTcFixedRefJunc_RangeTable, IVI_VAL_RANGED, VI_TRUE, VI_TRUE);

// The value 0.000385 lies in both rows, so the single-point row must come first to keep it
// unchanged in a search from the top. A value between the two, such as 0.000388, falls to the
// second row and becomes 0.000391.
static const IviRangeTableEntry multimetrAttrTempRTDAlpha_RangeTableEntries[] = {
    COERCED(0.000385, 0.000385, 0.000385, ""),
    COERCED(0.000385, 0.000391, 0.000391, ""),
    TABLE_END,
};
TABLE(multimetrAttrTempRTDAlpha_RangeTable, IVI_VAL_COERCED, VI_TRUE, VI_TRUE);

static const IviRangeTableEntry multimetrAttrTempRTDRes_RangeTableEntries[] = {
    RANGED(4.9, 2100.0, ""),
    TABLE_END,
};
TABLE(multimetrAttrTempRTDRes_RangeTable, IVI_VAL_RANGED, VI_TRUE, VI_TRUE);

static const IviRangeTableEntry multimetrAttrTempThermistorRes_RangeTableEntries[] = {
    RANGED(0.001, 100000000.0, ""),
    TABLE_END,
};
TABLE(multimetrAttrTempThermistorRes_RangeTable, IVI_VAL_RANGED, VI_TRUE, VI_TRUE);

// The attribute is an integer, but table rows hold reals, so the limits are written as 0.0 and
// 1024.0, both included. multimetr_DefaultSetup sets the count to 1, which must stay inside them.
static const IviRangeTableEntry multimetrAttrSampleCount_RangeTableEntries[] = {
    RANGED(0.0, 1024.0, ""),
    TABLE_END,
};
TABLE(multimetrAttrSampleCount_RangeTable, IVI_VAL_RANGED, VI_FALSE, VI_FALSE);

static const IviRangeTableEntry multimetrAttrSampleInterval_RangeTableEntries[] = {
    RANGED(0.0, 10.0, ""),
    TABLE_END,
};
TABLE(multimetrAttrSampleInterval_RangeTable, IVI_VAL_RANGED, VI_TRUE, VI_TRUE);

// Has the same limits as the sample count but is a table of its own, so a change to one does not
// reach the other. The default setup writes 1 here too.
static const IviRangeTableEntry multimetrAttrTriggerCount_RangeTableEntries[] = {
    RANGED(0.0, 1024.0, ""),
    TABLE_END,
};
TABLE(multimetrAttrTriggerCount_RangeTable, IVI_VAL_RANGED, VI_FALSE, VI_FALSE);

// The two automatic-delay settings are single-point rows with their words.
static const IviRangeTableEntry multimetrAttrTriggerDelay_RangeTableEntries[] = {
    RANGED(MULTIMETR_VAL_AUTO_DELAY_OFF, MULTIMETR_VAL_AUTO_DELAY_OFF, "OFF"),
    RANGED(MULTIMETR_VAL_AUTO_DELAY_ON, MULTIMETR_VAL_AUTO_DELAY_ON, "ON"),
    RANGED(0.0, 10.0, ""),
    TABLE_END,
};
// The table mixes codes for settings with real delays, so no minimum is offered; the maximum is
// the longest delay, 10.0.
TABLE(multimetrAttrTriggerDelay_RangeTable, IVI_VAL_RANGED, VI_FALSE, VI_TRUE);

// ---- RANGE tables ----

// The three auto-range settings come first in every RANGE table, each a
// single point; then the ranges, each coerced up to its upper bound.
#define AUTO_RANGE_ROWS                                                                            \
    COERCED(MULTIMETR_VAL_AUTO_RANGE_ON, MULTIMETR_VAL_AUTO_RANGE_ON, MULTIMETR_VAL_AUTO_RANGE_ON, \
            "ON"),                                                                                 \
        COERCED(MULTIMETR_VAL_AUTO_RANGE_OFF, MULTIMETR_VAL_AUTO_RANGE_OFF,                        \
                MULTIMETR_VAL_AUTO_RANGE_OFF, "OFF"),                                              \
        COERCED(MULTIMETR_VAL_AUTO_RANGE_ONCE, MULTIMETR_VAL_AUTO_RANGE_ONCE,                      \
                MULTIMETR_VAL_AUTO_RANGE_ONCE, "ONCE")
#define DECADE_RANGE_ROWS                                                                          \
    COERCED(0.0, 0.1, 0.1, "0.1"), COERCED(0.1, 1.0, 1.0, "1.0"),                                  \
        COERCED(1.0, 10.0, 10.0, "10.0"), COERCED(10.0, 100.0, 100.0, "100.0"),                    \
        COERCED(100.0, 1000.0, 1000.0, "1000.0")
// Defines both the row array and the table that points to it, so each use yields a separate table
// with equal contents. The maximum flag is set because SimulatedRange in the reading code asks for
// the largest range when the setting is neither a range nor auto range on; the minimum is not
// offered, as the auto-range codes share the table with the ranges.
#define DECADE_RANGE_TABLE(name)                                                                   \
    static const IviRangeTableEntry name##Entries[] = {AUTO_RANGE_ROWS, DECADE_RANGE_ROWS,         \
                                                       TABLE_END};                                 \
    TABLE(name, IVI_VAL_COERCED, VI_FALSE, VI_TRUE)

DECADE_RANGE_TABLE(multimetrAttrRange_DCVoltsRangeTable);
DECADE_RANGE_TABLE(multimetrAttrRange_ACVoltsRangeTable);
DECADE_RANGE_TABLE(multimetrAttrRange_DCCurrentRangeTable);
DECADE_RANGE_TABLE(multimetrAttrRange_ACCurrentRangeTable);
DECADE_RANGE_TABLE(multimetrAttrRange_FrequencyRangeTable);
DECADE_RANGE_TABLE(multimetrAttrRange_PeriodRangeTable);
DECADE_RANGE_TABLE(multimetrAttrRange_TemperatureRangeTable);

// Written out because its steps start at 100.0 and cover seven decades, unlike the shared decade
// rows. A request for 1500.0 becomes 10000.0 with the word "10000.0".
static const IviRangeTableEntry multimetrAttrRange_ResistanceRangeTableEntries[] = {
    AUTO_RANGE_ROWS,
    COERCED(0.0, 100.0, 100.0, "100.0"),
    COERCED(100.0, 1000.0, 1000.0, "1000.0"),
    COERCED(1000.0, 10000.0, 10000.0, "10000.0"),
    COERCED(10000.0, 100000.0, 100000.0, "100000.0"),
    COERCED(100000.0, 1000000.0, 1000000.0, "1000000.0"),
    COERCED(1000000.0, 10000000.0, 10000000.0, "10000000.0"),
    COERCED(10000000.0, 100000000.0, 100000000.0, "100000000.0"),
    TABLE_END,
};
// The maximum is 100000000.0, so a simulated resistance reading with auto range off is scaled by
// that value and not by 1000.0 as for the decade tables.
TABLE(multimetrAttrRange_ResistanceRangeTable, IVI_VAL_COERCED, VI_FALSE, VI_TRUE);

// ---- relative resolution: seven decades of the range ----

static const IviRangeTableEntry multimetrAttrResolutionAbsolute_RelativeRangeTableEntries[] = {
    COERCED(1e-7, 1e-6, 1e-7, ""),   COERCED(1e-6, 1e-5, 1e-6, ""),
    COERCED(1e-5, 0.0001, 1e-5, ""), COERCED(0.0001, 0.001, 0.0001, ""),
    COERCED(0.001, 0.01, 0.001, ""), COERCED(0.01, 0.1, 0.01, ""),
    COERCED(0.1, 1.0, 0.1, ""),      TABLE_END,
};
// Coerces downwards, the opposite of the RANGE tables, so the result is at least as fine as the
// request: 3e-5 becomes 1e-5, which on the 10.0 range is 0.0001. The legal span runs from 1e-7 to
// 1.0.
TABLE(multimetrAttrResolutionAbsolute_RelativeRangeTable, IVI_VAL_COERCED, VI_TRUE, VI_TRUE);

// ---- RANGE table by measurement function ----

struct FunctionRangeRow {
    // One of the function codes of multimetrAttrFunction_RangeTable. Each code should appear once,
    // since the lookup stops at the first row that matches.
    ViInt32 function;
    IviRangeTablePtr table;
};

// The AC-plus-DC functions share the current tables; both resistance
// functions share one table.
static const FunctionRangeRow functionRangeTables[] = {
    {MULTIMETR_VAL_DC_VOLTS, &multimetrAttrRange_DCVoltsRangeTable},
    {MULTIMETR_VAL_AC_VOLTS, &multimetrAttrRange_ACVoltsRangeTable},
    {MULTIMETR_VAL_DC_CURRENT, &multimetrAttrRange_DCCurrentRangeTable},
    {MULTIMETR_VAL_AC_CURRENT, &multimetrAttrRange_ACCurrentRangeTable},
    {MULTIMETR_VAL_2_WIRE_RES, &multimetrAttrRange_ResistanceRangeTable},
    {MULTIMETR_VAL_4_WIRE_RES, &multimetrAttrRange_ResistanceRangeTable},
    {MULTIMETR_VAL_FREQ, &multimetrAttrRange_FrequencyRangeTable},
    {MULTIMETR_VAL_PERIOD, &multimetrAttrRange_PeriodRangeTable},
    {MULTIMETR_VAL_AC_PLUS_DC_VOLTS, &multimetrAttrRange_DCCurrentRangeTable},
    {MULTIMETR_VAL_AC_PLUS_DC_CURRENT, &multimetrAttrRange_ACCurrentRangeTable},
    {MULTIMETR_VAL_TEMPERATURE, &multimetrAttrRange_TemperatureRangeTable},
};

// Gives the address of a table that lives as long as the process, so the caller must not free it.
// Two functions may get the same address, as 2-wire and 4-wire resistance do, so the pointer does
// not identify the function.
IviRangeTablePtr multimetr_RangeTableForFunction(ViInt32 function) {
    // A plain scan is enough for eleven rows, and their order does not affect the result while the
    // codes are distinct.
    for (const FunctionRangeRow &row : functionRangeTables)
        if (row.function == function)
            return row.table;
    // Reached for a code that has no row, without recording an error, so callers have to test for
    // VI_NULL. A function added to the function attribute's table needs a row here as well, or its
    // lookup ends at this line.
    return VI_NULL;
}
