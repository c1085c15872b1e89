/* A C program on the driver's public header: opens a simulating session,
 * configures a measurement and a trigger, takes a reading, provokes a
 * failure and prints its text, and closes. Exits with 0 when every step
 * behaved as the driver documents. */
#include <stdio.h>
#include <string.h>

#include "multimetr.h"

/* The program provides the trace console; this one keeps no lines. */
int InsertTextBoxLine(int panelHandle, int controlID, int index, const char *text) {
    (void)panelHandle;
    (void)controlID;
    (void)index;
    (void)text;
    return 0;
}

static int failed(const char *step, ViStatus status) {
    fprintf(stderr, "%s failed: 0x%08X\n", step, (unsigned)status);
    return 1;
}

int main(void) {
    ViSession vi = VI_NULL;
    ViStatus status;
    ViReal64 reading = -1.0;
    ViChar text[256];
    ViChar description[1024];
    ViStatus code = 0;
    ViChar resource[] = "GPIB0::22::INSTR";

    status = multimetr_InitWithOptions(resource, VI_TRUE, VI_TRUE,
                                       "Simulate=1,RangeCheck=1,QueryInstrStatus=1,Cache=1", &vi);
    if (status != VI_SUCCESS)
        return failed("open", status);
    status = multimetr_ConfigureMeasurement(vi, MULTIMETR_VAL_DC_VOLTS, 10.0, 0.001);
    if (status != VI_SUCCESS)
        return failed("configure measurement", status);
    status = multimetr_ConfigureTrigger(vi, MULTIMETR_VAL_IMMEDIATE, 0.0);
    if (status != VI_SUCCESS)
        return failed("configure trigger", status);
    status = multimetr_Read(vi, 10, &reading);
    if (status != VI_SUCCESS || reading < 0.0 || reading > 10.0)
        return failed("read", status);
    printf("Value red : %f Volts\n", reading);

    /* A failure: no software trigger is configured. */
    status = multimetr_SendSoftwareTrigger(vi);
    if (status != MULTIMETR_ERROR_TRIGGER_NOT_SOFTWARE)
        return failed("software trigger", status);
    if (multimetr_error_message(vi, status, text) != VI_SUCCESS)
        return failed("error message", status);
    printf("Software trigger: %s\n", text);
    if (strcmp(text, "The trigger source is not software trigger.") != 0)
        return failed("error text", status);
    if (multimetr_GetError(vi, &code, (ViInt32)sizeof description, description) != VI_SUCCESS ||
        code != status)
        return failed("get error", code);
    printf("%s", description);

    status = multimetr_close(vi);
    if (status != VI_SUCCESS)
        return failed("close", status);
    return 0;
}
