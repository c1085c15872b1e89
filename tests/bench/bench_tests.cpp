// The bench's start-up and shutdown and its panel, log and settings
// callbacks, driven as a user drives them: the bench's main runs in-process on
// the offscreen platform and the steps click, type and close windows.
#include "bench_driver.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// Controls of panel.uir that the tests use beside those the bench addresses.
enum MainControls {
    OPERATION_LOG = 2,
    CLEAR_OPERATION_LOG = 3,
    QUIT = 4,
    ABOUT = 5,
    PARAMETER_LOG = 6,
    OPERATION = 7,
    CLEAR_PARAMETER_LOG = 9,
    ATTRIBUTE_VALUES = 11,
    CLEAR_ATTRIBUTE_VALUES = 14,
    SETTINGS = 15,
    CLEAR_TRACE = 16
};
// Control ids count only within one panel: 2 is the OK button here on the About panel but the
// operation log on the main panel, so each id must go with its own panel handle.
enum { ABOUT_OK = 2, SETTINGS_CLOSE = 9, ESR_TEXT = 8 };

// Ties a check box on the settings panel to the global that it drives. The pointer lets a test
// read the switch's present value at any point of the run.
struct SwitchRow {
    int checkbox;
    int *logSwitch;
};
// The ids skip 5, so a switch's box id can't be worked out from its index; tests go through this
// table instead.
const SwitchRow kSwitches[] = {{2, &Log1}, {3, &Log2}, {4, &Log3}, {6, &Log4}};

TEST(BenchStart, ShowsMainAndConfigurationAndReadsTheSwitches) {
    // Leftovers are planted before the run, so that the zeros checked in the first step can only
    // come from the bench's own start-up.
    faze = 5;
    Session[3] = {1, 2, 77};
    Session[255] = {1, 2, 9};
    DmmValues.ValuesRed = 9;
    // 7 is neither 0 nor 1, so a switch that start-up leaves unwritten fails the comparison
    // whichever way its check box stands.
    Log1 = Log2 = Log3 = Log4 = 7;
    const BenchRun run = RunBench({
        [] {
            EXPECT_TRUE(PanelShown(testpanel));
            EXPECT_TRUE(PanelShown(configpanel));
            EXPECT_FALSE(PanelShown(aboutpanel));
            EXPECT_FALSE(PanelShown(settingspanel));
            EXPECT_EQ(PanelWindow(testpanel)->windowTitle(), "Multimeter driver test bench");
            EXPECT_EQ(faze, 0);
            for (const stSession &s : Session)
                EXPECT_TRUE(s.exist == 0 && s.type == 0 && s.session == 0);
            EXPECT_EQ(DmmValues.ValuesRed, 0);
            // Each switch starts as its check box in panel.uir, which are not
            // all alike.
            for (const SwitchRow &row : kSwitches)
                EXPECT_EQ(*row.logSwitch, CheckBoxShown(settingspanel, row.checkbox) ? 1 : 0)
                    << "check box " << row.checkbox;
            // With each switch at 0 or 1, a sum of 0 means all off and 4 means all on. Ruling out
            // both shows that the boxes differ, so writing one constant to every switch could not
            // pass the loop above.
            EXPECT_NE(Log1 + Log2 + Log3 + Log4, 0);
            EXPECT_NE(Log1 + Log2 + Log3 + Log4, 4);
        },
        [] { PanelWindow(testpanel)->close(); },
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.stepsRun, 2);
}

TEST(BenchStart, FocusChangesDoNothingAndClosingTheMainWindowEndsWithZero) {
    // Keeps the panel's handle from inside the run, for the check after RunBench has returned.
    int mainPanel = 0;
    const BenchRun run = RunBench({
        [&] {
            mainPanel = testpanel;
            PanelWindow(configpanel)->activateWindow();
            EXPECT_EQ(TestPanelCB(testpanel, EVENT_GOT_FOCUS, nullptr, 0, 0), 0);
            EXPECT_EQ(TestPanelCB(testpanel, EVENT_LOST_FOCUS, nullptr, 0, 0), 0);
        },
        [] { PanelWindow(testpanel)->activateWindow(); },
        [] {
            EXPECT_TRUE(PanelShown(testpanel)); // still running, nothing hidden
            PanelWindow(testpanel)->close();
        },
        [] { ADD_FAILURE() << "the bench went on after its main window was closed"; },
    });
    EXPECT_EQ(run.result, 0);
    // Three of the four steps: the last one runs only if the bench outlives the close, so the
    // count backs up its ADD_FAILURE.
    EXPECT_EQ(run.stepsRun, 3);
    EXPECT_EQ(PanelWindow(mainPanel), nullptr); // discarded at the end
}

TEST(BenchStart, TheQuitButtonEndsAsClosingDoes) {
    int panels[3] = {0, 0, 0};
    const BenchRun run = RunBench({
        [&] {
            // The handles are copied before the click, because the click ends the run and they are
            // looked up again afterwards.
            panels[0] = testpanel;
            panels[1] = aboutpanel;
            panels[2] = configpanel;
            ClickButton(testpanel, QUIT);
        },
        [] { ADD_FAILURE() << "the bench went on after Quit"; },
    });
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.stepsRun, 1);
    for (int p : panels)
        EXPECT_EQ(PanelWindow(p), nullptr);
}

