// Tests of the simulated instrument: what each command text stores and
// traces, the query codes, the answer shapes (guard bytes show that nothing
// is written past a place), the raw read and write, the forwarders to VISA,
// the made-up readings and the order of the trace lines.
#include "visa_custom.h"

#include "trace_console.h"
#include "trace_sink.h"
#include "visa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Drives the simulated instrument through its custom VISA-style calls and checks three things
// after them: the global state variables, the bytes written to the caller's places and the lines
// caught by the trace sink. Most tests walk a table of cases, so a new command usually means a new
// row. A formatted write stores a setting or leaves a query code in LastPrintCode, a later
// formatted or raw read answers from that code, and the query function answers at once without
// touching it. The state is global, so the fixture restores it around its tests, and the loops
// restore it again where cases could disturb each other. The function declared here is the C-side
// check, called by the last test.
extern "C" int headers_as_c_check(void);

namespace {

using Lines = std::vector<std::string>;

// Every state variable, in one vector, to show that a call changed nothing.
std::vector<double> snapshot() {
    // LastPrintCode must stay first: tests overwrite element 0 when just the query code may
    // differ. A ViInt32 fits a double exactly, so comparing the vectors loses nothing. A new state
    // variable has to be added here, or the tests that expect no change cannot notice one.
    return {(double)LastPrintCode,
            (double)MultFunct,
            absRes,
            (double)Autorang,
            Range,
            (double)TrigSource,
            (double)TrigSlope,
            (double)TransducerType,
            (double)ThermocoupleReferenceJunctionType,
            (double)TriggerCount,
            (double)SampleCount,
            (double)SampleTrigger,
            (double)MeasurementCompleteDestination,
            (double)AutoZero,
            TriggerDelay,
            ACMinFreq,
            ACMaxFreq,
            FreqVoltRang,
            TempTcFixedRefJunc,
            RTDRes,
            RTDAlpha,
            ThermRes,
            SampleInterval,
            AperTime,
            PwlnFreq};
}

// A place for one answer with guard bytes on both sides.
struct Guarded {
    // The 16 guard bytes on either side enclose 64 bytes for the answer, 96 in total. A word
    // answer with its NUL has to fit in those 64.
    static constexpr size_t kGuard = 16;
    // A stray write shows only if it changes a byte, so the fill is a value unlike the zeros and
    // small numbers found in typical answers.
    static constexpr unsigned char kFill = 0xA5;
    unsigned char bytes[kGuard + 64 + kGuard];

