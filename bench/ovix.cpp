// The bench: start-up and shutdown, the main panel's callback, and the panel,
// log and settings callbacks (show and hide the about and settings panels,
// quit, empty the log boxes and the trace console, set the trace switches and
// the simulated "*ESR?" answer). The bench operations, the session list and
// the attribute reader add their callbacks to the registration table below.
#include "ovix.h"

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
    /* The run button, the session list and the attribute reader register
     * here once their callbacks exist:
     *   {"CommandButtonCB", CommandButtonCB}, {"Ring3CB", Ring3CB},
     *   {"Ring5CB", Ring5CB}, {"ReadAttributeCB", ReadAttributeCB},
     * until then LoadPanel reports their names once and leaves them unbound. */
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
