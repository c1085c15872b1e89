// The bench's session table and list, its six operations with their logs,
// the reading store and strip chart, and the attribute reader, driven as a
// user drives them: choices in the rings and the session list, check boxes,
// typed values and clicks on the run and read buttons.
#include "../support/locale_scope.h"
#include "bench_driver.h"
#include "ui_runtime_qt.h"

#include "ivi_engine.h"
#include "multimetr.h"
#include "visa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Ids of controls on testpanel. They mean nothing without that panel: configpanel reuses numbers
// such as 2, 4 and 8 for other controls, and because these enums convert to int without a cast, a
// wrong panel and id pair still compiles.
enum MainControls {
    RUN = 1,
    OPERATION_LOG = 2,
    QUIT = 4,
    PARAMETER_LOG = 6,
    OPERATION = 7,
    SESSIONS = 8,
    ATTRIBUTE_LIST = 10,
    ATTRIBUTE_VALUES = 11,
    ATTRIBUTE_TYPE = 12,
    READ_ATTRIBUTE = 13,
    SETTINGS = 15,
    CLEAR_TRACE = 16,
    RESOURCE = 20
};
// Ids of controls on configpanel. The enumerators share one scope with the ones above, so a name
// may appear in just one of these enums even where the numbers repeat.
enum ConfigControls {
    ID_QUERY = 2,
    RESET = 3,
    SIMULATE = 4,
    RANGE_CHECK = 5,
    QUERY_STATUS = 6,
    CACHE = 7,
    RANGE = 8,
    RESOLUTION = 9,
    FUNCTION = 10,
    TRIGGER_SOURCE = 12,
    TRIGGER_DELAY = 13,
    CHART = 19
};
// Ids of controls on settingspanel. The fourth box is 6, not 5, so a box id cannot be computed
// from LOG1_BOX.
enum SettingsControls { LOG1_BOX = 2, LOG2_BOX = 3, LOG3_BOX = 4, LOG4_BOX = 6, ESR_TEXT = 8 };
// Item values of the OPERATION ring. Valid values run from 1 to 6; one test adds an item with
// value 7 to get a choice outside them.
enum Operations {
    OPEN = 1,
    CONFIGURE_MEASUREMENT = 2,
    CONFIGURE_TRIGGER = 3,
    READ = 4,
    CLOSE = 5,
    SELF_TEST = 6
};

using Lines_t = std::vector<std::string>;

// Runs one operation on whichever session is active. The ring keeps the choice afterwards, so a
// loop can choose once and then just click RUN to repeat the same operation.
void RunOperation(int operation) {
    ChooseItem(testpanel, OPERATION, operation);
    ClickButton(testpanel, RUN);
}

// The six switches of an open. Instances are filled by position, in the order ID query, reset,
// simulate, range check, query status, cache, so reordering the fields would silently change the
// meaning of each initializer below.
struct Options {
    bool idQuery, reset, simulate, rangeCheck, queryStatus, cache;
};
const Options kSimulated = {false, false, true, true, true, true};
// Differs from kSimulated in the simulate switch alone. Tests that need the resource name or the
// "*ESR?" answer to matter open with this one.
const Options kInstrument = {false, false, false, true, true, true};
const char kResource[] = "GPIB0::22::INSTR";

// Writes all six boxes, so nothing is left over from an earlier open. Choosing a session or
// closing one can load another session's switches into these boxes, so call this after such a step
// and before the open that is to use them.
void SetOptions(const Options &o) {
    SetCheckBox(configpanel, ID_QUERY, o.idQuery);
    SetCheckBox(configpanel, RESET, o.reset);
    SetCheckBox(configpanel, SIMULATE, o.simulate);
    SetCheckBox(configpanel, RANGE_CHECK, o.rangeCheck);
    SetCheckBox(configpanel, QUERY_STATUS, o.queryStatus);
    SetCheckBox(configpanel, CACHE, o.cache);
}

// Fills in the boxes and the resource before running, because the open reads them when RUN is
// clicked. Afterwards ActiveSession is the slot that was tried, also when the open failed.
void Open(const Options &o, const std::string &resource = kResource) {
    SetOptions(o);
    TypeText(testpanel, RESOURCE, resource);
    RunOperation(OPEN);
}

// The settings panel as the user sets it: trace switches and "*ESR?" answer.
void SetSwitches(bool log1, bool log2, bool log3, bool log4) {
    // Every call states the four switches in full, so the result does not depend on what an
    // earlier step left set.
    ClickButton(testpanel, SETTINGS);
    SetCheckBox(settingspanel, LOG1_BOX, log1);
    SetCheckBox(settingspanel, LOG2_BOX, log2);
    SetCheckBox(settingspanel, LOG3_BOX, log3);
    SetCheckBox(settingspanel, LOG4_BOX, log4);
}
// The typed answer stays in force for later driver calls. A test that provokes an error with "60"
// has to type "0" again before a read can succeed.
void SetESR(const char *text) {
    ClickButton(testpanel, SETTINGS);
    TypeText(settingspanel, ESR_TEXT, text);
}

// The driver's text for a status, asked with the trace switches off.
std::string DriverText(ViStatus status) {
    // Log1 to Log4 are globals shared with the running bench, so they are put back after the call;
    // otherwise building an expected value would change the trace setup that the test chose.
    const int saved[4] = {Log1, Log2, Log3, Log4};
    Log1 = Log2 = Log3 = Log4 = 0;
    // The zeroed buffer makes the result an empty string if the driver writes no text.
    char text[256] = {0};
    multimetr_error_message(VI_NULL, status, text);
    Log1 = saved[0];
    Log2 = saved[1];
    Log3 = saved[2];
    Log4 = saved[3];
    return text;
}

// The four operation-log lines of one driver call: function name, heading, status text and an
// empty line. Tests that look at the end of the log rely on this length when they step back 4
// lines.
Lines_t CallRecord(const char *function, ViStatus status) {
    return {function, "Operation result :", DriverText(status), ""};
}

// The eight parameter-log lines of an open, the empty last one included. The same lines are
// expected whether the open succeeds or fails, and the store test counts on there being 8.
Lines_t OpenParameters(const std::string &resource, const Options &o) {
    // Returns std::string rather than const char *, since the lines below join it to a literal
    // with +, which two plain character pointers do not allow.
    auto yn = [](bool b) { return std::string(b ? "yes" : "no"); };
    return {"resourceName : " + resource,
            "ID Query : " + yn(o.idQuery),
            "Reset device : " + yn(o.reset),
            "Simulate device : " + yn(o.simulate),
            "Range Check : " + yn(o.rangeCheck),
            "Query instrument status : " + yn(o.queryStatus),
            "Cache : " + yn(o.cache),
            ""};
}

// Value of the item that a ring or list shows. It starts at -1, which is no slot number, so a call
// that writes nothing cannot pass for slot 0.
int Selected(int panel, int control) {
    int value = -1;
    GetCtrlVal(panel, control, &value);
    return value;
}

// The points the strip chart holds, oldest first, for comparison with the readings a test
// collected.
std::vector<double> ChartValues() {
    // There is room for one point more than the store's capacity, so a chart that holds too many
    // gives a vector of the wrong size instead of being cut to the expected one.
    std::vector<double> values(MAX_READINGS + 1);
    int count = -1;
    EXPECT_EQ(GetStripChartValues(configpanel, CHART, values.data(), MAX_READINGS + 1, &count), 0);
    // A count that is still -1 or otherwise negative becomes an empty vector; cast directly to
    // size_t it would ask for an enormous size.
    values.resize(static_cast<size_t>(count < 0 ? 0 : count));
    return values;
}