// The real program, started with an environment of its own.
struct Started {
    int exitCode;
    std::string err;
};
// Runs the program to its end without arguments and returns its exit code with what it wrote to
// standard error.
Started StartOvix(const QString &program, const std::map<QString, QString> &set,
                  bool removeDisplay) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removal comes before the insertions, so a variable named in both survives with the value
    // from set. The panel file test relies on this: it drops the inherited QT_QPA_PLATFORM and
    // then gets "offscreen".
    if (removeDisplay)
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(name);
    for (const auto &[name, value] : set)
        env.insert(name, value);
    QProcess ovix;
    ovix.setProcessEnvironment(env);
    ovix.start(program, {});
    // False after 60 seconds or if the program never started. The second wait lets the killed
    // process finish before the QProcess is destroyed.
    if (!ovix.waitForFinished(60000)) {
        ovix.kill();
        ovix.waitForFinished();
        ADD_FAILURE() << "ovix did not end";
    }
    // The exit code means something only after a normal exit; a killed or crashed program fails
    // here even if its code happens to match.
    EXPECT_EQ(ovix.exitStatus(), QProcess::NormalExit);
    return {ovix.exitCode(), ovix.readAllStandardError().toStdString()};
}

TEST(BenchStart, WithoutADisplayMainGivesMinusOne) {
    const Started s = StartOvix(OVIX_EXE, {}, true);
    // The system hands on only the low eight bits of an exit status, so -1 arrives as 255.
    EXPECT_EQ(s.exitCode, 255); // -1
}

TEST(BenchStart, AMissingOrUnreadablePanelFileIsNamedAndGivesMinusOne) {
    struct Case {
        const char *name;
        const char *content; // nullptr: no panel.uir at all
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"not a Designer file", "this is not a panel file"},
        {"no panels", "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"x\"/></ui>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, deleted at the end of the pass, so one case's panel.uir
        // can't reach the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path folder = dir.path().toStdString();
        // The program is copied because the test expects it to look for panel.uir in its own
        // folder; run from its usual place it would not meet the case's file.
        std::filesystem::copy_file(OVIX_EXE, folder / "ovix");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program starts.
        if (c.content)
            std::ofstream(folder / "panel.uir") << c.content;
        // A platform is given here so that the run gets past the display and fails on the panel
        // file, since both failures end with 255.
        const Started s = StartOvix(QString::fromStdString((folder / "ovix").string()),
                                    {{"QT_QPA_PLATFORM", "offscreen"}}, true);
        EXPECT_EQ(s.exitCode, 255);
        EXPECT_NE(s.err.find((folder / "panel.uir").string()), std::string::npos) << s.err;
    }
}

