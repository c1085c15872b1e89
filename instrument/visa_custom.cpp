// The simulated multimeter: the command interpreter of the formatted write,
// the answers of the formatted read, the query and the raw read, the raw
// write, the forwarders to VISA, and the instrument's trace lines. The
// command set, the answers and the words are tables walked by short loops.
#include "visa_custom.h"

#include "c_locale.h"
#include "trace_console.h"
#include "visa.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---- instrument state (values at program load) ----

extern "C" {
ViInt32 LastPrintCode = 0;
ViInt32 MultFunct = 1;
ViReal64 absRes = 0.01;
ViInt32 Autorang = 0;
ViReal64 Range = 1.0;
ViInt32 TrigSource = 1;
ViInt32 TrigSlope = 0;
ViInt32 TransducerType = 1;
ViInt32 ThermocoupleReferenceJunctionType = 1;
ViInt32 TriggerCount = 1;
ViInt32 SampleCount = 1;
ViInt32 SampleTrigger = 1;
ViInt32 MeasurementCompleteDestination = -1;
ViInt32 AutoZero = 0;
ViReal64 TriggerDelay = 0.0;
ViReal64 ACMinFreq = 10.0;
ViReal64 ACMaxFreq = 100000.0;
ViReal64 FreqVoltRang = 1.0;
ViReal64 TempTcFixedRefJunc = 0.0;
ViReal64 RTDRes = 0.01;
ViReal64 RTDAlpha = 0.0;
ViReal64 ThermRes = 0.1;
ViReal64 SampleInterval = 0.001;
ViReal64 AperTime = 1e-05;
ViReal64 PwlnFreq = 50.0;
}