// Serves as the last step of a RunBench list. Quitting does not close sessions, so steps before it
// close the ones they opened where that matters.
void Quit() {
    ClickButton(testpanel, QUIT);
}

// Follows three sessions through open, choice, close, reopen and the closing of all. Each stage
// builds on the slots left by the one before, so steps cannot be moved or dropped on their own.
TEST(BenchSessions, TheListFollowsOpensAndClosesInSlotOrder) {
    // The two option sets are opposite in range check and query status, so either box tells whose
    // switches the panel shows.
    const Options first = {false, false, true, false, true, true};
    const Options second = {false, false, true, true, false, true};
    // The steps run inside this call, which is why the lambda may capture locals by reference. A
    // failed ASSERT returns from its own lambda and not from the test, and quitting is a separate
    // step after it.
    const BenchRun run = RunBench({
        [&] {
            // A slot that has never held a session leaves the configuration
            // panel as it is.
            SetOptions(first);
            // The ring is set before the panel is hidden, so the RUN click is the one action that
            // could bring the panel back.
            ChooseItem(testpanel, OPERATION, OPEN);
            HidePanel(configpanel);
            ClickButton(testpanel, RUN);
            ASSERT_EQ(Session[0].exist, 1);
            EXPECT_FALSE(PanelShown(configpanel));
            DisplayPanel(configpanel);
            Open(second);
            Open(kSimulated);
            // Labels count from 1 while item values are slot numbers from 0: "Session 3" has the
            // value 2.
            EXPECT_EQ(ItemLabels(testpanel, SESSIONS),
                      (Lines_t{"Session 1", "Session 2", "Session 3"}));
            EXPECT_EQ(ItemValues(testpanel, SESSIONS), (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(Selected(testpanel, SESSIONS), 2);
            EXPECT_EQ(ActiveSession, 2);
            for (int slot = 0; slot < 3; ++slot)
                EXPECT_TRUE(Session[slot].exist == 1 && Session[slot].type == 2 &&
                            Session[slot].session != 0);

            // Choosing a session shows its switches as the engine has them.
            HidePanel(configpanel);
            // The last argument is the item's value, that is the slot, and not its position in the
            // list. The two differ once a slot in the middle is closed.
            ChooseItem(testpanel, SESSIONS, 0);
            EXPECT_EQ(ActiveSession, 0);
            EXPECT_TRUE(PanelShown(configpanel));
            // Brings the widgets up to date first, since CheckBoxShown looks at what is displayed
            // and not at the stored control value.
            UiUpdateWidgets();
            EXPECT_TRUE(CheckBoxShown(configpanel, SIMULATE));
            EXPECT_FALSE(CheckBoxShown(configpanel, RANGE_CHECK));
            EXPECT_TRUE(CheckBoxShown(configpanel, QUERY_STATUS));
            ChooseItem(testpanel, SESSIONS, 1);
            EXPECT_EQ(ActiveSession, 1);
            UiUpdateWidgets();
            // Slot 1 was opened with the second option set, so both boxes are now the reverse of
            // what slot 0 showed.
            EXPECT_TRUE(CheckBoxShown(configpanel, RANGE_CHECK));
            EXPECT_FALSE(CheckBoxShown(configpanel, QUERY_STATUS));

            // Closing the middle one: slot 0, the lowest open slot, becomes
            // active, with its switches.
            const int parameters = Lines(testpanel, PARAMETER_LOG);
            const int operations = Lines(testpanel, OPERATION_LOG);
            RunOperation(CLOSE);
            // Reading from the line count taken before the click yields just the lines that this
            // operation wrote. The same pattern is used throughout the tests.
            EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                      CallRecord("multimetr_close", 0));
            EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, parameters),
                      (Lines_t{"Session 2 closed"}));
            // The remaining sessions keep their slots and names; nothing moves up. From here
            // position 1 in the list stands for slot 2.
            EXPECT_EQ(ItemLabels(testpanel, SESSIONS), (Lines_t{"Session 1", "Session 3"}));
            EXPECT_EQ(ItemValues(testpanel, SESSIONS), (std::vector<int>{0, 2}));
            EXPECT_EQ(ActiveSession, 0);
            EXPECT_EQ(Selected(testpanel, SESSIONS), 0);
            UiUpdateWidgets();
            EXPECT_FALSE(CheckBoxShown(configpanel, RANGE_CHECK));
            EXPECT_TRUE(CheckBoxShown(configpanel, QUERY_STATUS));
            // A close clears exist and the handle but leaves type at 2, which sets a once used
            // slot apart from one that never held a session, where type is 0.
            EXPECT_TRUE(Session[1].exist == 0 && Session[1].type == 2 && Session[1].session == 0);

            // The next open takes slot 1 again, between the other two; the
            // used slot shows the configuration panel without reloading the
            // boxes that the open then reads.
            SetOptions(second);
            ChooseItem(testpanel, OPERATION, OPEN);
            HidePanel(configpanel);
            ClickButton(testpanel, RUN);
            // The contrast to the very first open: slot 1 has held a session before, so this time
            // the panel does appear.
            EXPECT_TRUE(PanelShown(configpanel));
            EXPECT_EQ(ActiveSession, 1);
            EXPECT_EQ(ItemLabels(testpanel, SESSIONS),
                      (Lines_t{"Session 1", "Session 2", "Session 3"}));
            EXPECT_EQ(ItemValues(testpanel, SESSIONS), (std::vector<int>{0, 1, 2}));
            EXPECT_EQ(Selected(testpanel, SESSIONS), 1);
            // The engine is asked, not the boxes. Had the open reloaded the boxes first, the
            // choices just made for the second set could have been lost, and the session would not
            // match them.
            EXPECT_EQ(Ivi_Simulating(Session[1].session), VI_TRUE);
            EXPECT_EQ(Ivi_RangeChecking(Session[1].session), VI_TRUE);
            EXPECT_EQ(Ivi_QueryInstrStatus(Session[1].session), VI_FALSE);

            // Closing all: each close hands over to the lowest open slot; after
            // the last one no item is left and the closed slot stays active.
            RunOperation(CLOSE);
            // Slot 1 was active and is closed; slots 0 and 2 are open, so the lower one takes
            // over. The next close then leaves slot 2 as the single candidate.
            EXPECT_EQ(ActiveSession, 0);
            RunOperation(CLOSE);
            EXPECT_EQ(ActiveSession, 2);
            ChooseItem(testpanel, OPERATION, CLOSE);
            // Hidden again so that the check below can tell that the last close has no session to
            // show switches for.
            HidePanel(configpanel);
            ClickButton(testpanel, RUN);
            EXPECT_EQ(ActiveSession, 2);
            EXPECT_TRUE(ItemLabels(testpanel, SESSIONS).empty());
            EXPECT_FALSE(PanelShown(configpanel));
            // The callback is called directly because an empty list has no item for a user to
            // choose. A commit without an item must leave the active slot alone.
            EXPECT_EQ(Ring3CB(testpanel, SESSIONS, EVENT_COMMIT, nullptr, 0, 0), 0);
            EXPECT_EQ(ActiveSession, 2);

            // A closed slot: configure, read and self test do nothing, close
            // says the session is not valid.
            const int before[2] = {Lines(testpanel, OPERATION_LOG),
                                   Lines(testpanel, PARAMETER_LOG)};
            for (int operation : {CONFIGURE_MEASUREMENT, CONFIGURE_TRIGGER, READ, SELF_TEST})
                RunOperation(operation);
            EXPECT_EQ(Lines(testpanel, OPERATION_LOG), before[0]);
            EXPECT_EQ(Lines(testpanel, PARAMETER_LOG), before[1]);
            RunOperation(CLOSE);
            // A single line instead of the four-line record, since no driver call was made whose
            // status could be shown.
            EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, before[0]),
                      (Lines_t{"ERROR : session not valid"}));
            EXPECT_EQ(Lines(testpanel, PARAMETER_LOG), before[1]);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// Compares every case with the logs and with the engine. The engine is asked for simulate, range
// check, query status and cache; ID query and reset are checked through their log lines.
TEST(BenchOpen, TheOptionStringCarriesTheBoxesAndBothLogsShowTheOpen) {
    struct Case {
        Options options;
        std::string resource;
    };
    // Each box is on in some cases and off in others. The second name, 254 times the letter R, is
    // no instrument address, but that case simulates and opens all the same.
    const Case cases[] = {
        {{true, false, true, true, true, true}, kResource},
        {{false, true, true, false, false, true}, std::string(254, 'R')}, // logged whole
        {{true, true, false, true, false, false}, kResource},
        {{false, false, false, false, true, false}, "TCPIP0::10.0.0.2::INSTR"},
    };
    const BenchRun run = RunBench({
        [&] {
            // The last two cases do not simulate, and the last one also queries the instrument
            // status, so the answer must report no error for the open to succeed.
            SetESR("0");
            for (const Case &c : cases) {
                // The first 20 characters are enough to tell a failing case apart without printing
                // the long name in full.
                SCOPED_TRACE(c.resource.substr(0, 20));
                const int operations = Lines(testpanel, OPERATION_LOG);
                const int parameters = Lines(testpanel, PARAMETER_LOG);
                Open(c.options, c.resource);
                // Refers into the global table, so it has to be taken after the open has set
                // ActiveSession, and anew for each case.
                const stSession &slot = Session[ActiveSession];
                ASSERT_EQ(slot.exist, 1);
                EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                          CallRecord("multimetr_InitWithOptions", 0));
                EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, parameters),
                          OpenParameters(c.resource, c.options));
                EXPECT_EQ(Ivi_Simulating(slot.session), c.options.simulate);
                EXPECT_EQ(Ivi_RangeChecking(slot.session), c.options.rangeCheck);
                EXPECT_EQ(Ivi_QueryInstrStatus(slot.session), c.options.queryStatus);
                // 2 is neither VI_FALSE nor VI_TRUE, so a call that returns without writing the
                // value cannot match by chance.
                ViBoolean cache = 2;
                EXPECT_EQ(Ivi_GetAttributeViBoolean(slot.session, "", IVI_ATTR_CACHE, 0, &cache),
                          0);
                EXPECT_EQ(cache, c.options.cache);
            }
            // The cases leave their sessions open side by side. Every close makes another open
            // slot active, so as many closes as cases empty the list.
            for (size_t i = 0; i < std::size(cases); ++i)
                RunOperation(CLOSE);
            EXPECT_TRUE(ItemLabels(testpanel, SESSIONS).empty());
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// A failed open still writes both logs in full, but the slot keeps its zero fields, the list gains
// no item and the engine keeps no session.
TEST(BenchOpen, AFailedOpenLeavesItsSlotActiveFreeAndWithoutAHandle) {
    const std::string malformed = "GPIB0::twenty-two::INSTR";
    const BenchRun run = RunBench({
        [&] {
            // Sessions can outlive the bench run that opened them, so the count is compared with
            // its value at the start and not with 0.
            const ViInt32 live = Ivi_LiveSessionCount();
            const int operations = Lines(testpanel, OPERATION_LOG);
            const int parameters = Lines(testpanel, PARAMETER_LOG);
            // Opened without simulation, because a simulated open accepts names that are no
            // instrument address and would not fail here.
            Open(kInstrument, malformed);
            EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                      CallRecord("multimetr_InitWithOptions", VI_ERROR_INV_RSRC_NAME));
            EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, parameters),
                      OpenParameters(malformed, kInstrument));
            EXPECT_EQ(ActiveSession, 0);
            EXPECT_TRUE(Session[0].exist == 0 && Session[0].type == 0 && Session[0].session == 0);
            EXPECT_TRUE(ItemLabels(testpanel, SESSIONS).empty());
            EXPECT_EQ(Ivi_LiveSessionCount(), live);

            // Counts for the operation log and the parameter log, in that order, taken after the
            // failed open has written its own lines.
            const int before[2] = {Lines(testpanel, OPERATION_LOG),
                                   Lines(testpanel, PARAMETER_LOG)};
            for (int operation : {CONFIGURE_MEASUREMENT, CONFIGURE_TRIGGER, READ, SELF_TEST})
                RunOperation(operation);
            // The attribute reader also stays silent on a slot without a session: it writes no
            // value and no error line.
            ClickButton(testpanel, READ_ATTRIBUTE);
            EXPECT_EQ(Lines(testpanel, OPERATION_LOG), before[0]);
            EXPECT_EQ(Lines(testpanel, PARAMETER_LOG), before[1]);
            EXPECT_EQ(Lines(testpanel, ATTRIBUTE_VALUES), 0);
            RunOperation(CLOSE);
            EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, before[0]),
                      (Lines_t{"ERROR : session not valid"}));
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// Checks the two translation tables between ring values and driver values, then what happens to
// values that are in neither.
TEST(BenchConfigure, EachRingValuePassesItsDriverValue) {
    // One table row: the ring's item value, the value that the driver attribute must hold
    // afterwards, and the parameter-log line that names it.
    struct Row {
        int ring;
        ViInt32 driver;
        const char *line;
    };
    // Ring and driver values agree from 1 to 5 and part after that: ring 6 gives 101 and ring 7
    // gives 104. Passing the ring value straight through would therefore pass the first five rows
    // and fail the rest.
    const Row functions[] = {
        {1, 1, "Measurement function : MULTIMETR_VAL_DC_VOLTS"},
        {2, 2, "Measurement function : MULTIMETR_VAL_AC_VOLTS"},
        {3, 3, "Measurement function : MULTIMETR_VAL_DC_CURRENT"},
        {4, 4, "Measurement function : MULTIMETR_VAL_AC_CURRENT"},
        {5, 5, "Measurement function : MULTIMETR_VAL_2_WIRE_RES"},
        {6, 101, "Measurement function : MULTIMETR_VAL_4_WIRE_RES"},
        {7, 104, "Measurement function : MULTIMETR_VAL_FREQ"},
        {8, 105, "Measurement function : MULTIMETR_VAL_PERIOD"},
        {9, 106, "Measurement function : MULTIMETR_VAL_AC_PLUS_DC_VOLTS"},
        {10, 107, "Measurement function : MULTIMETR_VAL_AC_PLUS_DC_CURRENT"},
        {11, 108, "Measurement function : MULTIMETR_VAL_TEMPERATURE"},
    };
    // This ring counts from 0 and the driver from 1, so ring value 2 must arrive as 3.
    const Row sources[] = {
        {0, 1, "Trigger source : MULTIMETR_VAL_IMMEDIATE"},
        {1, 2, "Trigger source : MULTIMETR_VAL_EXTERNAL"},
        {2, 3, "Trigger source : MULTIMETR_VAL_SOFTWARE_TRIG"},
    };
    const BenchRun run = RunBench({
        [&] {
            Open(kSimulated);
            // One session serves the whole test, so its handle is taken once; it stays valid until
            // the close at the end.
            const ViSession vi = Session[ActiveSession].session;
            // These numbers stay fixed while the rings change. The log prints six decimals, so 5.5
            // is expected as "5.500000".
            TypeNumber(configpanel, RANGE, "5.5");
            TypeNumber(configpanel, RESOLUTION, "0.002");
            TypeNumber(configpanel, TRIGGER_DELAY, "0.25");
            for (const Row &f : functions) {
                SCOPED_TRACE(f.line);
                ChooseItem(configpanel, FUNCTION, f.ring);
                const int operations = Lines(testpanel, OPERATION_LOG);
                const int parameters = Lines(testpanel, PARAMETER_LOG);
                RunOperation(CONFIGURE_MEASUREMENT);
                EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                          CallRecord("multimetr_ConfigureMeasurement", 0));
                EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, parameters),
                          (Lines_t{f.line, "Range : 5.500000", "Resolution : 0.002000", ""}));
                // 0 is no driver value in the table above, so an attribute read that writes
                // nothing shows up as a mismatch.
                ViInt32 function = 0;
                EXPECT_EQ(
                    multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, &function),
                    0);
                EXPECT_EQ(function, f.driver);
            }
            for (const Row &s : sources) {
                SCOPED_TRACE(s.line);
                ChooseItem(configpanel, TRIGGER_SOURCE, s.ring);
                const int operations = Lines(testpanel, OPERATION_LOG);
                const int parameters = Lines(testpanel, PARAMETER_LOG);
                RunOperation(CONFIGURE_TRIGGER);
                EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                          CallRecord("multimetr_ConfigureTrigger", 0));
                EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, parameters),
                          (Lines_t{s.line, "Trigger delay : 0.250000", ""}));
                ViInt32 source = 0;
                ViReal64 delay = 0.0;
                // The returned statuses are not compared here; the starting values 0 and 0.0
                // differ from each expected result, so a failed read is noticed below.
                multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_SOURCE, &source);
                multimetr_GetAttributeViReal64(vi, VI_NULL, MULTIMETR_ATTR_TRIGGER_DELAY, &delay);
                EXPECT_EQ(source, s.driver);
                EXPECT_EQ(delay, 0.25);
            }

            // A ring value outside its table, and a selector value outside
            // 1 to 6, call no driver function; the rings say why.
            struct Outside {
                // operation is 0 for the row whose bad value sits in the OPERATION ring itself,
                // and line is null where no message is expected.
                int panel, ring, value, operation;
                const char *line;
            };
            // Index -1 appends the item at the end of its list. The new values are one past the
            // valid ones: 12 after 11, 3 after 2 and 7 after 6.
            InsertListItem(configpanel, FUNCTION, -1, "Unknown function", 12);
            InsertListItem(configpanel, TRIGGER_SOURCE, -1, "Unknown source", 3);
            InsertListItem(testpanel, OPERATION, -1, "Nothing", 7);
            const Outside outside[] = {
                {configpanel, FUNCTION, 12, CONFIGURE_MEASUREMENT,
                 "ERROR : measurement function ring value 12 is not in its table; nothing done"},
                {configpanel, TRIGGER_SOURCE, 3, CONFIGURE_TRIGGER,
                 "ERROR : trigger source ring value 3 is not in its table; nothing done"},
                {testpanel, OPERATION, 7, 0, nullptr},
            };
            for (const Outside &o : outside) {
                SCOPED_TRACE(o.value);
                ViInt32 function = 0;
                // The loop over functions ended with ring value 11, so the driver holds 108 here.
                // A configure call that went through after all could change it.
                multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, &function);
                const int operations = Lines(testpanel, OPERATION_LOG);
                const int parameters = Lines(testpanel, PARAMETER_LOG);
                ChooseItem(o.panel, o.ring, o.value);
                // RunOperation sets the OPERATION ring first and would overwrite the 7 chosen
                // above, so the last row clicks RUN alone.
                if (o.operation)
                    RunOperation(o.operation);
                else
                    ClickButton(testpanel, RUN);
                // An unknown measurement function or trigger source is reported in one line, an
                // unknown operation in none.
                EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                          o.line ? Lines_t{o.line} : Lines_t{});
                EXPECT_EQ(Lines(testpanel, PARAMETER_LOG), parameters);
                ViInt32 after = 0;
                multimetr_GetAttributeViInt32(vi, VI_NULL, MULTIMETR_ATTR_FUNCTION, &after);
                EXPECT_EQ(after, function);
            }
            // Also puts the ring back on a valid item after the 7.
            RunOperation(CLOSE);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// What the range, resolution and delay controls show is what the driver gets,
