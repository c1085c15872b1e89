// What the driver hands the instrument, call by call: for every attribute
// with an instrument callback and every word of its table, the exact format
// text, the argument with its type, the read format and the buffer size;
// and the legal values of every attribute with a table, at its bounds and
// just outside them. The expected texts and values are written out here, not
// taken from the driver's own tables, so a wrong word, command text or
// semicolon in the driver fails a case.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "driver_test_support.h"
#include "instrument_double.h"

using namespace drvtest;

namespace {

// ---- expected exchanges ----

Exchange Printf(const char *format) {
    // Only the format is set. The kind of call keeps the default of Exchange, which therefore
    // stands for a print; the builders for scans, queries and raw reads each set their own kind.
    Exchange e;
    e.format = format;
    return e;
}
Exchange PrintfText(const char *format, const char *text) {
    Exchange e = Printf(format);
    // The argument tag is part of the expectation, so a number passed where the command takes a
    // string fails even if the format text is right.
    e.argument = 's';
    e.text = text;
    return e;
}
Exchange PrintfInt(const char *format, long value) {
    Exchange e = Printf(format);
    // Tag 'd' goes with the integer field. The value is widened to long, which holds every
    // ViInt32.
    e.argument = 'd';
    e.integer = value;
    return e;
}
Exchange PrintfReal(const char *format, double value) {
    Exchange e = Printf(format);
    // Tag 'e' goes with the real field, so a double is told apart from an integer of the same
    // value: 5 and 5.0 are different exchanges.
    e.argument = 'e';
    e.real = value;
    return e;
}
Exchange Scanf(const char *readFormat) {
    Exchange e;
    e.call = Exchange::SCANF;
    e.format = readFormat;
    // In VISA formats "#" takes the buffer size from the argument list, so a string read has a
    // size to check and the driver must pass 512. The number formats carry none and leave the
    // count at its default.
    if (std::string(readFormat) == "%#s")
        e.count = 512;
    return e;
}
Exchange Queryf(const char *format, const char *readFormat) {
    Exchange e;
    e.call = Exchange::QUERYF;
    e.format = format;
    e.readFormat = readFormat;
    // The same rule as in Scanf: only the string read hands over a buffer size.
    if (std::string(readFormat) == "%#s")
        e.count = 512;
    return e;
}
// A raw read has no format, so the requested number of bytes is the only thing to compare.
Exchange Read(long count) {
    Exchange e;
    e.call = Exchange::READ;
    e.count = count;
    return e;
}

// ---- the attributes' words ----

struct Word {
    ViInt32 value;
    const char *word;
};

// The values are not contiguous. kBounds checks that the neighbours 0, 6, 100, 102, 103 and 109
// are refused, and RangeByTheFunctionsTable walks this same list to pick a range table for each
// function.
const Word kFunctions[] = {{1, "DCV"},     {2, "ACV"},     {3, "DCA"},    {4, "ACA"},
                           {5, "2WRES"},   {101, "4WRES"}, {104, "FREQ"}, {105, "PERD"},
                           {106, "ACDCV"}, {107, "ACDCA"}, {108, "TEMP"}};

const Word kTriggerSources[] = {{1, "IMM"},     {2, "EXT"},       {3, "SW"},      {111, "TTL0"},
                                {112, "TTL1"},  {113, "TTL2"},    {114, "TTL3"},  {115, "TTL4"},
                                {116, "TTL5"},  {117, "TTL6"},    {118, "TTL7"},  {119, "ECL0"},
                                {120, "ECL1"},  {131, "PXISTAR"}, {140, "RTSI0"}, {141, "RTSI1"},
                                {142, "RTSI2"}, {143, "RTSI3"},   {144, "RTSI4"}, {145, "RTSI5"},
                                {146, "RTSI6"}};

// Has the extra word INT for 10 and stops at PXISTAR, so RTSI0, value 140, is refused for this
// attribute.
const Word kSampleTriggers[] = {{1, "IMM"},    {2, "EXT"},    {3, "SW"},       {10, "INT"},
                                {111, "TTL0"}, {112, "TTL1"}, {113, "TTL2"},   {114, "TTL3"},
                                {115, "TTL4"}, {116, "TTL5"}, {117, "TTL6"},   {118, "TTL7"},
                                {119, "ECL0"}, {120, "ECL1"}, {131, "PXISTAR"}};

// Here -1 is a legal value with a word of its own, and neither IMM nor SW exists: 1 and 3 are
// refused.
const Word kCompletionDestinations[] = {
    {-1, "NONE"},  {2, "EXT"},    {111, "TTL0"},   {112, "TTL1"}, {113, "TTL2"},
    {114, "TTL3"}, {115, "TTL4"}, {116, "TTL5"},   {117, "TTL6"}, {118, "TTL7"},
    {119, "ECL0"}, {120, "ECL1"}, {131, "PXISTAR"}};

const Word kTransducers[] = {{1, "TC"}, {2, "THERM"}, {3, "RTD"}, {4, "FRTD"}};

// All 13 types share the empty word. Each write therefore carries an empty argument, and reading
// back cannot tell the types apart, which the read test allows for.
const Word kThermocoupleTypes[] = {{1, ""}, {2, ""}, {3, ""},  {4, ""},  {5, ""},  {6, ""}, {7, ""},
                                   {8, ""}, {9, ""}, {10, ""}, {11, ""}, {12, ""}, {13, ""}};

const Word kReferenceJunctions[] = {{1, "INT"}, {2, "FIX"}};
// Used only for writing. When read, the instrument's number is turned into 0 or 1, so ONCE does
// not come back as 2; kMappedReads covers that direction.
const Word kAutoZero[] = {{0, "OFF"}, {1, "ON"}, {2, "ONCE"}};
const Word kSlopes[] = {{0, "POS"}, {1, "NEG"}};

// An attribute whose value travels as a word: written with the command's
// "%s", read back by the word the instrument answers (auto-zero is read as a
// flag instead, below).
struct WordAttribute {
    const char *name;
    ViAttr id;
    const char *command;
    // A null pointer ends the test's round for this row after the write, so the read part needs no
    // expectation.
    const char *query; // VI_NULL: not read by its word
    // Both forms carry the same query text, but the double records one exchange for the first and
    // two for the second, so mixing them up fails the comparison.
    bool queryForm;    // one viCustomQueryf, else viCustomPrintf then viCustomScanf
    // A view of one of the arrays above, not a copy. Those arrays have static storage and so
    // outlive each row that refers to them.
    std::span<const Word> words;
};

// Query and command are matched as complete texts, and the query is also the key under which the
// scripted answer is filed. A new attribute needs its word table above and a row here to be
// covered.
const WordAttribute kWordAttributes[] = {
    {"trigger source", MULTIMETR_ATTR_TRIGGER_SOURCE, ":TRIG:SOUR %s;", ":TRIG:SOUR?", false,
     kTriggerSources},
    {"transducer", MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE, ":TRANS:TYPE %s;", ":TRANS:TYPE?", true,
     kTransducers},
    {"thermocouple type", MULTIMETR_ATTR_TEMP_TC_TYPE, ":TC:TYPE %s;", ":TC:TYPE?", true,
     kThermocoupleTypes},
    {"reference junction", MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE, ":TC:REFJ:TYPE %s;",
     ":TC:REFJ:TYPE?", true, kReferenceJunctions},
    {"sample trigger", MULTIMETR_ATTR_SAMPLE_TRIGGER, ":SAMP:SOUR %s;", ":SAMP:SOUR?", false,
     kSampleTriggers},
    {"trigger slope", MULTIMETR_ATTR_TRIGGER_SLOPE, ":TRIG:SLOP %s;", ":TRIG:SLOP?", false,
     kSlopes},
    {"auto zero", MULTIMETR_ATTR_AUTO_ZERO, ":ZERO:AUTO %s;", VI_NULL, true, kAutoZero},
    {"completion destination", MULTIMETR_ATTR_MEAS_COMPLETE_DEST, ":MEASCOM:DEST %s;",
     ":MEASCOM:DEST?", false, kCompletionDestinations},
};

// An attribute whose value travels as a number.
struct NumberAttribute {
    const char *name;
    ViAttr id;
    // Picks the setter, the getter, the argument type and the read format together, so it must
    // match the attribute's own type.
    bool real; // ViReal64 with "%le", else ViInt32 with "%d" and "%ld"
    const char *command;
    const char *query;
    bool queryForm;
    // Stored as a double for both kinds; the counts used here are small whole numbers, so the cast
    // back to ViInt32 is exact.
    double value; // a legal value that no table coerces
};

// The values are chosen to pass unchanged. Any legal AC minimum is sent as 20 and any legal AC
// maximum as 300000, so other values would fail the comparison. The power line frequency has three
// rows because 50, 60 and 400 are separate legal values, not ends of an interval.
const NumberAttribute kNumberAttributes[] = {
    {"AC minimum frequency", MULTIMETR_ATTR_AC_MIN_FREQ, true, ":AC:MINFREQ %le;", ":AC:MINFREQ?",
     false, 20.0},
    {"AC maximum frequency", MULTIMETR_ATTR_AC_MAX_FREQ, true, ":AC:MAXFREQ %le;", ":AC:MAXFREQ?",
     false, 300000.0},
    {"frequency voltage range", MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, true, ":FREQ:VOLT:RANGE %le;",
     ":FREQ:VOLT:RANGE?", true, 0.05},
    {"fixed reference junction", MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC, true, ":TC:REFJ:FIXED %le;",
     ":TC:REFJ:FIXED?", true, -20.0},
    {"RTD alpha", MULTIMETR_ATTR_TEMP_RTD_ALPHA, true, ":RTD:ALPHA %le;", ":RTD:ALPHA?", true,
     0.000391},
    {"RTD resistance", MULTIMETR_ATTR_TEMP_RTD_RES, true, ":RTD:RES %le;", ":RTD:RES?", true, 4.9},
    {"thermistor resistance", MULTIMETR_ATTR_TEMP_THERMISTOR_RES, true, ":THERM:RES %le;",
     ":THERM:RES?", true, 0.001},
    {"power line frequency", MULTIMETR_ATTR_POWERLINE_FREQ, true, ":PWLN;FREQ %le;", ":PWLN;FREQ?",
     true, 50.0},
    {"power line frequency", MULTIMETR_ATTR_POWERLINE_FREQ, true, ":PWLN;FREQ %le;", ":PWLN;FREQ?",
     true, 60.0},
    {"power line frequency", MULTIMETR_ATTR_POWERLINE_FREQ, true, ":PWLN;FREQ %le;", ":PWLN;FREQ?",
     true, 400.0},
    {"sample count", MULTIMETR_ATTR_SAMPLE_COUNT, false, ":SAMP:COUN %d;", ":SAMP:COUN?", false,
     5.0},
    {"sample interval", MULTIMETR_ATTR_SAMPLE_INTERVAL, true, ":SAMP:INT %le;", ":SAMP:INT?", false,
     0.5},
    {"trigger count", MULTIMETR_ATTR_TRIGGER_COUNT, false, ":TRIG:COUN %d", ":TRIG:COUN?", false,
     5.0},
};

// A session on the double that does not simulate, with range checking and
// the cache on and no status query, so that an attribute call makes only its
// own callbacks' exchanges.
class Traffic : public DriverTest {
  protected:
    void SetUp() override {
        DriverTest::SetUp();
        // The double is reached through free functions and not through the fixture, so its state
        // would otherwise carry over from the test before. It has to be reset before the open,
        // which already talks to it.
        double_reset();
        // Each option matters: range checking makes the refusals happen, the cache makes fresh()
        // necessary, and without the status query no "*ESR?" is mixed into the exact lists of
        // exchanges.
        vi = open("Simulate=0,RangeCheck=1,QueryInstrStatus=0,Cache=1");
        // A fatal failure in SetUp keeps the test body from running, so no test works on a null
        // session.
        ASSERT_NE(vi, (ViSession)VI_NULL);
    }
    // Forgets the cached values and the exchanges so far: the next call goes
    // to the instrument and its exchanges are the only ones recorded.
    void fresh() {
        // With the cache on, a value just written could be read back without asking the
        // instrument, and the expected query would be missing. The recorded exchanges are cleared
        // last, so that nothing before this point is counted.
        ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), VI_SUCCESS);
        double_clear_exchanges();
    }
    static ScriptedAnswer word(const char *text) {
        ScriptedAnswer a;
        a.text = text;
        return a;
    }
    // Fills both the real and the integer field, so one helper serves "%le" and "%ld" reads. The
    // integer is truncated: 2e-5 gives 0 there, which does no harm when the query reads a real.
    static ScriptedAnswer number(double value) {
        ScriptedAnswer a;
        a.real = value;
        a.integer = (int)value;
        return a;
    }
    ViSession vi = VI_NULL;
};