namespace {

// ---- tables of the formatted write ----

#define LINE_SIZE 255 /* tempstring2 and the answer lines: 254 characters and NUL */

const char kIdentification[] = "MULTIMETR";

struct QueryCode {
    ViInt32 code;
    const char *text;
};

// Queries recognised by the formatted write (code 16 is not used).
const QueryCode kQueryCodes[] = {
    {1, "*IDN?"},        {2, "*TST?"},           {3, ":RANG:AUTO?"},      {4, ":RES?"},
    {5, ":TRIG:SOUR?"},  {6, ":AC:MINFREQ?"},    {7, ":AC:MAXFREQ?"},     {8, ":FREQ:VOLT:RANGE?"},
    {9, ":TRANS:TYPE?"}, {10, ":TC:TYPE?"},      {11, ":TC:REFJ:TYPE?"},  {12, ":TC:REFJ:FIXED?"},
    {13, ":RTD:ALPHA?"}, {14, ":RTD:RES?"},      {15, ":THERM:RES?"},     {17, ":%s:APER:UNITS?"},
    {18, ":ZERO:AUTO?"}, {19, ":PWLN:FREQ?"},    {20, ":SAMP:COUN?"},     {21, ":SAMP:SOUR?"},
    {22, ":SAMP:INT?"},  {23, ":TRIG:COUN?"},    {24, ":TRIG:DEL:AUTO?"}, {25, "TRIG:DEL?"},
    {26, ":TRIG:SLOP?"}, {27, ":MEASCOM:DEST?"}, {28, "FUNC?"},           {29, "RANGEQUERY?"},
    {30, "FETC?"},
};

// A word of a word setting: the value it stores and the command text that
// stands for the call afterwards.
struct SettingWord {
    const char *word;
    ViInt32 intValue;
    ViReal64 realValue;
    const char *fixedText;
};

const SettingWord kAutoRangeWords[] = {
    {"ON", 1, 0.0, ":RANG:AUTO ON;"},
    {"OFF", 0, 0.0, ":RANG:AUTO OFF;"},
    {"ONCE", 0, 0.0, ":RANG:AUTO ONCE;"},
};
const SettingWord kDelayWords[] = {
    {"OFF", 0, -2.0, ":TRIG:DEL OFF;"},
    {"ON", 0, -1.0, ":TRIG:DEL ON;"},
};
const SettingWord kTrigSourceWords[] = {
    {"IMM", 1, 0.0, ":TRIG:SOUR IMM;"},
    {"EXT", 2, 0.0, ":TRIG:SOUR EXT;"},
    {"SW", 3, 0.0, ":TRIG:SOUR SW;"},
};
const SettingWord kAutoZeroWords[] = {
    {"OFF", 0, 0.0, ":ZERO:AUTO OFF;"},
    {"ON", 1, 0.0, ":ZERO:AUTO ON;"},
    {"ONCE", 2, 0.0, ":ZERO:AUTO ONCE;"},
};
const SettingWord kSampSourceWords[] = {
    {"IMM", 1, 0.0, ":SAMP:SOUR IMM;"},
    {"EXT", 2, 0.0, ":SAMP:SOUR EXT;"},
    {"SW", 3, 0.0, ":SAMP:SOUR SW;"},
};
const SettingWord kSlopeWords[] = {
    {"POS", 0, 0.0, ":TRIG:SLOP POS;"},
    {"NEG", 1, 0.0, ":TRIG:SLOP NEG;"},
};
const SettingWord kRefJuncWords[] = {
    {"INT", 1, 0.0, ":TC:REFJ:TYPE INT;"},
    {"FIX", 2, 0.0, ":TC:REFJ:TYPE FIX;"},
};
const SettingWord kMeasCompWords[] = {
    {"NONE", -1, 0.0, ":MEAS:COMDEST NONE;"},
    {"EXT", 2, 0.0, ":MEAS:COMDEST EXT;"},
};

enum SettingKind {
    SETTING_REAL,
    SETTING_COUNT,
    SETTING_INT_WORD,
    SETTING_REAL_WORD,
    SETTING_AUTO_RANGE, // the driver's "%s;" and a word, or a number in the text
};

struct Setting {
    const char *prefix;
    SettingKind kind;
    ViInt32 *intVar;
    ViReal64 *realVar;
    const char *lineFormat; // real and count settings
    const SettingWord *words;
    size_t wordCount;
    ViInt32 *autoRangeOff; // a fixed range leaves auto range
};

#define WORDS(w) w, sizeof(w) / sizeof(w[0])
#define NO_WORDS nullptr, 0

// Settings, tested in this order against the leading characters of the
// command text (case counts, the blank belongs to the prefix).
const Setting kSettings[] = {
    {":RANG:AUTO ", SETTING_AUTO_RANGE, &Autorang, nullptr, nullptr, WORDS(kAutoRangeWords),
     nullptr},
    {":TRIG:DEL %l", SETTING_REAL, nullptr, &TriggerDelay, "%le;", NO_WORDS, nullptr},
    {":AC:MINFREQ ", SETTING_REAL, nullptr, &ACMinFreq, "%le;", NO_WORDS, nullptr},
    {":AC:MAXFREQ ", SETTING_REAL, nullptr, &ACMaxFreq, "%le;", NO_WORDS, nullptr},
    {":RTD:RES ", SETTING_REAL, nullptr, &RTDRes, "%le;", NO_WORDS, nullptr},
    {":SAMP:INT ", SETTING_REAL, nullptr, &SampleInterval, "%le;", NO_WORDS, nullptr},
    {":FREQ:VOLT:RANGE ", SETTING_REAL, nullptr, &FreqVoltRang, "%le;", NO_WORDS, nullptr},
    {":PWLN;FREQ ", SETTING_REAL, nullptr, &PwlnFreq, "%le;", NO_WORDS, nullptr},
    {":RTD:ALPHA ", SETTING_REAL, nullptr, &RTDAlpha, "%le", NO_WORDS, nullptr},
    {":THERM:RES ", SETTING_REAL, nullptr, &ThermRes, "%le;", NO_WORDS, nullptr},
    {":TC:REFJ:FIXED ", SETTING_REAL, nullptr, &TempTcFixedRefJunc, "%le;", NO_WORDS, nullptr},
    {":TRIG:DEL %s", SETTING_REAL_WORD, nullptr, &TriggerDelay, nullptr, WORDS(kDelayWords),
     nullptr},
    {":RANG ", SETTING_REAL, nullptr, &Range, "%le;", NO_WORDS, &Autorang},
    {":TRIG:SOUR ", SETTING_INT_WORD, &TrigSource, nullptr, nullptr, WORDS(kTrigSourceWords),
     nullptr},
    {":ZERO:AUTO ", SETTING_INT_WORD, &AutoZero, nullptr, nullptr, WORDS(kAutoZeroWords), nullptr},
    {":SAMP:SOUR ", SETTING_INT_WORD, &SampleTrigger, nullptr, nullptr, WORDS(kSampSourceWords),
     nullptr},
    {":TRIG:SLOP ", SETTING_INT_WORD, &TrigSlope, nullptr, nullptr, WORDS(kSlopeWords), nullptr},
    {":TRIG:COUN ", SETTING_COUNT, &TriggerCount, nullptr, "%d", NO_WORDS, nullptr},
    {":RES ", SETTING_REAL, nullptr, &absRes, "%le;", NO_WORDS, nullptr},
    {":SAMP:COUN ", SETTING_COUNT, &SampleCount, nullptr, "%d", NO_WORDS, nullptr},
    {":TC:REFJ:TYPE ", SETTING_INT_WORD, &ThermocoupleReferenceJunctionType, nullptr, nullptr,
     WORDS(kRefJuncWords), nullptr},
    {":MEASCOM:DEST ", SETTING_INT_WORD, &MeasurementCompleteDestination, nullptr, nullptr,
     WORDS(kMeasCompWords), nullptr},
};

struct NamedValue {
    ViInt32 value;
    const char *word;
};

// Measurement functions: the whole command text and the value of MultFunct.
const NamedValue kFunctionCommands[] = {
    {1, "DCV;"},     {2, "ACV;"},     {3, "DCA;"},    {4, "ACA;"},
    {5, "2WRES;"},   {101, "4WRES;"}, {104, "FREQ;"}, {105, "PERD;"},
    {106, "ACDCV;"}, {107, "ACDCA;"}, {108, "TEMP;"},
};

// ---- tables of the answers ----

const NamedValue kFunctionWords[] = {
    {1, "DCV"},    {2, "ACV"},    {3, "DCA"},     {4, "ACA"},     {5, "2WRES"},  {101, "4WRES"},
    {104, "FREQ"}, {105, "PERD"}, {106, "ACDCV"}, {107, "ACDCA"}, {108, "TEMP"},
};
const NamedValue kSourceWords[] = {{1, "IMM"}, {2, "EXT"}, {3, "SW"}};
const NamedValue kSlopeAnswerWords[] = {{0, "POS"}, {1, "NEG"}};
const NamedValue kMeasCompAnswerWords[] = {{-1, "NONE"}, {2, "EXT"}};
const NamedValue kTransducerWords[] = {{1, "TC"}, {2, "THERM"}, {3, "RTD"}, {4, "FRTD"}};
const NamedValue kRefJuncAnswerWords[] = {{1, "INT"}, {2, "FIX"}};
const NamedValue kAutoZeroAnswerWords[] = {{0, "OFF"}, {1, "ON"}, {2, "ONCE"}};
const NamedValue kTcTypeWords[] = {{0, ""}}; // always the empty word

const ViInt16 kShortZero = 0;
const ViInt32 kIntOne = 1;

enum AnswerShape {
    SHAPE_FIRST_INT, // 0 into a ViInt32, further places untouched
    SHAPE_INT,       // one ViInt32
    SHAPE_SHORT,     // one ViInt16
    SHAPE_REAL,      // one ViReal64
    SHAPE_WORD,      // a ViInt32 count, then a character buffer
    SHAPE_INT_WORD,  // one ViInt32 holding the value that the word names
};

ViInt32 delayAutoOn() {
    return TriggerDelay == -1.0 ? 1 : 0;
}
ViReal64 madeUpReading() {
    return Range * ((ViReal64)viCustomRandom() / 32767.0);
}

struct Answer {
    AnswerShape shape;
    const ViInt16 *shortVar;
    const ViInt32 *intVar; // integer value, or the value a word names (null: the first word)
    const ViReal64 *realVar;
    ViInt32 (*computeInt)();   // computed integer value, or null
    ViReal64 (*computeReal)(); // computed real value, or null
    const NamedValue *words;
    size_t wordCount;
    bool countWithoutNul;
};

#define INT_ANSWER(var)                                                                            \
    { SHAPE_INT, nullptr, var, nullptr, nullptr, nullptr, NO_WORDS, false }
#define REAL_ANSWER(var)                                                                           \
    { SHAPE_REAL, nullptr, nullptr, var, nullptr, nullptr, NO_WORDS, false }
#define WORD_ANSWER(var, w)                                                                        \
    { SHAPE_WORD, nullptr, var, nullptr, nullptr, nullptr, WORDS(w), false }

struct ReadAnswer {
    ViInt32 code;
    Answer answer;
    const char *fixedLine; // literal answer line, or null
};

// Answers of the formatted read, by the code of the last formatted write.
const ReadAnswer kReadAnswers[] = {
    {0, {SHAPE_FIRST_INT, nullptr, nullptr, nullptr, nullptr, nullptr, NO_WORDS, false}, ">>> 10"},
    {2, {SHAPE_SHORT, &kShortZero, nullptr, nullptr, nullptr, nullptr, NO_WORDS, false}, ">>> 0"},
    {3, INT_ANSWER(&Autorang), nullptr},
    {5, WORD_ANSWER(&TrigSource, kSourceWords), nullptr},
    {6, REAL_ANSWER(&ACMinFreq), nullptr},
    {7, REAL_ANSWER(&ACMaxFreq), nullptr},
    {20, INT_ANSWER(&SampleCount), nullptr},
    {21, WORD_ANSWER(&SampleTrigger, kSourceWords), nullptr},
    {22, REAL_ANSWER(&SampleInterval), nullptr},
    {23, INT_ANSWER(&TriggerCount), nullptr},
    {24, {SHAPE_INT, nullptr, nullptr, nullptr, delayAutoOn, nullptr, NO_WORDS, false}, nullptr},
    {25, REAL_ANSWER(&TriggerDelay), nullptr},
    {26, WORD_ANSWER(&TrigSlope, kSlopeAnswerWords), nullptr},
    {27, WORD_ANSWER(&MeasurementCompleteDestination, kMeasCompAnswerWords), nullptr},
    {28,
     {SHAPE_WORD, nullptr, &MultFunct, nullptr, nullptr, nullptr, WORDS(kFunctionWords), true},
     nullptr},
    {29, REAL_ANSWER(&Range), nullptr},
    {30, {SHAPE_REAL, nullptr, nullptr, nullptr, nullptr, madeUpReading, NO_WORDS, false}, nullptr},
};

struct QueryAnswer {
    const char *query;
    Answer answer;
};

// Answers of the query function, by its exact write text.
const QueryAnswer kQueryAnswers[] = {
    {":RES?", REAL_ANSWER(&absRes)},
    {":%s:APER:UNITS?", INT_ANSWER(&kIntOne)},
    {":ZERO:AUTO?",
     {SHAPE_INT_WORD, nullptr, &AutoZero, nullptr, nullptr, nullptr, WORDS(kAutoZeroAnswerWords),
      false}},
    {":TRANS:TYPE?", WORD_ANSWER(&TransducerType, kTransducerWords)},
    {":TC:REFJ:TYPE?", WORD_ANSWER(&ThermocoupleReferenceJunctionType, kRefJuncAnswerWords)},
    {":TC:TYPE?", WORD_ANSWER(nullptr, kTcTypeWords)},
    {":FREQ:VOLT:RANGE?", REAL_ANSWER(&FreqVoltRang)},
    {":TC:REFJ:FIXED?", REAL_ANSWER(&TempTcFixedRefJunc)},
    {":RTD:RES?", REAL_ANSWER(&RTDRes)},
    {":RTD:ALPHA?", REAL_ANSWER(&RTDAlpha)},
    {":THERM:RES?", REAL_ANSWER(&ThermRes)},
    {":%s:APER?", REAL_ANSWER(&AperTime)},
    {":PWLN;FREQ?", REAL_ANSWER(&PwlnFreq)},
    {"*ESR?", {SHAPE_SHORT, &ESRreturn, nullptr, nullptr, nullptr, nullptr, NO_WORDS, false}},
};

// ---- helpers ----

// The text after the auto-range prefix by which the driver passes its word.
const char kAutoRangeWordFormat[] = "%s;";

// The integer part of the decimal number with which text begins (sign,
// digits, point, exponent): 0 when it begins with none, the nearest 32-bit
// value when the number lies beyond them.
ViInt32 leadingInteger(const char *text) {
    char number[LINE_SIZE] = {0};
    size_t n = strspn(text, "+-0123456789.eE");
    if (n > sizeof number - 1)
        n = sizeof number - 1;
    memcpy(number, text, n);
    char *end = nullptr;
    double value = CLocale_strtod(number, &end);
    if (end == number)
        return 0;
    if (value <= -2147483648.0)
        return (ViInt32)(-2147483647 - 1);
    if (value >= 2147483647.0)
        return (ViInt32)2147483647;
    return (ViInt32)value;
}

void trace(int logSwitch, const char *line) {
    if (logSwitch)
        InsertTextBoxLine(testpanel, TRACE_TEXTBOX, -1, line);
}

const char *wordOf(const NamedValue *words, size_t count, const ViInt32 *var) {
    if (var == nullptr)
        return words[0].word;
    for (size_t i = 0; i < count; ++i)
        if (words[i].value == *var)
            return words[i].word;
    return nullptr;
}

// An answer line: ">>> " and the answer's text, cut to the line's 254
// characters. Built by copying, without printf formatting.
struct AnswerLine {
    char text[LINE_SIZE];
};

void setLine(AnswerLine &line, const char *value, size_t length) {
    static const char kMark[] = ">>> ";
    const size_t mark = sizeof kMark - 1;
    if (length > LINE_SIZE - 1 - mark)
        length = LINE_SIZE - 1 - mark;
    memcpy(line.text, kMark, mark);
    memcpy(line.text + mark, value, length);
    line.text[mark + length] = '\0';
}

void setLineInt(AnswerLine &line, long value) {
    char digits[24];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    setLine(line, digits, (size_t)(end.ptr - digits));
}

// The "%le" form: one digit, point, six digits, exponent of two digits or more.
void setLineReal(AnswerLine &line, ViReal64 value) {
    char digits[32];
    std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 6);
    setLine(line, digits, (size_t)(end.ptr - digits));
}

