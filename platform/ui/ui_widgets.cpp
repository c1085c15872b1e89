// The widget side of the run time: builds a panel's widgets from a Designer
// file with QUiLoader, reads each control's starting state into the model,
// turns the user's actions into model changes and EVENT_COMMIT callbacks, and
// brings the widgets up to date from the model in one pass per turn of the
// event loop (a text box learns its new line count and draws the visible
// lines, a chart takes its points through one replace()).
#include "ui_widgets.h"
#include "strip_chart.h"
#include "text_box.h"
#include "ui_model.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QMetaObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtUiTools/QUiLoader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace ui {
namespace {

// Names of the dynamic properties that panel.uir sets.
const char *const kPanelResource = "panelResource";
const char *const kControlNumber = "controlNumber";
const char *const kCallback = "callback";
const char *const kItemValues = "itemValues";
const char *const kPanelLeft = "panelLeft";
const char *const kPanelTop = "panelTop";
const char *const kPanelWidth = "panelWidth";
const char *const kPanelHeight = "panelHeight";

// Enough decimals that QDoubleSpinBox, which rounds every value to its
// decimals, keeps any double as it is.
constexpr int kAllDecimals = DBL_MAX_10_EXP + DBL_DIG;

// The text of a spin box without its prefix and suffix.
QString numberText(const QString &prefix, const QString &suffix, const QString &text) {
    QString t = text;
    if (!prefix.isEmpty() && t.startsWith(prefix))
        t.remove(0, prefix.size());
    if (!suffix.isEmpty() && t.endsWith(suffix))
        t.chop(suffix.size());
    return t.trimmed();
}

// The shortest "%.Ng" text (N from 1 to 17) that reads back as the same
// number, as a user types it: 0.0001, 1e-07, 0.25, 10; of two as short, the
// one with more digits (10000 rather than 1e+04). In the C locale, whatever
// the process's locale.
QString shortestText(double value) {
    char best[32] = "0";
    size_t bestLength = sizeof best;
    for (int digits = 1; digits <= DBL_DECIMAL_DIG; ++digits) {
        char text[32];
        const std::to_chars_result r =
            std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, digits);
        if (r.ec != std::errc())
            continue;
        double back = 0.0;
        std::from_chars(text, r.ptr, back);
        const size_t length = static_cast<size_t>(r.ptr - text);
        if (back == value && length <= bestLength) {
            std::memcpy(best, text, length);
            best[length] = '\0';
            bestLength = length;
        }
    }
    return QString::fromLatin1(best);
}

// A real numeric control: holds a full double, shows it as the shortest
// "%g" text that reads back as the same number and reads any number written
// the C way, whatever the file's decimals say. Numbers are shown and read in
// the C locale, as the bench's logs write them. A comma typed is the decimal
// point (the keypad's decimal key writes one in much of Europe, and the
// control shows no thousands separators), and it is shown as one. No
// keystroke is refused: text that is no number the control can hold stays
// as typed until the control commits, when the value it holds is shown
// again in its place.
class RealBox : public QDoubleSpinBox {
  public:
    explicit RealBox(QWidget *parent) : QDoubleSpinBox(parent) { setDecimals(kAllDecimals); }
    QString textFromValue(double value) const override { return shortestText(value); }
    double valueFromText(const QString &text) const override {
        QString t = numberText(prefix(), suffix(), text);
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        return QLocale::c().toDouble(t);
    }
    QValidator::State validate(QString &input, int &pos) const override {
        (void)pos; // the comma's place is the point's: the cursor stays
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        const QString t = numberText(prefix(), suffix(), input);
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        if (ok && std::isfinite(v) && v >= minimum() && v <= maximum())
            return QValidator::Acceptable;
        return QValidator::Intermediate;
    }
    // Nothing to mend: QDoubleSpinBox's own fixup drops the locale's group
    // separator, which would make "0.5." 5 where that is a point.
    void fixup(QString &input) const override { (void)input; }
    // The number that the box shows, typed or not, when it is one the control
    // can hold.
    bool shownValue(double *value) const {
        QString t = text();
        int pos = 0;
        if (validate(t, pos) != QValidator::Acceptable)
            return false;
        *value = valueFromText(t);
        return true;
    }
};

