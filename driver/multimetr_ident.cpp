// Read callbacks of the texts that tell who the instrument and the driver
// are: the identification answer, the driver revision, and the firmware
// revision, manufacturer and model cut out of the identification.
#include "multimetr_private.h"

#include "c_locale.h"
#include "visa_custom.h"

#include <cstdio>

// Asks "*IDN?" and keeps the raw answer, at most 511 bytes, as the text.
MULTIMETR_READ_STRING_CB(multimetrAttrIdQueryResponse) {
    ViStatus error = VI_SUCCESS;
    ViChar buffer[MULTIMETR_IO_BUFFER_SIZE];
    // The count starts at 0 so that a read that answers nothing leaves an
    // empty text, and is bounded before it indexes the buffer.
    ViUInt32 count = 0;

    DRV_CHECK_RECORDED(viCustomPrintf(io, "*IDN?", 0));
    DRV_CHECK_RECORDED(viCustomRead(io, (ViBuf)buffer, MULTIMETR_IO_BUFFER_SIZE - 1, &count));
    if (count > MULTIMETR_IO_BUFFER_SIZE - 1)
        count = MULTIMETR_IO_BUFFER_SIZE - 1;
    buffer[count] = '\0';
    DRV_CHECK(Ivi_SetValInStringCallback(vi, attributeId, buffer));
Error:
    return error;
}

// The driver's fixed revision text, its numbers written the C way; no
// instrument I/O.
MULTIMETR_READ_STRING_CB(multimetrAttrDriverRevision) {
    ViStatus error = VI_SUCCESS;
    ViChar buffer[MULTIMETR_TEXT_BUFFER_SIZE];

    CLocale_snprintf(buffer, sizeof buffer,
                     "Driver: multimetr %d.%d, Compiler: %s %3.2f, Components: IVIEngine %.2f, "
                     "VISA-Spec %.2f",
                     1, 0, "CVI", 9.01, 4.0, 4.0);
    DRV_CHECK(Ivi_SetValInStringCallback(vi, attributeId, buffer));
Error:
    return error;
}

// Cuts one field out of the identification text with scanFormat and hands
// it to the engine. A field that the text lacks gives the empty text.
static ViStatus ReadIdentificationField(ViSession vi, ViAttr attributeId, const char *scanFormat) {
    ViStatus error = VI_SUCCESS;
    ViChar identification[MULTIMETR_IO_BUFFER_SIZE] = "";
    ViChar field[MULTIMETR_IO_BUFFER_SIZE] = "";

    DRV_CHECK(Ivi_GetAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE, 0,
                                       MULTIMETR_IO_BUFFER_SIZE, identification));
    identification[MULTIMETR_IO_BUFFER_SIZE - 1] = '\0';
    if (sscanf(identification, scanFormat, field) != 1)
        field[0] = '\0';
    DRV_CHECK(Ivi_SetValInStringCallback(vi, attributeId, field));
Error:
    return error;
}

// Everything after the third comma up to the first newline.
MULTIMETR_READ_STRING_CB(multimetrAttrFirmwareRevision) {
    return ReadIdentificationField(vi, attributeId, "%*[^,],%*[^,],%*[^,],%256[^\n]");
}

// The first comma-separated field.
MULTIMETR_READ_STRING_CB(multimetrAttrInstrumentManufacturer) {
    return ReadIdentificationField(vi, attributeId, "%256[^,]");
}

// The second comma-separated field.
MULTIMETR_READ_STRING_CB(multimetrAttrInstrumentModel) {
    return ReadIdentificationField(vi, attributeId, "%*[^,],%256[^,]");
}
