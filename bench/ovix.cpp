// The bench: start-up and shutdown, the main panel's callback, the session
// table and its list, the six operations of the run button (open, configure
// measurement, configure trigger, read, close, self test) with their
// operation and parameter logs, the reading store and its strip chart, the
// attribute reader, and the panel, log and settings callbacks (show and hide
// the about and settings panels, quit, empty the log boxes and the trace
// console, set the trace switches and the simulated "*ESR?" answer).
#include "ovix.h"

#include "ivi_engine.h"
#include "multimetr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int aboutpanel = 0;
int configpanel = 0;
int settingspanel = 0;
int faze = 0;
stSession Session[SESSION_SLOTS];
int ActiveSession = 0;
stValues DmmValues;
char errormessage[BENCH_TEXT_SIZE];
char valuestring[BENCH_TEXT_SIZE];
ViReal64 DmmValue = 0.0;

namespace {

const char *const kPanelFile = "panel.uir";

/* Main-panel text boxes. */
const int kOperationLog = 2;
const int kParameterLog = 6;
const int kAttributeValues = 11;

/* Settings-panel controls. */
const int kSwitchLog1 = 2;
const int kSwitchLog2 = 3;
const int kSwitchLog3 = 4;
const int kSwitchLog4 = 6;
const int kESRText = 8;

struct PanelCallbackRow {
    const char *name;
    PanelCallbackPtr function;
};
struct CtrlCallbackRow {
    const char *name;
    CtrlCallbackPtr function;
};

const PanelCallbackRow kPanelCallbacks[] = {
    {"TestPanelCB", TestPanelCB},
    {"AboutPanelCB", AboutPanelCB},
};

const CtrlCallbackRow kCtrlCallbacks[] = {
    {"CommandButtonCB", CommandButtonCB},
    {"Ring3CB", Ring3CB},
    {"Ring5CB", Ring5CB},
    {"ReadAttributeCB", ReadAttributeCB},
    {"TextBoxCB", TextBoxCB},
    {"TextBox2CB", TextBox2CB},
    {"TextBox4CB", TextBox4CB},
    {"RingCB", RingCB},
    {"Ring2CB", Ring2CB},
    {"CommandButton2CB", CommandButton2CB},
    {"CommandButton3CB", CommandButton3CB},
    {"CommandButton4CB", CommandButton4CB},
    {"CommandButton9CB", CommandButton9CB},
    {"CommandButtonSettCB", CommandButtonSettCB},
    {"CommandButton5CB", CommandButton5CB},
    {"CommandButton6CB", CommandButton6CB},
    {"CommandButton7CB", CommandButton7CB},
    {"CommandButton8CB", CommandButton8CB},
    {"checkbox1", checkbox1},
    {"checkbox2", checkbox2},
    {"checkbox3", checkbox3},
    {"checkbox4", checkbox4},
    {"ESRStringCB", ESRStringCB},
};

void RegisterCallbacks(void) {
    for (const PanelCallbackRow &row : kPanelCallbacks)
        RegisterPanelCallback(row.name, row.function);
    for (const CtrlCallbackRow &row : kCtrlCallbacks)
        RegisterCtrlCallback(row.name, row.function);
}

/* Start-up reads the trace switches in this order. */
struct SwitchRow {
    int checkbox;
    int *logSwitch;
};
const SwitchRow kStartSwitches[] = {
    {kSwitchLog3, &Log3},
    {kSwitchLog2, &Log2},
    {kSwitchLog1, &Log1},
    {kSwitchLog4, &Log4},
};

/* Empties one of the main panel's text boxes, from the last line to the first. */
void ClearTextBox(int box) {
    int lines = 0;
    GetNumTextBoxLines(testpanel, box, &lines);
    for (int index = lines - 1; index > -1; index--)
        DeleteTextBoxLine(testpanel, box, index);
}

void ReadSwitch(int checkbox, int *logSwitch) {
    int value = 0;
    GetCtrlVal(settingspanel, checkbox, &value);
    *logSwitch = value;
}

} // namespace

