// Callbacks of the measurement function, the range, the auto-range value and
// the absolute resolution: function words, the RANGE table of the present
// function, auto-range words, and the resolution table scaled by the range.
#include "multimetr_private.h"

#include "visa_custom.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

// ---- measurement function ----

// Sends the function's word followed by ";" as the whole command.
MULTIMETR_WRITE_CB(multimetrAttrFunction, ViInt32) {
    ViStatus error = VI_SUCCESS;
    ViConstString word = VI_NULL;
    ViChar command[MULTIMETR_IO_BUFFER_SIZE];

    DRV_CHECK_RECORDED(Ivi_GetViInt32EntryFromValue(value, &multimetrAttrFunction_RangeTable,
                                                    VI_NULL, VI_NULL, VI_NULL, VI_NULL, &word,
                                                    VI_NULL));
    snprintf(command, sizeof command, "%s;", word);
    DRV_CHECK_RECORDED(viCustomPrintf(io, command, 0));
Error:
    return error;
}

// Asks "FUNC?" and maps the answer word, compared exactly, to its function.
MULTIMETR_READ_CB(multimetrAttrFunction, ViInt32) {
    ViStatus error = VI_SUCCESS;
    ViChar answer[MULTIMETR_IO_BUFFER_SIZE];
    ViInt32 count = MULTIMETR_IO_BUFFER_SIZE;
    const IviRangeTableEntry *row;

    // No answer leaves the empty text, which names no function.
    answer[0] = '\0';
    DRV_CHECK_RECORDED(viCustomPrintf(io, "FUNC?", 0));
    DRV_CHECK_RECORDED(viCustomScanf(io, "%#s", &count, answer));
    answer[MULTIMETR_IO_BUFFER_SIZE - 1] = '\0';
    for (row = multimetrAttrFunction_RangeTable.rangeValues;
         row->cmdString != IVI_RANGE_TABLE_END_STRING; row++) {
        if (strcmp(row->cmdString, answer) == 0) {
            *value = (ViInt32)row->discreteOrMin;
            goto Error;
        }
    }
    DRV_CHECK_RECORDED(IVI_ERROR_INVALID_VALUE);
Error:
    return error;
}

// ---- range ----

// The RANGE table of the present measurement function; VI_NULL and an error
// for a function that has none.
MULTIMETR_RANGE_TABLE_CB(multimetrAttrRange) {
    ViStatus error = VI_SUCCESS;
    IviRangeTablePtr table = VI_NULL;
    ViInt32 function = 0;

    DRV_CHECK(Ivi_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, 0, &function));
    table = multimetr_RangeTableForFunction(function);
    if (table == VI_NULL)
        DRV_CHECK_RECORDED(IVI_ERROR_INVALID_CONFIGURATION);
Error:
    *rangeTablePtr = table;
    return error;
}

// A range of 0 or more is sent as a number; the negative auto-range settings
// as the word of their row in the present RANGE table.
static const multimetr_NumberOrWord rangeSetting = {":RANG %le;", ":RANG:AUTO %s;", VI_TRUE,
                                                    VI_NULL, MULTIMETR_ATTR_RANGE};

MULTIMETR_WRITE_CB(multimetrAttrRange, ViReal64) {
    return multimetr_WriteNumberOrWord(vi, io, &rangeSetting, value);
}

// Auto range on reads as -1.0; otherwise the instrument's present range.
MULTIMETR_READ_CB(multimetrAttrRange, ViReal64) {
    ViStatus error = VI_SUCCESS;
    ViInt32 autoRange = 0;

    DRV_CHECK_RECORDED(viCustomPrintf(io, ":RANG:AUTO?", 0));
    DRV_CHECK_RECORDED(viCustomScanf(io, "%ld", &autoRange));
    if (autoRange != 0) {
        *value = MULTIMETR_VAL_AUTO_RANGE_ON;
        goto Error;
    }
    DRV_CHECK(multimetr_QueryRange(vi, io, value));
Error:
    return error;
}

// The range that the instrument has chosen.
MULTIMETR_READ_CB(multimetrAttrAutoRangeValue, ViReal64) {
    return multimetr_QueryRange(vi, io, value);
}

// ---- absolute resolution ----

// Writes a number's shortest round-trip digits in scientific form into text
// ("4.999999999999999e+03") and gives where the exponent's sign and digits
// start there, and their value.
static ViBoolean ShortestDigits(ViReal64 value, char *text, size_t size, char **exponentAt,
                                int *exponent) {
    std::to_chars_result end =
        std::to_chars(text, text + size, value, std::chars_format::scientific);
    char *e;
    const char *digits;

    if (end.ec != std::errc())
        return VI_FALSE;
    e = (char *)std::memchr(text, 'e', (size_t)(end.ptr - text));
    if (e == VI_NULL)
        return VI_FALSE;
    digits = e + 1;
    if (*digits == '+')
        digits++;
    if (std::from_chars(digits, end.ptr, *exponent).ec != std::errc())
        return VI_FALSE;
    *exponentAt = e + 1;
    return VI_TRUE;
}