// unrounded, also when Run is pressed from the keyboard before the typed
// number was entered; the logs keep their six decimals.
TEST(BenchConfigure, TheTypedNumberReachesTheDriverUnrounded) {
    // One typed number. With pressReturn false the text is typed but not entered, so the press on
    // RUN has to pick it up.
    struct Row {
        int control;
        const char *typed;
        bool pressReturn;
        int operation;
        ViAttr attribute;
        double atDriver;
        const char *logLine; // the parameter-log line of the number
    };
    // The 1e-7 and 1e-8 rows separate the two paths: with six decimals both are logged as
    // 0.000000, yet the driver must hold the small number. The ranges are ones that read back as
    // typed; another test shows 150 coming back as 1000.
    const Row rows[] = {
        {TRIGGER_DELAY, "0.5", false, CONFIGURE_TRIGGER, MULTIMETR_ATTR_TRIGGER_DELAY, 0.5,
         "Trigger delay : 0.500000"},
        {TRIGGER_DELAY, "2.75", true, CONFIGURE_TRIGGER, MULTIMETR_ATTR_TRIGGER_DELAY, 2.75,
         "Trigger delay : 2.750000"},
        {RANGE, "1", false, CONFIGURE_MEASUREMENT, MULTIMETR_ATTR_RANGE, 1.0, "Range : 1.000000"},
        {RESOLUTION, "0.0000001", true, CONFIGURE_MEASUREMENT, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE,
         1e-7, "Resolution : 0.000000"},
        {RANGE, "0.1", true, CONFIGURE_MEASUREMENT, MULTIMETR_ATTR_RANGE, 0.1, "Range : 0.100000"},
        {RESOLUTION, "1e-8", false, CONFIGURE_MEASUREMENT, MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 1e-8,
         "Resolution : 0.000000"},
    };
    const BenchRun run = RunBench({
        [&] {
            Open(kSimulated);
            const ViSession vi = Session[ActiveSession].session;
            for (const Row &r : rows) {
                SCOPED_TRACE(r.typed);
                // The operation is chosen before the number is typed, so nothing but the press on
                // RUN comes between typing and running.
                ChooseItem(testpanel, OPERATION, r.operation);
                TypeNumber(configpanel, r.control, r.typed, r.pressReturn);
                const int operations = Lines(testpanel, OPERATION_LOG);
                const int parameters = Lines(testpanel, PARAMETER_LOG);
                // Pressed from the keyboard and not clicked, which is the case where the number
                // may not have been entered yet.
                PressButton(testpanel, RUN);
                const char *function = r.operation == CONFIGURE_TRIGGER
                                           ? "multimetr_ConfigureTrigger"
                                           : "multimetr_ConfigureMeasurement";
                EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations), CallRecord(function, 0));
                const Lines_t logged = TextLines(testpanel, PARAMETER_LOG, parameters);
                // Looks for one line and does not compare the whole record, as the other lines
                // depend on the values that earlier rows left in their controls.
                EXPECT_NE(std::find(logged.begin(), logged.end(), r.logLine), logged.end());
                ViReal64 value = 0.0;
                EXPECT_EQ(multimetr_GetAttributeViReal64(vi, VI_NULL, r.attribute, &value), 0);
                // The comparison allows a few units in the last place, far less than a rounding to
                // six decimals, which would turn 1e-7 into 0.
                EXPECT_DOUBLE_EQ(value, r.atDriver);
            }
            Quit();
        },
    });
    EXPECT_EQ(run.result, 0);
}