int main(int argc, char *argv[]) {
    (void)argc;
    char path[MAX_PATHNAME_LEN + 16] = {0};
    int value = 0;

    if (InitCVIRTEEx(0, argv, 0) == 0)
        return -1;
    faze = 0;

    /* panel.uir lives next to the executable. */
    if (GetProjectDir(path) < 0) {
        std::fprintf(stderr, "ovix: cannot find the folder of the executable\n");
        return -1;
    }
    std::strcat(path, "/");
    std::strcat(path, kPanelFile);
    FILE *file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "ovix: cannot read the panel file %s\n", path);
        return -1;
    }
    std::fclose(file);

    RegisterCallbacks();
    testpanel = LoadPanel(0, path, MAIN_PANEL);
    aboutpanel = LoadPanel(0, path, ABOUT_PANEL);
    configpanel = LoadPanel(0, path, CONFIG_PANEL);
    settingspanel = LoadPanel(0, path, SETTINGS_PANEL);
    if (testpanel < 0 || aboutpanel < 0 || configpanel < 0 || settingspanel < 0) {
        std::fprintf(stderr, "ovix: the panel file %s is unreadable: %s\n", path,
                     GetUILErrorString(testpanel < 0     ? testpanel
                                       : aboutpanel < 0  ? aboutpanel
                                       : configpanel < 0 ? configpanel
                                                         : settingspanel));
        const int loaded[] = {testpanel, aboutpanel, configpanel, settingspanel};
        for (int handle : loaded)
            if (handle > 0)
                DiscardPanel(handle);
        testpanel = aboutpanel = configpanel = settingspanel = 0;
        return -1;
    }

    DisplayPanel(testpanel);
    DisplayPanel(configpanel);

    for (int slot = 0; slot < SESSION_SLOTS; slot++) {
        Session[slot].exist = 0;
        Session[slot].type = 0;
        Session[slot].session = 0;
    }
    DmmValues.ValuesRed = 0;

    for (const SwitchRow &row : kStartSwitches) {
        GetCtrlVal(settingspanel, row.checkbox, &value);
        *row.logSwitch = value;
    }

    RunUserInterface();

    DiscardPanel(testpanel);
    DiscardPanel(aboutpanel);
    DiscardPanel(configpanel);
    return 0;
}

int CVICALLBACK TestPanelCB(int /*panel*/, int event, void * /*callbackData*/, int /*eventData1*/,
                            int /*eventData2*/) {
    switch (event) {
    case EVENT_GOT_FOCUS:
        break;
    case EVENT_LOST_FOCUS:
        break;
    case EVENT_CLOSE:
        QuitUserInterface(0);
        break;
    }
    return 0;
}

int CVICALLBACK AboutPanelCB(int /*panel*/, int event, void * /*callbackData*/, int /*eventData1*/,
                             int /*eventData2*/) {
    /* Closing the about panel's window leaves it shown; its OK button hides it. */
    switch (event) {
    case EVENT_GOT_FOCUS:
        break;
    case EVENT_LOST_FOCUS:
        break;
    case EVENT_CLOSE:
        break;
    }
    return 0;
}

int CVICALLBACK TextBoxCB(int /*panel*/, int /*control*/, int /*event*/, void * /*callbackData*/,
                          int /*eventData1*/, int /*eventData2*/) {
    return 0;
}

int CVICALLBACK TextBox2CB(int /*panel*/, int /*control*/, int /*event*/, void * /*callbackData*/,
                           int /*eventData1*/, int /*eventData2*/) {
    return 0;
}

int CVICALLBACK TextBox4CB(int /*panel*/, int /*control*/, int /*event*/, void * /*callbackData*/,
                           int /*eventData1*/, int /*eventData2*/) {
    return 0;
}

int CVICALLBACK RingCB(int /*panel*/, int /*control*/, int /*event*/, void * /*callbackData*/,
                       int /*eventData1*/, int /*eventData2*/) {
    return 0;
}

int CVICALLBACK Ring2CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                        int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        DisplayPanel(configpanel);
    return 0;
}

int CVICALLBACK CommandButton2CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                 int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        QuitUserInterface(0);
    return 0;
}

int CVICALLBACK CommandButton3CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                 int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        DisplayPanel(aboutpanel);
    return 0;
}

int CVICALLBACK CommandButton4CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                 int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        HidePanel(aboutpanel);
    return 0;
}

int CVICALLBACK CommandButton9CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                 int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        DisplayPanel(settingspanel);
    return 0;
}

int CVICALLBACK CommandButtonSettCB(int /*panel*/, int /*control*/, int event,
                                    void * /*callbackData*/, int /*eventData1*/,
                                    int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        HidePanel(settingspanel);
    return 0;
}

int CVICALLBACK CommandButton5CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                 int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        ClearTextBox(kOperationLog);
    return 0;
}

