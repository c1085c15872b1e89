// The run time's model: every panel and control with its state, the callback
// registry and the event-loop bookkeeping. The C calls of ui_runtime.h read and
// change this model; ui_widgets.cpp builds the widgets from panel.uir, turns
// user actions into model changes and callbacks, and brings the widgets up to
// date from the model once per turn of the event loop.
#ifndef UI_MODEL_H
#define UI_MODEL_H

#include "text_lines.h"
#include "ui_runtime.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QEventLoop;

namespace ui {

enum class Kind { TextBox, Ring, List, CheckBox, NumericInt, NumericDouble, String, Button, Chart };

struct Item {
    std::string label;
    int value;
};

struct Control {
    int id = 0;
    Kind kind = Kind::Button;
    QPointer<QWidget> widget;
    CtrlCallbackPtr callback = nullptr;
    bool dirty = false; // the widget is behind the model

    // check box, integer numeric
    int intValue = 0;
    int intMin = 0;
    int intMax = 0;
    // double numeric
    double doubleValue = 0.0;
    double doubleMin = 0.0;
    double doubleMax = 0.0;
    // string
    std::string text;
    bool editedSinceCommit = false;
    // text box: the lines, shared with the widget, which draws the visible
    // ones; rebuild tells that lines changed other than at the end
    std::shared_ptr<TextLines> lines;
    bool rebuild = false;
    // ring, list box
    std::vector<Item> items;
    int current = -1;
    bool itemsChanged = false;
    // strip chart: the held values and the number of the first since clearing
    std::vector<double> points;
    long firstPoint = 0;
};

struct Panel {
    int handle = 0;
    int resourceId = 0;
    QPointer<QWidget> window;
    PanelCallbackPtr callback = nullptr;
    std::map<int, Control> controls;
};

struct Runtime {
    std::map<int, std::unique_ptr<Panel>> panels;
    int nextHandle = 1;
    std::map<std::string, PanelCallbackPtr> panelCallbacks;
    std::map<std::string, CtrlCallbackPtr> ctrlCallbacks;
    std::set<std::string> reportedNames;
    // The control that findControl found last: most calls name the same
    // control again (a trace console takes many lines in a row). Panels are
    // held by pointer and controls are map nodes, so the pointer stays good
    // until its panel is discarded, which clears it.
    int lastPanel = 0;
    int lastControl = 0;
    Control *lastFound = nullptr;
    bool flushPending = false;
    bool flushing = false;
    int callbackDepth = 0;
    QEventLoop *loop = nullptr;
};

inline Runtime &runtime() {
    static Runtime rt;
    return rt;
}
bool initialised();

Panel *findPanel(int handle);
// Looks a control up in its panel and keeps it as the last found.
int findControlSlow(int panel, int control, Control **out);
// Status of the look-up: 0, UIE_INVALID_PANEL or UIE_INVALID_CONTROL.
inline int findControl(int panel, int control, Control **out) {
    const Runtime &rt = runtime();
    if (rt.lastFound && rt.lastPanel == panel && rt.lastControl == control) {
        *out = rt.lastFound;
        return 0;
    }
    return findControlSlow(panel, control, out);
}

// Asks for one update of all widgets at the next turn of the event loop.
void requestFlush();
// Marks a control's widget as behind and asks for one update of all widgets
// at the next turn of the event loop.
inline void markDirty(Control &c) {
    c.dirty = true;
    if (!runtime().flushPending)
        requestFlush();
}
// Brings every widget that is behind up to date now.
void flushWidgets();

// Calls the panel's or control's callback, if one is bound.
void dispatchPanel(int panel, int event);
void dispatchControl(int panel, int control, int event);

// Builds the panel's widgets and controls from a Designer file's bytes.
int buildPanel(const QByteArray &ui, int resourceId, const QString &fileName, Panel &out);
// Deletes the panel's window now, or at the next turn of the loop when a
// callback is running.
void destroyWindow(Panel &p);

// The longest prefix of text that has at most maxBytes bytes and does not cut
// a UTF-8 sequence.
std::string cutUtf8(const std::string &text, size_t maxBytes);

} // namespace ui

#endif