TEST_F(Traffic, EveryWordIsWrittenAndReadBackExactly) {
    for (const WordAttribute &a : kWordAttributes) {
        for (const Word &w : a.words) {
            SCOPED_TRACE(std::string(a.name) + " " + std::to_string(w.value));
            fresh();
            // The attribute is set by its number; the driver has to translate that into the word,
            // for example trigger source 131 into "PXISTAR".
            EXPECT_EQ(multimetr_SetAttributeViInt32(vi, "", a.id, w.value), VI_SUCCESS);
            // Compares the complete list, so an additional exchange fails the case just as a wrong
            // text does.
            EXPECT_EQ(double_exchanges(), std::vector<Exchange>{PrintfText(a.command, w.word)});
            if (a.query == VI_NULL)
                continue;

            fresh();
            // The answer is filed under the exact query text, so a driver that asks with another
            // text does not get it.
            double_answer(a.query, word(w.word));
            // -999 is in none of the word tables, so an output left unwritten cannot pass.
            ViInt32 value = -999;
            EXPECT_EQ(multimetr_GetAttributeViInt32(vi, "", a.id, &value), VI_SUCCESS);
            // Every thermocouple type has the empty word: the answer "" is the
            // table's first row.
            EXPECT_EQ(value, w.word[0] == '\0' ? a.words[0].value : w.value);
            // The attribute's form decides between one combined query and a print followed by a
            // scan; the string is read with "%#s" either way.
            const std::vector<Exchange> read =
                a.queryForm ? std::vector<Exchange>{Queryf(a.query, "%#s")}
                            : std::vector<Exchange>{Printf(a.query), Scanf("%#s")};
            EXPECT_EQ(double_exchanges(), read);
        }
    }
}

