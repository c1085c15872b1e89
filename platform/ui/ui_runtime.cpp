// The C calls of the user-interface run time (ui_runtime.h): start-up, the
// callback registry, panels, the event loop and control values. Every call
// works on the model of ui_model.h and at most marks widgets as behind; the
// widgets catch up at the next turn of the event loop.
#include "ui_runtime.h"
#include "ui_runtime_qt.h"
#include "ui_display.h"
#include "ui_model.h"
#include "ui_widgets.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace ui {

namespace {
// The application object and the argument vector that it keeps; both live
// until the process ends.
QApplication *app = nullptr;
// QApplication takes its argument count by reference and keeps using it, so the count lives here
// rather than on the stack of InitCVIRTEEx.
int appArgc = 0;
std::vector<std::string> appArgs;
// Points into the strings of appArgs, so appArgs must not grow, shrink or be reassigned once this
// has been filled and given to Qt.
std::vector<char *> appArgv;

// Follows the /proc/self/exe link, so the result does not depend on the directory the process was
// started from: /opt/bench/app gives /opt/bench. If the link cannot be read, the working directory
// stands in, and if that fails too the string is empty, since both calls report through ec instead
// of throwing.
std::string executableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

// Expects a control that findControl has already delivered; c is not tested for null.
inline int checkKind(Control *c, std::initializer_list<Kind> kinds) {
    for (Kind k : kinds)
        if (c->kind == k)
            return 0;
    return UIE_WRONG_CONTROL_KIND;
}

// Looks the control up and checks its kind in one step.
inline int lookup(int panel, int control, Control **out, std::initializer_list<Kind> kinds) {
    // The look-up status comes first: an unknown panel or control is reported as such, and *out is
    // read only when findControl has set it.
    int status = findControl(panel, control, out);
    if (status == 0)
        status = checkKind(*out, kinds);
    return status;
}

// Restores the rule that current is -1 for an empty list and otherwise a valid index. The first
// item put into an empty list thus becomes current (-1 to 0), and after the tail is cut off the
// last remaining item does (4 with 3 items left becomes 2).
void selectAfterChange(Control &c) {
    if (c.items.empty())
        c.current = -1;
    else if (c.current < 0)
        c.current = 0;
    else if (c.current >= static_cast<int>(c.items.size()))
        c.current = static_cast<int>(c.items.size()) - 1;
}

// The buffer's size is not known here: the caller must provide s.size() + 1 bytes, which the
// length calls let it find out beforehand.
int copyString(std::string_view s, char *buffer) {
    if (!buffer)
        return UIE_NULL_ARGUMENT;
    std::memcpy(buffer, s.data(), s.size());
    buffer[s.size()] = '\0';
    return 0;
}
} // namespace

// requestFlush asks this before it queues an update, because without an application object there
// is no event loop to post to.
bool initialised() {
    return app != nullptr;
}

Panel *findPanel(int handle) {
    auto &panels = runtime().panels;
    auto it = panels.find(handle);
    return it == panels.end() ? nullptr : it->second.get();
}

// The slow path behind findControl. Only a successful look-up replaces the remembered control; a
// failed one leaves both *out and the remembered control as they were.
int findControlSlow(int panel, int control, Control **out) {
    Runtime &rt = runtime();
    Panel *p = findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    auto it = p->controls.find(control);
    if (it == p->controls.end())
        return UIE_INVALID_CONTROL;
    *out = &it->second;
    rt.lastPanel = panel;
    rt.lastControl = control;
    rt.lastFound = &it->second;
    return 0;
}

std::string cutUtf8(const std::string &text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    // text is longer than maxBytes here, so text[n] exists. Example: "aé" is the bytes 61 C3 A9;
    // with maxBytes 2, text[2] is A9, a continuation byte, so n drops to 1, where C3 starts a
    // sequence, and "a" is returned.
    size_t n = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut
    // sequence, and leave that sequence out.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

} // namespace ui

using namespace ui;