// Collects the readings in taken and uses them as the expected content of the store and the chart,
// first for volts alone and then across all functions.
TEST(BenchRead, EveryReadingIsLoggedWithItsUnitStoredAndPlotted) {
    // The unit word by the function ring's value.
    const char *const units[] = {"Volts", "Volts",   "Ampers", "Ampers", "Ohms", "Ohms",
                                 "Hertz", "Seconds", "units",  "units",  "units"};
    const BenchRun run = RunBench({
        [&] {
            Open(kSimulated);
            ChooseItem(configpanel, FUNCTION, 1);
            // The range of 100 is the upper bound that the simulated readings are checked against
            // further down.
            TypeNumber(configpanel, RANGE, "100");
            RunOperation(CONFIGURE_MEASUREMENT);
            std::vector<double> taken;
            for (int i = 0; i < 3; ++i) {
                const int operations = Lines(testpanel, OPERATION_LOG);
                const int parameters = Lines(testpanel, PARAMETER_LOG);
                RunOperation(READ);
                // DmmValue holds the last reading and is overwritten by the next read, so it is
                // copied right after each one.
                taken.push_back(DmmValue);
                EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                          CallRecord("multimetr_Read", 0));
                EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, parameters),
                          (Lines_t{CFormatted("Value red : %f Volts", DmmValue)}));
                // valuestring keeps the text of the latest value line, the same text that went to
                // the parameter log.
                EXPECT_EQ(std::string(valuestring), CFormatted("Value red : %f Volts", DmmValue));
            }
            EXPECT_EQ(DmmValues.ValuesRed, 3);
            // Exact comparison of doubles is right here, because the chart and the store should
            // hold copies of the very numbers read and not recomputed ones.
            EXPECT_EQ(ChartValues(), taken);
            EXPECT_EQ(std::vector<double>(DmmValues.Value, DmmValues.Value + 3), taken);
            for (double v : taken)
                EXPECT_TRUE(v >= 0.0 && v <= 100.0) << v;

            // The ring counts from 1 and units from 0: ring 6 takes units[5], "Ohms", and rings 9
            // to 11 share the word "units".
            for (int ring = 1; ring <= 11; ++ring) {
                SCOPED_TRACE(ring);
                ChooseItem(configpanel, FUNCTION, ring);
                RunOperation(CONFIGURE_MEASUREMENT);
                RunOperation(READ);
                taken.push_back(DmmValue);
                // Configuring writes lines to the same log before the read does, so just the last
                // line is taken.
                EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, Lines(testpanel, PARAMETER_LOG) - 1),
                          (Lines_t{CFormatted("Value red : %f ", DmmValue) + units[ring - 1]}));
            }
            // The chart now holds 14 points, 3 from the first loop and 11 from the second: a
            // change of function does not clear earlier readings.
            EXPECT_EQ(ChartValues(), taken);

            // The self test shows the driver's message.
            const int parameters = Lines(testpanel, PARAMETER_LOG);
            RunOperation(SELF_TEST);
            // Steps back by the four lines of one call record, which must be the last thing in the
            // log.
            EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, Lines(testpanel, OPERATION_LOG) - 4),
                      CallRecord("multimetr_self_test", 0));
            EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, parameters),
                      (Lines_t{"Selftest result :", "No error.", ""}));
            RunOperation(CLOSE);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// Fills the store past its capacity by two readings and checks that the oldest two fall out.