// The measurement function's word and ";" are the format itself; its read
// compares the answer by itself, whole and case counting.
TEST_F(Traffic, MeasurementFunctionWords) {
    for (const Word &w : kFunctions) {
        SCOPED_TRACE(w.word);
        fresh();
        EXPECT_EQ(multimetr_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, w.value),
                  VI_SUCCESS);
        // For DC volts the driver sends "DCV;" as the format with no argument at all, unlike the
        // other word attributes, whose format contains "%s".
        const std::string format = std::string(w.word) + ";";
        EXPECT_EQ(double_exchanges(), std::vector<Exchange>{Printf(format.c_str())});

        fresh();
        // The answer is the bare word without the semicolon that the write appends; "DCV;" is
        // among the refused answers below.
        double_answer("FUNC?", word(w.word));
        ViInt32 value = -999;
        EXPECT_EQ(multimetr_GetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, &value),
                  VI_SUCCESS);
        EXPECT_EQ(value, w.value);
        EXPECT_EQ(double_exchanges(), (std::vector<Exchange>{Printf("FUNC?"), Scanf("%#s")}));
    }
    // Four near misses: wrong case, a trailing semicolon, an empty answer and a longer word where
    // "PERD" is expected. Each must give the invalid-value error and not the nearest function.
    for (const char *answer : {"dcv", "DCV;", "", "PERIOD"}) {
        SCOPED_TRACE(answer);
        fresh();
        double_answer("FUNC?", word(answer));
        ViInt32 value = -999;
        EXPECT_EQ(multimetr_GetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, &value),
                  IVI_ERROR_INVALID_VALUE);
    }
}

TEST_F(Traffic, NumbersTravelUnchangedWithTheirTypes) {
    for (const NumberAttribute &a : kNumberAttributes) {
        const double v = a.value;
        SCOPED_TRACE(std::string(a.name) + " " + std::to_string(v));
        fresh();
        if (a.real) {
            EXPECT_EQ(multimetr_SetAttributeViReal64(vi, "", a.id, v), VI_SUCCESS);
            // The exchange holds the number as a double beside the untouched format, so the value
            // is compared as passed and not as formatted text.
            EXPECT_EQ(double_exchanges(), std::vector<Exchange>{PrintfReal(a.command, v)});
        } else {
            EXPECT_EQ(multimetr_SetAttributeViInt32(vi, "", a.id, (ViInt32)v), VI_SUCCESS);
            EXPECT_EQ(double_exchanges(), std::vector<Exchange>{PrintfInt(a.command, (long)v)});
        }

        fresh();
        // The scripted answer is the same number that was written, so any scaling or coercion on
        // the way back shows up.
        double_answer(a.query, number(v));
        const char *readFormat = a.real ? "%le" : "%ld";
        if (a.real) {
            // NAN compares unequal to everything, itself included, so an output that was never
            // written cannot match.
            ViReal64 value = NAN;
            EXPECT_EQ(multimetr_GetAttributeViReal64(vi, "", a.id, &value), VI_SUCCESS);
            EXPECT_EQ(value, v);
        } else {
            ViInt32 value = -999;
            EXPECT_EQ(multimetr_GetAttributeViInt32(vi, "", a.id, &value), VI_SUCCESS);
            EXPECT_EQ(value, (ViInt32)v);
        }
        // As with the words, the row says whether the query is one exchange or two; only the read
        // format depends on the type.
        const std::vector<Exchange> read =
            a.queryForm ? std::vector<Exchange>{Queryf(a.query, readFormat)}
                        : std::vector<Exchange>{Printf(a.query), Scanf(readFormat)};
        EXPECT_EQ(double_exchanges(), read);
    }
}

// Reads whose answer is mapped: the flag reads, the range's and the trigger
// delay's two-step reads, and the aperture queries with their "%s" left in
// the text.
struct MappedRead {
    const char *label;
    ViAttr id;
    bool real;
    // The answers scripted, by query text.
    std::vector<std::pair<const char *, double>> answers;
    // Held as a double for both types and cast to ViInt32 for the integer attributes.
    double value; // what the read gives
    // The complete sequence in order, which also proves that a second query is left out when the
    // first answer has already settled the result.
    std::vector<Exchange> exchanges;
};

// Auto-zero turns 0 into 0 and the answers 1, 2 and -1 into 1. The aperture units are swapped, 1
// giving 0 and 0 giving 1. Range and trigger delay first ask for their auto flag: an answer other
// than 0 gives -1.0 at once, while 0 leads to the second query, so 0 followed by 100.0 reads as
// 100.0.
const MappedRead kMappedReads[] = {
    {"auto zero 0",
     MULTIMETR_ATTR_AUTO_ZERO,
     false,
     {{":ZERO:AUTO?", 0}},
     0,
     {Queryf(":ZERO:AUTO?", "%ld")}},
    {"auto zero 1",
     MULTIMETR_ATTR_AUTO_ZERO,
     false,
     {{":ZERO:AUTO?", 1}},
     1,
     {Queryf(":ZERO:AUTO?", "%ld")}},
    {"auto zero 2",
     MULTIMETR_ATTR_AUTO_ZERO,
     false,
     {{":ZERO:AUTO?", 2}},
     1,
     {Queryf(":ZERO:AUTO?", "%ld")}},
    {"auto zero -1",
     MULTIMETR_ATTR_AUTO_ZERO,
     false,
     {{":ZERO:AUTO?", -1}},
     1,
     {Queryf(":ZERO:AUTO?", "%ld")}},
    {"aperture units 1",
     MULTIMETR_ATTR_APERTURE_TIME_UNITS,
     false,
     {{":%s:APER:UNITS?", 1}},
     0,
     {Queryf(":%s:APER:UNITS?", "%ld")}},
    {"aperture units 0",
     MULTIMETR_ATTR_APERTURE_TIME_UNITS,
     false,
     {{":%s:APER:UNITS?", 0}},
     1,
     {Queryf(":%s:APER:UNITS?", "%ld")}},
    {"aperture time",
     MULTIMETR_ATTR_APERTURE_TIME,
     true,
     {{":%s:APER?", 2e-5}},
     2e-5,
     {Queryf(":%s:APER?", "%le")}},
    {"auto range value",
     MULTIMETR_ATTR_AUTO_RANGE_VALUE,
     true,
     {{"RANGEQUERY?", 100.0}},
     100.0,
     {Printf("RANGEQUERY?"), Scanf("%le")}},
    {"range while auto-ranging",
     MULTIMETR_ATTR_RANGE,
     true,
     {{":RANG:AUTO?", 2}},
     -1.0,
     {Printf(":RANG:AUTO?"), Scanf("%ld")}},
    {"range",
     MULTIMETR_ATTR_RANGE,
     true,
     {{":RANG:AUTO?", 0}, {"RANGEQUERY?", 100.0}},
     100.0,
     {Printf(":RANG:AUTO?"), Scanf("%ld"), Printf("RANGEQUERY?"), Scanf("%le")}},
    {"trigger delay automatic",
     MULTIMETR_ATTR_TRIGGER_DELAY,
     true,
     {{":TRIG:DEL:AUTO?", 1}},
     -1.0,
     {Printf(":TRIG:DEL:AUTO?"), Scanf("%ld")}},
    {"trigger delay",
     MULTIMETR_ATTR_TRIGGER_DELAY,
     true,
     {{":TRIG:DEL:AUTO?", 0}, {"TRIG:DEL?", 0.25}},
     0.25,
     {Printf(":TRIG:DEL:AUTO?"), Scanf("%ld"), Printf("TRIG:DEL?"), Scanf("%le")}},
};

