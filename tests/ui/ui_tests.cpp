// The user-interface run time's contracts: typed control values (a decimal
// comma in a real control among them), text boxes, list and ring items,
// minimised panels shown again, callbacks only on user actions, the model
// answering while the widgets catch up once per loop turn, unknown handles
// refused, the 254-character string limit, panel files and start-up without
// a display (the strip chart: chart_console_tests.cpp).
#include "ui_runtime.h"
#include "ui_runtime_qt.h"
#include "text_box.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOptionButton>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Each test drives a control in one of two ways, through the C calls on panel and control numbers
// or by key and mouse events sent to its Qt widget, and then compares what the model answers with
// what the widget shows. Calls change the model at once, so a check on a widget after a call is
// preceded by turn(). The recording callbacks put what they receive into the global vectors, which
// the Ui fixture empties once its panel is loaded. Callback names are registered before the
// LoadPanel that should bind them.
const char *const kFile = "fixture.uir"; // copied next to the test program
// Control numbers in the fixture's panel resource 1, so they have to agree with the file. The
// tests also lean on limits set there: REAL runs from -10 to 10 and INTEGER from 0 to 100, while
// WIDE_REAL takes numbers as large as 1e12.
enum {
    TEXT_BOX = 2,
    RING = 3,
    LIST = 4,
    CHECK = 5,
    REAL = 6,
    INTEGER = 7,
    STRING = 8,
    BUTTON = 9,
    WIDE_REAL = 10,
    CHART = 12
};

// One callback as received. Plain numbers, so a record stays valid after the panel it names is
// discarded.
struct Call {
    int panel;
    int control;
    int event;
};
// Control callbacks in the order they ran. The vector outlives a test, so a test without the Ui
// fixture has to clear it before it counts anything.
std::vector<Call> calls;

// Panel callbacks, kept apart so that a panel event does not disturb a test that compares the
// exact sequence of control events.
std::vector<Call> panelCalls;

// A panel event belongs to no control, so its record holds 0 there.
int CVICALLBACK recordPanel(int panel, int event, void *, int, int) {
    panelCalls.push_back({panel, 0, event});
    return 0;
}
int CVICALLBACK recordControl(int panel, int control, int event, void *, int, int) {
    calls.push_back({panel, control, event});
    return 0;
}
// The panel goes away while the click that led here is still being handled. The handle is used for
// nothing after DiscardPanel.
int CVICALLBACK discardOwnPanel(int panel, int control, int event, void *, int, int) {
    calls.push_back({panel, control, event});
    DiscardPanel(panel);
    return 0;
}

// Handles what is pending and returns without waiting. Leaving it out before a widget check shows
// the state from before the calls; some tests do so on purpose to prove that nothing was drawn
// yet.
void turn() {
    QCoreApplication::processEvents();
}

class Ui : public ::testing::Test {
  protected:
    // A test that wants another callback for a name registers it and loads a panel of its own, as
    // the panel loaded here was given the recorders.
    void SetUp() override {
        RegisterPanelCallback("FixturePanelCB", recordPanel);
        for (const char *name :
             {"FixtureRingCB", "FixtureCheckCB", "FixtureStringCB", "FixtureButtonCB"})
            RegisterCtrlCallback(name, recordControl);
        panel = LoadPanel(0, kFile, 1);
        ASSERT_GT(panel, 0);
        // Cleared after the load, so that a callback made while the panel is built is not counted
        // against the test.
        calls.clear();
        panelCalls.clear();
    }
    // The turn after the discard lets queued work run now instead of in the middle of the next
    // test.
    void TearDown() override {
        DiscardPanel(panel);
        turn();
    }
    // Null when the control's widget is of another class. Items relies on this to tell the ring
    // from the list; other callers know the kind and use the result directly.
    template <typename W> W *widget(int control) {
        return dynamic_cast<W *>(UiControlWidget(panel, control));
    }
    // The count starts at -1, which no box can have, so a call that reports success without
    // writing its result fails the comparison that follows.
    int lines(int control = TEXT_BOX) {
        int n = -1;
        EXPECT_EQ(GetNumTextBoxLines(panel, control, &n), 0);
        return n;
    }
    // For controls whose value is an int: check boxes, INTEGER, rings and lists. GetCtrlVal writes
    // through an untyped pointer, so a REAL needs a double and STRING a char buffer. The odd
    // starting value shows up if nothing was written.
    int intValue(int control) {
        int v = -12345;
        EXPECT_EQ(GetCtrlVal(panel, control, &v), 0);
        return v;
    }
    // The length excludes the terminating zero, so the buffer gets one byte more and is cut back
    // afterwards. "Session 1" has length 9 and is read into 10 bytes.
    std::string label(int control, int index) {
        int length = -1;
        EXPECT_EQ(GetLabelLengthFromIndex(panel, control, index, &length), 0);
        std::string s(static_cast<size_t>(length) + 1, '\0');
        EXPECT_EQ(GetLabelFromIndex(panel, control, index, s.data()), 0);
        s.resize(static_cast<size_t>(length));
        return s;
    }
    int panel = 0;
};

// The click that a user makes on a check box's indicator.
void clickCheckBox(QCheckBox *box) {
    // The style is asked where it draws the indicator, because the middle of a wide check box can
    // lie beyond the part that reacts to clicks.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, r.center());
}