TEST(BenchRead, TheStoreKeepsTheNewestReadingsOnceFull) {
    const BenchRun run = RunBench({
        [] {
            // With the switches off, the long run of reads leaves no trace lines behind.
            SetSwitches(false, false, false, false);
            Open(kSimulated);
            std::vector<double> taken;
            // Chosen once; the loop then only clicks RUN, and every click takes another reading.
            ChooseItem(testpanel, OPERATION, READ);
            for (int i = 0; i < MAX_READINGS + 2; ++i) {
                ClickButton(testpanel, RUN);
                taken.push_back(DmmValue);
            }
            // The counter stops at the capacity and does not go on to the number of reads. The
            // ASSERT guards the comparison with the store that follows.
            ASSERT_EQ(DmmValues.ValuesRed, MAX_READINGS);
            // Drops taken[0] and taken[1], which leaves exactly MAX_READINGS values. Value[0] must
            // therefore be the third reading, so the store runs from oldest to newest.
            const std::vector<double> newest(taken.begin() + 2, taken.end());
            EXPECT_TRUE(std::equal(newest.begin(), newest.end(), DmmValues.Value));
            EXPECT_EQ(ChartValues(), newest);
            // Eight lines come from the open and one from each reading. A full store does not stop
            // the logging.
            EXPECT_EQ(Lines(testpanel, PARAMETER_LOG), 8 + MAX_READINGS + 2);
            RunOperation(CLOSE);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// Goes through a good read, a failing one and a good one again, so that a reading lost or added by
// the failure shows in the counts 1, 1 and 2.
TEST(BenchRead, AReadThatFailsStoresNothingAndWritesNoValueLine) {
    const BenchRun run = RunBench({
        [] {
            SetESR("0");
            Open(kInstrument);
            RunOperation(READ);
            // One stored reading is the baseline: with an empty store, Value[0] could not show
            // whether the failure overwrote anything.
            ASSERT_EQ(DmmValues.ValuesRed, 1);

            // The instrument reports an error after the fetch: the read fails.
            SetESR("60");
            const double before = DmmValues.Value[0];
            const int operations = Lines(testpanel, OPERATION_LOG);
            const int parameters = Lines(testpanel, PARAMETER_LOG);
            RunOperation(READ);
            // The call itself is still recorded with its error status; just the value line, the
            // stored reading and the chart point are left out.
            EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                      CallRecord("multimetr_Read", VI_STATUS(0xBFFA0001)));
            EXPECT_EQ(Lines(testpanel, PARAMETER_LOG), parameters);
            EXPECT_EQ(DmmValues.ValuesRed, 1);
            EXPECT_EQ(DmmValues.Value[0], before);
            EXPECT_EQ(ChartValues(), (std::vector<double>{before}));

            // The failure does not stick: with a clean answer the same session reads again, and
            // the new reading becomes the second.
            SetESR("0");
            RunOperation(READ);
            EXPECT_EQ(DmmValues.ValuesRed, 2);
            EXPECT_EQ(ChartValues().size(), 2u);
            RunOperation(CLOSE);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// A slot whose close failed is in a state of its own: exist is 1 but the handle is 0. The test
// follows what each operation does with such a slot.
TEST(BenchClose, AFailedCloseKeepsItsSlotActiveAndItsItem) {
    const BenchRun run = RunBench({
        [] {
            Open(kSimulated);
            Open(kSimulated);
            ASSERT_EQ(ActiveSession, 1);
            // One reading is stored before the session is broken, so the failed read further down
            // can be seen to add none.
            RunOperation(READ);
            ASSERT_EQ(DmmValues.ValuesRed, 1);
            // The session ends behind the bench's back: the bench's close fails.
            multimetr_close(Session[1].session);

            int operations = Lines(testpanel, OPERATION_LOG);
            int parameters = Lines(testpanel, PARAMETER_LOG);
            RunOperation(CLOSE);
            const Lines_t record = TextLines(testpanel, OPERATION_LOG, operations);
            // An ASSERT, because the lines below index the record and would run past its end if it
            // were shorter.
            ASSERT_EQ(record.size(), 4u);
            EXPECT_EQ(record[0], "multimetr_close");
            EXPECT_EQ(record[1], "Operation result :");
            // Requires some text other than the one for success, without fixing which error the
            // driver reports.
            EXPECT_NE(record[2], DriverText(0));
            EXPECT_EQ(record[3], "");
            // No "Session 2 closed" line is written after a failed close.
            EXPECT_EQ(Lines(testpanel, PARAMETER_LOG), parameters);
            EXPECT_EQ(ActiveSession, 1);
            // The bench still counts the slot as open, so no later open takes it, but the handle
            // has been cleared.
            EXPECT_TRUE(Session[1].exist == 1 && Session[1].type == 2 && Session[1].session == 0);
            EXPECT_EQ(ItemLabels(testpanel, SESSIONS), (Lines_t{"Session 1", "Session 2"}));
            EXPECT_EQ(Selected(testpanel, SESSIONS), 1);

            operations = Lines(testpanel, OPERATION_LOG);
            // The first close tried the driver and logged a four-line record. With the handle now
            // 0, the second is refused before any driver call and leaves one line.
            RunOperation(CLOSE);
            EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                      (Lines_t{"ERROR : session not valid"}));

            // The other operations call the driver with handle 0 and log its
            // error; the failed read stores and plots nothing.
            const ViStatus invalid = IVI_ERROR_INVALID_SESSION_HANDLE;
            // An operation to run on the broken slot, the driver function that its record must
            // name, and the parameter lines expected in spite of the error.
            struct Step {
                int operation;
                const char *function;
                Lines_t parameterLines;
            };
            // The configure operations log their parameters although the call fails. The read logs
            // none, and the self test writes its heading with an empty message below it.
            const Step steps[] = {
                {CONFIGURE_MEASUREMENT,
                 "multimetr_ConfigureMeasurement",
                 {"Measurement function : MULTIMETR_VAL_DC_VOLTS", "Range : 10.000000",
                  "Resolution : 0.001000", ""}},
                {CONFIGURE_TRIGGER,
                 "multimetr_ConfigureTrigger",
                 {"Trigger source : MULTIMETR_VAL_IMMEDIATE", "Trigger delay : 0.000000", ""}},
                {READ, "multimetr_Read", {}},
                {SELF_TEST, "multimetr_self_test", {"Selftest result :", "", ""}},
            };
            // Sets the controls to known values, since the parameter lines in the table above
            // repeat them, such as 10 as "10.000000".
            ChooseItem(configpanel, FUNCTION, 1);
            ChooseItem(configpanel, TRIGGER_SOURCE, 0);
            TypeNumber(configpanel, RANGE, "10");
            TypeNumber(configpanel, RESOLUTION, "0.001");
            TypeNumber(configpanel, TRIGGER_DELAY, "0");
            for (const Step &s : steps) {
                SCOPED_TRACE(s.function);
                operations = Lines(testpanel, OPERATION_LOG);
                parameters = Lines(testpanel, PARAMETER_LOG);
                RunOperation(s.operation);
                EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                          CallRecord(s.function, invalid));
                EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, parameters), s.parameterLines);
            }
            // Still the single reading taken before the session ended.
            EXPECT_EQ(DmmValues.ValuesRed, 1);
            EXPECT_EQ(ChartValues().size(), 1u);
            ClickButton(testpanel, READ_ATTRIBUTE);
            EXPECT_EQ(Lines(testpanel, ATTRIBUTE_VALUES), 0);

            // Slot 0 still works.
            ChooseItem(testpanel, SESSIONS, 0);
            RunOperation(CLOSE);
            EXPECT_EQ(TextLines(testpanel, PARAMETER_LOG, Lines(testpanel, PARAMETER_LOG) - 1),
                      (Lines_t{"Session 1 closed"}));
            EXPECT_EQ(ActiveSession, 1); // the slot whose close failed is still open
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// Quits without a close and shows that the session lives on in the engine and can still be used
// and closed by its handle.
TEST(BenchSessions, ASessionStillOpenWhenTheBenchEndsIsNotClosed) {
    // Declared outside the step, because the handle is needed after the bench has ended.
    ViSession kept = VI_NULL;
    const ViInt32 live = Ivi_LiveSessionCount();
    const BenchRun run = RunBench({
        [&] {
            Open(kSimulated);
            kept = Session[ActiveSession].session;
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
    // Makes sure that the open did happen; the checks after it would mean nothing with a null
    // handle.
    ASSERT_NE(kept, VI_NULL);
    EXPECT_EQ(Ivi_LiveSessionCount(), live + 1);
    EXPECT_EQ(Ivi_Simulating(kept), VI_TRUE); // still a usable session
    // The test closes the session itself, which brings the count back to its starting value.
    EXPECT_EQ(multimetr_close(kept), 0);
    EXPECT_EQ(Ivi_LiveSessionCount(), live);
}

// Lines of the driver's session lock, the only ones that the first switch
// gates.
bool IsLockLine(const std::string &line) {
    // Whole lines are compared, spelling included, so "locked session" and "locked season" are
    // separate entries and both are accepted.
    const char *const lockLines[] = {"locks session",   "locked session",   "locked season",
                                     "unlocks session", "unlocked session", "unlocked season"};
    for (const char *lock : lockLines)
        if (line == lock)
            return true;
    return false;
}

// Takes the trace of one configure call as the reference, then repeats the call with the switch
// off and on again.
TEST(BenchSwitches, TheLockSwitchAloneGivesOnlyLockLinesAndAnOffSwitchLosesItsLines) {
    const BenchRun run = RunBench({
        [] {
            SetSwitches(false, false, false, false);
            Open(kSimulated);
            ChooseItem(configpanel, FUNCTION, 1);
            // Empties the box after the preparations, so that it holds nothing but what the
            // configure call below writes.
            ClickButton(testpanel, CLEAR_TRACE);

            SetSwitches(true, false, false, false);
            RunOperation(CONFIGURE_MEASUREMENT);
            const Lines_t lines = TextLines(testpanel, TRACE_TEXTBOX);
            // Needed because the loop over the lines passes without checking anything when the box
            // is empty.
            EXPECT_FALSE(lines.empty());
            for (const std::string &line : lines)
                EXPECT_TRUE(IsLockLine(line)) << line;

            // Lines written while the switch is off never show, not even once
            // it is on again.
            ClickButton(testpanel, CLEAR_TRACE);
            SetSwitches(false, false, false, false);
            RunOperation(CONFIGURE_MEASUREMENT);
            SetSwitches(true, false, false, false);
            // Checked before the next operation runs: switching on alone must not bring back the
            // lines of the call made in between.
            EXPECT_EQ(Lines(testpanel, TRACE_TEXTBOX), 0);
            RunOperation(CONFIGURE_MEASUREMENT);
            // The same operation on the same session must give the same lock lines as the
            // reference. Any leftover from the silent call would make the box longer.
            EXPECT_EQ(TextLines(testpanel, TRACE_TEXTBOX), lines);
            RunOperation(CLOSE);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// Fills every slot, tries one open more, then frees a slot in the middle and checks that it is the
// one reused.
TEST(BenchSessions, With256SessionsOpenAnOpenCallsNoDriver) {
    const BenchRun run = RunBench({
        [] {
            SetSwitches(false, false, false, false);
            SetOptions(kSimulated);
            const ViInt32 live = Ivi_LiveSessionCount();
            // The ring stays on OPEN for the whole fill and also for the extra click after it, so
            // it must not be changed in between.
            ChooseItem(testpanel, OPERATION, OPEN);
            for (int i = 0; i < SESSION_SLOTS; ++i)
                ClickButton(testpanel, RUN);
            // If a slot failed to open, the checks for a full table would have no basis, so the
            // step ends here.
            ASSERT_EQ(Ivi_LiveSessionCount(), live + SESSION_SLOTS);
            EXPECT_EQ(ActiveSession, 255);
            // Kept for the comparison near the end, after one session has been closed and opened
            // again.
            const Lines_t labels = ItemLabels(testpanel, SESSIONS);
            ASSERT_EQ(labels.size(), 256u);
            EXPECT_EQ(labels.back(), "Session 256");

            // Turned on just for the refused open, so that a driver call would leave lines in the
            // trace box; the empty box below is the proof that there was none.
            SetSwitches(true, true, true, true);
            const int operations = Lines(testpanel, OPERATION_LOG);
            const int parameters = Lines(testpanel, PARAMETER_LOG);
            ClickButton(testpanel, RUN);
            EXPECT_EQ(TextLines(testpanel, OPERATION_LOG, operations),
                      (Lines_t{"ERROR : all 256 session slots are in use; close a session first"}));
            EXPECT_EQ(Lines(testpanel, PARAMETER_LOG), parameters);
            EXPECT_EQ(Lines(testpanel, TRACE_TEXTBOX), 0);
            // The refused open leaves both the engine's count and the active slot as they were.
            EXPECT_EQ(Ivi_LiveSessionCount(), live + SESSION_SLOTS);
            EXPECT_EQ(ActiveSession, 255);

            // A slot freed in the middle is the next one taken.
            SetSwitches(false, false, false, false);
            // 99 is the slot, whose label is "Session 100".
            ChooseItem(testpanel, SESSIONS, 99);
            RunOperation(CLOSE);
            EXPECT_EQ(ActiveSession, 0);
            RunOperation(OPEN);
            // Every other slot is taken, so the lowest free one is 99, although slot 0 was active
            // before the open.
            EXPECT_EQ(ActiveSession, 99);
            // The item returns to its old place in the list and is not appended at the end.
            EXPECT_EQ(ItemLabels(testpanel, SESSIONS), labels);

            ChooseItem(testpanel, OPERATION, CLOSE);
            // One close per slot works without choosing sessions, because each close makes the
            // lowest open slot active.
            for (int i = 0; i < SESSION_SLOTS; ++i)
                ClickButton(testpanel, RUN);
            EXPECT_TRUE(ItemLabels(testpanel, SESSIONS).empty());
            EXPECT_EQ(Ivi_LiveSessionCount(), live);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// The attribute reader's table: each type's labels in list order.
const Lines_t kInt32Labels = {
    "MULTIMETR_ATTR_FUNCTION",
    "MULTIMETR_ATTR_TRIGGER_SOURCE",
    "MULTIMETR_ATTR_TRIGGER_SLOPE",
    "MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE",
    "MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE",
    "MULTIMETR_ATTR_TEMP_TC_TYPE",
    "MULTIMETR_ATTR_TRIGGER_COUNT",
    "MULTIMETR_ATTR_SAMPLE_COUNT",
    "MULTIMETR_ATTR_SAMPLE_TRIGGER",
    "MULTIMETR_ATTR_MEAS_COMPLETE_DEST",
    "MULTIMETR_ATTR_APERTURE_TIME_UNITS",
    "MULTIMETR_ATTR_AUTO_ZERO",
};
// The position of a label is its row number, and the table of default values further down uses the
// same numbers: row 1 is the resolution, row 11 the aperture time. A change of order has to be
// made in both.
const Lines_t kReal64Labels = {
    "MULTIMETR_ATTR_RANGE",
    "MULTIMETR_ATTR_RESOLUTION_ABSOLUTE",
    "MULTIMETR_ATTR_TRIGGER_DELAY",
    "MULTIMETR_ATTR_AC_MIN_FREQ",
    "MULTIMETR_ATTR_AC_MAX_FREQ",
    "MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE",
    "MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC",
    "MULTIMETR_ATTR_TEMP_RTD_RES",
    "MULTIMETR_ATTR_TEMP_RTD_ALPHA",
    "MULTIMETR_ATTR_TEMP_THERMISTOR_RES",
    "MULTIMETR_ATTR_SAMPLE_INTERVAL",
    "MULTIMETR_ATTR_APERTURE_TIME",
    "MULTIMETR_ATTR_AUTO_RANGE_VALUE",
    "MULTIMETR_ATTR_POWERLINE_FREQ",
};

// The item values expected for a list of n rows: 3 gives 0, 1, 2, and 0 gives an empty vector.
std::vector<int> Rows(size_t n) {
    std::vector<int> rows;
    for (size_t i = 0; i < n; ++i)
        rows.push_back(static_cast<int>(i));
    return rows;
}

// Reads one row of the type now in the ring. Choose the type first, since that choice is what
// fills the list.
void ReadRow(int row) {
    ChooseListRow(testpanel, ATTRIBUTE_LIST, row);
    ClickButton(testpanel, READ_ATTRIBUTE);
}

// "(none)" matches no value line, so a read that wrote nothing fails its comparison instead of
// touching an empty vector.
std::string LastAttributeLine() {
    const Lines_t lines = TextLines(testpanel, ATTRIBUTE_VALUES);
    return lines.empty() ? "(none)" : lines.back();
}

// Checks that a choice in the type ring replaces the list, and that the read button does nothing
// when there is no row to read.
TEST(BenchAttributes, TheTypeRingListsItsAttributes) {
    const BenchRun run = RunBench({
        [] {
            struct Case {
                int type;
                Lines_t labels;
            };
            const Case cases[] = {
                {1, kInt32Labels}, {2, kReal64Labels}, {4, {"MULTIMETR_ATTR_ID_QUERY_RESPONSE"}},
                {1, kInt32Labels}, {1, kInt32Labels}, // the same type again: no item twice
            };
            for (const Case &c : cases) {
                SCOPED_TRACE(c.type);
                ChooseItem(testpanel, ATTRIBUTE_TYPE, c.type);
                EXPECT_EQ(ItemLabels(testpanel, ATTRIBUTE_LIST), c.labels);
                // Item values are row numbers counted from 0 for each type, so the same value
                // stands for different attributes under different types.
                EXPECT_EQ(ItemValues(testpanel, ATTRIBUTE_LIST), Rows(c.labels.size()));
            }
            // Types without rows empty the list; the read button then reads
            // nothing, with or without a session.
            InsertListItem(testpanel, ATTRIBUTE_TYPE, -1, "none", 0);
            InsertListItem(testpanel, ATTRIBUTE_TYPE, -1, "three", 3);
            ClickButton(testpanel, READ_ATTRIBUTE); // no session since start-up
            EXPECT_EQ(Lines(testpanel, ATTRIBUTE_VALUES), 0);
            Open(kSimulated);
            for (int type : {0, 3}) {
                // Choosing either type clears the labels left by the type before it.
                ChooseItem(testpanel, ATTRIBUTE_TYPE, type);
                EXPECT_TRUE(ItemLabels(testpanel, ATTRIBUTE_LIST).empty());
                ClickButton(testpanel, READ_ATTRIBUTE);
                EXPECT_EQ(Lines(testpanel, ATTRIBUTE_VALUES), 0);
            }
            // An empty list while the ring shows a type with rows: nothing to read.
            SetCtrlVal(testpanel, ATTRIBUTE_TYPE, 1);
            // SetCtrlVal changes what the ring shows without a commit, so the list is still the
            // empty one of type 3.
            ClickButton(testpanel, READ_ATTRIBUTE);
            EXPECT_EQ(Lines(testpanel, ATTRIBUTE_VALUES), 0);
            RunOperation(CLOSE);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// Reads every row once from a new session, then configured values from two sessions, then rows and
// sessions that cannot be read.
TEST(BenchAttributes, EachAttributeIsReadFromTheActiveSession) {
    // A simulating session just opened holds the defaults.
    struct Case {
        int type;
        int row;
        const char *line;
    };
    // The text depends on the type: whole numbers for type 1, six decimals for type 2 and plain
    // text for type 4.
    const Case defaults[] = {
        {1, 0, "returned value : 1"},
        {1, 1, "returned value : 1"},
        {1, 2, "returned value : 1"},
        {1, 3, "returned value : 0"},
        {1, 4, "returned value : 0"},
        {1, 5, "returned value : 0"},
        {1, 6, "returned value : 1"},
        {1, 7, "returned value : 1"},
        {1, 8, "returned value : 1"},
        {1, 9, "returned value : 2"},
        {1, 10, "returned value : 0"},
        {1, 11, "returned value : 0"},
        {2, 0, "returned value : -1.000000"},
        {2, 1, "returned value : 0.000100"},
        {2, 2, "returned value : 0.000000"},
        {2, 3, "returned value : 20.000000"},
        {2, 4, "returned value : 300000.000000"},
        {2, 5, "returned value : 0.050000"},
        {2, 6, "returned value : 25.000000"},
        {2, 7, "returned value : 0.000000"},
        {2, 8, "returned value : 0.001000"},
        {2, 9, "returned value : 0.000000"},
        {2, 10, "returned value : 0.000000"},
        {2, 11, "returned value : 0.016700"},
        {2, 12, "returned value : 10.000000"},
        {2, 13, "returned value : 60.000000"},
        {4, 0, "returned value : MULTIMETR"},
    };
    const BenchRun run = RunBench({
        [&] {
            Open(kSimulated);
            // -1 equals no type in the table, so the first case chooses its type; later the ring
            // is touched just when the type changes.
            int type = -1;
            for (const Case &c : defaults) {
                SCOPED_TRACE(testing::Message() << "type " << c.type << " row " << c.row);
                if (c.type != type)
                    ChooseItem(testpanel, ATTRIBUTE_TYPE, type = c.type);
                const int lines = Lines(testpanel, ATTRIBUTE_VALUES);
                ReadRow(c.row);
                // Exactly one line per click is expected, which also rules out a second value
                // written for the same read.
                EXPECT_EQ(TextLines(testpanel, ATTRIBUTE_VALUES, lines), (Lines_t{c.line}));
            }

            // Configured values; and the active session is the one read.
            ChooseItem(configpanel, FUNCTION, 6);
            TypeNumber(configpanel, RANGE, "150");
            TypeNumber(configpanel, RESOLUTION, "0.5");
            RunOperation(CONFIGURE_MEASUREMENT);
            ChooseItem(testpanel, ATTRIBUTE_TYPE, 1);
            ReadRow(0);
            EXPECT_EQ(LastAttributeLine(), "returned value : 101");
            ChooseItem(testpanel, ATTRIBUTE_TYPE, 2);
            ReadRow(0);
            // The reader shows the value that the driver holds, not the typed one: 150 comes back
            // as 1000.
            EXPECT_EQ(LastAttributeLine(), "returned value : 1000.000000");
            // The second session takes slot 1 and becomes active, so the next configure and read
            // apply to it and leave the first session at 101.
            Open(kSimulated);
            ChooseItem(configpanel, FUNCTION, 7);
            RunOperation(CONFIGURE_MEASUREMENT);
            ChooseItem(testpanel, ATTRIBUTE_TYPE, 1);
            ReadRow(0);
            EXPECT_EQ(LastAttributeLine(), "returned value : 104");
            // Just the session changes. The type and the chosen row stay, so the same click now
            // yields 101 from slot 0 after 104 from slot 1.
            ChooseItem(testpanel, SESSIONS, 0);
            ClickButton(testpanel, READ_ATTRIBUTE);
            EXPECT_EQ(LastAttributeLine(), "returned value : 101");
            EXPECT_EQ(ItemLabels(testpanel, ATTRIBUTE_LIST), kInt32Labels);

            // A row that its type does not have calls no accessor: the value
            // shows as it starts.
            ChooseItem(testpanel, ATTRIBUTE_TYPE, 2);
            // Row 13 exists for type 2, which has 14 rows, but not for type 1, which has 12.
            // Changing the ring without a commit keeps the list and its chosen row, which gives
            // the mismatch.
            ChooseListRow(testpanel, ATTRIBUTE_LIST, 13);
            SetCtrlVal(testpanel, ATTRIBUTE_TYPE, 1);
            ClickButton(testpanel, READ_ATTRIBUTE);
            EXPECT_EQ(LastAttributeLine(), "returned value : 0");
            // Type 4 has a single row, so row 13 is outside it too. Its starting value is an empty
            // text, which leaves nothing after the colon.
            SetCtrlVal(testpanel, ATTRIBUTE_TYPE, 4);
            ClickButton(testpanel, READ_ATTRIBUTE);
            EXPECT_EQ(LastAttributeLine(), "returned value : ");

            // The session ended behind the bench's back: every accessor fails
            // and the line shows the starting value, never unset memory.
            multimetr_close(Session[0].session);
            // One row per type is enough, as the starting value depends on the type: 0, 0.000000
            // or an empty text.
            const Case failed[] = {{1, 0, "returned value : 0"},
                                   {2, 0, "returned value : 0.000000"},
                                   {4, 0, "returned value : "}};
            for (const Case &c : failed) {
                ChooseItem(testpanel, ATTRIBUTE_TYPE, c.type);
                ReadRow(c.row);
                EXPECT_EQ(LastAttributeLine(), c.line);
            }
            RunOperation(CLOSE); // fails: the session is gone
            // The failed close leaves slot 0 active, so the second session has to be chosen before
            // it can be closed.
            ChooseItem(testpanel, SESSIONS, 1);
            RunOperation(CLOSE);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

// Sets up a state in which a commit would change something for each callback, then sends other
// events and checks that nothing moved.
TEST(BenchCallbacks, TheRunButtonSessionListAndAttributeReaderActOnlyOnCommit) {
    using ControlCallback = int (*)(int, int, int, void *, int, int);
    // The four callbacks share one signature, so they can be called in a loop with any event.
    const ControlCallback callbacks[] = {CommandButtonCB, Ring3CB, Ring5CB, ReadAttributeCB};
    const BenchRun run = RunBench({
        [&] {
            RunOperation(OPEN);
            RunOperation(OPEN);
            ChooseItem(testpanel, ATTRIBUTE_TYPE, 2);
            // From here the ring shows slot 0 while slot 1 is active, and the type ring shows 1
            // while the list holds the type 2 labels. An event wrongly taken as a commit would
            // bring them into line and be noticed below.
            SetCtrlVal(testpanel, SESSIONS, 0);       // shown, not committed
            SetCtrlVal(testpanel, ATTRIBUTE_TYPE, 1); // likewise
            // The operation ring still stands on OPEN, so a run started by mistake would add lines
            // to the logs.
            const int boxes[] = {OPERATION_LOG, PARAMETER_LOG, ATTRIBUTE_VALUES, TRACE_TEXTBOX};
            int lines[4];
            for (int i = 0; i < 4; ++i)
                lines[i] = Lines(testpanel, boxes[i]);
            for (ControlCallback cb : callbacks)
                for (int event : {0, 2, EVENT_GOT_FOCUS, EVENT_LOST_FOCUS, EVENT_CLOSE})
                    EXPECT_EQ(cb(testpanel, 1, event, nullptr, 0, 0), 0);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(Lines(testpanel, boxes[i]), lines[i]) << "box " << boxes[i];
            // Neither the slot nor the list has followed the values that were merely shown.
            EXPECT_EQ(ActiveSession, 1);
            EXPECT_EQ(ItemLabels(testpanel, ATTRIBUTE_LIST), kReal64Labels);
            // Closes slot 1, which is active whatever the session list shows; slot 0 then takes
            // over for the second close.
            RunOperation(CLOSE);
            RunOperation(CLOSE);
        },
        Quit,
    });
    EXPECT_EQ(run.result, 0);
}

} // namespace