int CVICALLBACK CommandButton6CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                 int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        ClearTextBox(kParameterLog);
    return 0;
}

int CVICALLBACK CommandButton7CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                 int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        ClearTextBox(kAttributeValues);
    return 0;
}

int CVICALLBACK CommandButton8CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                 int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        ClearTextBox(TRACE_TEXTBOX);
    return 0;
}

int CVICALLBACK checkbox1(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                          int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        ReadSwitch(kSwitchLog1, &Log1);
    return 0;
}

int CVICALLBACK checkbox2(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                          int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        ReadSwitch(kSwitchLog2, &Log2);
    return 0;
}

int CVICALLBACK checkbox3(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                          int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        ReadSwitch(kSwitchLog3, &Log3);
    return 0;
}

int CVICALLBACK checkbox4(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                          int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        ReadSwitch(kSwitchLog4, &Log4);
    return 0;
}

int CVICALLBACK ESRStringCB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                            int /*eventData1*/, int /*eventData2*/) {
    char text[TEMPSTRING_SIZE] = {0};
    if (event != EVENT_COMMIT)
        return 0;
    GetCtrlVal(settingspanel, kESRText, text);
    /* strtol instead of atoi: defined for every text, clamping numbers
     * outside the range of long; the answer keeps the low 16 bits. */
    const long number = std::strtol(text, nullptr, 10);
    ESRreturn = (ViInt16)(ViUInt16)((unsigned long)number & 0xFFFFu);
    return 0;
}

/* ---- session table, bench operations and attribute reader ---- */