// The type of the argument has to suit the control: an int for CHECK, RING and INTEGER, a double
// for REAL, a string for STRING.
TEST_F(Ui, ValuesAreTypedByTheControl) {
    // Starting values come from the file.
    double real = 0;
    EXPECT_EQ(GetCtrlVal(panel, REAL, &real), 0);
    EXPECT_EQ(real, 1.5);
    EXPECT_EQ(intValue(INTEGER), 5);
    EXPECT_EQ(intValue(RING), 10);
    EXPECT_EQ(intValue(CHECK), 0);

    // What to set, the status that SetCtrlVal returns and the value read back afterwards, which
    // differs from the one set when it was limited or refused.
    struct IntCase {
        int control;
        int set;
        int status;
        int get;
    };
    // The rows run in order on one panel. A check box turns any nonzero number into 1, so -1 reads
    // back as 1. INTEGER moves a number to the nearer limit, -5 to 0 and 1000 to 100, and still
    // reports success. A ring refuses a value that no item has: 99 leaves the 30 of the row
    // before.
    const IntCase cases[] = {
        {CHECK, 7, 0, 1},    {CHECK, 0, 0, 0},
        {CHECK, -1, 0, 1},   {INTEGER, 42, 0, 42},
        {INTEGER, -5, 0, 0}, {INTEGER, 1000, 0, 100},
        {RING, 30, 0, 30},   {RING, 99, UIE_VALUE_NOT_FOUND, 30},
        {RING, 10, 0, 10},
    };
    for (const IntCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.control << " set " << c.set);
        EXPECT_EQ(SetCtrlVal(panel, c.control, c.set), c.status);
        EXPECT_EQ(intValue(c.control), c.get);
    }

    // Each pair is the value set and the value read back. 99.0 is brought to the upper limit 10
    // and -1e300 to the lower limit -10, both with status 0.
    const double reals[][2] = {{2.25, 2.25}, {-3.125, -3.125}, {99.0, 10.0}, {-1e300, -10.0}};
    for (const auto &r : reals) {
        EXPECT_EQ(SetCtrlVal(panel, REAL, r[0]), 0);
        EXPECT_EQ(GetCtrlVal(panel, REAL, &real), 0);
        EXPECT_EQ(real, r[1]);
    }
    // Not-a-number compares false with both limits, so it cannot be brought into range; it is
    // refused and the -10.0 of the last pair stays.
    EXPECT_EQ(SetCtrlVal(panel, REAL, std::nan("")), UIE_INVALID_VALUE);
    EXPECT_EQ(GetCtrlVal(panel, REAL, &real), 0);
    EXPECT_EQ(real, -10.0);

    // Room for the longest string the control holds, 254 characters, and the terminating zero.
    char text[255];
    EXPECT_EQ(GetCtrlVal(panel, STRING, text), 0);
    EXPECT_STREQ(text, "start");
    EXPECT_EQ(SetCtrlVal(panel, STRING, "GPIB0::22::INSTR"), 0);
    EXPECT_EQ(GetCtrlVal(panel, STRING, text), 0);
    EXPECT_STREQ(text, "GPIB0::22::INSTR");

    // Controls without a value.
    int v = 0;
    EXPECT_EQ(GetCtrlVal(panel, TEXT_BOX, &v), UIE_WRONG_CONTROL_KIND);
    EXPECT_EQ(GetCtrlVal(panel, BUTTON, &v), UIE_WRONG_CONTROL_KIND);
    EXPECT_EQ(SetCtrlVal(panel, CHART, 1), UIE_WRONG_CONTROL_KIND);

    // The widgets show the model after one turn of the loop.
    turn();
    // The widgets show the last accepted values: CHECK was set to -1 and so is ticked, RING went
    // back to 10, whose label is "ten".
    EXPECT_TRUE(widget<QCheckBox>(CHECK)->isChecked());
    EXPECT_EQ(widget<QComboBox>(RING)->currentText(), "ten");
    EXPECT_EQ(widget<QLineEdit>(STRING)->text(), "GPIB0::22::INSTR");
}

// The first half changes values through calls and expects no record; the second half makes the
// same kinds of change as a user would and expects one commit for each.
TEST_F(Ui, SetCtrlValNeverCallsACallbackButUserActionsDo) {
    ASSERT_EQ(DisplayPanel(panel), 0);
    EXPECT_EQ(SetCtrlVal(panel, CHECK, 1), 0);
    EXPECT_EQ(SetCtrlVal(panel, RING, 20), 0);
    EXPECT_EQ(SetCtrlVal(panel, STRING, "set"), 0);
    // The check after this turn matters as much as the calls: changing a Qt widget from code emits
    // signals too, and those must not be passed on as commits.
    turn();
    EXPECT_TRUE(widget<QCheckBox>(CHECK)->isChecked());
    EXPECT_TRUE(calls.empty());

    // A click commits and the model follows the widget.
    clickCheckBox(widget<QCheckBox>(CHECK));
    // The box was set to 1, so the click clears it. No turn is needed here, as a user action
    // reaches the model while the event is handled.
    EXPECT_EQ(intValue(CHECK), 0);
    // Choosing the next ring item with the keyboard.
    QTest::keyClick(widget<QComboBox>(RING), Qt::Key_Down);
    EXPECT_EQ(intValue(RING), 30);
    QTest::mouseClick(widget<QPushButton>(BUTTON), Qt::LeftButton);
    QLineEdit *edit = widget<QLineEdit>(STRING);
    // Ctrl+A selects the old text "set", so that the first key typed replaces it instead of adding
    // to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "typed");
    QTest::keyClick(edit, Qt::Key_Return);
    char text[255];
    EXPECT_EQ(GetCtrlVal(panel, STRING, text), 0);
    EXPECT_STREQ(text, "typed");

    // Exactly one commit per action, in the order of the actions. The five letters typed into
    // STRING add none of their own; its one record is the Return.
    const int expected[] = {CHECK, RING, BUTTON, STRING};
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].panel, panel);
        EXPECT_EQ(calls[i].control, expected[i]);
        EXPECT_EQ(calls[i].event, EVENT_COMMIT);
    }
}

// A real numeric control holds any double: set, it shows a text that reads
// back as the same number; typed, the number reaches GetCtrlVal as written,
// with or without Return.
TEST_F(Ui, ARealControlShowsAndTakesAFullDouble) {
    auto *real = widget<QDoubleSpinBox>(REAL);
    ASSERT_NE(real, nullptr);
    // Values that a fixed, small number of decimals would spoil: 1e-8 would show as zero, and 0.1
    // + 0.2 needs 17 significant digits to stay apart from 0.3.
    const double set[] = {1e-7, 1e-8, 0.1 + 0.2, -2.5e-9, 9.87654321012345, 1.0 / 3};
    for (double v : set) {
        SCOPED_TRACE(v);
        ASSERT_EQ(SetCtrlVal(panel, REAL, v), 0);
        turn();
        // Read back the C way (from_chars), whatever the process's locale.
        const std::string shown = real->text().toStdString();
        double back = 0.0;
        std::from_chars(shown.data(), shown.data() + shown.size(), back);
        EXPECT_EQ(back, v) << shown;
        double got = 0;
        EXPECT_EQ(GetCtrlVal(panel, REAL, &got), 0);
        EXPECT_EQ(got, v);
    }

    // A row without Return checks that the number is already in the model while the field is still
    // being edited.
    struct Typed {
        const char *text;
        bool pressReturn;
        double value; // what GetCtrlVal gives afterwards
    };
    // Each row starts from the value the row before left. After 0.30000000000000004 is typed, "1e"
    // is unfinished and "11" lies above the limit of 10, so both leave 0.1 + 0.2 in place. Typed
    // text out of range is not moved to the limit, unlike a value given to SetCtrlVal.
    const Typed typed[] = {
        {"0.0000001", true, 1e-7},
        {"1e-8", true, 1e-8},
        {"0.5", false, 0.5},
        {"-2.5E-9", false, -2.5e-9},
        {"0.30000000000000004", false, 0.1 + 0.2},
        {"1e", false, 0.1 + 0.2}, // not a number yet: the last one stays
        {"11", false, 0.1 + 0.2}, // outside the control's range
        {"0.25", true, 0.25},
    };
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.text);
        // With the whole text selected the first key replaces it; otherwise the digits would be
        // added to the number shown.
        real->selectAll();
        QTest::keyClicks(real, t.text);
        if (t.pressReturn)
            QTest::keyClick(real, Qt::Key_Return);
        double got = 0;
        EXPECT_EQ(GetCtrlVal(panel, REAL, &got), 0);
        EXPECT_EQ(got, t.value);
    }
}