// The double nearest to the decimal value of a relative bound times the
// range. The relative bounds are powers of ten, so that decimal is the
// range's shortest round-trip digits with the exponent moved by the bound's
// power: a resolution typed as the range's digits times that power lies on
// the bound, whatever the number of digits, and the top bound (1 times the
// range) is the range itself. The binary product can miss that double by a
// unit in the last place, and such a resolution would fall into the decade
// below. The binary product stands for a range of no digits (zero, infinite,
// NaN), a bound that is no power of ten, and a decimal beyond the doubles.
static ViReal64 ScaledBound(ViReal64 relative, ViReal64 range) {
    const ViReal64 product = relative * range;
    ViReal64 bound = product;
    char text[40];
    char *exponentAt;
    int power = 0;
    int exponent = 0;
    std::to_chars_result end;

    if (!std::isfinite(range) || range == 0.0)
        return product;
    if (!ShortestDigits(relative, text, sizeof text, &exponentAt, &exponent) ||
        std::strncmp(text, "1e", 2) != 0)
        return product;
    power = exponent;
    if (!ShortestDigits(range, text, sizeof text, &exponentAt, &exponent))
        return product;
    end = std::to_chars(exponentAt, text + sizeof text, exponent + power);
    if (end.ec != std::errc() || std::from_chars(text, end.ptr, bound).ec != std::errc())
        return product;
    return bound;
}

// Rebuilds the session's run-time table from the relative table scaled by
// the present range, and hands it back.
MULTIMETR_RANGE_TABLE_CB(multimetrAttrResolutionAbsolute) {
    ViStatus error = VI_SUCCESS;
    IviRangeTablePtr table = VI_NULL;
    IviRangeTablePtr relative = &multimetrAttrResolutionAbsolute_RelativeRangeTable;
    ViInt32 entries = 0;
    ViInt32 i;
    ViReal64 range = 0.0;
    ViReal64 minimum, maximum, coerced;

    DRV_CHECK(Ivi_GetStoredRangeTablePtr(vi, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, &table));
    DRV_CHECK_RECORDED(Ivi_GetRangeTableNumEntries(relative, &entries));
    DRV_CHECK(Ivi_GetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, 0, &range));
    for (i = 0; i < entries; i++) {
        DRV_CHECK_RECORDED(Ivi_GetViReal64EntryFromIndex(i, relative, &minimum, &maximum, &coerced,
                                                         VI_NULL, VI_NULL));
        DRV_CHECK_RECORDED(Ivi_SetRangeTableEntry(table, i, ScaledBound(minimum, range),
                                                  ScaledBound(maximum, range),
                                                  ScaledBound(coerced, range), "", 0));
    }
    DRV_CHECK_RECORDED(Ivi_SetRangeTableEnd(table, entries));
    *rangeTablePtr = table;
Error:
    return error;
}

// No resolution while auto-ranging; otherwise the engine's check against the
// table of the present range.
MULTIMETR_CHECK_CB(multimetrAttrResolutionAbsolute) {
    ViStatus error = VI_SUCCESS;
    ViReal64 range = 0.0;

    DRV_CHECK(Ivi_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_RANGE, 0, &range));
    if (range == MULTIMETR_VAL_AUTO_RANGE_ON) {
        error = IVI_ERROR_INVALID_VALUE;
        Ivi_SetErrorInfo(vi, VI_FALSE, error, 0,
                         "The resolution cannot be set while the DMM is auto-ranging.");
        goto Error;
    }
    DRV_CHECK(Ivi_DefaultCheckCallbackViReal64(vi, "", MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, value));
Error:
    return error;
}

MULTIMETR_WRITE_CB(multimetrAttrResolutionAbsolute, ViReal64) {
    ViStatus error = VI_SUCCESS;

    DRV_CHECK_RECORDED(viCustomPrintf(io, ":RES %le;", value));
Error:
    return error;
}

// The instrument's resolution, coerced by the present table's entry that
// holds it.
MULTIMETR_READ_CB(multimetrAttrResolutionAbsolute, ViReal64) {
    ViStatus error = VI_SUCCESS;
    IviRangeTablePtr table = VI_NULL;
    ViReal64 answer = 0.0;

    DRV_CHECK(Ivi_GetAttrRangeTable(vi, VI_NULL, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, &table));
    DRV_CHECK_RECORDED(viCustomQueryf(io, ":RES?", "%le", &answer));
    DRV_CHECK_RECORDED(Ivi_GetViReal64EntryFromValue(answer, table, VI_NULL, VI_NULL, value,
                                                     VI_NULL, VI_NULL, VI_NULL));
Error:
    return error;
}