namespace {

/* Main-panel controls. */
const int kOperationSelector = 7;
const int kSessionList = 8;
const int kAttributeList = 10;
const int kAttributeType = 12;
const int kResourceName = 20;

/* Configuration-panel controls. */
const int kIdQueryBox = 2;
const int kResetBox = 3;
const int kSimulateBox = 4;
const int kRangeCheckBox = 5;
const int kQueryStatusBox = 6;
const int kCacheBox = 7;
const int kRange = 8;
const int kResolution = 9;
const int kFunctionRing = 10;
const int kTriggerSourceRing = 12;
const int kTriggerDelay = 13;
const int kStripChart = 19;

/* Maximum time of a reading, in milliseconds. */
const ViInt32 kReadMaxTime = 10;

/* Line buffers: tempstr's 255 bytes, and the resource-name line, which holds
 * "resourceName : " and a name of UI_MAX_STRING_LENGTH characters. */
const size_t kLineSize = TEMPSTRING_SIZE;
const char kResourcePrefix[] = "resourceName : ";
const size_t kResourceLineSize = sizeof kResourcePrefix + UI_MAX_STRING_LENGTH;

void LogOperation(const char *line) {
    InsertTextBoxLine(testpanel, kOperationLog, -1, line);
}

void LogParameter(const char *line) {
    InsertTextBoxLine(testpanel, kParameterLog, -1, line);
}

stSession &ActiveSlot(void) {
    return Session[ActiveSession];
}

/* The call record of every operation: the function, its status and the
 * driver's text for that status, asked with the active slot's handle. */
void CallRecord(const char *function, ViStatus status) {
    LogOperation(function);
    LogOperation("Operation result :");
    errormessage[0] = '\0'; /* never show the text of an earlier status */
    multimetr_error_message(ActiveSlot().session, status, errormessage);
    LogOperation(errormessage);
    LogOperation("");
}

/* ---- open ---- */

/* The six session options, in the order the configuration panel is read. */
enum {
    OPT_ID_QUERY,
    OPT_RESET,
    OPT_SIMULATE,
    OPT_RANGE_CHECK,
    OPT_QUERY_STATUS,
    OPT_CACHE,
    OPTION_COUNT
};

struct SessionOptionRow {
    int checkbox;
    const char *logLabel;
};
const SessionOptionRow kSessionOptions[OPTION_COUNT] = {
    {kIdQueryBox, "ID Query"},
    {kResetBox, "Reset device"},
    {kSimulateBox, "Simulate device"},
    {kRangeCheckBox, "Range Check"},
    {kQueryStatusBox, "Query instrument status"},
    {kCacheBox, "Cache"},
};

/* The option string's four parts, in order. */
struct OptionPartRow {
    int option;
    const char *on;
    const char *off;
};
const OptionPartRow kOptionParts[] = {
    {OPT_SIMULATE, "Simulate=1,", "Simulate=0,"},
    {OPT_RANGE_CHECK, "RangeCheck=1,", "RangeCheck=0,"},
    {OPT_QUERY_STATUS, "QueryInstrStatus=1,", "QueryInstrStatus=0,"},
    {OPT_CACHE, "Cache=1", "Cache=0"},
};

/* The lowest free slot, or -1 when every slot holds a session. */
int LowestSlot(int exist) {
    for (int slot = 0; slot < SESSION_SLOTS; slot++)
        if (Session[slot].exist == exist)
            return slot;
    return -1;
}

/* Adds the active slot's item to the session list, selects it and marks the
 * slot open. The open takes the lowest free slot, so every slot below it has
 * an item and the item's position is its slot number. */
void RegisterSession(void) {
    char label[32] = {0};
    std::snprintf(label, sizeof label, "Session %i", ActiveSession + 1);
    InsertListItem(testpanel, kSessionList, ActiveSession, label, ActiveSession);
    SetCtrlVal(testpanel, kSessionList, ActiveSession);
    ActiveSlot().type = SESSION_TYPE_USED;
    ActiveSlot().exist = 1;
}

void OpenOperation(void) {
    ViStatus status = 0;
    char tempstr[TEMPSTRING_SIZE];
    char resourceName[UI_MAX_STRING_LENGTH + 1] = {0};
    char resourceLine[kResourceLineSize];
    int options[OPTION_COUNT] = {0};

    const int slot = LowestSlot(0);
    if (slot < 0) {
        LogOperation("ERROR : all 256 session slots are in use; close a session first");
        return;
    }
    SetActiveSession(slot, 0);

    for (int i = 0; i < OPTION_COUNT; i++) {
        GetCtrlVal(configpanel, kSessionOptions[i].checkbox, &options[i]);
        options[i] = options[i] != 0 ? 1 : 0;
    }
    std::memset(tempstr, 0, sizeof tempstr);
    for (const OptionPartRow &part : kOptionParts)
        std::strcat(tempstr, options[part.option] ? part.on : part.off);
    GetCtrlVal(testpanel, kResourceName, resourceName);

    status =
        multimetr_InitWithOptions(resourceName, (ViBoolean)options[OPT_ID_QUERY],
                                  (ViBoolean)options[OPT_RESET], tempstr, &ActiveSlot().session);
    CallRecord("multimetr_InitWithOptions", status);

    std::snprintf(resourceLine, sizeof resourceLine, "%s%s", kResourcePrefix, resourceName);
    LogParameter(resourceLine);
    for (int i = 0; i < OPTION_COUNT; i++) {
        std::snprintf(tempstr, sizeof tempstr, "%s : %s", kSessionOptions[i].logLabel,
                      options[i] ? "yes" : "no");
        LogParameter(tempstr);
    }
    LogParameter("");

    if (status == 0)
        RegisterSession();
}

/* ---- configure measurement and trigger ---- */

/* A ring value of the configuration panel, its driver value and its line. */
struct RingRow {
    int ringValue;
    ViInt32 driverValue;
    const char *line;
};

/* A row whose line names the driver value it maps to. */
#define FUNCTION_ROW(ringValue, value)                                                             \
    { ringValue, value, "Measurement function : " #value }
#define TRIGGER_SOURCE_ROW(ringValue, value)                                                       \
    { ringValue, value, "Trigger source : " #value }

const RingRow kFunctionTable[] = {
    FUNCTION_ROW(1, MULTIMETR_VAL_DC_VOLTS),
    FUNCTION_ROW(2, MULTIMETR_VAL_AC_VOLTS),
    FUNCTION_ROW(3, MULTIMETR_VAL_DC_CURRENT),
    FUNCTION_ROW(4, MULTIMETR_VAL_AC_CURRENT),
    FUNCTION_ROW(5, MULTIMETR_VAL_2_WIRE_RES),
    FUNCTION_ROW(6, MULTIMETR_VAL_4_WIRE_RES),
    FUNCTION_ROW(7, MULTIMETR_VAL_FREQ),
    FUNCTION_ROW(8, MULTIMETR_VAL_PERIOD),
    FUNCTION_ROW(9, MULTIMETR_VAL_AC_PLUS_DC_VOLTS),
    FUNCTION_ROW(10, MULTIMETR_VAL_AC_PLUS_DC_CURRENT),
    FUNCTION_ROW(11, MULTIMETR_VAL_TEMPERATURE),
};

const RingRow kTriggerSourceTable[] = {
    TRIGGER_SOURCE_ROW(0, MULTIMETR_VAL_IMMEDIATE),
    TRIGGER_SOURCE_ROW(1, MULTIMETR_VAL_EXTERNAL),
    TRIGGER_SOURCE_ROW(2, MULTIMETR_VAL_SOFTWARE_TRIG),
};

template <size_t N> const RingRow *FindRingRow(const RingRow (&table)[N], int ringValue) {
    for (const RingRow &row : table)
        if (row.ringValue == ringValue)
            return &row;
    return nullptr;
}

/* Reads a ring of the configuration panel and finds its row; a value
 * outside the table is logged and gives nullptr. */
template <size_t N> const RingRow *ReadRing(int ring, const RingRow (&table)[N], const char *what) {
    int ringValue = -1;
    GetCtrlVal(configpanel, ring, &ringValue);
    const RingRow *row = FindRingRow(table, ringValue);
    if (!row) {
        char line[kLineSize];
        std::snprintf(line, sizeof line,
                      "ERROR : %s ring value %d is not in its table; nothing done", what,
                      ringValue);
        LogOperation(line);
    }
    return row;
}

void ConfigureMeasurementOperation(void) {
    ViStatus status = 0;
    char tempstr[TEMPSTRING_SIZE];
    ViReal64 range = 0.0;
    ViReal64 resolution = 1.0;

    if (ActiveSlot().exist == 0)
        return;
    GetCtrlVal(configpanel, kRange, &range);
    GetCtrlVal(configpanel, kResolution, &resolution);
    const RingRow *function = ReadRing(kFunctionRing, kFunctionTable, "measurement function");
    if (!function)
        return;

    status = multimetr_ConfigureMeasurement(ActiveSlot().session, function->driverValue, range,
                                            resolution);
    CallRecord("multimetr_ConfigureMeasurement", status);

    LogParameter(function->line);
    std::snprintf(tempstr, sizeof tempstr, "Range : %f", range);
    LogParameter(tempstr);
    std::snprintf(tempstr, sizeof tempstr, "Resolution : %f", resolution);
    LogParameter(tempstr);
    LogParameter("");
}

void ConfigureTriggerOperation(void) {
    ViStatus status = 0;
    char tempstr[TEMPSTRING_SIZE];
    ViReal64 triggerDelay = 0.0;

    if (ActiveSlot().exist == 0)
        return;
    const RingRow *source = ReadRing(kTriggerSourceRing, kTriggerSourceTable, "trigger source");
    if (!source)
        return;
    GetCtrlVal(configpanel, kTriggerDelay, &triggerDelay);

    status = multimetr_ConfigureTrigger(ActiveSlot().session, source->driverValue, triggerDelay);
    CallRecord("multimetr_ConfigureTrigger", status);

    LogParameter(source->line);
    std::snprintf(tempstr, sizeof tempstr, "Trigger delay : %f", triggerDelay);
    LogParameter(tempstr);
    LogParameter("");
}

/* ---- read ---- */

/* The unit word of the value line, by the session's measurement function;
 * every other function, and a function that could not be asked, is in
 * "units". */
struct UnitRow {
    ViInt32 function;
    const char *unit;
};
const UnitRow kUnits[] = {
    {MULTIMETR_VAL_DC_VOLTS, "Volts"},    {MULTIMETR_VAL_AC_VOLTS, "Volts"},
    {MULTIMETR_VAL_DC_CURRENT, "Ampers"}, {MULTIMETR_VAL_AC_CURRENT, "Ampers"},
    {MULTIMETR_VAL_2_WIRE_RES, "Ohms"},   {MULTIMETR_VAL_4_WIRE_RES, "Ohms"},
    {MULTIMETR_VAL_FREQ, "Hertz"},        {MULTIMETR_VAL_PERIOD, "Seconds"},
};
const char kOtherUnit[] = "units";

const char *UnitOf(ViInt32 function) {
    for (const UnitRow &row : kUnits)
        if (row.function == function)
            return row.unit;
    return kOtherUnit;
}

/* Appends a reading to the store; once the store is full the oldest reading
 * makes room, so that it always holds the newest MAX_READINGS, oldest
 * first. */
void StoreReading(double value) {
    if (DmmValues.ValuesRed < 0)
        DmmValues.ValuesRed = 0;
    if (DmmValues.ValuesRed >= MAX_READINGS) {
        DmmValues.ValuesRed = MAX_READINGS;
        std::memmove(&DmmValues.Value[0], &DmmValues.Value[1],
                     (MAX_READINGS - 1) * sizeof DmmValues.Value[0]);
        DmmValues.Value[MAX_READINGS - 1] = value;
        return;
    }
    DmmValues.Value[DmmValues.ValuesRed++] = value;
}

void ReadOperation(void) {
    ViStatus status = 0;
    ViInt32 function = 0;

    if (ActiveSlot().exist == 0)
        return;
    status = multimetr_Read(ActiveSlot().session, kReadMaxTime, &DmmValue);
    CallRecord("multimetr_Read", status);

    /* A failed read measured nothing: its value is not logged, stored or
     * plotted. A warning (over range) is. */
    if (status < 0)
        return;

    const ViStatus functionStatus = multimetr_GetAttributeViInt32(
        ActiveSlot().session, VI_NULL, MULTIMETR_ATTR_FUNCTION, &function);
    std::snprintf(valuestring, sizeof valuestring, "Value red : %f %s", DmmValue,
                  functionStatus < 0 ? kOtherUnit : UnitOf(function));
    LogParameter(valuestring);

    StoreReading(DmmValue);
    ClearStripChart(configpanel, kStripChart);
    PlotStripChart(configpanel, kStripChart, DmmValues.Value, DmmValues.ValuesRed, 0, 0,
                   VAL_DOUBLE);
}

/* ---- close ---- */

/* Removes the active slot's item and makes the lowest open slot, if any,
 * the active one. */
void ReleaseSession(void) {
    int items = 0;
    int position = -1;

    ActiveSlot().exist = 0;
    GetNumListItems(testpanel, kSessionList, &items);
    if (items > 0 && GetIndexFromValue(testpanel, kSessionList, &position, ActiveSession) >= 0)
        DeleteListItem(testpanel, kSessionList, position, 1);

    const int successor = LowestSlot(1);
    if (successor >= 0) {
        SetActiveSession(successor, 1);
        SetCtrlVal(testpanel, kSessionList, ActiveSession);
    }
}

void CloseOperation(void) {
    ViStatus status = 0;
    char closeLine[BENCH_TEXT_SIZE];

    if (ActiveSlot().session == 0) {
        LogOperation("ERROR : session not valid");
        return;
    }
    status = multimetr_close(ActiveSlot().session);
    ActiveSlot().session = 0;
    CallRecord("multimetr_close", status);

    /* Only a close that succeeded frees the slot; a failed one stays active,
     * with its item, so that the user sees where it failed. */
    if (status != 0)
        return;
    std::snprintf(closeLine, sizeof closeLine, "Session %i closed", ActiveSession + 1);
    LogParameter(closeLine);
    ReleaseSession();
}

/* ---- self test ---- */

void SelfTestOperation(void) {
    ViStatus status = 0;
    ViInt16 result = 0;
    ViChar message[BENCH_TEXT_SIZE] = ""; /* stays empty when the driver writes none */

    if (ActiveSlot().exist == 0)
        return;
    status = multimetr_self_test(ActiveSlot().session, &result, message);
    CallRecord("multimetr_self_test", status);

    LogParameter("Selftest result :");
    LogParameter(message);
    LogParameter("");
}

/* The operations of the selector, by its value. */
struct OperationRow {
    int faze;
    void (*run)(void);
};
const OperationRow kOperations[] = {
    {1, OpenOperation},
    {2, ConfigureMeasurementOperation},
    {3, ConfigureTriggerOperation},
    {4, ReadOperation},
    {5, CloseOperation},
    {6, SelfTestOperation},
};

/* ---- attribute reader ---- */

/* Attribute types of the type ring. */
const int kTypeInt32 = 1;
const int kTypeReal64 = 2;
const int kTypeString = 4;

/* The attributes offered, by type and row: the row is the item's position in
 * the attribute list and its value. */
struct AttributeRow {
    int type;
    int row;
    const char *label;
    ViAttr id;
};
const AttributeRow kAttributes[] = {
    {kTypeInt32, 0, "MULTIMETR_ATTR_FUNCTION", MULTIMETR_ATTR_FUNCTION},
    {kTypeInt32, 1, "MULTIMETR_ATTR_TRIGGER_SOURCE", MULTIMETR_ATTR_TRIGGER_SOURCE},
    {kTypeInt32, 2, "MULTIMETR_ATTR_TRIGGER_SLOPE", MULTIMETR_ATTR_TRIGGER_SLOPE},
    {kTypeInt32, 3, "MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE", MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE},
    {kTypeInt32, 4, "MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE", MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE},
    {kTypeInt32, 5, "MULTIMETR_ATTR_TEMP_TC_TYPE", MULTIMETR_ATTR_TEMP_TC_TYPE},
    {kTypeInt32, 6, "MULTIMETR_ATTR_TRIGGER_COUNT", MULTIMETR_ATTR_TRIGGER_COUNT},
    {kTypeInt32, 7, "MULTIMETR_ATTR_SAMPLE_COUNT", MULTIMETR_ATTR_SAMPLE_COUNT},
    {kTypeInt32, 8, "MULTIMETR_ATTR_SAMPLE_TRIGGER", MULTIMETR_ATTR_SAMPLE_TRIGGER},
    {kTypeInt32, 9, "MULTIMETR_ATTR_MEAS_COMPLETE_DEST", MULTIMETR_ATTR_MEAS_COMPLETE_DEST},
    {kTypeInt32, 10, "MULTIMETR_ATTR_APERTURE_TIME_UNITS", MULTIMETR_ATTR_APERTURE_TIME_UNITS},
    {kTypeInt32, 11, "MULTIMETR_ATTR_AUTO_ZERO", MULTIMETR_ATTR_AUTO_ZERO},
    {kTypeReal64, 0, "MULTIMETR_ATTR_RANGE", MULTIMETR_ATTR_RANGE},
    {kTypeReal64, 1, "MULTIMETR_ATTR_RESOLUTION_ABSOLUTE", MULTIMETR_ATTR_RESOLUTION_ABSOLUTE},
    {kTypeReal64, 2, "MULTIMETR_ATTR_TRIGGER_DELAY", MULTIMETR_ATTR_TRIGGER_DELAY},
    {kTypeReal64, 3, "MULTIMETR_ATTR_AC_MIN_FREQ", MULTIMETR_ATTR_AC_MIN_FREQ},
    {kTypeReal64, 4, "MULTIMETR_ATTR_AC_MAX_FREQ", MULTIMETR_ATTR_AC_MAX_FREQ},
    {kTypeReal64, 5, "MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE", MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE},
    {kTypeReal64, 6, "MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC",
     MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC},
    {kTypeReal64, 7, "MULTIMETR_ATTR_TEMP_RTD_RES", MULTIMETR_ATTR_TEMP_RTD_RES},
    {kTypeReal64, 8, "MULTIMETR_ATTR_TEMP_RTD_ALPHA", MULTIMETR_ATTR_TEMP_RTD_ALPHA},
    {kTypeReal64, 9, "MULTIMETR_ATTR_TEMP_THERMISTOR_RES", MULTIMETR_ATTR_TEMP_THERMISTOR_RES},
    {kTypeReal64, 10, "MULTIMETR_ATTR_SAMPLE_INTERVAL", MULTIMETR_ATTR_SAMPLE_INTERVAL},
    {kTypeReal64, 11, "MULTIMETR_ATTR_APERTURE_TIME", MULTIMETR_ATTR_APERTURE_TIME},
    {kTypeReal64, 12, "MULTIMETR_ATTR_AUTO_RANGE_VALUE", MULTIMETR_ATTR_AUTO_RANGE_VALUE},
    {kTypeReal64, 13, "MULTIMETR_ATTR_POWERLINE_FREQ", MULTIMETR_ATTR_POWERLINE_FREQ},
    {kTypeString, 0, "MULTIMETR_ATTR_ID_QUERY_RESPONSE", MULTIMETR_ATTR_ID_QUERY_RESPONSE},
};

const AttributeRow *FindAttribute(int type, int row) {
    for (const AttributeRow &attribute : kAttributes)
        if (attribute.type == type && attribute.row == row)
            return &attribute;
    return nullptr;
}

/* The result line of one type: the accessor is called only for a row of the
 * table; the value starts as 0, 0.0 or "" so that a failed accessor, or none,
 * shows that and never unset memory. The line is cut to its buffer. */
void Int32Line(ViSession vi, const AttributeRow *attribute, char *line, size_t size) {
    ViInt32 attr = 0;
    if (attribute)
        multimetr_GetAttributeViInt32(vi, VI_NULL, attribute->id, &attr);
    std::snprintf(line, size, "returned value : %i", (int)attr);
}

void Real64Line(ViSession vi, const AttributeRow *attribute, char *line, size_t size) {
    ViReal64 attr64 = 0.0;
    if (attribute)
        multimetr_GetAttributeViReal64(vi, VI_NULL, attribute->id, &attr64);
    std::snprintf(line, size, "returned value : %f", attr64);
}

void StringLine(ViSession vi, const AttributeRow *attribute, char *line, size_t size) {
    ViChar buffer[TEMPSTRING_SIZE] = "";
    if (attribute) {
        multimetr_GetAttributeViString(vi, VI_NULL, attribute->id, (ViInt32)sizeof buffer, buffer);
        buffer[sizeof buffer - 1] = '\0';
    }
    std::snprintf(line, size, "returned value : %s", buffer);
}

struct AttributeTypeRow {
    int type;
    void (*resultLine)(ViSession vi, const AttributeRow *attribute, char *line, size_t size);
};
const AttributeTypeRow kAttributeTypes[] = {
    {kTypeInt32, Int32Line},
    {kTypeReal64, Real64Line},
    {kTypeString, StringLine},
};

} // namespace

void SetActiveSession(int index, int refresh) {
    if (index < 0 || index >= SESSION_SLOTS)
        return;
    ActiveSession = index;
    if (ActiveSlot().type != SESSION_TYPE_USED)
        return;
    if (refresh) {
        const ViSession vi = ActiveSlot().session;
        const ViBoolean simulating = Ivi_Simulating(vi);
        const ViBoolean rangeChecking = Ivi_RangeChecking(vi);
        const ViBoolean queryStatus = Ivi_QueryInstrStatus(vi);
        SetCtrlVal(configpanel, kSimulateBox, (int)simulating);
        SetCtrlVal(configpanel, kRangeCheckBox, (int)rangeChecking);
        SetCtrlVal(configpanel, kQueryStatusBox, (int)queryStatus);
    }
    DisplayPanel(configpanel);
}

void MeasureProceed(void) {
    GetCtrlVal(testpanel, kOperationSelector, &faze);
    for (const OperationRow &operation : kOperations)
        if (operation.faze == faze) {
            operation.run();
            break;
        }
}

int CVICALLBACK CommandButtonCB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                int /*eventData1*/, int /*eventData2*/) {
    if (event == EVENT_COMMIT)
        MeasureProceed();
    return 0;
}

int CVICALLBACK Ring3CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                        int /*eventData1*/, int /*eventData2*/) {
    int items = 0;
    int slot = 0;
    if (event != EVENT_COMMIT)
        return 0;
    GetNumListItems(testpanel, kSessionList, &items);
    if (items <= 0 || GetCtrlVal(testpanel, kSessionList, &slot) < 0)
        return 0;
    SetActiveSession(slot, 1);
    return 0;
}