// A real numeric control shows a value as a user would type it: the shortest
// "%g" text with as many digits as it takes to read back as the same number.
TEST_F(Ui, ARealControlShowsTheShortestPrintfText) {
    auto *real = widget<QDoubleSpinBox>(REAL);
    ASSERT_NE(real, nullptr);
    // The exponent has at least two digits, as printf writes it, hence "1e-07". The last row needs
    // 17 digits: "0.3" is shorter but reads back as a different double.
    const struct {
        double value;
        const char *text;
    } set[] = {
        {0.0001, "0.0001"},
        {1e-7, "1e-07"},
        {0.25, "0.25"},
        {-2.5e-9, "-2.5e-09"},
        {10, "10"},
        {-1.5, "-1.5"},
        {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto &c : set) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(SetCtrlVal(panel, REAL, c.value), 0);
        turn();
        EXPECT_EQ(real->text().toStdString(), c.text);
    }
    // Large numbers: of two texts as short, the one without an exponent.
    auto *wide = widget<QDoubleSpinBox>(WIDE_REAL);
    ASSERT_NE(wide, nullptr);
    // 10000 and 1e+04 both take five characters, so the plain form is shown. 100000 takes six
    // against the five of 1e+05, so the exponent wins. For 123456 an exponent would only lengthen
    // the text, as all six digits are needed.
    const struct {
        double value;
        const char *text;
    } large[] = {
        {10000, "10000"}, {-25000, "-25000"}, {1e5, "1e+05"}, {1e12, "1e+12"}, {123456, "123456"}};
    for (const auto &c : large) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(SetCtrlVal(panel, WIDE_REAL, c.value), 0);
        turn();
        EXPECT_EQ(wide->text().toStdString(), c.text);
    }
    // Typed and entered, a number is shown in that form too.
    const char *const typed[][2] = {{"0.0000001", "1e-07"}, {"0.00010", "0.0001"}, {"2.50", "2.5"}};
    // Return rewrites the text from the number: "2.50" becomes "2.5" and the trailing zero of
    // "0.00010" goes.
    for (const auto &t : typed) {
        SCOPED_TRACE(t[0]);
        real->selectAll();
        QTest::keyClicks(real, t[0]);
        QTest::keyClick(real, Qt::Key_Return);
        turn();
        EXPECT_EQ(real->text().toStdString(), t[1]);
    }
}

// Loads the fixture's panel as on a desktop of the given locale: the controls
// are built under it, and the default locale is given back at once.
int loadFixtureUnder(const QLocale &locale) {
    // A default-constructed QLocale is a copy of the current default, taken before it is replaced.
    // The result of LoadPanel is returned unchecked, so the default is restored on a failed load
    // too; callers test the handle.
    const QLocale saved;
    QLocale::setDefault(locale);
    const int panel = LoadPanel(0, kFile, 1);
    QLocale::setDefault(saved);
    return panel;
}