// An integer numeric control: shows and reads its number in the C locale,
// whatever the process's locale; only tells the number that it shows.
class IntegerBox : public QSpinBox {
  public:
    explicit IntegerBox(QWidget *parent) : QSpinBox(parent) { setLocale(QLocale::c()); }
    bool shownValue(int *value) const {
        QString t = text();
        int pos = 0;
        if (validate(t, pos) != QValidator::Acceptable)
            return false;
        *value = valueFromText(t);
        return true;
    }
};

// Shows a value again in place of text that the box could not take, without
// a commit.
template <typename Box, typename Value> void showAgain(Box *box, Value value) {
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

// Knows the strip chart and the text box, which QUiLoader cannot make by
// itself, and makes the numeric controls of the run time.
class PanelLoader : public QUiLoader {
  public:
    PanelLoader() { clearPluginPaths(); }
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override {
        QWidget *w = nullptr;
        if (className == QLatin1String("StripChart"))
            w = new StripChart(parent);
        else if (className == QLatin1String("TextBox"))
            w = new TextBox(parent);
        else if (className == QLatin1String("QDoubleSpinBox"))
            w = new RealBox(parent);
        else if (className == QLatin1String("QSpinBox"))
            w = new IntegerBox(parent);
        if (w) {
            w->setObjectName(name);
            return w;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

// Turns a panel window's close and activation events into panel events. The
// close itself is refused: a panel leaves the screen only through HidePanel.
class PanelWindowFilter : public QObject {
  public:
    PanelWindowFilter(int handle, QObject *parent) : QObject(parent), handle_(handle) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Close:
            event->ignore();
            dispatchPanel(handle_, EVENT_CLOSE);
            return true;
        case QEvent::WindowActivate:
            dispatchPanel(handle_, EVENT_GOT_FOCUS);
            break;
        case QEvent::WindowDeactivate:
            dispatchPanel(handle_, EVENT_LOST_FOCUS);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    int handle_;
};

void reportUnbound(const std::string &name, const QString &fileName, const char *why) {
    Runtime &rt = runtime();
    if (!rt.reportedNames.insert(name).second)
        return;
    std::fprintf(stderr, "ui_runtime: %s: callback %s %s; left unbound\n",
                 fileName.toLocal8Bit().constData(), name.c_str(), why);
}

PanelCallbackPtr bindPanel(const QString &name, const QString &fileName) {
    if (name.isEmpty())
        return nullptr;
    Runtime &rt = runtime();
    const std::string n = name.toStdString();
    auto it = rt.panelCallbacks.find(n);
    if (it != rt.panelCallbacks.end() && it->second)
        return it->second;
    reportUnbound(n, fileName,
                  rt.ctrlCallbacks.count(n) ? "is registered as a control callback, not a panel "
                                              "callback"
                                            : "has no registered function");
    return nullptr;
}

CtrlCallbackPtr bindControl(const QString &name, const QString &fileName) {
    if (name.isEmpty())
        return nullptr;
    Runtime &rt = runtime();
    const std::string n = name.toStdString();
    auto it = rt.ctrlCallbacks.find(n);
    if (it != rt.ctrlCallbacks.end() && it->second)
        return it->second;
    reportUnbound(n, fileName,
                  rt.panelCallbacks.count(n) ? "is registered as a panel callback, not a control "
                                               "callback"
                                             : "has no registered function");
    return nullptr;
}

// Item values from the "itemValues" property ("1,2,4"); items without one
// take their position.
std::vector<Item> readItems(const QStringList &labels, const QVariant &values) {
    const QStringList v = values.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<Item> items;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        bool ok = false;
        int value = i < v.size() ? v[i].trimmed().toInt(&ok) : 0;
        if (!ok)
            value = static_cast<int>(i);
        items.push_back({labels[i].toStdString(), value});
    }
    return items;
}

// User actions: each handler finds its control anew, since a callback may
// have discarded the panel meanwhile.
Control *live(int panel, int control) {
    Control *c = nullptr;
    if (runtime().flushing || findControl(panel, control, &c) != 0)
        return nullptr;
    return c;
}

void connectControl(int panel, Control &c) {
    const int id = c.id;
    QWidget *w = c.widget;
    switch (c.kind) {
    case Kind::Button:
        QObject::connect(static_cast<QPushButton *>(w), &QPushButton::clicked, w, [panel, id] {
            if (live(panel, id))
                dispatchControl(panel, id, EVENT_COMMIT);
        });
        break;
    case Kind::CheckBox:
        QObject::connect(static_cast<QCheckBox *>(w), &QCheckBox::clicked, w,
                         [panel, id](bool checked) {
                             if (Control *k = live(panel, id)) {
                                 k->intValue = checked ? 1 : 0;
                                 dispatchControl(panel, id, EVENT_COMMIT);
                             }
                         });
        break;
    case Kind::Ring:
        QObject::connect(static_cast<QComboBox *>(w), &QComboBox::activated, w,
                         [panel, id](int index) {
                             Control *k = live(panel, id);
                             if (k && index >= 0 && index < static_cast<int>(k->items.size())) {
                                 k->current = index;
                                 dispatchControl(panel, id, EVENT_COMMIT);
                             }
                         });
        break;
    case Kind::List:
        QObject::connect(static_cast<QListWidget *>(w), &QListWidget::currentRowChanged, w,
                         [panel, id](int row) {
                             Control *k = live(panel, id);
                             if (k && row >= 0 && row < static_cast<int>(k->items.size())) {
                                 k->current = row;
                                 dispatchControl(panel, id, EVENT_COMMIT);
                             }
                         });
        break;
    case Kind::NumericInt:
        QObject::connect(static_cast<QSpinBox *>(w), &QSpinBox::valueChanged, w,
                         [panel, id](int value) {
                             if (Control *k = live(panel, id)) {
                                 k->intValue = value;
                                 dispatchControl(panel, id, EVENT_COMMIT);
                             }
                         });
        break;
    case Kind::NumericDouble:
        QObject::connect(static_cast<QDoubleSpinBox *>(w), &QDoubleSpinBox::valueChanged, w,
                         [panel, id](double value) {
                             if (Control *k = live(panel, id)) {
                                 k->doubleValue = value;
                                 dispatchControl(panel, id, EVENT_COMMIT);
                             }
                         });
        break;
    case Kind::String: {
        auto *edit = static_cast<QLineEdit *>(w);
        QObject::connect(edit, &QLineEdit::textEdited, w, [panel, id](const QString &text) {
            if (Control *k = live(panel, id)) {
                const std::string full = text.toStdString();
                k->text = cutUtf8(full, UI_MAX_STRING_LENGTH);
                k->editedSinceCommit = true;
                if (k->text.size() != full.size())
                    markDirty(*k); // show the text as cut to the byte limit
            }
        });
        // Return commits; leaving the control commits an edit not yet committed.
        QObject::connect(edit, &QLineEdit::returnPressed, w, [panel, id] {
            if (Control *k = live(panel, id)) {
                k->editedSinceCommit = false;
                dispatchControl(panel, id, EVENT_COMMIT);
            }
        });
        QObject::connect(edit, &QLineEdit::editingFinished, w, [panel, id] {
            Control *k = live(panel, id);
            if (k && k->editedSinceCommit) {
                k->editedSinceCommit = false;
                dispatchControl(panel, id, EVENT_COMMIT);
            }
        });
        break;
    }
    case Kind::TextBox:
    case Kind::Chart:
        break;
    }
}

// Reads a numbered widget's kind and starting state; false for a widget of a
// kind that the run time does not know.
bool readControl(QWidget *w, Control &c) {
    if (auto *chart = dynamic_cast<StripChart *>(w)) {
        (void)chart;
        c.kind = Kind::Chart;
    } else if (auto *text = dynamic_cast<TextBox *>(w)) {
        c.kind = Kind::TextBox;
        c.lines = std::make_shared<TextLines>();
        text->setLines(c.lines);
    } else if (auto *ring = dynamic_cast<QComboBox *>(w)) {
        c.kind = Kind::Ring;
        QStringList labels;
        for (int i = 0; i < ring->count(); ++i)
            labels << ring->itemText(i);
        c.items = readItems(labels, ring->property(kItemValues));
        c.current = c.items.empty() ? -1 : std::max(0, ring->currentIndex());
        c.itemsChanged = true;
    } else if (auto *list = dynamic_cast<QListWidget *>(w)) {
        c.kind = Kind::List;
        QStringList labels;
        for (int i = 0; i < list->count(); ++i)
            labels << list->item(i)->text();
        c.items = readItems(labels, list->property(kItemValues));
        c.current = c.items.empty() ? -1 : std::max(0, list->currentRow());
        c.itemsChanged = true;
    } else if (auto *box = dynamic_cast<QCheckBox *>(w)) {
        c.kind = Kind::CheckBox;
        c.intValue = box->isChecked() ? 1 : 0;
    } else if (auto *button = dynamic_cast<QPushButton *>(w)) {
        (void)button;
        c.kind = Kind::Button;
    } else if (auto *real = dynamic_cast<QDoubleSpinBox *>(w)) {
        c.kind = Kind::NumericDouble;
        real->setKeyboardTracking(false);
        real->setDecimals(kAllDecimals); // the file's decimals are for Designer
        c.doubleValue = real->value();
        c.doubleMin = real->minimum();
        c.doubleMax = real->maximum();
    } else if (auto *integer = dynamic_cast<QSpinBox *>(w)) {
        c.kind = Kind::NumericInt;
        integer->setKeyboardTracking(false);
        c.intValue = integer->value();
        c.intMin = integer->minimum();
        c.intMax = integer->maximum();
    } else if (auto *edit = dynamic_cast<QLineEdit *>(w)) {
        c.kind = Kind::String;
        edit->setMaxLength(std::min(edit->maxLength(), UI_MAX_STRING_LENGTH));
        c.text = cutUtf8(edit->text().toStdString(), UI_MAX_STRING_LENGTH);
    } else {
        return false;
    }
    return true;
}

void updateTextBox(Control &c, TextBox *box) {
    if (c.rebuild)
        box->showAll();
    else if (box->shownLines() != static_cast<int>(c.lines->size()))
        box->showAppended();
    c.rebuild = false;
}

void updateWidget(Control &c) {
    QWidget *w = c.widget;
    if (!w)
        return;
    const QSignalBlocker blocker(w);
    switch (c.kind) {
    case Kind::TextBox:
        updateTextBox(c, static_cast<TextBox *>(w));
        break;
    case Kind::Ring: {
        auto *ring = static_cast<QComboBox *>(w);
        if (c.itemsChanged) {
            ring->clear();
            for (const Item &it : c.items)
                ring->addItem(QString::fromStdString(it.label));
        }
        ring->setCurrentIndex(c.current);
        break;
    }
    case Kind::List: {
        auto *list = static_cast<QListWidget *>(w);
        if (c.itemsChanged) {
            list->clear();
            for (const Item &it : c.items)
                list->addItem(QString::fromStdString(it.label));
        }
        list->setCurrentRow(c.current);
        break;
    }
    case Kind::CheckBox:
        static_cast<QCheckBox *>(w)->setChecked(c.intValue != 0);
        break;
    case Kind::NumericInt:
        static_cast<QSpinBox *>(w)->setValue(c.intValue);
        break;
    case Kind::NumericDouble:
        static_cast<QDoubleSpinBox *>(w)->setValue(c.doubleValue);
        break;
    case Kind::String: {
        auto *edit = static_cast<QLineEdit *>(w);
        const QString text = QString::fromStdString(c.text);
        if (edit->text() != text)
            edit->setText(text);
        break;
    }
    case Kind::Chart:
        static_cast<StripChart *>(w)->showValues(c.points, c.firstPoint);
        break;
    case Kind::Button:
        break;
    }
    c.itemsChanged = false;
    c.dirty = false;
}

} // namespace

void requestFlush() {
    Runtime &rt = runtime();
    if (rt.flushPending || !initialised())
        return;
    rt.flushPending = true;
    QMetaObject::invokeMethod(
        qApp, [] { flushWidgets(); }, Qt::QueuedConnection);
}

void flushWidgets() {
    Runtime &rt = runtime();
    rt.flushPending = false;
    if (rt.flushing)
        return;
    rt.flushing = true;
    for (auto &entry : rt.panels)
        for (auto &control : entry.second->controls)
            if (control.second.dirty)
                updateWidget(control.second);
    rt.flushing = false;
}

void takeShownValue(Control &c) {
    if (c.dirty || !c.widget)
        return; // the widget does not show the model yet: the model is newer
    switch (c.kind) {
    case Kind::NumericDouble: {
        double v = 0.0;
        auto *box = dynamic_cast<RealBox *>(c.widget.data());
        if (box && box->shownValue(&v))
            c.doubleValue = v;
        else if (box)
            showAgain(box, c.doubleValue);
        break;
    }
    case Kind::NumericInt: {
        int v = 0;
        auto *box = dynamic_cast<IntegerBox *>(c.widget.data());
        if (box && box->shownValue(&v))
            c.intValue = v;
        else if (box)
            showAgain(box, c.intValue);
        break;
    }
    case Kind::String: {
        auto *edit = dynamic_cast<QLineEdit *>(c.widget.data());
        if (!edit)
            break;
        const std::string text = cutUtf8(edit->text().toStdString(), UI_MAX_STRING_LENGTH);
        if (text != c.text) {
            c.text = text;
            c.editedSinceCommit = true;
        }
        break;
    }
    default:
        break;
    }
}

// A callback sees the values that the controls show: a number typed but not
// yet entered counts (a button pressed from the keyboard leaves the numeric
// control's text uncommitted), and text that is no number the control can
// take is replaced by the value that the callback gets. The control itself
// commits when the user leaves it or presses Return.
void takeShownValues() {
    for (auto &entry : runtime().panels)
        for (auto &control : entry.second->controls)
            takeShownValue(control.second);
}

void dispatchPanel(int panel, int event) {
    Panel *p = findPanel(panel);
    if (!p || !p->callback)
        return;
    takeShownValues();
    PanelCallbackPtr fn = p->callback;
    Runtime &rt = runtime();
    ++rt.callbackDepth;
    fn(panel, event, nullptr, 0, 0);
    --rt.callbackDepth;
}

void dispatchControl(int panel, int control, int event) {
    Control *c = nullptr;
    if (findControl(panel, control, &c) != 0 || !c->callback)
        return;
    CtrlCallbackPtr fn = c->callback;
    takeShownValues();
    Runtime &rt = runtime();
    ++rt.callbackDepth;
    fn(panel, control, event, nullptr, 0, 0);
    --rt.callbackDepth;
}

namespace {

// Makes the page the window of its panel, placed and sized as the file asks
// but within the available area of the screen that shows it (the one under
// the asked place, else the primary screen). A page that needs more room
// than that area has is put in a scroll area, which a window of its own
// holds, so that every control stays reachable; a page that fits is the
// window itself and is laid out as the file has it.
QWidget *placeWindow(std::unique_ptr<QWidget> page) {
    const QSize hint = page->sizeHint();
    const QVariant width = page->property(kPanelWidth);
    const QVariant height = page->property(kPanelHeight);
    const QVariant left = page->property(kPanelLeft);
    const QVariant topEdge = page->property(kPanelTop);
    const bool placed = left.isValid() && topEdge.isValid();
    QSize size(width.isValid() ? width.toInt() : hint.width(),
               height.isValid() ? height.toInt() : hint.height());

    QScreen *screen =
        placed ? QGuiApplication::screenAt(QPoint(left.toInt(), topEdge.toInt())) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty()) {
        page->resize(size);
        if (placed)
            page->move(left.toInt(), topEdge.toInt());
        return page.release();
    }

    const QSize needed = page->minimumSizeHint().expandedTo(page->minimumSize());
    std::unique_ptr<QWidget> window;
    if (needed.width() > area.width() || needed.height() > area.height()) {
        window = std::make_unique<QWidget>(nullptr, Qt::Window);
        window->setWindowTitle(page->windowTitle());
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(window.get());
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        layout->addWidget(scroll);
        scroll->setWidget(page.release());
    } else {
        window = std::move(page);
        size = size.expandedTo(needed);
    }
    size = size.boundedTo(area.size());
    window->resize(size);
    if (placed)
        window->move(
            std::clamp(left.toInt(), area.left(), area.x() + area.width() - size.width()),
            std::clamp(topEdge.toInt(), area.top(), area.y() + area.height() - size.height()));
    return window.release();
}

} // namespace

int buildPanel(const QByteArray &ui, int resourceId, const QString &fileName, Panel &out) {
    QByteArray bytes(ui);
    QBuffer device(&bytes);
    if (!device.open(QIODevice::ReadOnly))
        return UIE_BAD_FILE_FORMAT;
    PanelLoader loader;
    std::unique_ptr<QWidget> top(loader.load(&device));
    if (!top) {
        std::fprintf(stderr, "ui_runtime: %s: %s\n", fileName.toLocal8Bit().constData(),
                     loader.errorString().toLocal8Bit().constData());
        return UIE_BAD_FILE_FORMAT;
    }

    QWidget *page = nullptr;
    for (QWidget *w : top->findChildren<QWidget *>()) {
        const QVariant r = w->property(kPanelResource);
        if (r.isValid() && r.toInt() == resourceId) {
            page = w;
            break;
        }
    }
    if (!page)
        return UIE_PANEL_NOT_FOUND;

    // Take the page out of its tab (or other parent) and make it a window.
    for (QWidget *p = page->parentWidget(); p; p = p->parentWidget()) {
        if (auto *tabs = dynamic_cast<QTabWidget *>(p)) {
            const int index = tabs->indexOf(page);
            if (index >= 0)
                tabs->removeTab(index);
            break;
        }
    }
    page->setParent(nullptr, Qt::Window);
    top.reset();
    std::unique_ptr<QWidget> owned(page);

    out.resourceId = resourceId;
    out.callback = bindPanel(page->property(kCallback).toString(), fileName);

    for (QWidget *w : page->findChildren<QWidget *>()) {
        const QVariant number = w->property(kControlNumber);
        if (!number.isValid())
            continue;
        Control c;
        c.id = number.toInt();
        c.widget = w;
        if (!readControl(w, c)) {
            std::fprintf(stderr, "ui_runtime: %s: control %d is a %s, which is no control kind\n",
                         fileName.toLocal8Bit().constData(), c.id, w->metaObject()->className());
            continue;
        }
        if (out.controls.count(c.id)) {
            std::fprintf(stderr,
                         "ui_runtime: %s: panel %d has control %d twice; the second is "
                         "left out\n",
                         fileName.toLocal8Bit().constData(), resourceId, c.id);
            continue;
        }
        c.callback = bindControl(w->property(kCallback).toString(), fileName);
        c.dirty = true;
        out.controls.emplace(c.id, std::move(c));
    }

    out.window = placeWindow(std::move(owned));
    for (auto &control : out.controls)
        connectControl(out.handle, control.second);
    out.window->installEventFilter(new PanelWindowFilter(out.handle, out.window));
    return 0;
}

void keepOnScreen(QWidget *window) {
    QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (area.isEmpty() || area.contains(frame))
        return;
    const QRect inner = window->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize size =
        window->size().boundedTo(area.size().shrunkBy(margins)).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    const QSize outer = size.grownBy(margins);
    // Within the area; a window that cannot be made small enough keeps its
    // top left corner on the screen.
    const int x =
        std::max(area.left(), std::min(frame.left(), area.x() + area.width() - outer.width()));
    const int y =
        std::max(area.top(), std::min(frame.top(), area.y() + area.height() - outer.height()));
    if (QPoint(x, y) != frame.topLeft())
        window->move(x, y);
}

void destroyWindow(Panel &p) {
    QWidget *w = p.window;
    if (!w)
        return;
    w->hide();
    if (runtime().callbackDepth > 0)
        w->deleteLater();
    else
        delete w;
}

} // namespace ui
