// Runs the bench's main in-process with the user's actions queued as steps
// of its event loop, and acts on its widgets as a user would.
#include "bench_driver.h"
#include "ui_runtime_qt.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOptionButton>

BenchRun RunBench(const std::vector<std::function<void()>> &steps) {
    size_t next = 0;
    bool busy = false;
    QTimer stepper;
    stepper.setInterval(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(60000);
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        if (busy)
            return;
        if (next == steps.size()) {
            stepper.stop();
            watchdog.start();
            return;
        }
        busy = true;
        steps[next++]();
        busy = false;
    });
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the bench was still running after its last step";
        QuitUserInterface(-99);
    });
    stepper.start();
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

void ClickButton(int panel, int control) {
    auto *button = dynamic_cast<QPushButton *>(UiControlWidget(panel, control));
    ASSERT_NE(button, nullptr) << "button " << control;
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickCheckBox(int panel, int control) {
    auto *box = dynamic_cast<QCheckBox *>(UiControlWidget(panel, control));
    ASSERT_NE(box, nullptr) << "check box " << control;
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, r.center());
}

bool CheckBoxShown(int panel, int control) {
    auto *box = dynamic_cast<QCheckBox *>(UiControlWidget(panel, control));
    return box && box->isChecked();
}

void TypeText(int panel, int control, const std::string &text, bool pressReturn) {
    auto *edit = dynamic_cast<QLineEdit *>(UiControlWidget(panel, control));
    ASSERT_NE(edit, nullptr) << "string control " << control;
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
    int n = -1;
    GetNumTextBoxLines(panel, control, &n);
    return n;
}