// Under a German desktop locale, whose decimal separator is a comma and whose
// thousands separator is a point, a real numeric control reads typed numbers
// the C way: a comma is the decimal point and is shown as one, and no
// keystroke is dropped: text that is no number shows as typed and gives way
// to the control's value when it commits (a point is never taken for a
// thousands separator and dropped).
TEST(UiNumbers, ARealControlTakesACommaAsTheDecimalPointAndDropsNoKeystroke) {
    // This test stands outside the Ui fixture because the fixture would load its panel under the
    // process's own locale.
    RegisterPanelCallback("FixturePanelCB", recordPanel);
    for (const char *name :
         {"FixtureRingCB", "FixtureCheckCB", "FixtureStringCB", "FixtureButtonCB"})
        RegisterCtrlCallback(name, recordControl);
    const int panel = loadFixtureUnder(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_GT(panel, 0);
    auto *real = dynamic_cast<QDoubleSpinBox *>(UiControlWidget(panel, REAL));
    ASSERT_NE(real, nullptr);
    // The text can differ at three moments: as the keys are pressed, after they are turned into a
    // number, and as shown after Return. "-1,25e-3" shows "-1.25e-3" while typed, gives -0.00125
    // and is then shown in that shorter form.
    const struct {
        const char *typed;
        const char *whileTyped;
        double entered; // the value after Return
        const char *shown;
    } cases[] = {
        {"2,5", "2.5", 2.5, "2.5"},   {"-1,25e-3", "-1.25e-3", -1.25e-3, "-0.00125"},
        {"0..5", "0..5", 1.5, "1.5"}, {"0.5.", "0.5.", 1.5, "1.5"},
        {"1x", "1x", 1.5, "1.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Every row starts at 1.5, a value that none of the typed texts stands for, so an entry
        // that was refused is recognised by 1.5 coming back.
        ASSERT_EQ(SetCtrlVal(panel, REAL, 1.5), 0);
        turn();
        real->selectAll();
        QTest::keyClicks(real, c.typed);
        // Checked before Return, since Return replaces refused text. If the locale's thousands
        // separator were dropped, "0..5" would already be missing a point here.
        EXPECT_EQ(real->text().toStdString(), c.whileTyped);
        QTest::keyClick(real, Qt::Key_Return);
        double got = 0;
        EXPECT_EQ(GetCtrlVal(panel, REAL, &got), 0);
        EXPECT_EQ(got, c.entered);
        EXPECT_EQ(real->text().toStdString(), c.shown);
    }
    DiscardPanel(panel);
    turn();
}

// Under a desktop locale with digits of its own (Arabic, as in Egypt) an
// integer control still shows and reads its number the C way.
TEST(UiNumbers, AnIntegerControlShowsAndReadsItsNumberTheCWay) {
    // The locale is needed only while the panel is built; the checks run after the default is
    // restored, so they show what the control itself keeps.
    const int panel = loadFixtureUnder(QLocale(QLocale::Arabic, QLocale::Egypt));
    ASSERT_GT(panel, 0);
    auto *integer = dynamic_cast<QSpinBox *>(UiControlWidget(panel, INTEGER));
    ASSERT_NE(integer, nullptr);
    ASSERT_EQ(SetCtrlVal(panel, INTEGER, 42), 0);
    turn();
    // Compares the characters and not the number: the same 42 in Arabic-Indic digits would fail.
    // Typing 17 below checks the other direction.
    EXPECT_EQ(integer->text().toStdString(), "42");
    integer->selectAll();
    QTest::keyClicks(integer, "17");
    QTest::keyClick(integer, Qt::Key_Return);
    int got = 0;
    EXPECT_EQ(GetCtrlVal(panel, INTEGER, &got), 0);
    EXPECT_EQ(got, 17);
    EXPECT_EQ(integer->text().toStdString(), "17");
    DiscardPanel(panel);
    turn();
}

// What the numeric controls show while a callback runs, and after it, is what
// the callback gets: each limit is taken as typed, and text that a control
// cannot take (out of its range, by as little as one step of a double, a
// number that underflows, one not finished, none) is replaced by the value
// that the callback gets, as leaving the control does.
struct SeenNumbers {
    // What one commit saw: the values from the model beside the texts on the widgets at that same
    // moment.
    double real = 0;
    int integer = 0;
    QString realText, integerText;
};
// Written by the callback and reset before each click, so a callback that did not run leaves zeros
// and empty texts, not the row before.
SeenNumbers seen;

// The texts are read inside the callback, with no turn of the loop before it, so they show whether
// refused text was replaced before the callback ran or only later. The base class QAbstractSpinBox
// serves both kinds of numeric control.
int CVICALLBACK readNumbers(int panel, int, int event, void *, int, int) {
    if (event != EVENT_COMMIT)
        return 0;
    GetCtrlVal(panel, REAL, &seen.real);
    GetCtrlVal(panel, INTEGER, &seen.integer);
    seen.realText = dynamic_cast<QAbstractSpinBox *>(UiControlWidget(panel, REAL))->text();
    seen.integerText = dynamic_cast<QAbstractSpinBox *>(UiControlWidget(panel, INTEGER))->text();
    return 0;
}

TEST(UiNumbers, ACallbackGetsWhatTheNumericControlsShow) {
    RegisterPanelCallback("FixturePanelCB", recordPanel);
    for (const char *name : {"FixtureRingCB", "FixtureCheckCB", "FixtureStringCB"})
        RegisterCtrlCallback(name, recordControl);
    // The name is bound to the reading callback before the load, as the button of this panel is
    // what triggers it.
    RegisterCtrlCallback("FixtureButtonCB", readNumbers);
    const int panel = LoadPanel(0, kFile, 1);
    ASSERT_GT(panel, 0);
    ASSERT_EQ(DisplayPanel(panel), 0);
    auto *real = dynamic_cast<QAbstractSpinBox *>(UiControlWidget(panel, REAL));
    auto *integer = dynamic_cast<QAbstractSpinBox *>(UiControlWidget(panel, INTEGER));
    auto *button = dynamic_cast<QPushButton *>(UiControlWidget(panel, BUTTON));
    ASSERT_TRUE(real && integer && button);
    ASSERT_EQ(SetCtrlVal(panel, REAL, 2.5), 0);
    ASSERT_EQ(SetCtrlVal(panel, INTEGER, 42), 0);
    turn();

    // The rows build on each other: a refused or empty entry gives the value of the row before,
    // such as 42 for the first empty integer. Neighbouring doubles near 10 are about 1.8e-15
    // apart, so 10.000000000000002 is the first one above the limit, and it is refused, not moved
    // to 10. Accepted text stays as typed: "-1e-7" is not rewritten as "-1e-07", which Return
    // would do.
    const struct {
        const char *real;
        const char *integer;
        double realGot;
        const char *realShown;
        int integerGot;
    } cases[] = {
        {"2e12", "", 2.5, "2.5", 42},   // beyond the maximum; no number
        {"1e-400", "7", 2.5, "2.5", 7}, // underflows
        {"1e", "8", 2.5, "2.5", 8},     // not finished
        {"", "", 2.5, "2.5", 8},        // none
        {"-0.5", "9", -0.5, "-0.5", 9}, // taken as typed
        {"11", "10", -0.5, "-0.5", 10}, // beyond the maximum
        {"-1e-7", "", -1e-7, "-1e-7", 10},
        {"10", "100", 10.0, "10", 100},               // each limit exactly
        {"-10.000000000000002", "", 10.0, "10", 100}, // just past the minimum
        {"-10", "0", -10.0, "-10", 0},
        {"10.000000000000002", "", -10.0, "-10", 0}, // just past the maximum
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.real << "\", \"" << c.integer << "\"");
        // Backspace empties the field first, so a row with an empty text really leaves nothing in
        // it.
        for (const auto &[box, text] : {std::pair{real, c.real}, std::pair{integer, c.integer}}) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, text);
        }
        seen = SeenNumbers();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(seen.real, c.realGot);
        EXPECT_EQ(seen.realText.toStdString(), c.realShown);
        EXPECT_EQ(seen.integer, c.integerGot);
        EXPECT_EQ(seen.integerText.toStdString(), std::to_string(c.integerGot));
        turn();
        // Looked at again after a turn, because the update from the model must not change what the
        // callback saw.
        EXPECT_EQ(real->text().toStdString(), c.realShown);
        EXPECT_EQ(integer->text().toStdString(), std::to_string(c.integerGot));
    }
    DiscardPanel(panel);
    turn();
}

