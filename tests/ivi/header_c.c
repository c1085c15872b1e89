/* Compiles the engine's header as C and uses its records and constants the
 * way a C driver does: a constant range table and a status table. */
#include "ivi_engine.h"

static const IviRangeTableEntry cRows[] = {
    {1.0, 0.0, 0.0, "ONE", 0},
    {2.0, 0.0, 0.0, "TWO", 0},
    IVI_RANGE_TABLE_LAST_ENTRY,
};
static const IviRangeTable cTable = {IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE, VI_NULL, cRows};

static const IviStringValueEntry cStatus[] = {
    {(ViInt32)0xBFFA4001, "C driver error."},
    {0, VI_NULL},
};

/* 0 when the header's lookups work from C. */
int ivi_header_compiles_as_c(void) {
    ViConstString word = VI_NULL;
    ViInt32 value = 0;
    ViChar text[IVI_MAX_MESSAGE_BUF_SIZE];
    if (Ivi_GetViInt32EntryFromValue(2, &cTable, VI_NULL, VI_NULL, VI_NULL, VI_NULL, &word,
                                     VI_NULL) != VI_SUCCESS)
        return 1;
    if (Ivi_GetViInt32EntryFromString("ONE", &cTable, &value, VI_NULL, VI_NULL, VI_NULL, VI_NULL) !=
            VI_SUCCESS ||
        value != 1)
        return 2;
    if (Ivi_GetSpecificDriverStatusDesc(VI_NULL, (ViStatus)0xBFFA4001, text, cStatus) != VI_SUCCESS)
        return 3;
    return word[0] == 'T' && text[0] == 'C' ? 0 : 4;
}
