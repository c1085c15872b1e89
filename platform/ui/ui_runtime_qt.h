// C++ access to the widgets behind panels and controls, for tests that act as
// a user (clicks, key presses) and for tools that need the Qt objects. The
// widgets only show the model; read values through ui_runtime.h.
#ifndef UI_RUNTIME_QT_H
#define UI_RUNTIME_QT_H

class QWidget;

// The panel's window, or nullptr for an unknown handle.
QWidget *UiPanelWindow(int panel);
// The control's widget, or nullptr for an unknown panel or control.
QWidget *UiControlWidget(int panel, int control);
// Brings every widget up to date with the model now, instead of at the next
// turn of the event loop.
void UiUpdateWidgets();

#endif