TEST_F(Ui, UnknownPanelOrControlIsRefusedAndChangesNothing) {
    // A line that a wrongly accepted insertion or deletion would change the count of; the test
    // ends by expecting exactly this one.
    ASSERT_EQ(InsertTextBoxLine(panel, TEXT_BOX, -1, "kept"), 0);
    const int badPanel = panel + 1000;
    const int badControl = 99;
    int i = 0;
    double d[4] = {0};
    char buffer[300] = {0};
    using Call = std::function<int(int, int)>;
    // Each entry takes the panel and control to use, so one loop can try them all with a wrong
    // panel and then with a wrong control. The alias Call hides the struct of that name in this
    // test. The out arguments are real buffers, which leaves the handle as the reason for refusal.
    const Call callsOnControls[] = {
        [&](int p, int c) { return GetCtrlVal(p, c, &i); },
        [&](int p, int c) { return SetCtrlVal(p, c, 1); },
        [&](int p, int c) { return InsertTextBoxLine(p, c, -1, "lost"); },
        [&](int p, int c) { return DeleteTextBoxLine(p, c, 0); },
        [&](int p, int c) { return GetNumTextBoxLines(p, c, &i); },
        [&](int p, int c) { return GetTextBoxLine(p, c, 0, buffer); },
        [&](int p, int c) { return GetTextBoxLineLength(p, c, 0, &i); },
        [&](int p, int c) { return InsertListItem(p, c, -1, "lost", 1); },
        [&](int p, int c) { return DeleteListItem(p, c, 0, -1); },
        [&](int p, int c) { return ClearListCtrl(p, c); },
        [&](int p, int c) { return GetNumListItems(p, c, &i); },
        [&](int p, int c) { return GetIndexFromValue(p, c, &i, 10); },
        [&](int p, int c) { return GetLabelFromIndex(p, c, 0, buffer); },
        [&](int p, int c) { return PlotStripChart(p, c, d, 4, 0, 0, VAL_DOUBLE); },
        [&](int p, int c) { return ClearStripChart(p, c); },
        [&](int p, int c) { return GetStripChartValues(p, c, d, 4, &i); },
    };
    for (const Call &call : callsOnControls) {
        // TEXT_BOX is the wrong kind for the list and chart calls, yet the expected answer is the
        // invalid panel: the panel is judged before the control's kind.
        EXPECT_EQ(call(badPanel, TEXT_BOX), UIE_INVALID_PANEL);
        EXPECT_EQ(call(panel, badControl), UIE_INVALID_CONTROL);
    }
    EXPECT_EQ(DisplayPanel(badPanel), UIE_INVALID_PANEL);
    EXPECT_EQ(HidePanel(badPanel), UIE_INVALID_PANEL);
    EXPECT_EQ(DiscardPanel(badPanel), UIE_INVALID_PANEL);
    EXPECT_EQ(DiscardPanel(0), UIE_INVALID_PANEL);

    // A call for another kind of control.
    EXPECT_EQ(InsertTextBoxLine(panel, RING, -1, "x"), UIE_WRONG_CONTROL_KIND);
    EXPECT_EQ(InsertListItem(panel, TEXT_BOX, -1, "x", 1), UIE_WRONG_CONTROL_KIND);
    EXPECT_EQ(PlotStripChart(panel, LIST, d, 1, 0, 0, VAL_DOUBLE), UIE_WRONG_CONTROL_KIND);

    // Had one of the refused calls gone through, the counts or the ring's value would differ: one
    // line, value 10 and three items are what was there before.
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(intValue(RING), 10);
    int items = -1;
    EXPECT_EQ(GetNumListItems(panel, RING, &items), 0);
    EXPECT_EQ(items, 3);
}

// Reads the lines as the widget has them, which lag behind the model until the next turn.
QStringList shown(const TextBox *box) {
    QStringList out;
    for (int i = 0; i < box->shownLines(); ++i)
        out << box->shownLine(i);
    return out;
}