// Writes one answer through the places in args and traces its line. The
// line is built only while Log3 is on.
void answer(const Answer &a, const char *fixedLine, va_list args) {
    AnswerLine line;
    const bool traced = Log3 != 0 && fixedLine == nullptr;
    line.text[0] = '\0';
    switch (a.shape) {
    case SHAPE_FIRST_INT:
        *va_arg(args, ViInt32 *) = 0;
        break;
    case SHAPE_SHORT: {
        ViInt16 v = *a.shortVar;
        *va_arg(args, ViInt16 *) = v;
        if (traced)
            setLineInt(line, (long)v);
        break;
    }
    case SHAPE_INT: {
        ViInt32 v = a.computeInt ? a.computeInt() : *a.intVar;
        *va_arg(args, ViInt32 *) = v;
        if (traced)
            setLineInt(line, (long)v);
        break;
    }
    case SHAPE_REAL: {
        ViReal64 v = a.computeReal ? a.computeReal() : *a.realVar;
        *va_arg(args, ViReal64 *) = v;
        if (traced)
            setLineReal(line, v);
        break;
    }
    case SHAPE_WORD: {
        const char *word = wordOf(a.words, a.wordCount, a.intVar);
        if (word == nullptr)
            return; // a value without a word: nothing to answer
        ViInt32 *count = va_arg(args, ViInt32 *);
        char *buffer = va_arg(args, char *);
        size_t len = strlen(word);
        memcpy(buffer, word, len + 1);
        *count = (ViInt32)(a.countWithoutNul ? len : len + 1);
        if (traced)
            setLine(line, word, len);
        break;
    }
    case SHAPE_INT_WORD: {
        // One integer place only: the value itself (0 is the first word).
        *va_arg(args, ViInt32 *) = *a.intVar;
        const char *word = wordOf(a.words, a.wordCount, a.intVar);
        if (traced && word != nullptr)
            setLine(line, word, strlen(word));
        else if (traced)
            setLineInt(line, (long)*a.intVar);
        break;
    }
    }
    trace(Log3, fixedLine ? fixedLine : line.text);
}

} // namespace