TEST(BenchCallbacks, EachClearButtonEmptiesItsBox) {
    struct Row {
        int button;
        int box;
    };
    const Row rows[] = {{CLEAR_OPERATION_LOG, OPERATION_LOG},
                        {CLEAR_PARAMETER_LOG, PARAMETER_LOG},
                        {CLEAR_ATTRIBUTE_VALUES, ATTRIBUTE_VALUES},
                        {CLEAR_TRACE, TRACE_TEXTBOX}};
    const BenchRun run = RunBench({
        [&] {
            for (const Row &row : rows) {
                SCOPED_TRACE(testing::Message() << "button " << row.button);
                ClickButton(testpanel, row.button); // an empty box stays empty
                EXPECT_EQ(Lines(testpanel, row.box), 0);
                // All four boxes get three lines before one button is clicked, so a button that
                // empties a wrong box, or more than its own, shows up in the counts.
                for (const Row &fill : rows)
                    for (int i = 0; i < 3; ++i)
                        InsertTextBoxLine(testpanel, fill.box, -1, "line");
                ClickButton(testpanel, row.button);
                for (const Row &other : rows)
                    EXPECT_EQ(Lines(testpanel, other.box), other.box == row.box ? 0 : 3)
                        << "box " << other.box;
                // Empties every box for the next row. Otherwise the boxes not cleared would keep
                // their 3 lines, get 3 more and hold 6 where 3 is expected.
                for (const Row &other : rows)
                    ClickButton(testpanel, other.button);
            }
            // After the trace console is emptied the next line is its first.
            InsertTextBoxLine(testpanel, TRACE_TEXTBOX, -1, "before");
            ClickButton(testpanel, CLEAR_TRACE);
            InsertTextBoxLine(testpanel, TRACE_TEXTBOX, -1, "first");
            // GetTextBoxLine is given no size, so the buffer must be large enough for the line and
            // its terminating zero.
            char line[16] = {0};
            EXPECT_EQ(Lines(testpanel, TRACE_TEXTBOX), 1);
            EXPECT_EQ(GetTextBoxLine(testpanel, TRACE_TEXTBOX, 0, line), 0);
            EXPECT_STREQ(line, "first");
        },
        [] { ClickButton(testpanel, QUIT); },
    });
    EXPECT_EQ(run.result, 0);
}

TEST(BenchCallbacks, TraceSwitchesFollowTheirCheckBoxes) {
    const BenchRun run = RunBench({
        [] {
            ClickButton(testpanel, SETTINGS);
            EXPECT_TRUE(PanelShown(settingspanel));
            for (const SwitchRow &row : kSwitches) {
                SCOPED_TRACE(testing::Message() << "check box " << row.checkbox);
                // A copy of all four switches before the click, to show that a check box changes
                // its own switch and leaves the other three alone.
                int before[4];
                for (int i = 0; i < 4; ++i)
                    before[i] = *kSwitches[i].logSwitch;
                const int start = *row.logSwitch;
                ClickCheckBox(settingspanel, row.checkbox);
                EXPECT_EQ(*row.logSwitch, start ? 0 : 1);
                EXPECT_EQ(*row.logSwitch, CheckBoxShown(settingspanel, row.checkbox) ? 1 : 0);
                for (int i = 0; i < 4; ++i) {
                    if (kSwitches[i].logSwitch != row.logSwitch) {
                        EXPECT_EQ(*kSwitches[i].logSwitch, before[i]);
                    }
                }
                // The second click covers the opposite direction, whichever state the box started
                // in, and restores the switch for the rows that follow.
                ClickCheckBox(settingspanel, row.checkbox);
                EXPECT_EQ(*row.logSwitch, start);
            }
        },
        [] { ClickButton(testpanel, QUIT); },
    });
    EXPECT_EQ(run.result, 0);
}

TEST(BenchCallbacks, TheESRAnswerIsTakenFromItsTextWhenCommitted) {
    struct Case {
        const char *text;
        ViInt16 answer;
    };
    // Answers wrap to 16 bits: 70000 - 65536 = 4464, 65535 becomes -1, and -65537 + 65536 = -1.
    // Text after the leading number is ignored, and text without a number gives 0.
    const Case cases[] = {
        {"60", 60},      {"0", 0},
        {"64", 64},      {"65536", 0},
        {"65535", -1},   {"-1", -1},
        {"70000", 4464}, {"12abc", 12},
        {"", 0},         {"abc", 0},
        {"  7", 7},      {"+32", 32},
        {"-65537", -1},  {"99999999999999999999", -1},
    };
    ESRreturn = 0;
    const BenchRun run = RunBench({
        [&] {
            ClickButton(testpanel, SETTINGS);
            // Shown but not committed: the answer stays 0.
            TypeText(settingspanel, ESR_TEXT, "60", false);
            EXPECT_EQ(ESRreturn, 0);
            for (const Case &c : cases) {
                // Without the false used above, TypeText also commits the text, and the answer is
                // expected to change only then.
                TypeText(settingspanel, ESR_TEXT, c.text);
                EXPECT_EQ(ESRreturn, c.answer) << "text \"" << c.text << "\"";
            }
        },
        [] { ClickButton(testpanel, QUIT); },
    });
    EXPECT_EQ(run.result, 0);
}

