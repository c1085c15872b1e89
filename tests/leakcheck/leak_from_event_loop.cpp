// Starts the user-interface run time on the offscreen platform, shows a panel
// and, from code that the event loop runs, loses one allocation, as a fault
// in the bench's own callbacks would:
//   leak_from_event_loop callback   the button's callback loses it
//   leak_from_event_loop timer      a timer's handler loses it
//   leak_from_event_loop none       nothing is lost; the run must be clean
// The leak checker must report the first two at exit, by the function that
// allocated, whatever third-party allocations its suppressions leave out.
#include "ui_runtime.h"
#include "ui_runtime_qt.h"

#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum { LEAK_PANEL = 1, RUN_BUTTON = 2 };

// Where the lost allocation was held, cleared right after.
char *volatile held = nullptr;

bool leakInCallback = false;

__attribute__((noinline)) void LoseAllocationInCallback() {
    held = static_cast<char *>(std::malloc(48));
    std::memset(held, 'c', 48);
    held = nullptr;
}

__attribute__((noinline)) void LoseAllocationInTimer() {
    held = static_cast<char *>(std::malloc(48));
    std::memset(held, 't', 48);
    held = nullptr;
}

int CVICALLBACK RunCB(int /*panel*/, int /*control*/, int event, void * /*callbackData*/,
                      int /*eventData1*/, int /*eventData2*/) {
    if (event != EVENT_COMMIT)
        return 0;
    if (leakInCallback)
        LoseAllocationInCallback();
    QuitUserInterface(0);
    return 0;
}

void Usage() {
    std::fprintf(stderr, "usage: leak_from_event_loop callback|timer|none\n");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        Usage();
        return 2;
    }
    const bool timer = std::strcmp(argv[1], "timer") == 0;
    leakInCallback = std::strcmp(argv[1], "callback") == 0;
    if (!timer && !leakInCallback && std::strcmp(argv[1], "none") != 0) {
        Usage();
        return 2;
    }

    if (InitCVIRTEEx(nullptr, argv, nullptr) == 0) {
        std::fprintf(stderr, "leak_from_event_loop: no display\n");
        return 2;
    }
    RegisterCtrlCallback("RunCB", RunCB);
    const int panel = LoadPanel(0, "leakcheck.uir", LEAK_PANEL);
    if (panel <= 0) {
        std::fprintf(stderr, "leak_from_event_loop: %s\n", GetUILErrorString(panel));
        return 2;
    }
    DisplayPanel(panel);

    // The run button is pressed from the event loop; with "timer", the
    // timer's handler loses the allocation before it presses the button.
    QTimer::singleShot(0, [panel, timer] {
        if (timer)
            LoseAllocationInTimer();
        if (auto *button = dynamic_cast<QAbstractButton *>(UiControlWidget(panel, RUN_BUTTON)))
            button->click();
        else
            QuitUserInterface(3);
    });
    const int code = RunUserInterface();
    DiscardPanel(panel);
    return code;
}