    // The place itself is filled as well as the guards, so an answer that is shorter than
    // expected, or absent, can be told from one that was written.
    Guarded() { std::memset(bytes, kFill, sizeof bytes); }
    template <typename T> T *place() { return reinterpret_cast<T *>(bytes + kGuard); }
    template <typename T> T value() {
        // Copying the bytes out gives the value without reading the unsigned char array through a
        // pointer to another type.
        T v;
        std::memcpy(&v, bytes + kGuard, sizeof v);
        return v;
    }
    // True when nothing outside the first `written` bytes of the place changed.
    bool untouchedBeyond(size_t written) const {
        // With written = 4, bytes 16 to 19 are exempt and 0 to 15 and 20 to 95 must still hold the
        // fill. With written = 0 no byte is exempt, which is how a test proves that a place was
        // left alone.
        for (size_t i = 0; i < sizeof bytes; ++i)
            if ((i < kGuard || i >= kGuard + written) && bytes[i] != kFill)
                return false;
        return true;
    }
};

// Common ground for the tests: initial state, known switches and an empty sink. Tests that loop
// over cases repeat the needed part of this themselves, because SetUp runs once per test and not
// once per case.
class Instrument : public ::testing::Test {
  protected:
    // The second and third switches are Log2 and Log3, so both the "called" lines and the text and
    // answer lines are written. The sink is cleared last, so that a test starts with no lines from
    // the steps before it. ESRreturn is set by hand next to the restore, as QueryFunctionAnswers
    // does too.
    void SetUp() override {
        viCustomRestoreInitialState();
        ESRreturn = 0;
        testpanel = 4;
        trace_sink_switches(0, 1, 1, 0);
        trace_sink_clear();
    }
    // The variables outlive the fixture object, so they are put back for tests that do not use
    // this fixture. The switches are not put back; SetUp sets them again for the next fixture
    // test.
    void TearDown() override {
        viCustomRestoreInitialState();
        ESRreturn = 0;
    }
    // For texts that need no value. The spare 0 is an int and cannot stand in for the ViReal64 or
    // string that a setting takes, so settings call viCustomPrintf directly. Session 1 was never
    // opened here; the instrument answers whatever the number.
    static ViStatus write(const char *text) { return viCustomPrintf(1, text, 0); }
};

// ---- the formatted write: command texts, state and Log3 line ----

struct RealCase {
    // Passed as the format itself. The command is recognised by its text, so punctuation counts.
    const char *text;
    ViReal64 value;
    // Points at the instrument's own global, so the test can seed it before the call and look at
    // it afterwards.
    ViReal64 *var;
    // The expected Log3 line: the text with its conversion filled in, so 0.25 through "%le" reads
    // 2.500000e-01.
    const char *line;
};

// The stored value is the argument itself and not a number read back from the printed line, so
// exact comparison holds even for 0.00385, which has no exact double. The negative range shows
// that the sign is neither refused nor dropped.
const RealCase kRealCases[] = {
    {":TRIG:DEL %le;", 0.25, &TriggerDelay, ":TRIG:DEL 2.500000e-01;"},
    {":AC:MINFREQ %le;", 15.0, &ACMinFreq, ":AC:MINFREQ 1.500000e+01;"},
    {":AC:MAXFREQ %le;", 250000.0, &ACMaxFreq, ":AC:MAXFREQ 2.500000e+05;"},
    {":RTD:RES %le;", 100.0, &RTDRes, ":RTD:RES 1.000000e+02;"},
    {":SAMP:INT %le;", 0.5, &SampleInterval, ":SAMP:INT 5.000000e-01;"},
    {":FREQ:VOLT:RANGE %le;", 10.0, &FreqVoltRang, ":FREQ:VOLT:RANGE 1.000000e+01;"},
    {":PWLN;FREQ %le;", 60.0, &PwlnFreq, ":PWLN;FREQ 6.000000e+01;"},
    {":RTD:ALPHA %le;", 0.00385, &RTDAlpha, ":RTD:ALPHA 3.850000e-03"}, // no semicolon
    {":THERM:RES %le;", 5000.0, &ThermRes, ":THERM:RES 5.000000e+03;"},
    {":TC:REFJ:FIXED %le;", 25.0, &TempTcFixedRefJunc, ":TC:REFJ:FIXED 2.500000e+01;"},
    {":RANG %le;", 10.0, &Range, ":RANG 1.000000e+01;"},
    {":RES %le;", 0.001, &absRes, ":RES 1.000000e-03;"},
    {":RANG %le;", -0.5, &Range, ":RANG -5.000000e-01;"},
    // No conversion: the value still comes from the argument, the line is the text.
    {":RANG 5;", 2.0, &Range, ":RANG 5;"},
    {":RES x", 0.2, &absRes, ":RES x"},
};

TEST_F(Instrument, RealSettings) {
    for (const auto &c : kRealCases) {
        // Restoring before each case keeps one setting from showing up in the next. The variable
        // is then seeded with 77.0, a value that no case sends, so a match proves that the call
        // stored it.
        viCustomRestoreInitialState();
        trace_sink_clear();
        *c.var = 77.0;
        EXPECT_EQ(viCustomPrintf(1, c.text, c.value), VI_SUCCESS);
        EXPECT_EQ(*c.var, c.value) << c.text;
        EXPECT_EQ(LastPrintCode, 0);
        // The whole list is compared, so an extra line fails as surely as a missing one. The Log2
        // line comes first, then the Log3 line.
        EXPECT_EQ(trace_sink_lines(), (Lines{"viPrintf called", c.line})) << c.text;
    }
}

struct CountCase {
    const char *text;
    // A ViInt32 here, since the count goes through the variable arguments and must have the type
    // that the setting reads from them.
    ViInt32 value;
    ViInt32 *var;
    const char *line;
};

// In the last row the text says 9 and the argument is 4: the variable gets 4, while the line,
// having no conversion to fill, repeats the text with its 9. Negative counts are stored as they
// come.
const CountCase kCountCases[] = {
    {":TRIG:COUN %d", 5, &TriggerCount, ":TRIG:COUN 5"},
    {":SAMP:COUN %d;", 7, &SampleCount, ":SAMP:COUN 7"}, // the line has no semicolon
    {":SAMP:COUN %d;", -3, &SampleCount, ":SAMP:COUN -3"},
    {":TRIG:COUN 9", 4, &TriggerCount, ":TRIG:COUN 9"},
};

TEST_F(Instrument, CountSettings) {
    for (const auto &c : kCountCases) {
        // No seed is needed here: both counts start at 1 after a restore and none of the rows
        // sends 1, so a call that stored nothing would fail.
        viCustomRestoreInitialState();
        trace_sink_clear();
        EXPECT_EQ(viCustomPrintf(1, c.text, c.value), VI_SUCCESS);
        EXPECT_EQ(*c.var, c.value) << c.text;
        EXPECT_EQ(trace_sink_lines(), (Lines{"viPrintf called", c.line})) << c.text;
    }
}

// A word setting: the variable gets `stored` (kUnchanged when the word is
// unknown) and the line is the fixed text, or empty for an unknown word.
constexpr double kUnchanged = 77.0;

struct WordCase {
    const char *text;
    const char *word;
    // Exactly one of intVar and realVar is set in a row; the test takes realVar whenever intVar is
    // null, so a row with neither would dereference a null pointer.
    ViInt32 *intVar;
    ViReal64 *realVar;
    // A double serves both kinds of variable, because the integer codes used here convert to it
    // exactly.
    double stored;
    const char *line;
};

// Words match by exact case, so "ext" changes nothing. The delay words share the variable of the
// numeric delay: ON stores -1 and OFF stores -2. For auto range, ONCE stores 0 just as OFF does.
// The line for ":MEASCOM:DEST" is spelled ":MEAS:COMDEST", so it cannot be derived from the
// command text.
const WordCase kWordCases[] = {
    {":TRIG:SOUR %s;", "IMM", &TrigSource, nullptr, 1, ":TRIG:SOUR IMM;"},
    {":TRIG:SOUR %s;", "EXT", &TrigSource, nullptr, 2, ":TRIG:SOUR EXT;"},
    {":TRIG:SOUR %s;", "SW", &TrigSource, nullptr, 3, ":TRIG:SOUR SW;"},
    {":TRIG:SOUR %s;", "TTL0", &TrigSource, nullptr, kUnchanged, ""},
    {":TRIG:SOUR %s;", "RTSI6", &TrigSource, nullptr, kUnchanged, ""},
    {":TRIG:SOUR %s;", "ext", &TrigSource, nullptr, kUnchanged, ""},
    {":ZERO:AUTO %s;", "OFF", &AutoZero, nullptr, 0, ":ZERO:AUTO OFF;"},
    {":ZERO:AUTO %s;", "ON", &AutoZero, nullptr, 1, ":ZERO:AUTO ON;"},
    {":ZERO:AUTO %s;", "ONCE", &AutoZero, nullptr, 2, ":ZERO:AUTO ONCE;"},
    {":SAMP:SOUR %s;", "IMM", &SampleTrigger, nullptr, 1, ":SAMP:SOUR IMM;"},
    {":SAMP:SOUR %s;", "EXT", &SampleTrigger, nullptr, 2, ":SAMP:SOUR EXT;"},
    {":SAMP:SOUR %s;", "SW", &SampleTrigger, nullptr, 3, ":SAMP:SOUR SW;"},
    {":SAMP:SOUR %s;", "INT", &SampleTrigger, nullptr, kUnchanged, ""},
    {":SAMP:SOUR %s;", "PXISTAR", &SampleTrigger, nullptr, kUnchanged, ""},
    {":TRIG:SLOP %s;", "POS", &TrigSlope, nullptr, 0, ":TRIG:SLOP POS;"},
    {":TRIG:SLOP %s;", "NEG", &TrigSlope, nullptr, 1, ":TRIG:SLOP NEG;"},
    {":TC:REFJ:TYPE %s;", "INT", &ThermocoupleReferenceJunctionType, nullptr, 1,
     ":TC:REFJ:TYPE INT;"},
    {":TC:REFJ:TYPE %s;", "FIX", &ThermocoupleReferenceJunctionType, nullptr, 2,
     ":TC:REFJ:TYPE FIX;"},
    {":MEASCOM:DEST %s;", "NONE", &MeasurementCompleteDestination, nullptr, -1,
     ":MEAS:COMDEST NONE;"},
    {":MEASCOM:DEST %s;", "EXT", &MeasurementCompleteDestination, nullptr, 2, ":MEAS:COMDEST EXT;"},
    {":MEASCOM:DEST %s;", "TTL3", &MeasurementCompleteDestination, nullptr, kUnchanged, ""},
    {":TRIG:DEL %s;", "ON", nullptr, &TriggerDelay, -1.0, ":TRIG:DEL ON;"},
    {":TRIG:DEL %s;", "OFF", nullptr, &TriggerDelay, -2.0, ":TRIG:DEL OFF;"},
    {":TRIG:DEL %s;", "ONCE", nullptr, &TriggerDelay, kUnchanged, ""},
    {":RANG:AUTO %s;", "ON", &Autorang, nullptr, 1, ":RANG:AUTO ON;"},
    {":RANG:AUTO %s;", "OFF", &Autorang, nullptr, 0, ":RANG:AUTO OFF;"},
    {":RANG:AUTO %s;", "ONCE", &Autorang, nullptr, 0, ":RANG:AUTO ONCE;"},
    {":RANG:AUTO %s;", "1", &Autorang, nullptr, kUnchanged, ""},
    // An unknown word in a text without '%' traces the text itself.
    {":TRIG:SOUR X;", "TTL1", &TrigSource, nullptr, kUnchanged, ":TRIG:SOUR X;"},
};

TEST_F(Instrument, WordSettings) {
    for (const auto &c : kWordCases) {
        viCustomRestoreInitialState();
        trace_sink_clear();
        // The seed 77 equals kUnchanged and no known word stores it. A row with an unknown word
        // therefore passes only if the variable was left alone.
        if (c.intVar)
            *c.intVar = (ViInt32)kUnchanged;
        else
            *c.realVar = kUnchanged;
        EXPECT_EQ(viCustomPrintf(1, c.text, c.word), VI_SUCCESS);
        double got = c.intVar ? (double)*c.intVar : *c.realVar;
        EXPECT_EQ(got, c.stored) << c.text << " " << c.word;
        EXPECT_EQ(LastPrintCode, 0);
        // An unknown word after a "%s" text still writes a second line, an empty one. The list
        // must have two entries, so no line at all would fail.
        EXPECT_EQ(trace_sink_lines(), (Lines{"viPrintf called", c.line}))
            << c.text << " " << c.word;
    }
}

// ":RANG:AUTO " with a number in the text reads no argument (none is passed
// here): the integer part of the number, 0 when the text begins with none;
// the line is the text itself.
TEST_F(Instrument, AutoRangeNumberInText) {
    // The number is read as a real and then cut towards zero, so 3.9 gives 3, -2.5 gives -2 and
    // 1e2 gives 100. "0x10" gives 0 because reading stops at the x. 9e99 does not fit a ViInt32
    // and is held at its largest value, 2147483647.
    const struct {
        const char *text;
        ViInt32 stored;
    } cases[] = {
        {":RANG:AUTO 2;", 2},
        {":RANG:AUTO 1", 1},
        {":RANG:AUTO 3.9;", 3},
        {":RANG:AUTO -2.5;", -2},
        {":RANG:AUTO 1e2;", 100},
        {":RANG:AUTO 0x10;", 0},
        {":RANG:AUTO 9e99;", 2147483647},
        {":RANG:AUTO ON;", 0},
        {":RANG:AUTO ;", 0},
        {":RANG:AUTO ", 0},
    };
    for (const auto &c : cases) {
        viCustomRestoreInitialState();
        trace_sink_clear();
        // Differs from the stored value of each row, including the rows that expect 0, so a text
        // that was skipped would be noticed.
        Autorang = 77;
        EXPECT_EQ(viCustomPrintf(1, c.text), VI_SUCCESS);
        EXPECT_EQ(Autorang, c.stored) << c.text;
        EXPECT_EQ(trace_sink_lines(), (Lines{"viPrintf called", c.text})) << c.text;
    }
}

struct FunctionCase {
    const char *text;
    ViInt32 value; // kNoFunction: MultFunct unchanged
};
// Used both as the seed and as the expected value of rows that must not match, so it has to stay
// different from the codes in the table.
constexpr ViInt32 kNoFunction = -99;

// The text has to match in full, with its semicolon and nothing after it: "DCV" and "TEMP;;"
// select nothing. The codes are not consecutive, 5 being followed by 101, so they cannot be worked
// out from the position in the table.
const FunctionCase kFunctionCases[] = {
    {"DCV;", 1},
    {"ACV;", 2},
    {"DCA;", 3},
    {"ACA;", 4},
    {"2WRES;", 5},
    {"4WRES;", 101},
    {"FREQ;", 104},
    {"PERD;", 105},
    {"ACDCV;", 106},
    {"ACDCA;", 107},
    {"TEMP;", 108},
    {"DCV", kNoFunction},
    {"dcv;", kNoFunction},
    {"DCV; ", kNoFunction},
    {"TEMP;;", kNoFunction},
};

TEST_F(Instrument, FunctionWords) {
    for (const auto &c : kFunctionCases) {
        // Seeding MultFunct is enough here; the other variables are not looked at, so no restore
        // is needed between cases.
        MultFunct = kNoFunction;
        trace_sink_clear();
        EXPECT_EQ(write(c.text), VI_SUCCESS);
        EXPECT_EQ(MultFunct, c.value) << c.text;
        EXPECT_EQ(LastPrintCode, 0);
        EXPECT_EQ(trace_sink_lines(), (Lines{"viPrintf called", c.text}));
    }
}

struct InertCase {
    // Equal to the text unless the text holds a '%', in which case the line is empty.
    const char *text;
    const char *line;
};

// ":PWLN;FREQ?" belongs here although it looks like a query: the formatted write gives it no code,
// and it is viCustomQueryf that answers this spelling. "*RST" is in the table because it leaves
// the settings as they are.
const InertCase kInertCases[] = {
    {"*RST", "*RST"},
    {":OPER:CH:ALL:OFF;", ":OPER:CH:ALL:OFF;"},
    {"*CLS;*ESE 1;*SRE 32", "*CLS;*ESE 1;*SRE 32"},
    {"*OPC", "*OPC"},
    {":SYST:ERR?", ":SYST:ERR?"},
    {":TRANS:TYPE %s;", ""},
    {":TC:TYPE %s;", ""},
    {":PWLN;FREQ?", ":PWLN;FREQ?"},
    {"", ""},
};

TEST_F(Instrument, CommandsThatChangeNothing) {
    // Some settings first, so that a reset would show.
    viCustomPrintf(1, ":RANG %le;", 3.0);
    viCustomPrintf(1, ":TRIG:SOUR %s;", "EXT");
    write("ACA;");
    for (const auto &c : kInertCases) {
        // Leaves code 30 pending before each case, so the check for 0 shows that an inert text
        // cancels the query instead of finding a code that was 0 already.
        write("FETC?");
        std::vector<double> before = snapshot();
        trace_sink_clear();
        // The spare argument is an empty text, as after "*RST".
        EXPECT_EQ(viCustomPrintf(1, c.text, "TC"), VI_SUCCESS);
        EXPECT_EQ(LastPrintCode, 0) << c.text;
        before[0] = 0; // only the query code changes
        EXPECT_EQ(snapshot(), before) << c.text;
        EXPECT_EQ(trace_sink_lines(), (Lines{"viPrintf called", c.line})) << c.text;
    }
    // After the whole table the three settings made at the start still stand: range 3.0, EXT as 2
    // and "ACA;" as 4.
    EXPECT_EQ(Range, 3.0);
    EXPECT_EQ(TrigSource, 2);
    EXPECT_EQ(MultFunct, 4);
}

// ---- query codes ----

struct CodeCase {
    const char *text;
    ViInt32 code;
};

// Spelling decides the code, irregularities included. The delay query has no leading colon, so
// "TRIG:DEL?" is 25 but ":TRIG:DEL?" is 0. The power line query is coded with a colon,
// ":PWLN:FREQ?" as 19, while its setting uses a semicolon. No row expects 16.
const CodeCase kCodeCases[] = {
    {"*IDN?", 1},
    {"*TST?", 2},
    {":RANG:AUTO?", 3},
    {":RES?", 4},
    {":TRIG:SOUR?", 5},
    {":AC:MINFREQ?", 6},
    {":AC:MAXFREQ?", 7},
    {":FREQ:VOLT:RANGE?", 8},
    {":TRANS:TYPE?", 9},
    {":TC:TYPE?", 10},
    {":TC:REFJ:TYPE?", 11},
    {":TC:REFJ:FIXED?", 12},
    {":RTD:ALPHA?", 13},
    {":RTD:RES?", 14},
    {":THERM:RES?", 15},
    {":%s:APER:UNITS?", 17},
    {":ZERO:AUTO?", 18},
    {":PWLN:FREQ?", 19},
    {":SAMP:COUN?", 20},
    {":SAMP:SOUR?", 21},
    {":SAMP:INT?", 22},
    {":TRIG:COUN?", 23},
    {":TRIG:DEL:AUTO?", 24},
    {"TRIG:DEL?", 25},
    {":TRIG:SLOP?", 26},
    {":MEASCOM:DEST?", 27},
    {"FUNC?", 28},
    {"RANGEQUERY?", 29},
    {"FETC?", 30},
    // not queries
    {":PWLN;FREQ?", 0},
    {":TRIG:DEL?", 0},
    {"fetc?", 0},
    {"FETC? ", 0},
    {":%s:APER?", 0},
};

TEST_F(Instrument, QueryCodes) {
    for (const auto &c : kCodeCases) {
        // -1 is no expected code, so the rows that expect 0 prove that the write set it rather
        // than skipped it.
        LastPrintCode = -1;
        trace_sink_clear();
        std::vector<double> before = snapshot();
        EXPECT_EQ(write(c.text), VI_SUCCESS);
        EXPECT_EQ(LastPrintCode, c.code) << c.text;
        // Element 0 takes the new code before the comparison, so the check says that a query
        // changes the pending code and nothing else.
        before[0] = LastPrintCode;
        EXPECT_EQ(snapshot(), before) << c.text;
        // ":%s:APER:UNITS?" holds a '%' and so traces an empty line.
        std::string line = std::strchr(c.text, '%') ? "" : c.text;
        EXPECT_EQ(trace_sink_lines(), (Lines{"viPrintf called", line})) << c.text;
    }
    // A setting sent after a query drops that query: the code goes from 30 to 0, and a read after
    // it would no longer fetch a reading.
    write("FETC?");
    EXPECT_EQ(LastPrintCode, 30);
    viCustomPrintf(1, ":RANG %le;", 2.0);
    EXPECT_EQ(LastPrintCode, 0);
}

// ---- answers of the formatted read ----

enum Shape { INT, SHORT, REAL, WORD, NONE };

struct ReadCase {
    const char *query;
    // Runs after the restore and before the query, as the query must be the last write for its
    // answer to be pending. Null means that the initial state is what is asked for. The lambdas
    // capture nothing, so they convert to this plain pointer.
    void (*prepare)();
    Shape shape;
    double number; // integer, short or real answer
    const char *word;
    // The number expected in the first place of a word answer; not used for the other shapes.
    ViInt32 count;
    // Null means that no answer line may be written.
    const char *line;
};

const ReadCase kReadCases[] = {
    {"*TST?", nullptr, SHORT, 0, nullptr, 0, ">>> 0"},
    {":RANG:AUTO?", nullptr, INT, 0, nullptr, 0, ">>> 0"},
    {":RANG:AUTO?", [] { viCustomPrintf(1, ":RANG:AUTO %s;", "ON"); }, INT, 1, nullptr, 0, ">>> 1"},
    {":TRIG:SOUR?", nullptr, WORD, 0, "IMM", 4, ">>> IMM"},
    {":TRIG:SOUR?", [] { viCustomPrintf(1, ":TRIG:SOUR %s;", "EXT"); }, WORD, 0, "EXT", 4,
     ">>> EXT"},
    {":TRIG:SOUR?", [] { TrigSource = 3; }, WORD, 0, "SW", 3, ">>> SW"},
    {":AC:MINFREQ?", nullptr, REAL, 10.0, nullptr, 0, ">>> 1.000000e+01"},
    {":AC:MAXFREQ?", nullptr, REAL, 100000.0, nullptr, 0, ">>> 1.000000e+05"},
    {":SAMP:COUN?", nullptr, INT, 1, nullptr, 0, ">>> 1"},
    {":SAMP:COUN?", [] { viCustomPrintf(1, ":SAMP:COUN %d;", 7); }, INT, 7, nullptr, 0, ">>> 7"},
    {":SAMP:SOUR?", nullptr, WORD, 0, "IMM", 4, ">>> IMM"},
    {":SAMP:SOUR?", [] { SampleTrigger = 3; }, WORD, 0, "SW", 3, ">>> SW"},
    {":SAMP:INT?", nullptr, REAL, 0.001, nullptr, 0, ">>> 1.000000e-03"},
    {":TRIG:COUN?", nullptr, INT, 1, nullptr, 0, ">>> 1"},
    {":TRIG:DEL:AUTO?", nullptr, INT, 0, nullptr, 0, ">>> 0"},
    {":TRIG:DEL:AUTO?", [] { viCustomPrintf(1, ":TRIG:DEL %s;", "ON"); }, INT, 1, nullptr, 0,
     ">>> 1"},
    {":TRIG:DEL:AUTO?", [] { viCustomPrintf(1, ":TRIG:DEL %s;", "OFF"); }, INT, 0, nullptr, 0,
     ">>> 0"},
    {":TRIG:DEL:AUTO?", [] { viCustomPrintf(1, ":TRIG:DEL %le;", 0.5); }, INT, 0, nullptr, 0,
     ">>> 0"},
    {"TRIG:DEL?", nullptr, REAL, 0.0, nullptr, 0, ">>> 0.000000e+00"},
    {"TRIG:DEL?", [] { viCustomPrintf(1, ":TRIG:DEL %s;", "OFF"); }, REAL, -2.0, nullptr, 0,
     ">>> -2.000000e+00"},
    {":TRIG:SLOP?", nullptr, WORD, 0, "POS", 4, ">>> POS"},
    {":TRIG:SLOP?", [] { TrigSlope = 1; }, WORD, 0, "NEG", 4, ">>> NEG"},
    {":MEASCOM:DEST?", nullptr, WORD, 0, "NONE", 5, ">>> NONE"},
    {":MEASCOM:DEST?", [] { MeasurementCompleteDestination = 2; }, WORD, 0, "EXT", 4, ">>> EXT"},
    // "FUNC?" counts the word without its NUL.
    {"FUNC?", nullptr, WORD, 0, "DCV", 3, ">>> DCV"},
    {"FUNC?", [] { MultFunct = 2; }, WORD, 0, "ACV", 3, ">>> ACV"},
    {"FUNC?", [] { MultFunct = 5; }, WORD, 0, "2WRES", 5, ">>> 2WRES"},
    {"FUNC?", [] { MultFunct = 101; }, WORD, 0, "4WRES", 5, ">>> 4WRES"},
    {"FUNC?", [] { MultFunct = 104; }, WORD, 0, "FREQ", 4, ">>> FREQ"},
    {"FUNC?", [] { MultFunct = 105; }, WORD, 0, "PERD", 4, ">>> PERD"},
    {"FUNC?", [] { MultFunct = 106; }, WORD, 0, "ACDCV", 5, ">>> ACDCV"},
    {"FUNC?", [] { MultFunct = 107; }, WORD, 0, "ACDCA", 5, ">>> ACDCA"},
    {"FUNC?", [] { MultFunct = 108; }, WORD, 0, "TEMP", 4, ">>> TEMP"},
    {"RANGEQUERY?", nullptr, REAL, 1.0, nullptr, 0, ">>> 1.000000e+00"},
    {"RANGEQUERY?", [] { viCustomPrintf(1, ":RANG %le;", 1000.0); }, REAL, 1000.0, nullptr, 0,
     ">>> 1.000000e+03"},
    {"FETC?", [] { Range = 0.0; }, REAL, 0.0, nullptr, 0, ">>> 0.000000e+00"},
    // Answered by the raw read or the query function, or no query at all.
    {"*IDN?", nullptr, NONE, 0, nullptr, 0, nullptr},
    {":RES?", nullptr, NONE, 0, nullptr, 0, nullptr},
    {":FREQ:VOLT:RANGE?", nullptr, NONE, 0, nullptr, 0, nullptr},
    {":TC:TYPE?", nullptr, NONE, 0, nullptr, 0, nullptr},
    {":ZERO:AUTO?", nullptr, NONE, 0, nullptr, 0, nullptr},
    {":PWLN:FREQ?", nullptr, NONE, 0, nullptr, 0, nullptr},
    {":%s:APER:UNITS?", nullptr, NONE, 0, nullptr, 0, nullptr},
};

// Reads the pending answer into guarded places and checks it, its size and
// its line.
void checkAnswer(Shape shape, double number, const char *word, ViInt32 count, const char *line,
                 const std::string &what, ViStatus (*read)(Guarded &, Guarded &)) {
    // New places for each read, so bytes from an earlier answer cannot pass as this one. A number
    // goes to the first place; a word puts its count there and its text in the second.
    Guarded first, second;
    trace_sink_clear();
    EXPECT_EQ(read(first, second), VI_SUCCESS) << what;
    // Taken right after the read, before anything else can add a line. The caller may still look
    // at the sink, since it is not cleared again here.
    Lines lines = trace_sink_lines();
    switch (shape) {
    case INT:
        EXPECT_EQ(first.value<ViInt32>(), (ViInt32)number) << what;
        EXPECT_TRUE(first.untouchedBeyond(sizeof(ViInt32))) << what;
        // The second place was passed too, so this shows that a numeric answer writes through the
        // first pointer alone.
        EXPECT_TRUE(second.untouchedBeyond(0)) << what;
        break;
    case SHORT:
        // Just two bytes may change. Writing a ViInt32 here would overrun a caller that passes a
        // ViInt16.
        EXPECT_EQ(first.value<ViInt16>(), (ViInt16)number) << what;
        EXPECT_TRUE(first.untouchedBeyond(sizeof(ViInt16))) << what;
        EXPECT_TRUE(second.untouchedBeyond(0)) << what;
        break;
    case REAL:
        EXPECT_EQ(first.value<ViReal64>(), number) << what;
        EXPECT_TRUE(first.untouchedBeyond(sizeof(ViReal64))) << what;
        EXPECT_TRUE(second.untouchedBeyond(0)) << what;
        break;
    case WORD:
        EXPECT_EQ(first.value<ViInt32>(), count) << what;
        EXPECT_TRUE(first.untouchedBeyond(sizeof(ViInt32))) << what;
        EXPECT_STREQ(second.place<char>(), word) << what;
        // The size comes from the word and not from count, since the NUL is written even where
        // count leaves it out: for "DCV" the count is 3 but four bytes change.
        EXPECT_TRUE(second.untouchedBeyond(std::strlen(word) + 1)) << what;
        break;
    case NONE:
        // The call still returns VI_SUCCESS when there is no answer, so untouched places are the
        // sign of it.
        EXPECT_TRUE(first.untouchedBeyond(0)) << what;
        EXPECT_TRUE(second.untouchedBeyond(0)) << what;
        break;
    }
    // Taking back() needs at least one line. With Log2 on the "called" line is there even when
    // nothing is answered, so a caller of this helper must keep that switch on.
    if (line)
        EXPECT_EQ(lines.back(), line) << what;
    else
        EXPECT_NE(lines.back().rfind(">>>", 0), 0u) << what << ": no answer line";
}

TEST_F(Instrument, FormattedReadAnswers) {
    for (const auto &c : kReadCases) {
        viCustomRestoreInitialState();
        if (c.prepare)
            c.prepare();
        write(c.query);
        // The read format is never looked at: "%d" gets the same answer.
        for (const char *fmt : {"%ld", "%d"}) {
            // The read callback is a plain function pointer, so its lambda may capture nothing. A
            // static variable can be used without capture, and the assignment below renews it for
            // each format.
            static const char *readFmt;
            readFmt = fmt;
            checkAnswer(c.shape, c.number, c.word, c.count, c.line,
                        std::string(c.query) + " read with " + fmt, [](Guarded &a, Guarded &b) {
                            return viCustomScanf(1, readFmt, a.place<ViInt32>(), b.place<char>());
                        });
        }
        // checkAnswer clears the sink before the read, so the first line left belongs to the last
        // read. The two reads in a row also show that answering does not use up the query.
        EXPECT_EQ(trace_sink_lines().front(), "viScanf called");
    }
}

TEST_F(Instrument, ReadAfterANonQueryAnswersTheErrorQuery) {
    // This text has no query code and leaves LastPrintCode at 0; a formatted read then gives the
    // error answer. Any other text without a code leads to the same answer.
    write(":SYST:ERR?");
    ViInt32 code = 99;
    char message[32];
    // A fill other than 0 shows that the second place is not written, not even with an empty
    // string.
    std::memset(message, 0x5A, sizeof message);
    trace_sink_clear();
    EXPECT_EQ(viCustomScanf(1, "%ld,%t", &code, message), VI_SUCCESS);
    EXPECT_EQ(code, 0);
    for (unsigned char b : message)
        EXPECT_EQ(b, 0x5A);
    // The literal line, although the value written is 0.
    EXPECT_EQ(trace_sink_lines(), (Lines{"viScanf called", ">>> 10"}));
}

TEST_F(Instrument, PendingQueryIsAnsweredUntilTheNextWrite) {
    viCustomPrintf(1, ":AC:MINFREQ %le;", 12.5);
    write(":AC:MINFREQ?");
    ViReal64 res = 0, a = 0, b = 0;
    // Answered at once from its own text. The pending code stays 6, that of ":AC:MINFREQ?", so the
    // two reads below both return 12.5 and not the resolution.
    ViStatus st = viCustomQueryf(1, ":RES?", "%le", &res);
    EXPECT_EQ(st, VI_SUCCESS);
    EXPECT_EQ(res, 0.01);
    EXPECT_EQ(LastPrintCode, 6);
    viCustomScanf(1, "%le", &a);
    viCustomScanf(1, "%le", &b);
    EXPECT_EQ(a, 12.5);
    EXPECT_EQ(b, 12.5);
}

TEST_F(Instrument, MadeUpReadings) {
    viCustomPrintf(1, ":RANG %le;", 2.0);
    for (unsigned seed : {1u, 7u, 12345u}) {
        srand(seed);
        // A reading is Range times a draw divided by 32767.0, so with Range 2.0 a draw of 0 gives
        // 0.0 and 32767 gives 2.0. Seeding again with the same number makes the instrument repeat
        // this draw, which holds only while the write draws nothing and the read draws once.
        double expected = 2.0 * ((double)viCustomRandom() / 32767.0);
        srand(seed);
        write("FETC?");
        ViReal64 reading = -1;
        viCustomScanf(2, "%le", &reading); // another session: one instrument behind all
        EXPECT_EQ(reading, expected);
    }
    // Repeated reads of one "FETC?" each draw anew, within 0..Range.
    viCustomPrintf(1, ":RANG %le;", 1.0);
    write("FETC?");
    std::vector<double> readings;
    for (int i = 0; i < 20; ++i) {
        // -1 lies outside the allowed range, so a read that wrote nothing fails the check below.
        ViReal64 r = -1;
        viCustomScanf(1, "%le", &r);
        EXPECT_GE(r, 0.0);
        EXPECT_LE(r, 1.0);
        readings.push_back(r);
    }
    // The count equals the size only if all 20 readings are the same, which would mean that the
    // value was drawn once and kept.
    EXPECT_NE(std::count(readings.begin(), readings.end(), readings[0]), (long)readings.size());
    for (int i = 0; i < 10000; ++i) {
        // The bounds must hold even where the C library's rand gives larger numbers, because the
        // reading divides by 32767.0 and would otherwise exceed Range. ASSERT ends the test at the
        // first bad draw instead of reporting thousands.
        int r = viCustomRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

// ---- answers of the query function ----

struct QueryCase {
    // The fields mean the same as in ReadCase, but the query goes out and is answered in one
    // viCustomQueryf call.
    const char *query;
    void (*prepare)();
    Shape shape;
    double number;
    const char *word;
    ViInt32 count;
    const char *line;
};

// Several texts that get a code from the formatted write are answered here and not by the
// formatted read. The power line query needs the semicolon here; with a colon it gets no answer.
// ":TC:TYPE?" returns an empty word with count 1, the NUL alone, even after a type was set.
// "*ESR?" returns ESRreturn as a ViInt16, sign kept.
const QueryCase kQueryCases[] = {
    {":RES?", nullptr, REAL, 0.01, nullptr, 0, ">>> 1.000000e-02"},
    {":RES?", [] { viCustomPrintf(1, ":RES %le;", 0.5); }, REAL, 0.5, nullptr, 0,
     ">>> 5.000000e-01"},
    {":%s:APER:UNITS?", nullptr, INT, 1, nullptr, 0, ">>> 1"},
    // One ViInt32 place only: 0 while off, non-zero otherwise; the line names the word.
    {":ZERO:AUTO?", nullptr, INT, 0, nullptr, 0, ">>> OFF"},
    {":ZERO:AUTO?", [] { viCustomPrintf(1, ":ZERO:AUTO %s;", "ON"); }, INT, 1, nullptr, 0,
     ">>> ON"},
    {":ZERO:AUTO?", [] { viCustomPrintf(1, ":ZERO:AUTO %s;", "ONCE"); }, INT, 2, nullptr, 0,
     ">>> ONCE"},
    {":TRANS:TYPE?", nullptr, WORD, 0, "TC", 3, ">>> TC"},
    {":TRANS:TYPE?", [] { TransducerType = 2; }, WORD, 0, "THERM", 6, ">>> THERM"},
    {":TRANS:TYPE?", [] { TransducerType = 3; }, WORD, 0, "RTD", 4, ">>> RTD"},
    {":TRANS:TYPE?", [] { TransducerType = 4; }, WORD, 0, "FRTD", 5, ">>> FRTD"},
    {":TC:REFJ:TYPE?", nullptr, WORD, 0, "INT", 4, ">>> INT"},
    {":TC:REFJ:TYPE?", [] { viCustomPrintf(1, ":TC:REFJ:TYPE %s;", "FIX"); }, WORD, 0, "FIX", 4,
     ">>> FIX"},
    {":TC:TYPE?", nullptr, WORD, 0, "", 1, ">>> "},
    {":TC:TYPE?", [] { viCustomPrintf(1, ":TC:TYPE %s;", "J"); }, WORD, 0, "", 1, ">>> "},
    {":FREQ:VOLT:RANGE?", nullptr, REAL, 1.0, nullptr, 0, ">>> 1.000000e+00"},
    {":TC:REFJ:FIXED?", nullptr, REAL, 0.0, nullptr, 0, ">>> 0.000000e+00"},
    {":RTD:RES?", nullptr, REAL, 0.01, nullptr, 0, ">>> 1.000000e-02"},
    {":RTD:ALPHA?", nullptr, REAL, 0.0, nullptr, 0, ">>> 0.000000e+00"},
    {":RTD:ALPHA?", [] { viCustomPrintf(1, ":RTD:ALPHA %le;", 0.00385); }, REAL, 0.00385, nullptr,
     0, ">>> 3.850000e-03"},
    {":THERM:RES?", nullptr, REAL, 0.1, nullptr, 0, ">>> 1.000000e-01"},
    {":%s:APER?", nullptr, REAL, 1e-05, nullptr, 0, ">>> 1.000000e-05"},
    {":PWLN;FREQ?", nullptr, REAL, 50.0, nullptr, 0, ">>> 5.000000e+01"},
    {":PWLN;FREQ?", [] { viCustomPrintf(1, ":PWLN;FREQ %le;", 60.0); }, REAL, 60.0, nullptr, 0,
     ">>> 6.000000e+01"},
    {"*ESR?", nullptr, SHORT, 0, nullptr, 0, ">>> 0"},
    {"*ESR?", [] { ESRreturn = 32; }, SHORT, 32, nullptr, 0, ">>> 32"},
    {"*ESR?", [] { ESRreturn = -1; }, SHORT, -1, nullptr, 0, ">>> -1"},
    // Texts that the query function does not answer.
    {":PWLN:FREQ?", nullptr, NONE, 0, nullptr, 0, nullptr},
    {"FETC?", nullptr, NONE, 0, nullptr, 0, nullptr},
    {"*IDN?", nullptr, NONE, 0, nullptr, 0, nullptr},
    {":res?", nullptr, NONE, 0, nullptr, 0, nullptr},
};

TEST_F(Instrument, QueryFunctionAnswers) {
    for (const auto &c : kQueryCases) {
        viCustomRestoreInitialState();
        // Some rows set ESRreturn to 32 or -1, so it goes back to 0 before each case along with
        // the state.
        ESRreturn = 0;
        if (c.prepare)
            c.prepare();
        write("TRIG:DEL?"); // a pending query that the query function leaves alone
        // Static for the same reason as readFmt above: the lambda must not capture anything.
        static const char *query;
        query = c.query;
        checkAnswer(c.shape, c.number, c.word, c.count, c.line, c.query,
                    [](Guarded &a, Guarded &b) {
                        return viCustomQueryf(1, query, "%ld", a.place<ViInt32>(), b.place<char>());
                    });
        // Still 25, the code of "TRIG:DEL?", whether or not the query function knew the text.
        EXPECT_EQ(LastPrintCode, 25) << c.query;
    }
}

TEST_F(Instrument, AutoZeroQueryUsesOnlyThePlacePassed) {
    viCustomPrintf(1, ":ZERO:AUTO %s;", "ON");
    Guarded place;
    // Exactly the driver's call: one pointer after the read format.
    EXPECT_EQ(viCustomQueryf(1, ":ZERO:AUTO?", "%ld", place.place<ViInt32>()), VI_SUCCESS);
    // Just non-zero is required, since the number passed back stands for on or off. The other
    // query tests always hand over two places; this call has one, so an answer that took a second
    // pointer would read an argument that is not there.
    EXPECT_NE(place.value<ViInt32>(), 0);
    EXPECT_TRUE(place.untouchedBeyond(sizeof(ViInt32)));
}

// ---- trace lines and their switches ----

struct SwitchCase {
    int log2;
    int log3;
    // With Log3 on, one viCustomQueryf call traces both its text and its answer, where a write and
    // a read trace one each.
    Lines query;   // viCustomQueryf ":RES?"
    Lines setting; // viCustomPrintf ":RANG %le;" 10.0
    Lines read;    // viCustomScanf after "FETC?" with Range 0
    Lines raw;     // viCustomRead after "*IDN?"
};

// The four on and off combinations. Log2 controls the "called" lines and Log3 the texts and
// answers, independently of each other, and with both on the "called" line comes first.
const SwitchCase kSwitchCases[] = {
    {1,
     1,
     {"viQuery called", ":RES?", ">>> 1.000000e-02"},
     {"viPrintf called", ":RANG 1.000000e+01;"},
     {"viScanf called", ">>> 0.000000e+00"},
     {"viRead called", ">>> MULTIMETR"}},
    {1, 0, {"viQuery called"}, {"viPrintf called"}, {"viScanf called"}, {"viRead called"}},
    {0,
     1,
     {":RES?", ">>> 1.000000e-02"},
     {":RANG 1.000000e+01;"},
     {">>> 0.000000e+00"},
     {">>> MULTIMETR"}},
    {0, 0, {}, {}, {}, {}},
};

TEST_F(Instrument, TraceLinesFollowTheSwitches) {
    for (const auto &c : kSwitchCases) {
        viCustomRestoreInitialState();
        trace_sink_switches(0, c.log2, c.log3, 0);
        std::string what = "Log2=" + std::to_string(c.log2) + " Log3=" + std::to_string(c.log3);
        ViReal64 v = 0;

        trace_sink_clear();
        viCustomQueryf(1, ":RES?", "%le", &v);
        EXPECT_EQ(trace_sink_lines(), c.query) << what;

        trace_sink_clear();
        viCustomPrintf(1, ":RANG %le;", 10.0);
        EXPECT_EQ(trace_sink_lines(), c.setting) << what;
        EXPECT_EQ(Range, 10.0) << what; // the state changes whatever the switches
        // tempstring receives the formatted part, from the conversion to the end of the text, even
        // when Log3 is off and no line shows it.
        EXPECT_STREQ(tempstring, "1.000000e+01;") << what;

        // Range 0 makes the random reading 0 whatever is drawn, so the answer line can be a fixed
        // text.
        Range = 0.0;
        viCustomPrintf(1, "FETC?", 0);
        // Cleared after the "FETC?" write, so that only the lines of the read remain to be
        // compared.
        trace_sink_clear();
        viCustomScanf(1, "%le", &v);
        EXPECT_EQ(trace_sink_lines(), c.read) << what;

        viCustomPrintf(1, "*IDN?", 0);
        ViByte buf[16];
        ViUInt32 n = 0;
        trace_sink_clear();
        viCustomRead(1, buf, sizeof buf, &n);
        EXPECT_EQ(trace_sink_lines(), c.raw) << what;
        // The count of 9 is the length of "MULTIMETR" without a NUL and does not depend on the
        // switches.
        EXPECT_EQ(n, 9u) << what;
    }
    // Every line goes to the console: text box 17 of the main panel, appended.
    trace_sink_switches(0, 1, 1, 0);
    trace_sink_clear();
    write("*RST");
    // Goes through the recorded calls instead of the line texts, to check where each line was
    // sent. The expected panel is read from testpanel, which SetUp sets to 4.
    for (const auto &call : trace_sink_calls()) {
        EXPECT_EQ(call.panel, testpanel);
        EXPECT_EQ(call.control, 17);
        EXPECT_EQ(call.index, -1);
    }
}

TEST_F(Instrument, SwitchesOnlyGateLines) {
    // Starts from a restore so that both runs begin alike, and ends with a query so that the
    // snapshot includes a pending code, 23, as well as the settings.
    auto run = [] {
        viCustomRestoreInitialState();
        viCustomPrintf(1, ":RANG %le;", 5.0);
        viCustomPrintf(1, ":TRIG:SOUR %s;", "SW");
        viCustomPrintf(1, ":SAMP:COUN %d;", 3);
        viCustomPrintf(1, "PERD;", 0);
        viCustomPrintf(1, ":TRIG:COUN?", 0);
        return snapshot();
    };
    trace_sink_switches(1, 1, 1, 1);
    std::vector<double> on = run();
    trace_sink_switches(0, 0, 0, 0);
    // Removes the lines of the first run; without it the final check for an empty sink would fail.
    trace_sink_clear();
    std::vector<double> off = run();
    EXPECT_EQ(on, off);
    EXPECT_TRUE(trace_sink_lines().empty());
}

// ---- mends ----

TEST_F(Instrument, FixedRangeLeavesAutoRange) {
    ViInt32 autoRange = -1;
    viCustomPrintf(1, ":RANG:AUTO %s;", "ON");
    write(":RANG:AUTO?");
    viCustomScanf(1, "%ld", &autoRange);
    EXPECT_EQ(autoRange, 1);
    // Setting a range by value also stores 0 in Autorang. Both variables must change together, or
    // the instrument would report auto range while it holds a fixed range.
    viCustomPrintf(1, ":RANG %le;", 100.0);
    write(":RANG:AUTO?");
    viCustomScanf(1, "%ld", &autoRange);
    EXPECT_EQ(autoRange, 0);
    EXPECT_EQ(Range, 100.0);
    // The auto-range words other than "ON" leave auto range and keep the range.
    viCustomPrintf(1, ":RANG:AUTO %s;", "ON");
    viCustomPrintf(1, ":RANG:AUTO %s;", "ONCE");
    // "ONCE" turns auto range off and leaves the 100.0 set earlier, so it is handled like "OFF"
    // and picks no new range.
    EXPECT_EQ(Autorang, 0);
    EXPECT_EQ(Range, 100.0);
}

TEST_F(Instrument, LongCommandTextsAreCut) {
    struct {
        std::string text;
        // The limit is 254 characters plus a NUL, 255 in all. In the second case ":RANG " and 244
        // letters take 250, so just "1.50" of the 13-character value is left.
        std::string line; // expected line
    } cases[] = {
        // The part before '%' alone is longer than the line.
        {":RANG " + std::string(400, 'x') + "%le;",
         (":RANG " + std::string(400, 'x')).substr(0, 254)},
        // The value is cut at the end of the line.
        {":RANG " + std::string(244, 'y') + "%le;",
         (":RANG " + std::string(244, 'y') + "1.500000e+00;").substr(0, 254)},
        // Exactly fits: 241 + 13 = 254 characters.
        {":RANG " + std::string(235, 'z') + "%le;",
         ":RANG " + std::string(235, 'z') + "1.500000e+00;"},
    };
    for (const auto &c : cases) {
        trace_sink_clear();
        EXPECT_EQ(viCustomPrintf(1, c.text.c_str(), 1.5), VI_SUCCESS);
        // Cutting concerns the line alone: the value comes from the argument and is stored whole,
        // even when none of it fits in the line.
        EXPECT_EQ(Range, 1.5);
        Lines lines = trace_sink_lines();
        // ASSERT, because the next checks index lines[1].
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], c.line);
        EXPECT_LE(lines[1].size(), 254u);
    }
    // Long texts of no setting are traced as they are.
    std::string other(600, 'q');
    trace_sink_clear();
    write(other.c_str());
    EXPECT_EQ(trace_sink_lines().back(), other);
}

// ---- raw read and write ----

struct RawReadCase {
    ViUInt32 count;
    // When false, VI_NULL is passed for the count, which the read must accept.
    bool withRetCount;
    ViUInt32 written;
};

// The bytes written are the smaller of count and 9: 4 asked for gives 4, 511 gives 9. A count of 0
// still reports 0.
const RawReadCase kRawReadCases[] = {
    {511, true, 9}, // the driver's call
    {9, true, 9},   {4, true, 4}, {1, true, 1}, {0, true, 0}, {511, false, 9}, {3, false, 3},
};

TEST_F(Instrument, RawReadAnswersTheIdentificationWithinCount) {
    write("*IDN?");
    for (const auto &c : kRawReadCases) {
        ViByte buf[512];
        std::memset(buf, 0xFF, sizeof buf);
        ViUInt32 n = 12345;
        // Read twice on purpose: the second read starts again from the first letter instead of
        // going on where a short read stopped.
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(viCustomRead(1, buf, c.count, c.withRetCount ? &n : VI_NULL), VI_SUCCESS);
            EXPECT_EQ(std::memcmp(buf, "MULTIMETR", c.written), 0) << c.count;
            // The byte after the answer keeps its fill, so no NUL is added. A caller that wants a
            // string has to end it itself, using the returned count.
            EXPECT_EQ(buf[c.written], 0xFF) << c.count;
            EXPECT_EQ(n, c.withRetCount ? c.written : 12345u) << c.count;
        }
    }
    // A query-function call in between does not change what is answered.
    ViReal64 res;
    viCustomQueryf(1, ":RES?", "%le", &res);
    ViByte buf[16];
    ViUInt32 n = 0;
    viCustomRead(1, buf, sizeof buf, &n);
    EXPECT_EQ(n, 9u);
    EXPECT_EQ(std::memcmp(buf, "MULTIMETR", 9), 0);
}