extern "C" {

// Returns 1 when widgets can be used and 0 when not, unlike the other calls, which report failure
// as a negative status. Calling it again after a success changes nothing and returns 1.
int InitCVIRTEEx(void *hInstance, char *argv[], void *reserved) {
    (void)hInstance;
    (void)reserved;
    if (app)
        return 1;
    // The host program may have made its own QApplication; Qt allows one per process, so that one
    // is adopted and argv is not used.
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        app = existing;
        app->setQuitOnLastWindowClosed(false);
        return 1;
    }
    if (QCoreApplication::instance())
        return 0; // a non-GUI application object exists: no widgets possible
    appArgs.clear();
    for (int i = 0; argv && argv[i]; ++i)
        appArgs.emplace_back(argv[i]);
    // Qt expects a program name in argv[0], so a null or empty argv gets one.
    if (appArgs.empty())
        appArgs.emplace_back("ui_runtime");
    appArgv.clear();
    // A separate pass after appArgs is complete: adding a string may move the earlier ones, and
    // pointers taken during the first loop would then dangle.
    for (std::string &a : appArgs)
        appArgv.push_back(a.data());
    // The vector ends in a null pointer, as main's argv does; appArgc does not count it.
    appArgv.push_back(nullptr);
    appArgc = static_cast<int>(appArgs.size());
    if (!displayUsable(appArgc, appArgv.data())) {
        std::fprintf(stderr, "ui_runtime: no usable display (no X display answers and "
                             "QT_QPA_PLATFORM names no platform that works, such as "
                             "offscreen)\n");
        return 0;
    }
    app = new QApplication(appArgc, appArgv.data());
    // Qt has set the C library's locale from the environment: numbers go back
    // to the C form, so that the logs and the console read alike everywhere.
    std::setlocale(LC_NUMERIC, "C");
    // By default Qt leaves its event loop when the last window closes. Here the loop's end is left
    // to QuitUserInterface, so a program can go on with no panel on the screen.
    app->setQuitOnLastWindowClosed(false);
    return 1;
}

// Names are resolved while LoadPanel builds the panel, so register before loading. Registering a
// name again replaces the function for later loads; panels already loaded keep the pointer they
// were bound to.
int RegisterPanelCallback(const char *name, PanelCallbackPtr function) {
    if (!name || !*name || !function)
        return UIE_NULL_ARGUMENT;
    runtime().panelCallbacks[name] = function;
    return 0;
}

int RegisterCtrlCallback(const char *name, CtrlCallbackPtr function) {
    if (!name || !*name || !function)
        return UIE_NULL_ARGUMENT;
    runtime().ctrlCallbacks[name] = function;
    return 0;
}

// Returns the new panel's handle, which is positive, or a negative status, so callers must test
// the sign and not compare with 0.
int LoadPanel(int parentPanel, const char *filename, int resourceId) {
    if (!app)
        return UIE_NOT_INITIALIZED;
    if (!filename || !*filename)
        return UIE_NULL_ARGUMENT;
    if (parentPanel != 0)
        return UIE_INVALID_PARENT;
    // A relative name is taken from the executable's directory: "panel.uir" for /opt/bench/app
    // opens /opt/bench/panel.uir, whatever the working directory.
    std::filesystem::path path(filename);
    if (path.is_relative())
        path = std::filesystem::path(executableDir()) / path;
    const QString name = QString::fromStdString(path.string());
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return UIE_FILE_NOT_FOUND;
    const QByteArray bytes = file.readAll();
    // readAll gives back whatever it got before a read error, so the error is checked lest a
    // truncated file be parsed.
    if (file.error() != QFileDevice::NoError)
        return UIE_FILE_NOT_FOUND;

    Runtime &rt = runtime();
    auto panel = std::make_unique<Panel>();
    // The handle must be set before buildPanel, which copies it into the signal handlers and the
    // window's event filter.
    panel->handle = rt.nextHandle;
    const int status = buildPanel(bytes, resourceId, name, *panel);
    if (status < 0)
        return status;
    // The number is used up only on success; after a failed load the next panel gets the same
    // handle.
    ++rt.nextHandle;
    const int handle = panel->handle;
    Panel &p = *panel;
    rt.panels.emplace(handle, std::move(panel));
    // buildPanel has already set each dirty flag; markDirty is needed for its request to the event
    // loop. It comes after the panel is in rt.panels, because flushWidgets looks only there.
    for (auto &control : p.controls)
        markDirty(control.second);
    return handle;
}

int DisplayPanel(int panel) {
    Panel *p = findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    // Done before the window is shown, so that it does not first appear with outdated contents.
    flushWidgets();
    QWidget *w = p->window;
    if (!w)
        return 0;
    // A minimised window is restored: show() alone leaves it minimised, out
    // of the user's reach where no task bar offers it back. A window that
    // comes back (hidden or minimised) also takes the focus; one already
    // shown only comes to the front.
    const bool comesBack = !w->isVisible() || (w->windowState() & Qt::WindowMinimized);
    // comesBack is worked out before this point because clearing the minimised state and calling
    // show() both change what it tests.
    if (w->windowState() & Qt::WindowMinimized)
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    // Comes after show(), since the size of the window's frame is not known before the window has
    // been shown.
    keepOnScreen(w);
    // Headless platforms have no stacking order (and say so on stderr).
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        w->raise();
        if (comesBack)
            w->activateWindow();
    }
    return 0;
}