// ---- the instrument's I/O functions ----

extern "C" {

int viCustomRandom(void) {
    return rand() % 32768;
}

ViStatus viCustomOpen(ViSession rmSession, ViConstRsrc resourceName, ViAccessMode accessMode,
                      ViUInt32 openTimeout, ViSession *io) {
    trace(Log2, "viOpen called");
    return viOpen(rmSession, resourceName, accessMode, openTimeout, io);
}

ViStatus viCustomSetAttribute(ViSession io, ViAttr attrName, ViAttrState attrValue) {
    return viSetAttribute(io, attrName, attrValue);
}

ViStatus viCustomSetBuf(ViSession io, ViUInt16 mask, ViUInt32 size) {
    return viSetBuf(io, mask, size);
}

ViStatus viCustomPrintf(ViSession io, ViConstString writeFmt, ...) {
    (void)io; // one instrument stands behind every session
    char tempstring2[LINE_SIZE];
    const char *command = writeFmt;
    va_list args;

    memset(tempstring, 0, TEMPSTRING_SIZE);
    memset(tempstring2, 0, sizeof tempstring2);
    trace(Log2, "viPrintf called");
    LastPrintCode = 0;

    for (const auto &q : kQueryCodes)
        if (strcmp(command, q.text) == 0)
            LastPrintCode = q.code;

    // The prefixes exclude one another and no fixed text begins with one, so
    // at most one setting matches and the argument is read at most once.
    va_start(args, writeFmt);
    for (const auto &s : kSettings) {
        if (strncmp(command, s.prefix, (size_t)StringLength(s.prefix)) != 0)
            continue;
        if (s.kind == SETTING_REAL || s.kind == SETTING_COUNT) {
            if (s.kind == SETTING_REAL)
                *s.realVar = va_arg(args, ViReal64);
            else
                *s.intVar = va_arg(args, ViInt32);
            if (s.autoRangeOff)
                *s.autoRangeOff = 0;
            // The line: the text before the first '%', then the stored value
            // written the C way; both buffers cut at 254 characters.
            if (strchr(command, '%') != nullptr) {
                if (s.kind == SETTING_REAL)
                    CLocale_snprintf(tempstring, TEMPSTRING_SIZE, s.lineFormat, *s.realVar);
                else
                    CLocale_snprintf(tempstring, TEMPSTRING_SIZE, s.lineFormat, (int)*s.intVar);
                size_t keep = strcspn(command, "%");
                if (keep > LINE_SIZE - 1)
                    keep = LINE_SIZE - 1;
                memcpy(tempstring2, command, keep);
                size_t add = strlen(tempstring);
                if (add > LINE_SIZE - 1 - keep)
                    add = LINE_SIZE - 1 - keep;
                memcpy(tempstring2 + keep, tempstring, add); // NUL from the emptying
            }
        } else if (s.kind == SETTING_AUTO_RANGE &&
                   strcmp(command + StringLength(s.prefix), kAutoRangeWordFormat) != 0) {
            // A number in the text itself: no argument was passed to read.
            *s.intVar = leadingInteger(command + StringLength(s.prefix));
        } else {
            const char *word = va_arg(args, const char *);
            for (size_t i = 0; word != nullptr && i < s.wordCount; ++i) {
                if (strcmp(word, s.words[i].word) != 0)
                    continue;
                if (s.kind != SETTING_REAL_WORD)
                    *s.intVar = s.words[i].intValue;
                else
                    *s.realVar = s.words[i].realValue;
                command = s.words[i].fixedText;
                break;
            }
        }
        break;
    }
    va_end(args);

    for (const auto &f : kFunctionCommands)
        if (strcmp(command, f.word) == 0)
            MultFunct = f.value;

    trace(Log3, strchr(command, '%') != nullptr ? tempstring2 : command);
    return VI_SUCCESS;
}

ViStatus viCustomScanf(ViSession io, ViConstString readFmt, ...) {
    (void)io;
    va_list args;
    trace(Log2, "viScanf called");
    for (const auto &r : kReadAnswers) {
        if (r.code != LastPrintCode)
            continue;
        va_start(args, readFmt);
        answer(r.answer, r.fixedLine, args);
        va_end(args);
        break;
    }
    return VI_SUCCESS;
}

ViStatus viCustomQueryf(ViSession io, ViConstString writeFmt, ViConstString readFmt, ...) {
    (void)io;
    va_list args;
    trace(Log2, "viQuery called");
    trace(Log3, writeFmt);
    for (const auto &q : kQueryAnswers) {
        if (strcmp(writeFmt, q.query) != 0)
            continue;
        va_start(args, readFmt);
        answer(q.answer, nullptr, args);
        va_end(args);
        break;
    }
    return VI_SUCCESS;
}

ViStatus viCustomRead(ViSession io, ViBuf buf, ViUInt32 count, ViUInt32 *retCount) {
    (void)io;
    AnswerLine line;
    trace(Log2, "viRead called");
    if (LastPrintCode != 1)
        return VI_SUCCESS;
    // At most count bytes of the identification, and no store through a
    // null retCount.
    ViUInt32 n = count < VI_CUSTOM_IDN_LENGTH ? count : VI_CUSTOM_IDN_LENGTH;
    if (buf == nullptr)
        n = 0;
    if (n > 0)
        memcpy(buf, kIdentification, n);
    if (retCount != nullptr)
        *retCount = n;
    if (Log3) {
        setLine(line, kIdentification, n);
        trace(Log3, line.text);
    }
    return VI_SUCCESS;
}

ViStatus viCustomWrite(ViSession io, ViConstBuf buf, ViUInt32 count, ViUInt32 *retCount) {
    (void)io;
    (void)buf;
    (void)count;
    (void)retCount;
    trace(Log2, "viWrite called");
    return VI_SUCCESS;
}

} // extern "C"

