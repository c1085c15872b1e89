// Steps of the widget side (ui_widgets.cpp) that the C calls take beside
// those of the model.
#ifndef UI_WIDGETS_H
#define UI_WIDGETS_H

class QWidget;

namespace ui {

struct Control;

// Takes into the model what a numeric or string control shows, when the
// widget is up to date with the model: a number typed but not yet entered
// is what GetCtrlVal gives. Text that is no number the numeric control can
// hold leaves the model as it is, and the control shows the model's value
// again, so that what it shows is what is used.
void takeShownValue(Control &c);

// Moves a panel's window, and shrinks it where it must and can, so that its
// frame lies within the available area of the screen that shows it. The
// frame is known once the window is on the screen: a window is placed within
// the screen when it is built, and kept within it, frame and all, each time
// that it is shown.
void keepOnScreen(QWidget *window);

} // namespace ui

#endif
