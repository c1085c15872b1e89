/* Compiles the run time's public header as C. */
#include "ui_runtime.h"

int ui_header_compiles_as_c(void);

static int CVICALLBACK panel_cb(int panel, int event, void *data, int e1, int e2) {
    (void)panel;
    (void)event;
    (void)data;
    (void)e1;
    (void)e2;
    return 0;
}

int ui_header_compiles_as_c(void) {
    PanelCallbackPtr p = panel_cb;
    return p != 0 && EVENT_COMMIT == 1 && EVENT_CLOSE == 11 && VAL_DOUBLE == 4;
}
