/* The user-interface run time of the bench: panels loaded from a Qt Designer
 * file, controls addressed by panel handle and control number, callbacks bound
 * by name, and the event loop. Every control keeps its state in the library's
 * own model; the widgets are brought up to date once per turn of the event
 * loop, so that a burst of calls (thousands of trace lines, a replot of
 * thousands of readings) costs one repaint. All calls belong to the one
 * user-interface thread. C-compatible: C types only, Qt stays inside.
 *
 * Status: 0 or a positive value on success, a negative UIE_ code on failure.
 * A call on an unknown panel or control changes nothing. */
#ifndef UI_RUNTIME_H
#define UI_RUNTIME_H

#include "trace_console.h" /* InsertTextBoxLine is declared there */

#ifdef __cplusplus
extern "C" {
#endif

#define CVICALLBACK

/* Events passed to callbacks. */
#define EVENT_COMMIT 1     /* the user changed a control or pressed a button */
#define EVENT_GOT_FOCUS 8  /* the panel's window became the active window */
#define EVENT_LOST_FOCUS 9 /* the panel's window stopped being the active window */
#define EVENT_CLOSE 11     /* the user closed the panel's window (it stays shown) */

/* Data type of PlotStripChart's array. */
#define VAL_DOUBLE 4

/* Size of a buffer that GetProjectDir fills, the NUL included. */
#define MAX_PATHNAME_LEN 4096

/* Most characters that a string control holds (a 255-byte buffer takes it). */
#define UI_MAX_STRING_LENGTH 254

/* Most points that a strip chart holds; older points scroll out. */
#define UI_STRIP_CHART_POINTS 10000

/* Status codes. */
#define UIE_SUCCESS 0
#define UIE_NOT_INITIALIZED (-1)     /* InitCVIRTEEx has not succeeded */
#define UIE_NULL_ARGUMENT (-2)       /* a required pointer or text is null */
#define UIE_INVALID_PANEL (-4)       /* no such panel handle */
#define UIE_INVALID_CONTROL (-13)    /* no such control on the panel */
#define UIE_INDEX_OUT_OF_RANGE (-14) /* line or item index outside the control */
#define UIE_VALUE_NOT_FOUND (-15)    /* no item carries the value */
#define UIE_NO_CURRENT_ITEM (-16)    /* the list or ring has no item */
#define UIE_WRONG_CONTROL_KIND (-45) /* the call does not apply to this kind of control */
#define UIE_INVALID_VALUE (-46)      /* a value the control cannot hold (not a number) */
#define UIE_INVALID_DATA_TYPE (-47)  /* a PlotStripChart data type other than VAL_DOUBLE */
#define UIE_FILE_NOT_FOUND (-20)     /* the panel file cannot be opened */
#define UIE_BAD_FILE_FORMAT (-21)    /* the panel file is not a readable Designer file */
#define UIE_PANEL_NOT_FOUND (-22)    /* the file has no panel with that resource number */
#define UIE_PATH_TOO_LONG (-23)      /* a path does not fit its buffer */
#define UIE_INVALID_PARENT (-24)     /* LoadPanel's parent is not 0 */

/* Callback signatures. callbackData is always NULL; eventData1 and eventData2
 * are 0. The result is not looked at. */
typedef int(CVICALLBACK *PanelCallbackPtr)(int panel, int event, void *callbackData, int eventData1,
                                           int eventData2);
typedef int(CVICALLBACK *CtrlCallbackPtr)(int panel, int control, int event, void *callbackData,
                                          int eventData1, int eventData2);

/* Starts the run time: creates the application object, or takes the one that
 * exists. Returns 0 when no usable display exists (no X display that answers,
 * and QT_QPA_PLATFORM or -platform naming none that works, such as offscreen),
 * non-zero otherwise. hInstance and reserved are not used; argv may be NULL. */
int InitCVIRTEEx(void *hInstance, char *argv[], void *reserved);

/* The callback registry, filled before LoadPanel: a panel's "callback" name is
 * looked up among panel callbacks, a control's among control callbacks. A name
 * registered again takes the new function. LoadPanel reports a name with no
 * registered function of the right kind once on standard error and leaves the
 * panel or control without a callback. */
int RegisterPanelCallback(const char *name, PanelCallbackPtr function);
int RegisterCtrlCallback(const char *name, CtrlCallbackPtr function);

/* Builds a fresh, hidden copy of the panel with that resource number from a
 * Designer file and returns its handle (> 0), or a negative status. A relative
 * file name is taken from the executable's folder. parentPanel must be 0. */
int LoadPanel(int parentPanel, const char *filename, int resourceId);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);

