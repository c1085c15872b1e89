// Starts the user-interface run time for the benchmarks and keeps the bench's
// main panel, with its trace console, loaded into testpanel.
#include "perf_ui.h"

#include "trace_console.h"
#include "ui_runtime.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {
constexpr int kMainPanel = 4;
}

void perfUiEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (getenv("XDG_RUNTIME_DIR") == nullptr) {
        static char dir[] = "/tmp/ovix-perf-XXXXXX";
        if (mkdtemp(dir) != nullptr) {
            chmod(dir, 0700);
            setenv("XDG_RUNTIME_DIR", dir, 0);
        }
    }
}

bool perfConsoleStart() {
    perfUiEnvironment();
    if (InitCVIRTEEx(nullptr, nullptr, nullptr) == 0) {
        fprintf(stderr, "perf: the user-interface run time did not start (no usable display)\n");
        return false;
    }
    return perfConsoleRenew();
}

bool perfConsoleRenew() {
    if (testpanel > 0)
        DiscardPanel(testpanel);
    int panel = LoadPanel(0, OVIX_PANEL_FILE, kMainPanel);
    if (panel <= 0) {
        fprintf(stderr, "perf: LoadPanel(\"%s\", %d) failed: %s\n", OVIX_PANEL_FILE, kMainPanel,
                GetUILErrorString(panel));
        testpanel = 0;
        return false;
    }
    testpanel = panel;
    return true;
}

int perfConsoleLines() {
    int count = 0;
    GetNumTextBoxLines(testpanel, TRACE_TEXTBOX, &count);
    return count;
}
