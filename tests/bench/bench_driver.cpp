// Runs the bench's main in-process with the user's actions queued as steps
// of its event loop, and acts on its widgets as a user would.
#include "bench_driver.h"
#include "ui_runtime_qt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOptionButton>

// Blocks until ovix_main returns. The steps run one at a time from a zero-interval timer, so they
// start only once the bench is processing events. The lambdas capture locals by reference, which
// works because both timers are destroyed with this frame.
BenchRun RunBench(const std::vector<std::function<void()>> &steps) {
    size_t next = 0;
    bool busy = false;
    QTimer stepper;
    stepper.setInterval(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(60000);
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        // A step may spin a nested event loop, for instance through a modal window. The flag keeps
        // the next step from starting inside it, so steps never overlap.
        if (busy)
            return;
        // The watchdog is armed only after the last step has returned, so its 60 seconds limit the
        // shutdown, not the steps. With an empty list it starts on the first tick.
        if (next == steps.size()) {
            stepper.stop();
            watchdog.start();
            return;
        }
        busy = true;
        // The index moves on before the call, so a step that ends the bench is still counted: if
        // the second of three steps quits the loop, the returned count is 2.
        steps[next++]();
        busy = false;
    });
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the bench was still running after its last step";
        QuitUserInterface(-99);
    });
    stepper.start();
    // Main takes writable strings, hence an array rather than a literal; being static, it stays
    // valid after this function returns.
    static char name[] = "ovix";
    char *argv[] = {name, nullptr};
    const int result = ovix_main(1, argv);
    // The settings panel outlives main by design; a later run loads its own.
    if (settingspanel > 0)
        DiscardPanel(settingspanel);
    return {result, static_cast<int>(next)};
}

QWidget *PanelWindow(int panel) {
    return UiPanelWindow(panel);
}

bool PanelShown(int panel) {
    QWidget *w = UiPanelWindow(panel);
    return w && w->isVisible();
}

// Sends mouse events to the widget itself. A missing control and one of another type both give
// null and fail here; the assertion leaves only this helper, so the calling step carries on.
void ClickButton(int panel, int control) {
    auto *button = dynamic_cast<QPushButton *>(UiControlWidget(panel, control));
    ASSERT_NE(button, nullptr) << "button " << control;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Triggers the button directly without mouse events, so position plays no part; Qt ignores the
// call on a disabled button.
void PressButton(int panel, int control) {
    auto *button = dynamic_cast<QAbstractButton *>(UiControlWidget(panel, control));
    ASSERT_NE(button, nullptr) << "button " << control;
    button->click();
}

void ClickCheckBox(int panel, int control) {
    auto *box = dynamic_cast<QCheckBox *>(UiControlWidget(panel, control));
    ASSERT_NE(box, nullptr) << "check box " << control;
    QStyleOptionButton option;
    option.initFrom(box);
    // A click without a point lands at the widget's centre, which in a wide check box can lie
    // beyond the box and its label. Aiming at the indicator makes it toggle.
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, r.center());
}

// A missing control reads as unchecked.
bool CheckBoxShown(int panel, int control) {
    auto *box = dynamic_cast<QCheckBox *>(UiControlWidget(panel, control));
    return box && box->isChecked();
}

void TypeText(int panel, int control, const std::string &text, bool pressReturn) {
    auto *edit = dynamic_cast<QLineEdit *>(UiControlWidget(panel, control));
    ASSERT_NE(edit, nullptr) << "string control " << control;
    // Select all and Backspace clear the old content, so the text replaces it; an empty text just
    // clears the field.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromStdString(text));
    if (pressReturn)
        QTest::keyClick(edit, Qt::Key_Return);
}

void ChooseNextItem(int panel, int control) {
    auto *ring = dynamic_cast<QComboBox *>(UiControlWidget(panel, control));
    ASSERT_NE(ring, nullptr) << "ring " << control;
    QTest::keyClick(ring, Qt::Key_Down);
}

int Lines(int panel, int control) {
    // Stays -1 if the call writes nothing, which makes TextLines return an empty list.
    int n = -1;
    GetNumTextBoxLines(panel, control, &n);
    return n;
}