TEST_F(Traffic, MappedReads) {
    for (const MappedRead &r : kMappedReads) {
        SCOPED_TRACE(r.label);
        // Drops the answers of the row before. The two range rows script different answers, 2 and
        // 0, for the same ":RANG:AUTO?", so a leftover could send the read down the wrong path.
        double_reset();
        for (const auto &[query, answer] : r.answers)
            double_answer(query, number(answer));
        // Comes after the scripting and before the read: it empties the cache and the list of
        // exchanges but leaves the scripted answers in place.
        fresh();
        if (r.real) {
            ViReal64 value = NAN;
            EXPECT_EQ(multimetr_GetAttributeViReal64(vi, "", r.id, &value), VI_SUCCESS);
            // An exact comparison is right here, because the answer is passed through or replaced
            // by a constant and never calculated with.
            EXPECT_EQ(value, r.value);
        } else {
            ViInt32 value = -999;
            EXPECT_EQ(multimetr_GetAttributeViInt32(vi, "", r.id, &value), VI_SUCCESS);
            EXPECT_EQ(value, (ViInt32)r.value);
        }
        EXPECT_EQ(double_exchanges(), r.exchanges);
    }
}

// Settings whose value picks the command: the range and the trigger delay
// send a number when it is positive and a word otherwise.
struct ChosenCommand {
    const char *label;
    ViAttr id;
    double value;
    // A whole exchange instead of a value, because the format and the argument's type change with
    // the value as well.
    Exchange sent;
};

// -1, -2 and -3 are settings and not quantities: they select ON, OFF and ONCE. A trigger delay of
// 0 still takes the numeric command but goes out as 1e-7, so the instrument never receives a zero
// delay.
const ChosenCommand kChosenCommands[] = {
    {"range 10", MULTIMETR_ATTR_RANGE, 10.0, PrintfReal(":RANG %le;", 10.0)},
    {"range auto on", MULTIMETR_ATTR_RANGE, -1.0, PrintfText(":RANG:AUTO %s;", "ON")},
    {"range auto off", MULTIMETR_ATTR_RANGE, -2.0, PrintfText(":RANG:AUTO %s;", "OFF")},
    {"range auto once", MULTIMETR_ATTR_RANGE, -3.0, PrintfText(":RANG:AUTO %s;", "ONCE")},
    {"trigger delay", MULTIMETR_ATTR_TRIGGER_DELAY, 0.25, PrintfReal(":TRIG:DEL %le;", 0.25)},
    {"trigger delay 0", MULTIMETR_ATTR_TRIGGER_DELAY, 0.0, PrintfReal(":TRIG:DEL %le;", 1e-7)},
    {"trigger delay auto on", MULTIMETR_ATTR_TRIGGER_DELAY, -1.0,
     PrintfText(":TRIG:DEL %s;", "ON")},
    {"trigger delay auto off", MULTIMETR_ATTR_TRIGGER_DELAY, -2.0,
     PrintfText(":TRIG:DEL %s;", "OFF")},
};

TEST_F(Traffic, ValuePicksTheCommand) {
    for (const ChosenCommand &c : kChosenCommands) {
        SCOPED_TRACE(c.label);
        fresh();
        // The range's table is the present function's: known, so that the
        // set asks nothing.
        ASSERT_EQ(multimetr_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, 1), VI_SUCCESS);
        // Removes the "DCV;" that setting the function has just sent; only the exchange of the
        // setting under test may remain.
        double_clear_exchanges();
        EXPECT_EQ(multimetr_SetAttributeViReal64(vi, "", c.id, c.value), VI_SUCCESS);
        EXPECT_EQ(double_exchanges(), std::vector<Exchange>{c.sent});
    }
}

// The resolution is coerced to the lower bound of its decade of the present
// range and written so; the read asks for the range's table first, then the
// resolution, and gives the lower bound of the answer's decade.
TEST_F(Traffic, ResolutionFollowsTheRange) {
    fresh();
    // The order matters: the function selects the range table and the range then selects the
    // resolution decades, so both must be set before the resolution.
    ASSERT_EQ(multimetr_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, 1), VI_SUCCESS);
    ASSERT_EQ(multimetr_SetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, 10.0), VI_SUCCESS);
    double_clear_exchanges();
    // With range 10, 0.005 lies in the decade from 0.001 to 0.01 and is therefore sent as 0.001.
    EXPECT_EQ(multimetr_SetAttributeViReal64(vi, "", MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0.005),
              VI_SUCCESS);
    EXPECT_EQ(double_exchanges(), std::vector<Exchange>{PrintfReal(":RES %le;", 0.001)});

    // An answer of 0 means the range is fixed, so the read goes on to ask for its value. Anything
    // else would report auto-ranging and leave no decades to coerce to.
    double_answer(":RANG:AUTO?", number(0));
    double_answer(":RES?", number(0.05));
    // Forgets the range set above, so the read has to fetch it from the instrument again before it
    // can interpret the resolution.
    fresh();
    ViReal64 value = NAN;
    EXPECT_EQ(multimetr_GetAttributeViReal64(vi, "", MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, &value),
              VI_SUCCESS);
    // The instrument answers 0.05, which belongs to the decade from 0.01 to 0.1 and is reported as
    // that decade's lower bound.
    EXPECT_EQ(value, 0.01);
    EXPECT_EQ(double_exchanges(),
              (std::vector<Exchange>{Printf(":RANG:AUTO?"), Scanf("%ld"), Printf("RANGEQUERY?"),
                                     Scanf("%le"), Queryf(":RES?", "%le")}));
}