int HidePanel(int panel) {
    Panel *p = findPanel(panel);
    if (!p)
        return UIE_INVALID_PANEL;
    if (p->window)
        p->window->hide();
    return 0;
}

// The handle is invalid from here on and is not given out again, as nextHandle only grows.
int DiscardPanel(int panel) {
    auto &panels = runtime().panels;
    auto it = panels.find(panel);
    if (it == panels.end())
        return UIE_INVALID_PANEL;
    // The panel leaves the map before its window goes. Hiding or deleting the window can raise
    // focus and editing events, and their handlers look the panel up by handle; they then find
    // nothing and call no callback on a half-removed panel.
    std::unique_ptr<Panel> p = std::move(it->second);
    panels.erase(it);
    Runtime &rt = runtime();
    // Must precede destroyWindow, since those same handlers go through findControl, which would
    // otherwise return a control of the panel being removed.
    if (rt.lastPanel == panel)
        rt.lastFound = nullptr;
    destroyWindow(*p);
    return 0;
}

// Blocks until QuitUserInterface ends this loop and returns the code given there. A callback may
// call it again: the inner loop becomes rt.loop and the outer one is put back afterwards, so a
// quit ends the innermost loop first.
int RunUserInterface(void) {
    if (!app)
        return UIE_NOT_INITIALIZED;
    Runtime &rt = runtime();
    QEventLoop loop;
    QEventLoop *outer = rt.loop;
    rt.loop = &loop;
    flushWidgets();
    const int code = loop.exec();
    rt.loop = outer;
    return code;
}

// Only asks the loop to end; a callback that calls this still runs to its end. With no loop
// running nothing happens and 0 is returned.
int QuitUserInterface(int returnCode) {
    Runtime &rt = runtime();
    if (rt.loop)
        rt.loop->exit(returnCode);
    return 0;
}

// The type behind value follows the control's kind: int for check boxes, integer numerics, rings
// and lists, double for real numerics, and a char buffer for strings, with room for
// UI_MAX_STRING_LENGTH bytes and the terminator.
int GetCtrlVal(int panel, int control, void *value) {
    Control *c = nullptr;
    int status = findControl(panel, control, &c);
    if (status < 0)
        return status;
    if (!value)
        return UIE_NULL_ARGUMENT;
    // Takes in text typed but not yet committed. If the control is still dirty the model is newer
    // and is kept, so a value just set by SetCtrlVal reads back before the widget has caught up.
    takeShownValue(*c);
    switch (c->kind) {
    case Kind::CheckBox:
    case Kind::NumericInt:
        *static_cast<int *>(value) = c->intValue;
        return 0;
    case Kind::NumericDouble:
        *static_cast<double *>(value) = c->doubleValue;
        return 0;
    case Kind::String:
        return copyString(c->text, static_cast<char *>(value));
    case Kind::Ring:
    case Kind::List:
        // A ring or list gives the current item's value, not its position: with values 1, 2, 4 and
        // current 2 the result is 4.
        if (c->current < 0 || c->current >= static_cast<int>(c->items.size()))
            return UIE_NO_CURRENT_ITEM;
        *static_cast<int *>(value) = c->items[static_cast<size_t>(c->current)].value;
        return 0;
    case Kind::TextBox:
    case Kind::Button:
    case Kind::Chart:
        break;
    }
    return UIE_WRONG_CONTROL_KIND;
}

