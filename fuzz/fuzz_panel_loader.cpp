// Fuzz target: the user-interface run time's panel loader. Any file given to
// LoadPanel either gives a panel, which answers calls on its controls and
// discards once, or fails cleanly with one of the run time's status codes
// and its text. Runs on the offscreen platform.
#include "ui_runtime.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char panelPath[64];

// The loader's own complaints about a broken file are expected here.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        abort();
    }
}

const int kStatuses[] = {UIE_NULL_ARGUMENT, UIE_FILE_NOT_FOUND, UIE_BAD_FILE_FORMAT,
                         UIE_PANEL_NOT_FOUND, UIE_PATH_TOO_LONG};

bool knownFailure(int status) {
    for (int s : kStatuses)
        if (status == s)
            return true;
    return false;
}

// Calls on every control number a panel may carry: each gives a status.
void touchControls(int panel) {
    alignas(8) char value[512];
    for (int control = 1; control <= 40; ++control) {
        memset(value, 0, sizeof value);
        GetCtrlVal(panel, control, value);
        int count = 0;
        if (GetNumTextBoxLines(panel, control, &count) == 0) {
            InsertTextBoxLine(panel, control, -1, "line");
            int length = -1;
            if (GetTextBoxLineLength(panel, control, 0, &length) == 0 && length >= 0 &&
                length < (int)sizeof value)
                GetTextBoxLine(panel, control, 0, value);
        }
        if (GetNumListItems(panel, control, &count) == 0 && count > 0) {
            int length = -1;
            if (GetLabelLengthFromIndex(panel, control, 0, &length) == 0 && length >= 0 &&
                length < (int)sizeof value)
                GetLabelFromIndex(panel, control, 0, value);
        }
        double point = 1.0;
        PlotStripChart(panel, control, &point, 1, 0, 0, VAL_DOUBLE);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (getenv("XDG_RUNTIME_DIR") == nullptr) {
        static char dir[] = "/tmp/ovix-fuzz-xdg-XXXXXX";
        if (mkdtemp(dir) == nullptr)
            abort();
        chmod(dir, 0700);
        setenv("XDG_RUNTIME_DIR", dir, 1);
    }
    qInstallMessageHandler(quiet);
    if (InitCVIRTEEx(nullptr, nullptr, nullptr) == 0)
        abort();
    snprintf(panelPath, sizeof panelPath, "/tmp/ovix-fuzz-panel-%ld.uir", (long)getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FILE *f = fopen(panelPath, "wb");
    if (f == nullptr || fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);

    for (int resource = 1; resource <= 4; ++resource) {
        int panel = LoadPanel(0, panelPath, resource);
        const char *text = GetUILErrorString(panel);
        if (text == nullptr || text[0] == '\0')
            abort();
        if (panel < 0) {
            if (!knownFailure(panel))
                abort();
            continue;
        }
        if (panel == 0)
            abort();
        touchControls(panel);
        if (DiscardPanel(panel) != 0 || DiscardPanel(panel) != UIE_INVALID_PANEL)
            abort();
    }
    return 0;
}