// Opening without a reset runs the default setup (the status setup, then
// trigger count, sample count and auto-zero through their callbacks), the
// status check, then the identification query.
TEST_F(Traffic, OpeningSetsUpTheInstrument) {
    // The fixture's own session is already open on the same double, so its traffic must be dropped
    // before the second open is recorded.
    double_clear_exchanges();
    ViSession second = VI_NULL;
    ASSERT_EQ(multimetr_InitWithOptions(resource(), VI_TRUE, VI_FALSE,
                                        "Simulate=0,RangeCheck=1,QueryInstrStatus=1,Cache=1",
                                        &second),
              VI_SUCCESS);
    // This is the one session in these tests opened with the status query on, hence the "*ESR?"
    // between the setup and the identification. The setup must also send the counts as 1 and
    // auto-zero as OFF.
    EXPECT_EQ(
        double_exchanges(),
        (std::vector<Exchange>{Printf("*CLS;*ESE 1;*SRE 32"), PrintfInt(":TRIG:COUN %d", 1),
                               PrintfInt(":SAMP:COUN %d;", 1), PrintfText(":ZERO:AUTO %s;", "OFF"),
                               Queryf("*ESR?", "%hd"), Printf("*IDN?"), Read(511)}));
    EXPECT_EQ(multimetr_close(second), VI_SUCCESS);
}

// The identification is one raw read of at most 511 bytes after "*IDN?": an
// answer of 600 bytes keeps its first 511.
TEST_F(Traffic, IdentificationReadsAtMost511Bytes) {
    // The prefix has 10 characters, so with 590 more the answer is 600 long, 89 beyond what one
    // read takes.
    const std::string answer = "MULTIMETR," + std::string(590, 'x');
    double_answer("*IDN?", word(answer.c_str()));
    fresh();
    // Larger than the answer, so the cut at 511 can only come from the size of the read and not
    // from the caller's buffer.
    ViChar text[1024] = {0};
    EXPECT_EQ(multimetr_GetAttributeViString(vi, "", MULTIMETR_ATTR_ID_QUERY_RESPONSE,
                                             (ViInt32)sizeof text, text),
              VI_SUCCESS);
    EXPECT_EQ(std::string(text), answer.substr(0, 511));
    // A single read must appear: the driver does not go back for the remaining 89 bytes.
    EXPECT_EQ(double_exchanges(), (std::vector<Exchange>{Printf("*IDN?"), Read(511)}));
}

} // namespace