void ChooseItem(int panel, int control, int value) {
    UiUpdateWidgets();
    auto *ring = dynamic_cast<QComboBox *>(UiControlWidget(panel, control));
    ASSERT_NE(ring, nullptr) << "ring " << control;
    int index = -1;
    ASSERT_EQ(GetIndexFromValue(panel, control, &index, value), 0)
        << "ring " << control << " has no item " << value;
    ring->showPopup();
    QAbstractItemView *view = ring->view();
    ASSERT_NE(view, nullptr);
    const int from = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    // Walks the open list by arrow keys from the current row: from row 2 to index 5 takes three
    // Downs, from 4 to 1 three Ups. If the row is already current, only Return is sent.
    const Qt::Key step = index >= from ? Qt::Key_Down : Qt::Key_Up;
    for (int i = 0; i < std::abs(index - from); ++i)
        QTest::keyClick(view, step);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_FALSE(ring->view()->isVisible()) << "the list of ring " << control << " stayed open";
}

void ChooseListRow(int panel, int control, int row) {
    UiUpdateWidgets();
    auto *list = dynamic_cast<QListWidget *>(UiControlWidget(panel, control));
    ASSERT_NE(list, nullptr) << "list " << control;
    ASSERT_TRUE(row >= 0 && row < list->count()) << "list " << control << " row " << row;
    QListWidgetItem *item = list->item(row);
    // The item's rectangle is in viewport coordinates, so the row must be scrolled into view
    // before the click point is computed.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(item).center());
}

void TypeNumber(int panel, int control, const std::string &text, bool pressReturn) {
    auto *spin = dynamic_cast<QDoubleSpinBox *>(UiControlWidget(panel, control));
    ASSERT_NE(spin, nullptr) << "numeric control " << control;
    // Real key events pass through the spin box's own validation, which setting the value directly
    // would bypass.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(spin, Qt::Key_Backspace);
    QTest::keyClicks(spin, QString::fromStdString(text));
    if (pressReturn)
        QTest::keyClick(spin, Qt::Key_Return);
}

void SetCheckBox(int panel, int control, bool on) {
    UiUpdateWidgets();
    if (CheckBoxShown(panel, control) != on)
        ClickCheckBox(panel, control);
    // Reads the state back through the library rather than the widget. Starting from -1 makes an
    // unwritten value fail for both states.
    int value = -1;
    GetCtrlVal(panel, control, &value);
    EXPECT_EQ(value, on ? 1 : 0) << "check box " << control;
}

std::vector<std::string> TextLines(int panel, int control, int first) {
    std::vector<std::string> lines;
    const int n = Lines(panel, control);
    for (int i = first; i < n; ++i) {
        int length = 0;
        GetTextBoxLineLength(panel, control, i, &length);
        // One extra byte leaves room for the terminator, and the resize drops it again: a line of
        // 5 characters uses 6 bytes, then shrinks to 5. Empty lines are kept, so entry k is line
        // first + k.
        std::string line(static_cast<size_t>(length) + 1, '\0');
        GetTextBoxLine(panel, control, i, line.data());
        line.resize(static_cast<size_t>(length));
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ItemLabels(int panel, int control) {
    std::vector<std::string> labels;
    int n = 0;
    GetNumListItems(panel, control, &n);
    // Labels keep item order, so a position here is also the item's index.
    for (int i = 0; i < n; ++i) {
        int length = 0;
        GetLabelLengthFromIndex(panel, control, i, &length);
        std::string label(static_cast<size_t>(length) + 1, '\0');
        GetLabelFromIndex(panel, control, i, label.data());
        label.resize(static_cast<size_t>(length));
        labels.push_back(label);
    }
    return labels;
}

std::vector<int> ItemValues(int panel, int control) {
    int n = 0;
    GetNumListItems(panel, control, &n);
    // The library tells an item's position by its value: try every value the
    // bench's rings and lists use (-10 to 1000). An item whose value is
    // outside, or carried by an earlier item too, stays INT_MIN.
    std::vector<int> values(static_cast<size_t>(n), INT_MIN);
    for (int value = -10; value <= 1000; ++value) {
        int index = -1;
        // The range check guards the write into the vector, which has exactly n entries; values no
        // item carries are passed over.
        if (GetIndexFromValue(panel, control, &index, value) == 0 && index >= 0 && index < n)
            values[static_cast<size_t>(index)] = value;
    }
    return values;
}