// Compares two counts throughout: lines() asks the model, shownLines() asks the widget, and only a
// turn makes them agree.
TEST_F(Ui, TextBoxLinesLiveInTheModelAndReachTheWidgetInOneUpdate) {
    auto *box = widget<TextBox>(TEXT_BOX);
    ASSERT_NE(box, nullptr);
    turn();
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(InsertTextBoxLine(panel, TEXT_BOX, -1, "b"), 0);
    EXPECT_EQ(InsertTextBoxLine(panel, TEXT_BOX, -1, ""), 0);
    EXPECT_EQ(InsertTextBoxLine(panel, TEXT_BOX, 0, "a"), 0);
    EXPECT_EQ(InsertTextBoxLine(panel, TEXT_BOX, 3, "d"), 0); // the count appends
    // -1 means at the end; other negative indexes are refused.
    EXPECT_EQ(InsertTextBoxLine(panel, TEXT_BOX, -2, "x"), UIE_INDEX_OUT_OF_RANGE);
    const std::vector<std::string> expected = {"a", "b", "", "d"};
    ASSERT_EQ(lines(), 4);
    for (int i = 0; i < 4; ++i) {
        int length = -1;
        char line[8];
        EXPECT_EQ(GetTextBoxLineLength(panel, TEXT_BOX, i, &length), 0);
        EXPECT_EQ(GetTextBoxLine(panel, TEXT_BOX, i, line), 0);
        EXPECT_EQ(length, static_cast<int>(expected[static_cast<size_t>(i)].size()));
        EXPECT_EQ(line, expected[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(box->shownLines(), 0); // not drawn yet
    turn();
    EXPECT_EQ(shown(box), QStringList({"a", "b", "", "d"}));

    // The box has four lines, so 4 is one past the last. Insertion accepts that index, deletion
    // does not.
    EXPECT_EQ(DeleteTextBoxLine(panel, TEXT_BOX, 4), UIE_INDEX_OUT_OF_RANGE);
    EXPECT_EQ(DeleteTextBoxLine(panel, TEXT_BOX, 1), 0);
    EXPECT_EQ(lines(), 3);
    turn();
    EXPECT_EQ(shown(box), QStringList({"a", "", "d"}));

    // A burst of lines is counted at once and drawn in one update.
    for (int i = 0; i < 20000; ++i)
        InsertTextBoxLine(panel, TEXT_BOX, -1, "trace line");
    // The model already counts 20000 new lines and the 3 old ones while the widget still has its
    // 3; the single turn that follows brings it to 20003.
    EXPECT_EQ(lines(), 20003);
    EXPECT_EQ(box->shownLines(), 3);
    turn();
    EXPECT_EQ(box->shownLines(), 20003);
    EXPECT_EQ(box->shownLine(20002), "trace line");
    // Removing the last line each time leaves the other indexes as they are, and lines() falls by
    // one per pass until the loop ends.
    while (lines() > 0)
        DeleteTextBoxLine(panel, TEXT_BOX, lines() - 1);
    turn();
    EXPECT_EQ(box->shownLines(), 0);
}

// Lines inserted and deleted anywhere, empty ones and long ones among them,
// read back as a list of strings would hold them.
TEST_F(Ui, TextBoxLinesInsertedAndDeletedAnywhereReadBackInOrder) {
    // For a deletion the text is unused.
    struct Step {
        bool insert;
        int index;
        std::string text;
    };
    const Step steps[] = {
        {true, -1, "first"},
        {true, -1, ""},
        {true, 0, "new first"},
        {true, 1, "second"},
        {true, 2, "\xC3\xA9t\xC3\xA9"},
        {true, 9, "past the end"},
        {true, -1, std::string(300, 'x')},
        {false, 0, ""},
        {true, 3, ""},
        {false, 2, ""},
        {false, 5, ""},
        {true, 5, "last"},
        {false, 4, ""},
        {true, 0, "top"},
    };
    // A plain vector gets the same steps and is compared with the whole box after each one, so a
    // failure points at the step that caused it.
    std::vector<std::string> expected;
    for (const Step &step : steps) {
        if (step.insert) {
            ASSERT_EQ(InsertTextBoxLine(panel, TEXT_BOX, step.index, step.text.c_str()), 0);
            // Mirrors the insertion rule: a negative index stands for the end and one past the end
            // is brought back to it.
            const size_t at =
                step.index < 0 ? expected.size() : std::min(expected.size(), size_t(step.index));
            expected.insert(expected.begin() + static_cast<long>(at), step.text);
        } else {
            ASSERT_EQ(DeleteTextBoxLine(panel, TEXT_BOX, step.index), 0);
            expected.erase(expected.begin() + step.index);
        }
        ASSERT_EQ(lines(), static_cast<int>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const int index = static_cast<int>(i);
            int length = -1;
            // Large enough for the 300-character line and its zero. Filled with question marks, so
            // that a missing terminator shows as a text of 400 characters. Lengths are compared in
            // bytes, as the model counts them.
            std::string text(400, '?');
            EXPECT_EQ(GetTextBoxLineLength(panel, TEXT_BOX, index, &length), 0);
            EXPECT_EQ(GetTextBoxLine(panel, TEXT_BOX, index, text.data()), 0);
            text.resize(std::strlen(text.c_str()));
            EXPECT_EQ(length, static_cast<int>(expected[i].size())) << "line " << i;
            EXPECT_EQ(text, expected[i]) << "line " << i;
        }
    }
    turn();
    EXPECT_EQ(widget<TextBox>(TEXT_BOX)->shownLine(0), "top");
    EXPECT_EQ(widget<TextBox>(TEXT_BOX)->shownLine(2), QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(widget<TextBox>(TEXT_BOX)->shownLine(5), "last");
}

TEST_F(Ui, TextBoxLinesCanBeSelectedAndCopied) {
    for (const char *line : {"one", "two", "three"})
        InsertTextBoxLine(panel, TEXT_BOX, -1, line);
    ASSERT_EQ(DisplayPanel(panel), 0);
    turn();
    auto *box = widget<TextBox>(TEXT_BOX);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo\nthree");
    const int height = box->fontMetrics().lineSpacing();
    // One line height and four pixels down lies just inside the second row, so the click replaces
    // the selection of the whole text with "two".
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 4 + height));
    EXPECT_EQ(box->selectedText(), "two");
}

// The ring and the list share the item calls, so the same test runs once for each, with the
// control number as its parameter.
class Items : public Ui, public ::testing::WithParamInterface<int> {};

TEST_P(Items, InsertDeleteAndFindByValue) {
    const int control = GetParam();
    // The fixture's items are removed first, since the test counts on knowing every index.
    ASSERT_EQ(ClearListCtrl(panel, control), 0);
    int v = 777;
    EXPECT_EQ(GetCtrlVal(panel, control, &v), UIE_NO_CURRENT_ITEM);
    // A failed read leaves the caller's variable alone.
    EXPECT_EQ(v, 777);

    EXPECT_EQ(InsertListItem(panel, control, 0, "Session 1", 0), 0);
    EXPECT_EQ(intValue(control), 0); // the first item becomes current
    EXPECT_EQ(InsertListItem(panel, control, -1, "Session 3", 2), 0);
    EXPECT_EQ(InsertListItem(panel, control, 1, "Session 2", 1), 0);
    // Three items are there, and index 4 is refused. A text box would have appended the line
    // instead.
    EXPECT_EQ(InsertListItem(panel, control, 4, "beyond", 9), UIE_INDEX_OUT_OF_RANGE);
    int count = 0;
    EXPECT_EQ(GetNumListItems(panel, control, &count), 0);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) {
        int index = -1;
        // The items were inserted out of order, at the start, the end and the middle, but their
        // values 0, 1 and 2 must now match their positions.
        EXPECT_EQ(GetIndexFromValue(panel, control, &index, i), 0);
        EXPECT_EQ(index, i);
        EXPECT_EQ(label(control, i), "Session " + std::to_string(i + 1));
    }
    int index = -1;
    EXPECT_EQ(GetIndexFromValue(panel, control, &index, 5), UIE_VALUE_NOT_FOUND);

    // Selects by value, not by index. The item inserted in front then moves "Session 3" from index
    // 2 to 3, and the control's value is still 2.
    EXPECT_EQ(SetCtrlVal(panel, control, 2), 0);
    EXPECT_EQ(InsertListItem(panel, control, 0, "Session 0", -1), 0);
    EXPECT_EQ(intValue(control), 2); // the current item stays current
    // Of Session 0 to 3, the first deletion takes Session 0 and the second, now at index 1, takes
    // Session 2. Sessions 1 and 3 remain, so index 2 is one past the end.
    EXPECT_EQ(DeleteListItem(panel, control, 0, 1), 0);
    EXPECT_EQ(DeleteListItem(panel, control, 1, 1), 0);
    EXPECT_EQ(label(control, 1), "Session 3");
    EXPECT_EQ(DeleteListItem(panel, control, 2, 1), UIE_INDEX_OUT_OF_RANGE);

    turn();
    QStringList shown;
    // One of the two casts gives null, so only the branch for this control's widget fills the
    // list.
    if (auto *ring = widget<QComboBox>(control))
        for (int i = 0; i < ring->count(); ++i)
            shown << ring->itemText(i);
    if (auto *list = widget<QListWidget>(control))
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
    EXPECT_EQ(shown, QStringList({"Session 1", "Session 3"}));

    // A count of -1 deletes from the index to the end. With no items left there is no current
    // value to read, and no value can be set.
    EXPECT_EQ(DeleteListItem(panel, control, 0, -1), 0);
    EXPECT_EQ(GetNumListItems(panel, control, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GetCtrlVal(panel, control, &v), UIE_NO_CURRENT_ITEM);
    EXPECT_EQ(SetCtrlVal(panel, control, 0), UIE_VALUE_NOT_FOUND);
    // The current item was set, shifted and deleted along the way, none of it by a user, so no
    // callback is expected.
    EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(RingAndList, Items, ::testing::Values(RING, LIST));

TEST_F(Ui, StringControlHoldsAtMost254Characters) {
    // The guard bytes follow the text buffer directly, so a write past 255 bytes lands in them.
    struct Guarded {
        char text[255];
        char guard[8];
    };
    auto read = [&] {
        Guarded g;
        // A known pattern everywhere: the guard must still hold it after the read, and the text
        // ends only where the call wrote its zero.
        std::memset(&g, 0x5A, sizeof g);
        EXPECT_EQ(GetCtrlVal(panel, STRING, g.text), 0);
        for (char c : g.guard)
            EXPECT_EQ(c, 0x5A);
        return std::string(g.text);
    };
    EXPECT_EQ(SetCtrlVal(panel, STRING, std::string(300, 'x').c_str()), 0);
    EXPECT_EQ(read(), std::string(254, 'x'));

    // Two-byte characters: cut at a character boundary, within 254 bytes.
    std::string wide;
    // 200 characters of two bytes each make 400 bytes. 127 of them fill 254 bytes exactly. With an
    // "a" in front, 126 fit and give 253 bytes, as one more would end at byte 255.
    for (int i = 0; i < 200; ++i)
        wide += "\xC3\xA9";
    EXPECT_EQ(SetCtrlVal(panel, STRING, wide.c_str()), 0);
    EXPECT_EQ(read(), wide.substr(0, 254));
    std::string odd = "a" + wide;
    EXPECT_EQ(SetCtrlVal(panel, STRING, odd.c_str()), 0);
    EXPECT_EQ(read(), odd.substr(0, 253));

    // The widget takes no more from the keyboard.
    QLineEdit *edit = widget<QLineEdit>(STRING);
    // This limit counts characters while the model's counts bytes, so it suffices for plain
    // letters but not for the accented ones below.
    EXPECT_LE(edit->maxLength(), 254);
    ASSERT_EQ(DisplayPanel(panel), 0);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString(300, QLatin1Char('y')));
    EXPECT_EQ(read(), std::string(254, 'y'));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // The accented letter is sent as the text of a key event with no key code of its own.
    for (int i = 0; i < 200; ++i)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(QChar(0xE9)),
                            Qt::NoModifier);
    // The model keeps 127 of the 200 letters typed, and after a turn the widget shows those 127
    // too, so the two end up with the same text.
    EXPECT_EQ(read(), wide.substr(0, 254));
    turn();
    EXPECT_EQ(edit->text(), QString(127, QChar(0xE9)));
}

TEST_F(Ui, ClosingAWindowSendsCloseAndLeavesThePanelShown) {
    ASSERT_EQ(DisplayPanel(panel), 0);
    QWidget *window = UiPanelWindow(panel);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Every kind");
    // Leaves just the events that closing causes, whatever showing the panel sent.
    panelCalls.clear();
    window->close();
    ASSERT_EQ(panelCalls.size(), 1u);
    EXPECT_EQ(panelCalls[0].panel, panel);
    EXPECT_EQ(panelCalls[0].event, EVENT_CLOSE);
    // The close request is turned into EVENT_CLOSE and the window stays; hiding it is left to the
    // program, as HidePanel does next.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(HidePanel(panel), 0);
    EXPECT_FALSE(window->isVisible());
}

// DisplayPanel shows a panel whatever its window's state: one minimised (and
// perhaps hidden since) comes back as a normal window.
TEST_F(Ui, DisplayPanelBringsBackAMinimisedWindow) {
    QWidget *window = UiPanelWindow(panel);
    ASSERT_NE(window, nullptr);
    for (bool hiddenToo : {false, true}) {
        SCOPED_TRACE(hiddenToo ? "minimised, then hidden" : "minimised");
        // Each round begins with the panel shown, so the second does not depend on how the first
        // left the window.
        ASSERT_EQ(DisplayPanel(panel), 0);
        window->showMinimized();
        if (hiddenToo) {
            ASSERT_EQ(HidePanel(panel), 0);
        }
        turn();
        // Makes sure that the window is still marked minimised, also when hidden. Without that,
        // the checks below would pass without testing anything.
        ASSERT_TRUE(window->windowState() & Qt::WindowMinimized);
        ASSERT_EQ(DisplayPanel(panel), 0);
        turn();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
    }
}

TEST_F(Ui, CallbackMayDiscardItsOwnPanel) {
    // The fixture's panel is already loaded with the recorder, so the new callback is for the
    // second panel, loaded next.
    RegisterCtrlCallback("FixtureButtonCB", discardOwnPanel);
    const int own = LoadPanel(0, kFile, 1);
    ASSERT_GT(own, 0);
    ASSERT_EQ(DisplayPanel(own), 0);
    // A QPointer turns null when its object is destroyed, which makes the deletion visible without
    // touching the window.
    QPointer<QWidget> window = UiPanelWindow(own);
    QTest::mouseClick(dynamic_cast<QPushButton *>(UiControlWidget(own, BUTTON)), Qt::LeftButton);
    EXPECT_EQ(calls.size(), 1u);
    // The panel's handle is refused right after the callback, and before the null result pointer
    // matters.
    EXPECT_EQ(GetNumTextBoxLines(own, TEXT_BOX, nullptr), UIE_INVALID_PANEL);
    // The window cannot be destroyed while its button is still handling the click, so its deletion
    // is posted. Outside a running event loop processEvents() does not carry out such deletions,
    // so they are sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(Ui, EachLoadBuildsAFreshCopy) {
    const int copy = LoadPanel(0, kFile, 1);
    ASSERT_GT(copy, 0);
    EXPECT_NE(copy, panel);
    EXPECT_NE(UiPanelWindow(copy), UiPanelWindow(panel));
    // Setting the check box in one copy must leave the other's at 0: the copies share the file but
    // no values.
    EXPECT_EQ(SetCtrlVal(copy, CHECK, 1), 0);
    EXPECT_EQ(intValue(CHECK), 0);
    // A control just used, then its panel discarded: refused, the other
    // copy's control still answers.
    EXPECT_EQ(InsertTextBoxLine(copy, TEXT_BOX, -1, "copy"), 0);
    EXPECT_EQ(DiscardPanel(copy), 0);
    // The handle was valid one call earlier, so this checks that nothing remembered from that call
    // still answers for it. The final count shows that neither line went to the other copy.
    EXPECT_EQ(InsertTextBoxLine(copy, TEXT_BOX, -1, "lost"), UIE_INVALID_PANEL);
    EXPECT_EQ(DiscardPanel(copy), UIE_INVALID_PANEL);
    EXPECT_EQ(UiPanelWindow(copy), nullptr);
    EXPECT_EQ(lines(), 0);
}

TEST(UiLoad, BadFilesAndResourceNumbersAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string broken = dir.filePath("broken.uir").toStdString();
    FILE *f = std::fopen(broken.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The text stops inside a tag, so the file exists and opens but is not well-formed XML. This
    // keeps a bad format apart from a missing file.
    std::fputs("<ui version=\"4.0\"><widget class=\"QWidget\"", f);
    std::fclose(f);
    const std::string missing = dir.filePath("missing.uir").toStdString();

    EXPECT_EQ(LoadPanel(0, missing.c_str(), 1), UIE_FILE_NOT_FOUND);
    EXPECT_EQ(LoadPanel(0, broken.c_str(), 1), UIE_BAD_FILE_FORMAT);
    EXPECT_EQ(LoadPanel(0, kFile, 77), UIE_PANEL_NOT_FOUND);
    EXPECT_EQ(LoadPanel(5, kFile, 1), UIE_INVALID_PARENT);
    EXPECT_EQ(LoadPanel(0, nullptr, 1), UIE_NULL_ARGUMENT);
}

TEST(UiLoad, AnUnboundCallbackNameIsReportedOnce) {
    RegisterPanelCallback("FixturePanelCB", recordPanel);
    // Both loads are inside the capture. No other test here loads panel 2, so its first report
    // falls within it.
    testing::internal::CaptureStderr();
    const int a = LoadPanel(0, kFile, 2);
    const int b = LoadPanel(0, kFile, 2);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    size_t n = 0;
    // Counts the occurrences by searching on from one character past the last match; a second
    // report from the second load would make n 2.
    for (size_t at = err.find("OnlyHereCB"); at != std::string::npos;
         at = err.find("OnlyHereCB", at + 1))
        ++n;
    EXPECT_EQ(n, 1u) << err;
    // A panel callback's name bound to a button is not taken either.
    EXPECT_NE(err.find("FixturePanelCB"), std::string::npos) << err;
    int v = 0;
    EXPECT_EQ(GetCtrlVal(a, 2, &v), 0);
    EXPECT_EQ(v, 1); // checked in the file
    calls.clear();
    ASSERT_EQ(DisplayPanel(a), 0);
    QTest::mouseClick(dynamic_cast<QPushButton *>(UiControlWidget(a, 3)), Qt::LeftButton);
    // A button whose callback name was not bound can still be clicked, and the click reaches no
    // recorder.
    EXPECT_TRUE(calls.empty());
    DiscardPanel(a);
    DiscardPanel(b);
}

TEST(UiLoop, QuitUserInterfaceEndsRunUserInterfaceWithItsCode) {
    // A timer of zero milliseconds fires once the loop runs, so the quit request arrives inside
    // RunUserInterface and not before it.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] { QuitUserInterface(7); });
    timer.start(0);
    EXPECT_EQ(RunUserInterface(), 7);
    EXPECT_EQ(QuitUserInterface(0), 0); // no loop: nothing happens
}

TEST(UiStart, WithoutADisplayInitCVIRTEExGivesZero) {
    // One environment for the probe and whether the start should succeed in it, 1 or 0.
    struct Case {
        const char *platform; // QT_QPA_PLATFORM, nullptr for unset
        const char *display;  // DISPLAY, nullptr for unset
        int started;
    };
    // The display ":987" stands for one that is named but cannot be reached. A list such as
    // "xcb;offscreen" starts because its second entry needs no display, and what follows the colon
    // in the last case is an option of the platform.
    const Case cases[] = {
        {nullptr, nullptr, 0},         {"xcb", nullptr, 0},
        {nullptr, ":987", 0},          {"no-such-platform", nullptr, 0},
        {"eglfs", nullptr, 0},         {"offscreen", nullptr, 1},
        {"xcb;offscreen", nullptr, 1}, {"offscreen:fontengine=freetype", nullptr, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "QT_QPA_PLATFORM=" << (c.platform ? c.platform : "")
                                        << " DISPLAY=" << (c.display ? c.display : ""));
        // The test program itself runs with QT_QPA_PLATFORM set to offscreen, which the probe
        // would inherit. The three variables are therefore removed first, then set as the case
        // says.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
        if (c.platform)
            env.insert("QT_QPA_PLATFORM", c.platform);
        if (c.display)
            env.insert("DISPLAY", c.display);
        QProcess probe;
        probe.setProcessEnvironment(env);
        // Starts this same program again, as an application can be tried from nothing only in a
        // new process. With --init-probe it exits with 1 when the start succeeded and 0 when it
        // did not.
        probe.start(QCoreApplication::applicationFilePath(), {"--init-probe"});
        ASSERT_TRUE(probe.waitForFinished(60000));
        // Qt by itself aborts the process when no platform can be started, so a normal exit is
        // part of what is checked.
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().data();
        EXPECT_EQ(probe.exitCode(), c.started);
    }
}

} // namespace

// Defined in a C file, so it needs C linkage here; with a C++ name the linker would not find it.
extern "C" int ui_header_compiles_as_c(void);
TEST(UiHeader, CompilesAsC) {
    // In C the && chain gives 1 when every comparison holds and 0 otherwise, so this also checks
    // three constants and the type of a panel callback as the C compiler sees them.
    EXPECT_EQ(ui_header_compiles_as_c(), 1);
}