TEST(BenchCallbacks, AboutAndSettingsPanelsShowAndHide) {
    const BenchRun run = RunBench({
        [] {
            ClickButton(testpanel, ABOUT);
            EXPECT_TRUE(PanelShown(aboutpanel));
            PanelWindow(aboutpanel)->close(); // closing its window leaves it shown
            EXPECT_TRUE(PanelShown(aboutpanel));
            ClickButton(aboutpanel, ABOUT_OK);
            EXPECT_FALSE(PanelShown(aboutpanel));

            ClickButton(testpanel, SETTINGS);
            EXPECT_TRUE(PanelShown(settingspanel));
            ClickButton(settingspanel, SETTINGS_CLOSE);
            EXPECT_FALSE(PanelShown(settingspanel));

            // Choosing an operation brings the configuration panel back.
            HidePanel(configpanel);
            // The configuration panel is visible from start-up, so it had to be hidden first for
            // its return to prove anything.
            ChooseNextItem(testpanel, OPERATION);
            EXPECT_TRUE(PanelShown(configpanel));
        },
        [] { ClickButton(testpanel, QUIT); },
    });
    EXPECT_EQ(run.result, 0);
}

TEST(BenchCallbacks, OnlyCommitActs) {
    using ControlCallback = int (*)(int, int, int, void *, int, int);
    // Control callbacks share one signature and can be called in a loop. AboutPanelCB takes no
    // control id, so it is called separately below.
    const ControlCallback callbacks[] = {
        TextBoxCB,        TextBox2CB,       TextBox4CB,       RingCB,           Ring2CB,
        CommandButton2CB, CommandButton3CB, CommandButton4CB, CommandButton9CB, CommandButtonSettCB,
        CommandButton5CB, CommandButton6CB, CommandButton7CB, CommandButton8CB, checkbox1,
        checkbox2,        checkbox3,        checkbox4,        ESRStringCB,
    };
    const int boxes[] = {OPERATION_LOG, PARAMETER_LOG, ATTRIBUTE_VALUES, TRACE_TEXTBOX};
    const BenchRun run = RunBench({
        [&] {
            HidePanel(configpanel);
            for (int box : boxes)
                InsertTextBoxLine(testpanel, box, -1, "kept");
            // 5 is a value no check box gives, so any write to a switch would move the sum checked
            // below away from 4 * 5 = 20.
            Log1 = Log2 = Log3 = Log4 = 5;
            ESRreturn = 3;
            // The text now disagrees with the stored answer: had ESRStringCB read it on one of
            // these events, ESRreturn would be 60 and not 3.
            SetCtrlVal(settingspanel, ESR_TEXT, "60");
            // 19 callbacks with 5 events each make 95 direct calls, and none of them may have an
            // effect.
            for (ControlCallback cb : callbacks)
                for (int event : {0, 2, EVENT_GOT_FOCUS, EVENT_LOST_FOCUS, EVENT_CLOSE})
                    EXPECT_EQ(cb(testpanel, 1, event, nullptr, 0, 0), 0);
            for (int event : {EVENT_GOT_FOCUS, EVENT_LOST_FOCUS, EVENT_CLOSE})
                EXPECT_EQ(AboutPanelCB(aboutpanel, event, nullptr, 0, 0), 0);
            for (int box : boxes)
                EXPECT_EQ(Lines(testpanel, box), 1);
            EXPECT_FALSE(PanelShown(aboutpanel));
            EXPECT_FALSE(PanelShown(settingspanel));
            EXPECT_FALSE(PanelShown(configpanel));
            EXPECT_EQ(Log1 + Log2 + Log3 + Log4, 20);
            EXPECT_EQ(ESRreturn, 3);
        },
        [] { ClickButton(testpanel, QUIT); },
    });
    EXPECT_EQ(run.result, 0);
    // The second step still ran, so none of the calls above, the close events included, ended the
    // bench.
    EXPECT_EQ(run.stepsRun, 2);
}

} // namespace