// The third argument is read as the type that the control's kind asks for, with no conversion: a
// real numeric needs 5.0, since a plain 5 is passed as an int and reading it as a double is
// undefined. No callback runs, because the widget is later updated with its signals blocked.
int SetCtrlVal(int panel, int control, ...) {
    Control *c = nullptr;
    int status = findControl(panel, control, &c);
    if (status < 0)
        return status;
    va_list args;
    va_start(args, control);
    status = 0;
    switch (c->kind) {
    case Kind::CheckBox:
        c->intValue = va_arg(args, int) != 0 ? 1 : 0;
        break;
    case Kind::NumericInt: {
        const int v = va_arg(args, int);
        // Out-of-range numbers are clamped, not refused: with a range of 0 to 100, 150 is stored
        // as 100 and -3 as 0.
        c->intValue = v < c->intMin ? c->intMin : (v > c->intMax ? c->intMax : v);
        break;
    }
    case Kind::NumericDouble: {
        const double v = va_arg(args, double);
        // NaN compares false with both limits and would pass through the clamp unchanged, so it is
        // refused first. Infinities are clamped to a limit.
        if (std::isnan(v))
            status = UIE_INVALID_VALUE;
        else
            c->doubleValue =
                v < c->doubleMin ? c->doubleMin : (v > c->doubleMax ? c->doubleMax : v);
        break;
    }
    case Kind::String: {
        const char *text = va_arg(args, const char *);
        if (!text)
            status = UIE_NULL_ARGUMENT;
        else
            c->text = cutUtf8(text, UI_MAX_STRING_LENGTH);
        break;
    }
    case Kind::Ring:
    case Kind::List: {
        const int v = va_arg(args, int);
        // Stays the result unless an item matches. If several items share the value, the first
        // becomes current; without a match the selection is kept.
        status = UIE_VALUE_NOT_FOUND;
        for (size_t i = 0; i < c->items.size(); ++i)
            if (c->items[i].value == v) {
                c->current = static_cast<int>(i);
                status = 0;
                break;
            }
        break;
    }
    case Kind::TextBox:
    case Kind::Button:
    case Kind::Chart:
        status = UIE_WRONG_CONTROL_KIND;
        break;
    }
    // The cases leave through break rather than return, so that va_end runs on every path.
    va_end(args);
    if (status == 0)
        markDirty(*c);
    return status;
}

// An index of -1 or at or beyond the end appends; lower negatives are refused. A null text gives
// an empty line.
int InsertTextBoxLine(int panelHandle, int controlID, int index, const char *text) {
    Control *c = nullptr;
    int status = lookup(panelHandle, controlID, &c, {Kind::TextBox});
    if (status < 0)
        return status;
    const int count = static_cast<int>(c->lines->size());
    if (index < -1)
        return UIE_INDEX_OUT_OF_RANGE;
    if (!text)
        text = "";
    const size_t length = std::strlen(text);
    if (index == -1 || index >= count) {
        c->lines->append(text, length);
    } else {
        c->lines->insert(static_cast<size_t>(index), text, length);
        // Set only when lines shift. A plain append leaves it alone, so that updateTextBox can
        // take the cheaper showAppended route.
        c->rebuild = true;
    }
    markDirty(*c);
    return 0;
}

int DeleteTextBoxLine(int panel, int control, int index) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::TextBox});
    if (status < 0)
        return status;
    if (index < 0 || index >= static_cast<int>(c->lines->size()))
        return UIE_INDEX_OUT_OF_RANGE;
    c->lines->erase(static_cast<size_t>(index));
    // Needed because the update otherwise compares only line counts: one line deleted and one
    // appended before the next flush gives the same count, and the box would keep showing the old
    // lines.
    c->rebuild = true;
    markDirty(*c);
    return 0;
}

int GetNumTextBoxLines(int panel, int control, int *count) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::TextBox});
    if (status < 0)
        return status;
    if (!count)
        return UIE_NULL_ARGUMENT;
    *count = static_cast<int>(c->lines->size());
    return 0;
}

int GetTextBoxLine(int panel, int control, int index, char *buffer) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::TextBox});
    if (status < 0)
        return status;
    if (index < 0 || index >= static_cast<int>(c->lines->size()))
        return UIE_INDEX_OUT_OF_RANGE;
    return copyString((*c->lines)[static_cast<size_t>(index)], buffer);
}

// The length is in bytes, without the terminator, so GetTextBoxLine needs a buffer one byte
// larger.
int GetTextBoxLineLength(int panel, int control, int index, int *length) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::TextBox});
    if (status < 0)
        return status;
    if (index < 0 || index >= static_cast<int>(c->lines->size()))
        return UIE_INDEX_OUT_OF_RANGE;
    if (!length)
        return UIE_NULL_ARGUMENT;
    *length = static_cast<int>((*c->lines)[static_cast<size_t>(index)].size());
    return 0;
}

