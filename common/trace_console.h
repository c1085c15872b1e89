/* The trace console and the process-wide values that the instrument, the
 * driver and the bench share: the main panel's handle, the four trace
 * switches, the shared 255-byte scratch buffer and the simulated "*ESR?"
 * answer. The bench sets them; the instrument and the driver only read them
 * (tempstring they write as scratch). C-compatible. */
#ifndef TRACE_CONSOLE_H
#define TRACE_CONSOLE_H

#include "vitypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Control number of the trace console: a text box on the main panel. */
#define TRACE_TEXTBOX 17

/* Size of tempstring: 254 characters and the terminating NUL. */
#define TEMPSTRING_SIZE 255

extern int testpanel; /* handle of the main panel (panel 4) */
extern int Log1;      /* driver lock and unlock lines */
extern int Log2;      /* instrument per-call lines ("viPrintf called") */
extern int Log3;      /* commands and answers exchanged with the instrument */
extern int Log4;      /* the driver's other lines */
extern char tempstring[TEMPSTRING_SIZE];
extern ViInt16 ESRreturn; /* what the instrument answers to "*ESR?" */

/* Appends (index -1) or inserts one line into a text box. Defined by the
 * user-interface library, or by the tests' in-memory trace sink. */
int InsertTextBoxLine(int panelHandle, int controlID, int index, const char *text);

/* Length of a NUL-terminated text (the run time's formatting library). */
int StringLength(const char *text);

#ifdef __cplusplus
}
#endif

#endif /* TRACE_CONSOLE_H */
