// A scriptable stand-in for the simulated instrument's I/O functions, linked
// in place of visa_custom where a test needs answers that the simulated
// instrument never gives: a time-out, the over-range answer 9.9e37, a wrong
// identification, a failing open. Every write is recorded; every answer
// comes from a table of scripted answers keyed by the query text.
#ifndef INSTRUMENT_DOUBLE_H
#define INSTRUMENT_DOUBLE_H

#include <ostream>
#include <string>
#include <vector>

#include "vitypes.h"

// What the double answers to one query (a text written with viCustomPrintf
// and then read, or passed to viCustomQueryf). The read's format decides
// which field is handed back: "%le" real, "%hd" and "%ld" integer, "%#s"
// text (with its count), the error query's "%ld,..." integer and text.
struct ScriptedAnswer {
    ViStatus status = 0; // returned by the read; nothing is written when negative
    double real = 0.0;
    int integer = 0;
    std::string text;
};

// Back to the defaults: opens succeed on VISA (on a resource manager of the
// double's own, so that a session ends only by viClose), "*IDN?" answers "MULTIMETR",
// "*ESR?" 0, "FETC?" 1.0, "RANGEQUERY?" 10.0, other queries nothing.
void double_reset();

// Scripts the answer to a query text.
void double_answer(const std::string &query, const ScriptedAnswer &answer);

// From the first write of command on (a formatted write of that format, or
// raw bytes of that text), query is answered with answer: an instrument
// whose status reports an error of that command.
void double_answer_after(const std::string &command, const std::string &query,
                         const ScriptedAnswer &answer);

// Makes viCustomOpen fail with status, leaving leftover in *io (a handle
// that is not the caller's to close); status 0 makes opens succeed again.
void double_fail_open(ViStatus status, ViSession leftover);

// Every command and query text written (formatted and raw), in order.
const std::vector<std::string> &double_writes();

// One call of the instrument's I/O functions as the driver made it: which
// function, its format texts and what it handed over with them.
struct Exchange {
    enum Call { PRINTF, SCANF, QUERYF, READ, WRITE };
    Call call = PRINTF;
    std::string format;     // write format (printf, queryf), read format (scanf), bytes (write)
    std::string readFormat; // queryf: the read format
    // printf: the argument its format's conversion took: 'd' an int, 'e' a
    // double, 's' a text; 0 when the text has no conversion, the integer
    // then being the spare int that follows it.
    char argument = 0;
    long integer = 0;
    double real = 0.0;
    std::string text;
    // "%#s" reads: the count handed in (the buffer's size); viCustomRead:
    // the count asked for; -1 otherwise.
    long count = -1;
    bool operator==(const Exchange &) const = default;
};
void PrintTo(const Exchange &e, std::ostream *os);

// Every call since the last double_reset() or double_clear_exchanges().
const std::vector<Exchange> &double_exchanges();
void double_clear_exchanges();

// Each write of text queues one service request per count on the I/O
// session (as a device that has completed its operations would).
void double_request_service_on(const std::string &text, int count);

// The VISA sessions that viCustomOpen opened, in order.
const std::vector<ViSession> &double_opened();

#endif