namespace {

// ---- legal values ----

// A set through the public setter with range checking on: accepted and sent
// with the command as given or coerced, or refused with the engine's
// invalid-value status and nothing sent.
const double kRefused = NAN;

struct Bound {
    const char *label;
    ViAttr id;
    bool real; // ViReal64, else ViInt32
    double value;
    // Null in the refused rows, where it is never used, because no expected exchange is built for
    // them.
    const char *command; // the command that carries an accepted value
    // May differ from the value set, since the table can coerce it. The refused marker is a NaN,
    // which equals nothing, so it has to be recognised with isnan and not with a comparison.
    double sent;         // the value it carries; kRefused: nothing is sent
};

// Coercion goes in different directions. An AC minimum of 1000 is sent as the lowest, 20, while an
// AC maximum of 20 is sent as the highest, 300000. An RTD alpha of 0.000388 goes up to 0.000391.
// Trigger delays of -1.5 and -0.5 are refused because the negative settings are single values, not
// an interval.
const Bound kBounds[] = {
    {"AC min below", MULTIMETR_ATTR_AC_MIN_FREQ, true, 19.99, VI_NULL, kRefused},
    {"AC min lowest", MULTIMETR_ATTR_AC_MIN_FREQ, true, 20.0, ":AC:MINFREQ %le;", 20.0},
    {"AC min inside", MULTIMETR_ATTR_AC_MIN_FREQ, true, 1000.0, ":AC:MINFREQ %le;", 20.0},
    {"AC min highest", MULTIMETR_ATTR_AC_MIN_FREQ, true, 300000.0, ":AC:MINFREQ %le;", 20.0},
    {"AC min above", MULTIMETR_ATTR_AC_MIN_FREQ, true, 300000.5, VI_NULL, kRefused},
    {"AC max below", MULTIMETR_ATTR_AC_MAX_FREQ, true, 19.99, VI_NULL, kRefused},
    {"AC max lowest", MULTIMETR_ATTR_AC_MAX_FREQ, true, 20.0, ":AC:MAXFREQ %le;", 300000.0},
    {"AC max highest", MULTIMETR_ATTR_AC_MAX_FREQ, true, 300000.0, ":AC:MAXFREQ %le;", 300000.0},
    {"AC max above", MULTIMETR_ATTR_AC_MAX_FREQ, true, 300000.5, VI_NULL, kRefused},
    {"frequency voltage below", MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, true, 0.0499, VI_NULL, kRefused},
    {"frequency voltage lowest", MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, true, 0.05,
     ":FREQ:VOLT:RANGE %le;", 0.05},
    {"frequency voltage highest", MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, true, 300.0,
     ":FREQ:VOLT:RANGE %le;", 300.0},
    {"frequency voltage above", MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, true, 300.01, VI_NULL, kRefused},
    {"fixed junction below", MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC, true, -20.01, VI_NULL,
     kRefused},
    {"fixed junction lowest", MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC, true, -20.0,
     ":TC:REFJ:FIXED %le;", -20.0},
    {"fixed junction highest", MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC, true, 55.0,
     ":TC:REFJ:FIXED %le;", 55.0},
    {"fixed junction above", MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC, true, 55.01, VI_NULL, kRefused},
    {"RTD alpha below", MULTIMETR_ATTR_TEMP_RTD_ALPHA, true, 0.000384, VI_NULL, kRefused},
    {"RTD alpha lowest", MULTIMETR_ATTR_TEMP_RTD_ALPHA, true, 0.000385, ":RTD:ALPHA %le;",
     0.000385},
    {"RTD alpha inside", MULTIMETR_ATTR_TEMP_RTD_ALPHA, true, 0.000388, ":RTD:ALPHA %le;",
     0.000391},
    {"RTD alpha highest", MULTIMETR_ATTR_TEMP_RTD_ALPHA, true, 0.000391, ":RTD:ALPHA %le;",
     0.000391},
    {"RTD alpha above", MULTIMETR_ATTR_TEMP_RTD_ALPHA, true, 0.000392, VI_NULL, kRefused},
    {"RTD resistance below", MULTIMETR_ATTR_TEMP_RTD_RES, true, 4.89, VI_NULL, kRefused},
    {"RTD resistance lowest", MULTIMETR_ATTR_TEMP_RTD_RES, true, 4.9, ":RTD:RES %le;", 4.9},
    {"RTD resistance highest", MULTIMETR_ATTR_TEMP_RTD_RES, true, 2100.0, ":RTD:RES %le;", 2100.0},
    {"RTD resistance above", MULTIMETR_ATTR_TEMP_RTD_RES, true, 2100.1, VI_NULL, kRefused},
    {"thermistor below", MULTIMETR_ATTR_TEMP_THERMISTOR_RES, true, 0.00099, VI_NULL, kRefused},
    {"thermistor lowest", MULTIMETR_ATTR_TEMP_THERMISTOR_RES, true, 0.001, ":THERM:RES %le;",
     0.001},
    {"thermistor highest", MULTIMETR_ATTR_TEMP_THERMISTOR_RES, true, 100000000.0, ":THERM:RES %le;",
     100000000.0},
    {"thermistor above", MULTIMETR_ATTR_TEMP_THERMISTOR_RES, true, 100000001.0, VI_NULL, kRefused},
    {"power line 0", MULTIMETR_ATTR_POWERLINE_FREQ, true, 0.0, VI_NULL, kRefused},
    {"power line 55", MULTIMETR_ATTR_POWERLINE_FREQ, true, 55.0, VI_NULL, kRefused},
    {"power line 401", MULTIMETR_ATTR_POWERLINE_FREQ, true, 401.0, VI_NULL, kRefused},
    {"sample count below", MULTIMETR_ATTR_SAMPLE_COUNT, false, -1, VI_NULL, kRefused},
    {"sample count lowest", MULTIMETR_ATTR_SAMPLE_COUNT, false, 0, ":SAMP:COUN %d;", 0},
    {"sample count highest", MULTIMETR_ATTR_SAMPLE_COUNT, false, 1024, ":SAMP:COUN %d;", 1024},
    {"sample count above", MULTIMETR_ATTR_SAMPLE_COUNT, false, 1025, VI_NULL, kRefused},
    {"sample interval below", MULTIMETR_ATTR_SAMPLE_INTERVAL, true, -0.001, VI_NULL, kRefused},
    {"sample interval lowest", MULTIMETR_ATTR_SAMPLE_INTERVAL, true, 0.0, ":SAMP:INT %le;", 0.0},
    {"sample interval highest", MULTIMETR_ATTR_SAMPLE_INTERVAL, true, 10.0, ":SAMP:INT %le;", 10.0},
    {"sample interval above", MULTIMETR_ATTR_SAMPLE_INTERVAL, true, 10.001, VI_NULL, kRefused},
    {"trigger count below", MULTIMETR_ATTR_TRIGGER_COUNT, false, -1, VI_NULL, kRefused},
    {"trigger count lowest", MULTIMETR_ATTR_TRIGGER_COUNT, false, 0, ":TRIG:COUN %d", 0},
    {"trigger count highest", MULTIMETR_ATTR_TRIGGER_COUNT, false, 1024, ":TRIG:COUN %d", 1024},
    {"trigger count above", MULTIMETR_ATTR_TRIGGER_COUNT, false, 1025, VI_NULL, kRefused},
    {"trigger delay -2.5", MULTIMETR_ATTR_TRIGGER_DELAY, true, -2.5, VI_NULL, kRefused},
    {"trigger delay -1.5", MULTIMETR_ATTR_TRIGGER_DELAY, true, -1.5, VI_NULL, kRefused},
    {"trigger delay -0.5", MULTIMETR_ATTR_TRIGGER_DELAY, true, -0.5, VI_NULL, kRefused},
    {"trigger delay lowest", MULTIMETR_ATTR_TRIGGER_DELAY, true, 0.0, ":TRIG:DEL %le;", 1e-7},
    {"trigger delay highest", MULTIMETR_ATTR_TRIGGER_DELAY, true, 10.0, ":TRIG:DEL %le;", 10.0},
    {"trigger delay above", MULTIMETR_ATTR_TRIGGER_DELAY, true, 10.001, VI_NULL, kRefused},
    {"function 0", MULTIMETR_ATTR_FUNCTION, false, 0, VI_NULL, kRefused},
    {"function 6", MULTIMETR_ATTR_FUNCTION, false, 6, VI_NULL, kRefused},
    {"function 100", MULTIMETR_ATTR_FUNCTION, false, 100, VI_NULL, kRefused},
    {"function 102", MULTIMETR_ATTR_FUNCTION, false, 102, VI_NULL, kRefused},
    {"function 103", MULTIMETR_ATTR_FUNCTION, false, 103, VI_NULL, kRefused},
    {"function 109", MULTIMETR_ATTR_FUNCTION, false, 109, VI_NULL, kRefused},
    {"trigger source 0", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 0, VI_NULL, kRefused},
    {"trigger source 4", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 4, VI_NULL, kRefused},
    {"trigger source interval", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 10, VI_NULL, kRefused},
    {"trigger source 110", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 110, VI_NULL, kRefused},
    {"trigger source 121", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 121, VI_NULL, kRefused},
    {"trigger source 139", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 139, VI_NULL, kRefused},
    {"trigger source 147", MULTIMETR_ATTR_TRIGGER_SOURCE, false, 147, VI_NULL, kRefused},
    {"sample trigger 0", MULTIMETR_ATTR_SAMPLE_TRIGGER, false, 0, VI_NULL, kRefused},
    {"sample trigger 9", MULTIMETR_ATTR_SAMPLE_TRIGGER, false, 9, VI_NULL, kRefused},
    {"sample trigger 132", MULTIMETR_ATTR_SAMPLE_TRIGGER, false, 132, VI_NULL, kRefused},
    {"sample trigger RTSI0", MULTIMETR_ATTR_SAMPLE_TRIGGER, false, 140, VI_NULL, kRefused},
    {"completion -2", MULTIMETR_ATTR_MEAS_COMPLETE_DEST, false, -2, VI_NULL, kRefused},
    {"completion 0", MULTIMETR_ATTR_MEAS_COMPLETE_DEST, false, 0, VI_NULL, kRefused},
    {"completion 1", MULTIMETR_ATTR_MEAS_COMPLETE_DEST, false, 1, VI_NULL, kRefused},
    {"completion 3", MULTIMETR_ATTR_MEAS_COMPLETE_DEST, false, 3, VI_NULL, kRefused},
    {"completion 132", MULTIMETR_ATTR_MEAS_COMPLETE_DEST, false, 132, VI_NULL, kRefused},
    {"transducer 0", MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE, false, 0, VI_NULL, kRefused},
    {"transducer 5", MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE, false, 5, VI_NULL, kRefused},
    {"thermocouple 0", MULTIMETR_ATTR_TEMP_TC_TYPE, false, 0, VI_NULL, kRefused},
    {"thermocouple 14", MULTIMETR_ATTR_TEMP_TC_TYPE, false, 14, VI_NULL, kRefused},
    {"reference junction 0", MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE, false, 0, VI_NULL, kRefused},
    {"reference junction 3", MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE, false, 3, VI_NULL, kRefused},
    {"auto zero -1", MULTIMETR_ATTR_AUTO_ZERO, false, -1, VI_NULL, kRefused},
    {"auto zero 3", MULTIMETR_ATTR_AUTO_ZERO, false, 3, VI_NULL, kRefused},
    {"slope -1", MULTIMETR_ATTR_TRIGGER_SLOPE, false, -1, VI_NULL, kRefused},
    {"slope 2", MULTIMETR_ATTR_TRIGGER_SLOPE, false, 2, VI_NULL, kRefused},
};

class Bounds : public Traffic {
  protected:
    // Sets the attribute as the row says and checks status and traffic.
    void expectBound(const Bound &b) {
        // Each row starts with an empty cache, so that setting a value equal to the current one is
        // still sent.
        fresh();
        // The row's type selects the setter; the integer rows hold whole numbers, so the cast
        // loses nothing.
        ViStatus status = b.real ? multimetr_SetAttributeViReal64(vi, "", b.id, b.value)
                                 : multimetr_SetAttributeViInt32(vi, "", b.id, (ViInt32)b.value);
        std::vector<Exchange> sent;
        // The list stays empty for a refused row and holds one exchange otherwise. Both checks
        // below are derived from it, so status and traffic cannot be expected to disagree.
        if (!std::isnan(b.sent))
            sent.push_back(b.real ? PrintfReal(b.command, b.sent)
                                  : PrintfInt(b.command, (long)b.sent));
        // Refused means the engine's invalid-value status together with no exchange at all: the
        // check has to happen before the instrument is addressed.
        EXPECT_EQ(status, sent.empty() ? IVI_ERROR_INVALID_VALUE : VI_SUCCESS);
        EXPECT_EQ(double_exchanges(), sent);
    }
};

TEST_F(Bounds, EachTableAtItsBoundsAndJustOutside) {
    for (const Bound &b : kBounds) {
        // All rows run inside one test, so the label is what identifies the failing one.
        SCOPED_TRACE(b.label);
        expectBound(b);
    }
}

// The range's table is the present function's: the three auto-range words
// first, then the intervals, each coerced to its upper bound (a value on a
// shared bound belongs to the lower interval).
struct RangeBound {
    double value;
    // The sign carries the meaning. 0.1 is expected as a number with the range command, -3.0 as
    // the word ONCE with the auto-range command, and NaN as a refusal.
    double sent; // NAN: refused; negative: the word of the auto-range setting
};

// The upper bounds are 0.1, 1, 10, 100 and 1000. 0.5 goes up to 1.0, and 1.0 on the shared bound
// stays 1.0 instead of going to 10. Values between the settings, such as -1.5, and anything above
// 1000 are refused.
const RangeBound kRangeBounds[] = {
    {-4.0, NAN},    {-3.0, -3.0},    {-2.5, NAN},      {-2.0, -2.0},    {-1.5, NAN},
    {-1.0, -1.0},   {-0.5, NAN},     {0.0, 0.1},       {0.05, 0.1},     {0.1, 0.1},
    {0.5, 1.0},     {1.0, 1.0},      {5.0, 10.0},      {10.0, 10.0},    {50.0, 100.0},
    {100.0, 100.0}, {500.0, 1000.0}, {1000.0, 1000.0}, {1000.001, NAN},
};

// The same shape with other limits: the smallest range is 100, so even 0.0 is sent as 100, and
// each range is ten times the last up to 100000000. The settings -1 to -3 are the same as in the
// other table.
const RangeBound kResistanceRangeBounds[] = {
    {-4.0, NAN},
    {-3.0, -3.0},
    {-2.0, -2.0},
    {-1.0, -1.0},
    {-0.5, NAN},
    {0.0, 100.0},
    {100.0, 100.0},
    {150.0, 1000.0},
    {1000.0, 1000.0},
    {2000.0, 10000.0},
    {10000.0, 10000.0},
    {50000.0, 100000.0},
    {100000.0, 100000.0},
    {500000.0, 1000000.0},
    {1000000.0, 1000000.0},
    {5000000.0, 10000000.0},
    {10000000.0, 10000000.0},
    {50000000.0, 100000000.0},
    {100000000.0, 100000000.0},
    {100000001.0, NAN},
};

TEST_F(Bounds, RangeByTheFunctionsTable) {
    for (const Word &f : kFunctions) {
        // 5 and 101 are the 2-wire and 4-wire resistance functions; every other function in the
        // list uses the common table.
        const bool resistance = f.value == 5 || f.value == 101;
        // Copied into vectors because the two arrays differ in length and so have different types,
        // which one conditional expression could not return.
        const std::vector<RangeBound> bounds =
            resistance ? std::vector<RangeBound>(std::begin(kResistanceRangeBounds),
                                                 std::end(kResistanceRangeBounds))
                       : std::vector<RangeBound>(std::begin(kRangeBounds), std::end(kRangeBounds));
        for (const RangeBound &r : bounds) {
            SCOPED_TRACE(std::string(f.word) + " range " + std::to_string(r.value));
            fresh();
            // Set again for each value, because fresh() has just dropped the cached function on
            // which the choice of range table depends.
            ASSERT_EQ(multimetr_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, f.value),
                      VI_SUCCESS);
            double_clear_exchanges();
            // Indexed by the negated setting less one: -1.0 gives 0 for ON, -2.0 gives 1 for OFF
            // and -3.0 gives 2 for ONCE.
            static const char *const words[] = {"ON", "OFF", "ONCE"};
            std::vector<Exchange> sent;
            // A NaN fails both this comparison and the next one, so a refused row leaves the list
            // empty without a test of its own.
            if (r.sent >= 0.0)
                sent.push_back(PrintfReal(":RANG %le;", r.sent));
            else if (r.sent < 0.0)
                sent.push_back(PrintfText(":RANG:AUTO %s;", words[(int)-r.sent - 1]));
            EXPECT_EQ(multimetr_SetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, r.value),
                      sent.empty() ? IVI_ERROR_INVALID_VALUE : VI_SUCCESS);
            EXPECT_EQ(double_exchanges(), sent);
        }
    }
}

