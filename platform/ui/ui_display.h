// Whether the Qt platform that the process would start works (ui_display.cpp).
#ifndef UI_DISPLAY_H
#define UI_DISPLAY_H

namespace ui {
bool displayUsable(int argc, char **argv);
}

#endif