// An index of -1 or one equal to the item count appends; unlike in a text box, an index beyond
// that is refused.
int InsertListItem(int panel, int control, int index, const char *label, int value) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Ring, Kind::List});
    if (status < 0)
        return status;
    if (!label)
        return UIE_NULL_ARGUMENT;
    const int count = static_cast<int>(c->items.size());
    if (index < -1 || index > count)
        return UIE_INDEX_OUT_OF_RANGE;
    const int at = index == -1 ? count : index;
    c->items.insert(c->items.begin() + at, Item{label, value});
    // With current 1, an insertion at 0 or 1 moves it to 2, while one at 2 leaves it at 1.
    if (c->current >= at)
        ++c->current; // the current item stays current
    selectAfterChange(*c);
    c->itemsChanged = true;
    markDirty(*c);
    return 0;
}

// A count of -1 removes everything from index on, and a count reaching past the end is cut to the
// end.
int DeleteListItem(int panel, int control, int index, int count) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Ring, Kind::List});
    if (status < 0)
        return status;
    const int n = static_cast<int>(c->items.size());
    if (index < 0 || index >= n || count < -1)
        return UIE_INDEX_OUT_OF_RANGE;
    // Comparing with n - index avoids forming index + count before it is known to fit, which could
    // overflow for a huge count.
    const int end = (count == -1 || count > n - index) ? n : index + count;
    c->items.erase(c->items.begin() + index, c->items.begin() + end);
    // Example with 5 items, removing 2 from index 1, so end is 3: current 4 becomes 2 and still
    // names the same item, while current 2, itself removed, becomes 1. If the tail was removed,
    // selectAfterChange then moves current to the last item left.
    if (c->current >= end)
        c->current -= end - index;
    else if (c->current >= index)
        c->current = index; // the item after the removed ones becomes current
    selectAfterChange(*c);
    c->itemsChanged = true;
    markDirty(*c);
    return 0;
}

int ClearListCtrl(int panel, int control) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Ring, Kind::List});
    if (status < 0)
        return status;
    c->items.clear();
    // Until an item is inserted, GetCtrlVal reports UIE_NO_CURRENT_ITEM for this control.
    c->current = -1;
    c->itemsChanged = true;
    markDirty(*c);
    return 0;
}

int GetNumListItems(int panel, int control, int *count) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Ring, Kind::List});
    if (status < 0)
        return status;
    if (!count)
        return UIE_NULL_ARGUMENT;
    *count = static_cast<int>(c->items.size());
    return 0;
}

// Gives the position of the first item with the value; *index is untouched when there is none.
int GetIndexFromValue(int panel, int control, int *index, int value) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Ring, Kind::List});
    if (status < 0)
        return status;
    if (!index)
        return UIE_NULL_ARGUMENT;
    for (size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i].value == value) {
            *index = static_cast<int>(i);
            return 0;
        }
    return UIE_VALUE_NOT_FOUND;
}

int GetLabelFromIndex(int panel, int control, int index, char *label) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Ring, Kind::List});
    if (status < 0)
        return status;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return UIE_INDEX_OUT_OF_RANGE;
    return copyString(c->items[static_cast<size_t>(index)].label, label);
}

int GetLabelLengthFromIndex(int panel, int control, int index, int *length) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Ring, Kind::List});
    if (status < 0)
        return status;
    if (index < 0 || index >= static_cast<int>(c->items.size()))
        return UIE_INDEX_OUT_OF_RANGE;
    if (!length)
        return UIE_NULL_ARGUMENT;
    *length = static_cast<int>(c->items[static_cast<size_t>(index)].label.size());
    return 0;
}

// numberOfPoints counts the points plotted, not the array's length. The last element read is
// startingIndex + (numberOfPoints - 1) * (skipCount + 1): start 1, skip 2 and 3 points read
// elements 1, 4 and 7.
int PlotStripChart(int panel, int control, const void *array, int numberOfPoints, int startingIndex,
                   int skipCount, int dataType) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Chart});
    if (status < 0)
        return status;
    if (dataType != VAL_DOUBLE)
        return UIE_INVALID_DATA_TYPE;
    if (numberOfPoints < 0 || startingIndex < 0 || skipCount < 0)
        return UIE_INDEX_OUT_OF_RANGE;
    // Tested before the null check, so plotting no points from a null array succeeds.
    if (numberOfPoints == 0)
        return 0;
    if (!array)
        return UIE_NULL_ARGUMENT;
    const double *values = static_cast<const double *>(array);
    const size_t step = static_cast<size_t>(skipCount) + 1;
    const size_t cap = UI_STRIP_CHART_POINTS;
    const size_t n = static_cast<size_t>(numberOfPoints);
    // Only the last cap of the new values can stay.
    const size_t first = n > cap ? n - cap : 0;
    const size_t keep = n - first;
    const size_t held = c->points.size();
    // Makes room by dropping the oldest values. With a cap of 100, 80 held and 50 new, drop is 30:
    // 50 old values stay and firstPoint rises by 30.
    if (held + keep > cap) {
        const size_t drop = held + keep - cap;
        c->points.erase(c->points.begin(), c->points.begin() + static_cast<long>(drop));
        c->firstPoint += static_cast<long>(drop);
    }
    // New values skipped for lack of room still count. With a cap of 100, 80 held and 250 new,
    // first is 150 and drop is 80, so firstPoint rises by 230: of 330 values the last 100 are
    // held.
    c->firstPoint += static_cast<long>(first);
    for (size_t i = first; i < n; ++i)
        c->points.push_back(values[static_cast<size_t>(startingIndex) + i * step]);
    markDirty(*c);
    return 0;
}