TEST_F(Instrument, RawReadAfterOtherTextsWritesNothing) {
    for (const char *text : {"FETC?", "*RST", "FUNC?", ""}) {
        write(text);
        ViByte buf[16];
        std::memset(buf, 0xFF, sizeof buf);
        // Neither the buffer nor the count is written after a text other than "*IDN?", yet the
        // status is VI_SUCCESS. A caller that needs to notice this must give the count a value
        // before the call.
        ViUInt32 n = 12345;
        trace_sink_clear();
        EXPECT_EQ(viCustomRead(1, buf, sizeof buf, &n), VI_SUCCESS);
        EXPECT_EQ(n, 12345u);
        for (ViByte b : buf)
            EXPECT_EQ(b, 0xFF);
        EXPECT_EQ(trace_sink_lines(), (Lines{"viRead called"})) << text;
    }
}

TEST_F(Instrument, RawWriteOnlyTraces) {
    // A pending "FETC?" makes the comparison stronger: a raw write must not cancel the query, as a
    // formatted write would.
    write("FETC?");
    std::vector<double> before = snapshot();
    trace_sink_clear();
    EXPECT_EQ(viCustomWrite(1, (ViConstBuf) "INIT;", 5, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(snapshot(), before);
    // The bytes "INIT;" are not traced although Log3 is on; the "called" line is the whole trace.
    EXPECT_EQ(trace_sink_lines(), (Lines{"viWrite called"}));
}

// ---- open and the forwarders to VISA ----

TEST_F(Instrument, OpenAndForwarders) {
    ViSession rm = VI_NULL, io = VI_NULL;
    ASSERT_EQ(viOpenDefaultRM(&rm), VI_SUCCESS);
    trace_sink_clear();
    EXPECT_EQ(viCustomOpen(rm, "GPIB0::22::INSTR", VI_NULL, VI_NULL, &io), VI_SUCCESS);
    EXPECT_NE(io, (ViSession)VI_NULL);
    EXPECT_EQ(viCustomOpen(rm, "NOSUCH0::1::INSTR", VI_NULL, VI_NULL, &io), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(viCustomOpen(rm, "GPIB0::99::INSTR", VI_NULL, VI_NULL, &io), VI_ERROR_INV_RSRC_NAME);
    // One line for each attempt, failed ones included, so the line does not depend on the result.
    // The error codes above tell a missing resource from a malformed name.
    EXPECT_EQ(trace_sink_lines(), (Lines{"viOpen called", "viOpen called", "viOpen called"}));

    ASSERT_EQ(viCustomOpen(rm, "GPIB0::22::INSTR", VI_NULL, VI_NULL, &io), VI_SUCCESS);
    // With the switches all on, the empty sink checked below means that these two forwarders trace
    // nothing, not that tracing was off.
    trace_sink_switches(1, 1, 1, 1);
    trace_sink_clear();
    EXPECT_EQ(viCustomSetAttribute(io, VI_ATTR_TMO_VALUE, 5000), VI_SUCCESS);
    EXPECT_EQ(viCustomSetBuf(io, VI_READ_BUF | VI_WRITE_BUF, 4000), VI_SUCCESS);
    // Errors must come back as VISA gives them. A forwarder that replaced the status would hide a
    // read-only attribute or, in the next call, an empty mask.
    EXPECT_EQ(viCustomSetAttribute(io, VI_ATTR_RD_BUF_SIZE, 1), VI_ERROR_ATTR_READONLY);
    EXPECT_EQ(viCustomSetBuf(io, 0, 4000), VI_ERROR_INV_MASK);
    EXPECT_TRUE(trace_sink_lines().empty());
    // Read back through VISA directly, to show that the values reached the session itself and were
    // not just accepted by the custom calls.
    ViUInt32 tmo = 0, size = 0;
    viGetAttribute(io, VI_ATTR_TMO_VALUE, &tmo);
    viGetAttribute(io, VI_ATTR_WR_BUF_SIZE, &size);
    EXPECT_EQ(tmo, 5000u);
    EXPECT_EQ(size, 4000u);
    EXPECT_EQ(viClose(io), VI_SUCCESS);
    // After the close the handle is invalid, and both forwarders pass that error on.
    EXPECT_EQ(viCustomSetAttribute(io, VI_ATTR_TMO_VALUE, 5000), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(viCustomSetBuf(io, VI_READ_BUF, 10), VI_ERROR_INV_OBJECT);
    viClose(rm);
}

TEST_F(Instrument, StateBeforeAnySettingIsTheInitialOne) {
    struct {
        const char *query;
        ViReal64 value;
    } reads[] = {{":AC:MINFREQ?", 10.0}, {":AC:MAXFREQ?", 100000.0}, {"RANGEQUERY?", 1.0}};
    // No setting is made, so the answers are those of the state SetUp restored. The seed of -1
    // differs from the expected values, so a missing answer cannot pass.
    for (const auto &r : reads) {
        ViReal64 v = -1;
        write(r.query);
        viCustomScanf(1, "%le", &v);
        EXPECT_EQ(v, r.value) << r.query;
    }
    ViReal64 pwln = -1;
    viCustomQueryf(1, ":PWLN;FREQ?", "%le", &pwln);
    EXPECT_EQ(pwln, 50.0);
}

TEST(InstrumentHeaders, CompileAndWorkFromC) {
    // A plain TEST has no SetUp, so the switches are set here. The C check looks at values and
    // status codes and needs no trace.
    trace_sink_switches(0, 0, 0, 0);
    EXPECT_EQ(headers_as_c_check(), 1);
    // The C check leaves "ACV;" selected and "FUNC?" pending, and no TearDown follows, so the
    // state is restored by hand.
    viCustomRestoreInitialState();
}

} // namespace
