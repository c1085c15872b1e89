/* The bench's process-wide data and callbacks, shared by ovix.cpp and the
 * bench's tests. The trace console's globals (testpanel, Log1..Log4,
 * tempstring, ESRreturn) are declared in trace_console.h. */
#ifndef OVIX_H
#define OVIX_H

#include "trace_console.h"
#include "ui_runtime.h"
#include "vitypes.h"

/* Resource numbers of the panels in panel.uir. */
#define ABOUT_PANEL 1
#define CONFIG_PANEL 2
#define SETTINGS_PANEL 3
#define MAIN_PANEL 4

/* Number of driver session slots, readings the store holds. */
#define SESSION_SLOTS 256
#define MAX_READINGS 10000

/* A slot's type once it has held a session. */
#define SESSION_TYPE_USED 2

/* Size of the driver's status text and of the read operation's value line. */
#define BENCH_TEXT_SIZE 256

/* One slot of the session table. */
typedef struct {
    int exist;         /* 1 while the slot holds an open session */
    int type;          /* 2 once the slot has held a session, 0 before */
    ViSession session; /* the driver session, 0 when the slot has none */
} stSession;

/* The reading store. */
typedef struct {
    double Value[MAX_READINGS]; /* readings in the order taken */
    int ValuesRed;              /* how many Value holds */
} stValues;

extern int aboutpanel;
extern int configpanel;
extern int settingspanel;
extern int faze; /* the operation last read from the selector */
extern stSession Session[SESSION_SLOTS];
extern int ActiveSession; /* the slot that operations act on */
extern stValues DmmValues;
extern char errormessage[BENCH_TEXT_SIZE]; /* the driver's text for the last status */
extern char valuestring[BENCH_TEXT_SIZE];  /* the read operation's value line */
extern ViReal64 DmmValue;                  /* the last reading the driver wrote */

/* Makes slot index the active slot; with refresh non-zero it also shows the
 * slot's simulate, range-check and status-query switches on the
 * configuration panel. */
void SetActiveSession(int index, int refresh);

/* Runs the operation chosen on the main panel's selector once. */
void MeasureProceed(void);

/* The program's entry under the name that ovix_lib gives it (the library is
 * built with main renamed), so that tests run the bench in-process. */
int ovix_main(int argc, char *argv[]);

/* Main panel. */
int CVICALLBACK TestPanelCB(int panel, int event, void *callbackData, int eventData1,
                            int eventData2);

/* About panel. */
int CVICALLBACK AboutPanelCB(int panel, int event, void *callbackData, int eventData1,
                             int eventData2);

/* The run button, the session list and the attribute reader. */
int CVICALLBACK CommandButtonCB(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);
int CVICALLBACK Ring3CB(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);
int CVICALLBACK Ring5CB(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);
int CVICALLBACK ReadAttributeCB(int panel, int control, int event, void *callbackData,
                                int eventData1, int eventData2);

/* Panel, log and settings callbacks. */
int CVICALLBACK TextBoxCB(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
int CVICALLBACK TextBox2CB(int panel, int control, int event, void *callbackData, int eventData1,
                           int eventData2);
int CVICALLBACK TextBox4CB(int panel, int control, int event, void *callbackData, int eventData1,
                           int eventData2);
int CVICALLBACK RingCB(int panel, int control, int event, void *callbackData, int eventData1,
                       int eventData2);
int CVICALLBACK Ring2CB(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);
int CVICALLBACK CommandButton2CB(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int CVICALLBACK CommandButton3CB(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int CVICALLBACK CommandButton4CB(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int CVICALLBACK CommandButton9CB(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int CVICALLBACK CommandButtonSettCB(int panel, int control, int event, void *callbackData,
                                    int eventData1, int eventData2);
int CVICALLBACK CommandButton5CB(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int CVICALLBACK CommandButton6CB(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int CVICALLBACK CommandButton7CB(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int CVICALLBACK CommandButton8CB(int panel, int control, int event, void *callbackData,
                                 int eventData1, int eventData2);
int CVICALLBACK checkbox1(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
int CVICALLBACK checkbox2(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
int CVICALLBACK checkbox3(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
int CVICALLBACK checkbox4(int panel, int control, int event, void *callbackData, int eventData1,
                          int eventData2);
int CVICALLBACK ESRStringCB(int panel, int control, int event, void *callbackData, int eventData1,
                            int eventData2);

#endif /* OVIX_H */