int ClearStripChart(int panel, int control) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Chart});
    if (status < 0)
        return status;
    c->points.clear();
    c->firstPoint = 0;
    markDirty(*c);
    return 0;
}

// *count receives the number of values held, not the number copied, so a call with maxCount 0 and
// null values asks for the size. A negative maxCount counts as 0; the oldest values are copied
// first.
int GetStripChartValues(int panel, int control, double *values, int maxCount, int *count) {
    Control *c = nullptr;
    int status = lookup(panel, control, &c, {Kind::Chart});
    if (status < 0)
        return status;
    if (!count || (maxCount > 0 && !values))
        return UIE_NULL_ARGUMENT;
    const size_t n = std::min(c->points.size(), static_cast<size_t>(maxCount < 0 ? 0 : maxCount));
    for (size_t i = 0; i < n; ++i)
        values[i] = c->points[i];
    *count = static_cast<int>(c->points.size());
    return 0;
}

int GetProjectDir(char *directoryName) {
    if (!directoryName)
        return UIE_NULL_ARGUMENT;
    const std::string dir = executableDir();
    // The limit includes the terminator, so a caller's buffer of MAX_PATHNAME_LEN bytes is large
    // enough.
    if (dir.size() + 1 > MAX_PATHNAME_LEN)
        return UIE_PATH_TOO_LONG;
    return copyString(dir, directoryName);
}

// The texts are string literals: they stay valid and must not be freed or changed.
const char *GetUILErrorString(int status) {
    struct Text {
        int status;
        const char *text;
    };
    static const Text texts[] = {
        {UIE_SUCCESS, "No error."},
        {UIE_NOT_INITIALIZED, "The user interface has not been started."},
        {UIE_NULL_ARGUMENT, "A required argument is a null pointer."},
        {UIE_INVALID_PANEL, "The panel handle is invalid."},
        {UIE_INVALID_CONTROL, "The control is not on the panel."},
        {UIE_INDEX_OUT_OF_RANGE, "The index is out of range."},
        {UIE_VALUE_NOT_FOUND, "No item has that value."},
        {UIE_NO_CURRENT_ITEM, "The control has no item."},
        {UIE_WRONG_CONTROL_KIND, "The operation is not valid for this kind of control."},
        {UIE_INVALID_VALUE, "The value is not valid for the control."},
        {UIE_INVALID_DATA_TYPE, "The data type is not supported."},
        {UIE_FILE_NOT_FOUND, "The panel file cannot be opened."},
        {UIE_BAD_FILE_FORMAT, "The panel file is not a readable Designer file."},
        {UIE_PANEL_NOT_FOUND, "The panel file has no panel with that resource number."},
        {UIE_PATH_TOO_LONG, "The path is too long."},
        {UIE_INVALID_PARENT, "Panels can only be loaded as top-level panels."},
    };
    for (const Text &t : texts)
        if (t.status == status)
            return t.text;
    // Positive numbers are not errors, since LoadPanel returns its handle in the same place as a
    // status.
    return status > 0 ? "No error." : "Unknown user-interface error.";
}

} // extern "C"

// Also gives nullptr once Qt has deleted the window, because the model holds it through a
// QPointer.
QWidget *UiPanelWindow(int panel) {
    Panel *p = findPanel(panel);
    return p ? p->window.data() : nullptr;
}

QWidget *UiControlWidget(int panel, int control) {
    Control *c = nullptr;
    return findControl(panel, control, &c) == 0 ? c->widget.data() : nullptr;
}

// Does nothing useful when called from within a running flush: flushWidgets returns at once in
// that case.
void UiUpdateWidgets() {
    flushWidgets();
}