// While auto-ranging no resolution is accepted; with a fixed range only the
// range's seven decades are.
TEST_F(Bounds, ResolutionByTheRange) {
    fresh();
    ASSERT_EQ(multimetr_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, 1), VI_SUCCESS);
    // -1.0 turns auto-ranging on, which leaves no fixed range to relate a resolution to.
    ASSERT_EQ(multimetr_SetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, -1.0), VI_SUCCESS);
    double_clear_exchanges();
    EXPECT_EQ(multimetr_SetAttributeViReal64(vi, "", MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, 0.001),
              IVI_ERROR_INVALID_VALUE);
    // The status is the same as for a value outside the table, so only the text distinguishes this
    // cause.
    EXPECT_EQ(errorRecord(vi).elaboration,
              "The resolution cannot be set while the DMM is auto-ranging.");
    // The refusal must not reach the instrument, neither with the resolution command nor with a
    // query about the range.
    EXPECT_TRUE(double_exchanges().empty());

    // With the range 10 each decade of the relative table, times 10, becomes
    // its lower bound, the double nearest to the decimal one.
    const struct {
        // The cases lie inside the decades and on both outer edges. 1e-6 is the lowest accepted
        // value, and 10.0 still belongs to the top decade and is sent as 1.0, while 10.5 and 9e-7
        // are refused.
        double value;
        double sent; // the decade's lower bound; NAN: refused
    } cases[] = {{9e-7, NAN},  {1e-6, 1e-6},  {5e-6, 1e-6}, {5e-5, 1e-5},
                 {5e-4, 1e-4}, {5e-3, 0.001}, {0.05, 0.01}, {0.5, 0.1},
                 {5.0, 1.0},   {10.0, 1.0},   {10.5, NAN}};
    ASSERT_EQ(multimetr_SetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, 10.0), VI_SUCCESS);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // Drops the cached resolution so that each case is really sent. It also drops the function
        // and the range, which is why both are set again before the resolution.
        ASSERT_EQ(Ivi_InvalidateAllAttributes(vi), VI_SUCCESS);
        ASSERT_EQ(multimetr_SetAttributeViInt32(vi, "", MULTIMETR_ATTR_FUNCTION, 1), VI_SUCCESS);
        ASSERT_EQ(multimetr_SetAttributeViReal64(vi, "", MULTIMETR_ATTR_RANGE, 10.0), VI_SUCCESS);
        // The function and the range have just been sent again; only the resolution's own exchange
        // may be left to compare.
        double_clear_exchanges();
        EXPECT_EQ(
            multimetr_SetAttributeViReal64(vi, "", MULTIMETR_ATTR_RESOLUTION_ABSOLUTE, c.value),
            std::isnan(c.sent) ? IVI_ERROR_INVALID_VALUE : VI_SUCCESS);
        std::vector<Exchange> sent;
        if (!std::isnan(c.sent))
            sent.push_back(PrintfReal(":RES %le;", c.sent));
        EXPECT_EQ(double_exchanges(), sent);
    }
}

} // namespace