/* Runs the event loop, dispatching events to the callbacks, until
 * QuitUserInterface is called; returns the code given to it. */
int RunUserInterface(void);
/* Makes the running RunUserInterface return returnCode; without a running
 * loop it does nothing. */
int QuitUserInterface(int returnCode);

/* Control values, typed by the control:
 *   check box        int (0 or 1; SetCtrlVal turns non-zero into 1)
 *   ring, list box   int: the value of the current item (SetCtrlVal selects
 *                    the first item that carries the value)
 *   numeric          int or double, as the control holds (SetCtrlVal clamps
 *                    to the control's range)
 *   string           char *: at most UI_MAX_STRING_LENGTH bytes of UTF-8; a
 *                    longer text is cut; GetCtrlVal needs a buffer of 255
 *                    bytes
 * SetCtrlVal never calls a callback. */
int GetCtrlVal(int panel, int control, void *value);
int SetCtrlVal(int panel, int control, ...);

/* Text boxes. Index -1 (or the line count) appends. GetTextBoxLine's buffer
 * must hold the line's length plus the NUL (GetTextBoxLineLength). */
int DeleteTextBoxLine(int panel, int control, int index);
int GetNumTextBoxLines(int panel, int control, int *count);
int GetTextBoxLine(int panel, int control, int index, char *buffer);
int GetTextBoxLineLength(int panel, int control, int index, int *length);

/* Rings and list boxes; items carry int values. InsertListItem's index -1 (or
 * the item count) appends. DeleteListItem's count -1 removes every item from
 * index on. GetLabelFromIndex's buffer must hold the label's length plus the
 * NUL (GetLabelLengthFromIndex). */
int InsertListItem(int panel, int control, int index, const char *label, int value);
int DeleteListItem(int panel, int control, int index, int count);
int ClearListCtrl(int panel, int control);
int GetNumListItems(int panel, int control, int *count);
int GetIndexFromValue(int panel, int control, int *index, int value);
int GetLabelFromIndex(int panel, int control, int index, char *label);
int GetLabelLengthFromIndex(int panel, int control, int index, int *length);

/* Strip charts. PlotStripChart appends numberOfPoints values taken from
 * array[startingIndex], array[startingIndex + skipCount + 1], ...; dataType
 * must be VAL_DOUBLE. Not-a-number values (the over-range reading) are held
 * but not drawn. Beyond UI_STRIP_CHART_POINTS the oldest
 * points scroll out. GetStripChartValues copies at most maxCount of the held
 * values, oldest first, and sets count to the number held. */
int PlotStripChart(int panel, int control, const void *array, int numberOfPoints, int startingIndex,
                   int skipCount, int dataType);
int ClearStripChart(int panel, int control);
int GetStripChartValues(int panel, int control, double *values, int maxCount, int *count);

/* The executable's folder, without a trailing slash, into a buffer of
 * MAX_PATHNAME_LEN bytes. */
int GetProjectDir(char *directoryName);

/* A fixed English text for a status code. */
const char *GetUILErrorString(int status);

#ifdef __cplusplus
}
#endif

#endif /* UI_RUNTIME_H */