int CVICALLBACK Ring5CB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                        int /*eventData1*/, int /*eventData2*/) {
    int type = 0;
    if (event != EVENT_COMMIT)
        return 0;
    GetCtrlVal(testpanel, kAttributeType, &type);
    ClearListCtrl(testpanel, kAttributeList);
    for (const AttributeRow &attribute : kAttributes)
        if (attribute.type == type)
            InsertListItem(testpanel, kAttributeList, attribute.row, attribute.label,
                           attribute.row);
    return 0;
}

int CVICALLBACK ReadAttributeCB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                                int /*eventData1*/, int /*eventData2*/) {
    int items = 0;
    int type = 0;
    int row = -1;
    char line[BENCH_TEXT_SIZE];

    if (event != EVENT_COMMIT || Session[ActiveSession].session == 0)
        return 0;
    GetNumListItems(testpanel, kAttributeType, &items);
    if (items <= 0)
        return 0;
    GetCtrlVal(testpanel, kAttributeType, &type);
    for (const AttributeTypeRow &kind : kAttributeTypes) {
        if (kind.type != type)
            continue;
        /* An empty list has no current item: nothing to read. */
        if (GetCtrlVal(testpanel, kAttributeList, &row) < 0)
            return 0;
        kind.resultLine(Session[ActiveSession].session, FindAttribute(type, row), line,
                        sizeof line);
        InsertTextBoxLine(testpanel, kAttributeValues, -1, line);
        return 0;
    }
    return 0;
}