// ---- test support ----

namespace {

struct IntCell {
    ViInt32 *var;
    ViInt32 initial;
};
struct RealCell {
    ViReal64 *var;
    ViReal64 initial;
};

// Taken when the program is loaded, from the definitions above.
const IntCell kInitialInts[] = {
    {&LastPrintCode, LastPrintCode},
    {&MultFunct, MultFunct},
    {&Autorang, Autorang},
    {&TrigSource, TrigSource},
    {&TrigSlope, TrigSlope},
    {&TransducerType, TransducerType},
    {&ThermocoupleReferenceJunctionType, ThermocoupleReferenceJunctionType},
    {&TriggerCount, TriggerCount},
    {&SampleCount, SampleCount},
    {&SampleTrigger, SampleTrigger},
    {&MeasurementCompleteDestination, MeasurementCompleteDestination},
    {&AutoZero, AutoZero},
};
const RealCell kInitialReals[] = {
    {&absRes, absRes},
    {&Range, Range},
    {&TriggerDelay, TriggerDelay},
    {&ACMinFreq, ACMinFreq},
    {&ACMaxFreq, ACMaxFreq},
    {&FreqVoltRang, FreqVoltRang},
    {&TempTcFixedRefJunc, TempTcFixedRefJunc},
    {&RTDRes, RTDRes},
    {&RTDAlpha, RTDAlpha},
    {&ThermRes, ThermRes},
    {&SampleInterval, SampleInterval},
    {&AperTime, AperTime},
    {&PwlnFreq, PwlnFreq},
};

} // namespace

extern "C" void viCustomRestoreInitialState(void) {
    for (const auto &c : kInitialInts)
        *c.var = c.initial;
    for (const auto &c : kInitialReals)
        *c.var = c.initial;
}