namespace {

// What each attribute's table states as its minimum and maximum, as the
// engine's min/max query reports them.
struct MinMax {
    ViAttr id;
    bool real;
    // When false, the min beside it is only a filler and is not compared.
    bool hasMin;
    double min;
    bool hasMax;
    double max;
};

// An attribute can lack a stated limit and still refuse values: the sample count reports neither
// minimum nor maximum here although kBounds refuses -1 and 1025. The trigger delay states only a
// maximum, its low end being made of the auto settings.
const MinMax kMinMax[] = {
    {MULTIMETR_ATTR_FUNCTION, false, false, 0, false, 0},
    {MULTIMETR_ATTR_TRIGGER_SOURCE, false, false, 0, false, 0},
    {MULTIMETR_ATTR_AC_MIN_FREQ, true, true, 20.0, true, 300000.0},
    {MULTIMETR_ATTR_AC_MAX_FREQ, true, true, 20.0, true, 300000.0},
    {MULTIMETR_ATTR_FREQ_VOLTAGE_RANGE, true, true, 0.05, true, 300.0},
    {MULTIMETR_ATTR_TEMP_TRANSDUCER_TYPE, false, true, 1, true, 4},
    {MULTIMETR_ATTR_TEMP_TC_TYPE, false, true, 1, true, 13},
    {MULTIMETR_ATTR_TEMP_TC_REF_JUNC_TYPE, false, true, 1, true, 2},
    {MULTIMETR_ATTR_TEMP_TC_FIXED_REF_JUNC, true, true, -20.0, true, 55.0},
    {MULTIMETR_ATTR_TEMP_RTD_ALPHA, true, true, 0.000385, true, 0.000391},
    {MULTIMETR_ATTR_TEMP_RTD_RES, true, true, 4.9, true, 2100.0},
    {MULTIMETR_ATTR_TEMP_THERMISTOR_RES, true, true, 0.001, true, 100000000.0},
    {MULTIMETR_ATTR_AUTO_ZERO, false, false, 0, false, 0},
    {MULTIMETR_ATTR_POWERLINE_FREQ, true, false, 0, false, 0},
    {MULTIMETR_ATTR_SAMPLE_COUNT, false, false, 0, false, 0},
    {MULTIMETR_ATTR_SAMPLE_TRIGGER, false, false, 0, false, 0},
    {MULTIMETR_ATTR_SAMPLE_INTERVAL, true, true, 0.0, true, 10.0},
    {MULTIMETR_ATTR_TRIGGER_COUNT, false, false, 0, false, 0},
    {MULTIMETR_ATTR_TRIGGER_DELAY, true, false, 0, true, 10.0},
    {MULTIMETR_ATTR_TRIGGER_SLOPE, false, false, 0, false, 0},
    {MULTIMETR_ATTR_MEAS_COMPLETE_DEST, false, false, 0, false, 0},
};

TEST_F(Bounds, EachTableStatesItsMinimumAndMaximum) {
    for (const MinMax &m : kMinMax) {
        SCOPED_TRACE(m.id);
        // 7 is neither VI_TRUE nor VI_FALSE, so each flag must have been written by the query to
        // match.
        ViBoolean hasMin = 7, hasMax = 7;
        double min = -99.0, max = -99.0;
        if (m.real) {
            ASSERT_EQ(Ivi_GetAttrMinMaxViReal64(vi, "", m.id, &min, &max, &hasMin, &hasMax),
                      VI_SUCCESS);
        } else {
            // The integer query needs variables of its own type. They start with the same -99 as
            // the doubles, so the checks below work for both kinds once the values are copied
            // over.
            ViInt32 intMin = -99, intMax = -99;
            ASSERT_EQ(Ivi_GetAttrMinMaxViInt32(vi, "", m.id, &intMin, &intMax, &hasMin, &hasMax),
                      VI_SUCCESS);
            min = intMin;
            max = intMax;
        }
        EXPECT_EQ(hasMin, m.hasMin ? VI_TRUE : VI_FALSE);
        EXPECT_EQ(hasMax, m.hasMax ? VI_TRUE : VI_FALSE);
        // Without a stated minimum the output has to keep its -99: the query reports the absence
        // through the flag and leaves the caller's variable alone. The same holds for the maximum.
        EXPECT_EQ(min, m.hasMin ? m.min : -99.0);
        EXPECT_EQ(max, m.hasMax ? m.max : -99.0);
    }
}

} // namespace
