// Logical names: the configuration store, resource-name resolution with its
// 256-byte results, sessions made from a logical name and their default
// setup.
#include "ivi_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

// Checks how a logical name turns into a driver session, by writing a small store file, resolving
// names against it and opening sessions with the option string that comes back. The fixture gives
// each test its own temporary file and points the engine at it through IVI_CONFIG_STORE, so a test
// writes the store first and resolves afterwards. Default setup is a separate last step: the
// session is opened, its attributes are added, and then Ivi_ApplyDefaultSetup sets the values from
// the store. Failures are judged by the status and by the error text, which has to name the store
// file.
constexpr ViAttr kFunction = 1150001;
constexpr ViAttr kRange = 1150002;
// The ids tie the attributes to the store texts: kStore sets 1150002, which is kRange, by number,
// and the other two by name.
constexpr ViAttr kLabel = 1150003;

// Only 1 and 2 are legal values. The tests start the attribute at 1 and let a setup line make it
// 2, so reading 2 proves the line was applied, and 3 serves as the refused value.
const IviRangeTableEntry kFunctionRows[] = {
    {1, 0, 0, "DCV", 0}, {2, 0, 0, "ACV", 0}, IVI_RANGE_TABLE_LAST_ENTRY};
const IviRangeTable kFunctionTable = {IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE, VI_NULL, kFunctionRows};

// Owns the temporary store file and the environment variable for the length of one test. The
// variable belongs to the whole process, so tests of this fixture must not run at the same time in
// several threads.
class ConfigStore : public ::testing::Test {
  protected:
    std::string path;

    void SetUp() override {
        // mkstemp writes the chosen name over the XXXXXX, so this has to be a writable array and
        // not a pointer to a literal.
        char name[] = "/tmp/ivi_store_XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        // Only the unique name is needed. write() opens the file again by its path.
        close(fd);
        path = name;
        setenv("IVI_CONFIG_STORE", path.c_str(), 1);
        // An error already on this thread's record would be kept in place of a later one, and the
        // tests would then read the wrong message.
        Ivi_ClearErrorInfo(VI_NULL);
    }
    void TearDown() override {
        unsetenv("IVI_CONFIG_STORE");
        // AbsentStoreIsEmpty has already removed the file by now. A second remove merely returns
        // an error, which is ignored.
        std::remove(path.c_str());
    }
    // Replaces the whole store, since ofstream truncates by default. The stream is closed on
    // return, so the text is in the file before the next resolve. Tests that call this in a loop
    // rely on the engine noticing the new contents.
    void write(const std::string &text) {
        std::ofstream out(path);
        out << text;
    }
    // Calls the engine with buffers of exactly 256 bytes and hands the results back as strings.
    // The results are copied on failure too, so the engine must leave both buffers terminated on
    // its error paths; the tests of refused input check that they come back empty.
    ViStatus resolve(const char *name, const char *options, std::string &rsrc, std::string &opts,
                     ViBoolean &logical) {
        ViChar r[256], o[256];
        const ViStatus st = Ivi_GetInfoFromResourceName(name, options, r, o, &logical);
        rsrc = r;
        opts = o;
        return st;
    }
};

// Mixes the forms the store accepts: both comment signs, padded keys, setup lines by name and by
// number, and a value that holds a comma. [Plain] has neither options nor setup, which covers a
// section with the resource alone.
const char kStore[] = "# bench store\n"
                      "[BenchDmm]\n"
                      "resource = GPIB0::22::INSTR\n"
                      "options  = Simulate=1, Cache=0\n"
                      "setup    = TEST_ATTR_FUNCTION = 2\n"
                      "setup    = 1150002 = 10.5\n"
                      "setup    = TEST_ATTR_LABEL = left bench, top\n"
                      "\n"
                      "; a second name\n"
                      "[Plain]\n"
                      "resource = TCPIP0::10.0.0.5::INSTR\n";

// The session carries the logical name, and its default setup (the store's
// "setup = TEST_ATTR_FUNCTION = 2") applies once the attribute exists.
void expectNameAndSetup(ViSession vi, const std::string &name) {
    ViChar text[256];
    // A failing ASSERT leaves only this helper. The calling test goes on with its next statement.
    ASSERT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, IVI_ATTR_LOGICAL_NAME, 0, 256, text), 0);
    EXPECT_EQ(text, name);
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kFunction, "TEST_ATTR_FUNCTION", 1, 0, VI_NULL, VI_NULL,
                                      &kFunctionTable),
              0);
    // Has to follow the add above, because a setup line for an attribute the session does not have
    // fails with IVI_ERROR_INVALID_ATTRIBUTE.
    ASSERT_EQ(Ivi_ApplyDefaultSetup(vi), VI_SUCCESS);
    ViInt32 f = 0;
    ASSERT_EQ(Ivi_GetAttributeViInt32(vi, VI_NULL, kFunction, 0, &f), 0);
    EXPECT_EQ(f, 2);
}

} // namespace

TEST_F(ConfigStore, PlainNamePassesThrough) {
    write(kStore);
    std::string rsrc, opts;
    // 2 is neither VI_TRUE nor VI_FALSE, so the check below passes only if the call really stores
    // a result.
    ViBoolean logical = 2;
    ASSERT_EQ(resolve("GPIB0::5::INSTR", "Simulate=1", rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(rsrc, "GPIB0::5::INSTR");
    EXPECT_EQ(opts, "Simulate=1");
    EXPECT_EQ(logical, VI_FALSE);
    // Null options count as no options and give an empty string, not an error.
    ASSERT_EQ(resolve("GPIB0::5::INSTR", nullptr, rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(opts, "");
}

TEST_F(ConfigStore, LogicalNameGivesItsResourceAndOptions) {
    write(kStore);
    std::string rsrc, opts;
    ViBoolean logical = VI_FALSE;
    // Names match without regard to case, while the result carries the store's spelling, BenchDmm.
    ASSERT_EQ(resolve("benchdmm", "Cache=1", rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(rsrc, "GPIB0::22::INSTR");
    // The order is the store's options, the caller's, then the logical name. Cache appears twice
    // on purpose: the later entry decides, and that is how the caller's Cache=1 beats the store's
    // Cache=0 further down.
    EXPECT_EQ(opts, "Simulate=1, Cache=0,Cache=1,LogicalName=BenchDmm");
    EXPECT_EQ(logical, VI_TRUE);
    ASSERT_EQ(resolve("Plain", "", rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(rsrc, "TCPIP0::10.0.0.5::INSTR");
    // With no options on either side, no stray comma is left in front of the name.
    EXPECT_EQ(opts, "LogicalName=Plain");

    // The caller's option wins over the store's.
    ViSession vi = VI_NULL;
    ASSERT_EQ(resolve("BenchDmm", "Cache=1", rsrc, opts, logical), VI_SUCCESS);
    ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", opts.c_str(), &vi), VI_SUCCESS);
    EXPECT_EQ(Ivi_Simulating(vi), VI_TRUE);
    ViBoolean cache = VI_FALSE;
    ASSERT_EQ(Ivi_GetAttributeViBoolean(vi, VI_NULL, IVI_ATTR_CACHE, 0, &cache), VI_SUCCESS);
    EXPECT_EQ(cache, VI_TRUE);
    ViChar text[256];
    ASSERT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, IVI_ATTR_LOGICAL_NAME, 0, 256, text), 0);
    EXPECT_STREQ(text, "BenchDmm");
    // The option string does not contain the resource, so the session can only have found it
    // through its logical name.
    ASSERT_EQ(Ivi_GetAttributeViString(vi, VI_NULL, IVI_ATTR_IO_RESOURCE_DESCRIPTOR, 0, 256, text),
              0);
    EXPECT_STREQ(text, "GPIB0::22::INSTR");
    Ivi_Dispose(vi);
}

// DriverSetup takes the rest of the option string, so it must stay last:
// the logical name and the caller's options go before it.
TEST_F(ConfigStore, DriverSetupStaysLastInTheResolvedOptions) {
    write("[Dmm]\nresource = GPIB0::1::INSTR\noptions = Simulate=1, DriverSetup=Model:X\n"
          "setup = TEST_ATTR_FUNCTION = 2\n");
    struct Case {
        const char *given;
        const char *options;
        const char *driverSetup;
    };
    // Each expected string is the store's options up to DriverSetup, the caller's up to
    // DriverSetup, the logical name, then a single DriverSetup. In the last case Ch=2 is not an
    // option of its own: it follows DriverSetup= and so belongs to its value, and the store's
    // Model:X is dropped.
    const Case cases[] = {
        {"", "Simulate=1,LogicalName=Dmm,DriverSetup=Model:X", "Model:X"},
        {"Cache=0", "Simulate=1,Cache=0,LogicalName=Dmm,DriverSetup=Model:X", "Model:X"},
        // The caller's DriverSetup wins over the store's, as its other options do.
        {"Cache=0, DriverSetup=Model:Y,Ch=2",
         "Simulate=1,Cache=0,LogicalName=Dmm,DriverSetup=Model:Y,Ch=2", "Model:Y,Ch=2"},
    };
    for (const auto &c : cases) {
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        ASSERT_EQ(resolve("Dmm", c.given, rsrc, opts, logical), VI_SUCCESS) << c.given;
        EXPECT_EQ(opts, c.options);
        // Opening a session with the resolved text shows that the option parser splits it in the
        // same places as the resolver joined it.
        ScopedSession s(opts.c_str());
        ASSERT_EQ(s.status, VI_SUCCESS) << opts;
        ViChar text[256];
        ASSERT_EQ(Ivi_GetAttributeViString(s.vi, VI_NULL, IVI_ATTR_DRIVER_SETUP, 0, 256, text), 0);
        EXPECT_STREQ(text, c.driverSetup);
        expectNameAndSetup(s.vi, "Dmm");
    }
}

TEST_F(ConfigStore, DefaultSetupSetsTheAttributesInOrder) {
    write(kStore);
    std::string rsrc, opts;
    ViBoolean logical = VI_FALSE;
    ASSERT_EQ(resolve("BenchDmm", "", rsrc, opts, logical), VI_SUCCESS);
    ScopedSession s(opts.c_str());
    ASSERT_EQ(s.status, VI_SUCCESS);
    // All three attributes must exist before the setup is applied, since kStore has a line for
    // each of them.
    ASSERT_EQ(Ivi_AddAttributeViInt32(s.vi, kFunction, "TEST_ATTR_FUNCTION", 1, 0, VI_NULL, VI_NULL,
                                      &kFunctionTable),
              0);
    ASSERT_EQ(Ivi_AddAttributeViReal64(s.vi, kRange, "TEST_ATTR_RANGE", 0.0, 0, VI_NULL, VI_NULL,
                                       VI_NULL, 0),
              0);
    ASSERT_EQ(Ivi_AddAttributeViString(s.vi, kLabel, "TEST_ATTR_LABEL", "", 0, VI_NULL, VI_NULL),
              0);
    ASSERT_EQ(Ivi_ApplyDefaultSetup(s.vi), VI_SUCCESS);
    ViInt32 f = 0;
    ViReal64 r = 0;
    ViChar label[64];
    ASSERT_EQ(Ivi_GetAttributeViInt32(s.vi, VI_NULL, kFunction, 0, &f), 0);
    ASSERT_EQ(Ivi_GetAttributeViReal64(s.vi, VI_NULL, kRange, 0, &r), 0);
    ASSERT_EQ(Ivi_GetAttributeViString(s.vi, VI_NULL, kLabel, 0, 64, label), 0);
    EXPECT_EQ(f, 2);
    // 10.5 has an exact binary form and the attribute has no range table to adjust it, so an exact
    // comparison holds.
    EXPECT_EQ(r, 10.5);
    // The comma survives because a setup value runs to the end of its line; it is not split like
    // an option list.
    EXPECT_STREQ(label, "left bench, top");
    // A session of a plain name has no default setup.
    ScopedSession plain;
    EXPECT_EQ(Ivi_ApplyDefaultSetup(plain.vi), VI_SUCCESS);
}

// Attributes as the driver creates them: one with a range table that the
// user may write, and two that only the driver writes (the aperture time and
// the auto-range value, which the instrument reports).
constexpr ViAttr kAperture = 1250321;
constexpr ViAttr kAutoRangeValue = 1250331;

// Must run before Ivi_ApplyDefaultSetup, so that the refusals under test come from the write flags
// or the range table and not from a missing attribute.
void addDriverAttributes(ViSession vi) {
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kFunction, "TEST_ATTR_FUNCTION", 1, 0, VI_NULL, VI_NULL,
                                      &kFunctionTable),
              0);
    ASSERT_EQ(Ivi_AddAttributeViReal64(vi, kAperture, "TEST_ATTR_APERTURE_TIME", 0.0167,
                                       IVI_VAL_NOT_USER_WRITABLE, VI_NULL, VI_NULL, VI_NULL, 0),
              0);
    ASSERT_EQ(Ivi_AddAttributeViReal64(vi, kAutoRangeValue, "TEST_ATTR_AUTO_RANGE_VALUE", 10.0,
                                       IVI_VAL_NOT_USER_WRITABLE | IVI_VAL_NEVER_CACHE, VI_NULL,
                                       VI_NULL, VI_NULL, 0),
              0);
}

// A setup line is the user's: what the user may not write it may not write
// either, with the user's refusal. The open that applied it then disposes of
// the session, and the message, naming the store, the line and the logical
// name, is still there on the thread's record.
TEST_F(ConfigStore, DefaultSetupWritesOnlyWhatTheUserMayWrite) {
    struct Case {
        const char *line;
        ViStatus status;
        ViStatus (*userWrite)(ViSession); // the same write by the user, if it has one
    };
    // Each row pairs a setup line with the same write made as a direct user call, and both must
    // give the same status. NO_SUCH_ATTR is matched by an id that is never added to the session.
    // The text "two" has no counterpart, because the typed setter cannot be handed a word.
    const Case cases[] = {
        {"TEST_ATTR_APERTURE_TIME = 2", IVI_ERROR_IVI_ATTR_NOT_WRITABLE,
         [](ViSession vi) {
             return Ivi_SetAttributeViReal64(vi, VI_NULL, kAperture, IVI_VAL_DIRECT_USER_CALL, 2.0);
         }},
        {"1250331 = 5", IVI_ERROR_IVI_ATTR_NOT_WRITABLE,
         [](ViSession vi) {
             return Ivi_SetAttributeViReal64(vi, VI_NULL, kAutoRangeValue, IVI_VAL_DIRECT_USER_CALL,
                                             5.0);
         }},
        {"IVI_ATTR_DRIVER_SETUP = Model:X", IVI_ERROR_IVI_ATTR_NOT_WRITABLE,
         [](ViSession vi) {
             return Ivi_SetAttributeViString(vi, VI_NULL, IVI_ATTR_DRIVER_SETUP,
                                             IVI_VAL_DIRECT_USER_CALL, "Model:X");
         }},
        {"1050005 = 0", IVI_ERROR_IVI_ATTR_NOT_WRITABLE,
         [](ViSession vi) {
             return Ivi_SetAttributeViBoolean(vi, VI_NULL, IVI_ATTR_SIMULATE,
                                              IVI_VAL_DIRECT_USER_CALL, VI_FALSE);
         }},
        {"IVI_ATTR_IO_SESSION = 5", IVI_ERROR_IVI_ATTR_NOT_WRITABLE,
         [](ViSession vi) {
             return Ivi_SetAttributeViSession(vi, VI_NULL, IVI_ATTR_IO_SESSION,
                                              IVI_VAL_DIRECT_USER_CALL, 5);
         }},
        {"NO_SUCH_ATTR = 1", IVI_ERROR_INVALID_ATTRIBUTE,
         [](ViSession vi) {
             return Ivi_SetAttributeViInt32(vi, VI_NULL, 1159999, IVI_VAL_DIRECT_USER_CALL, 1);
         }},
        {"TEST_ATTR_FUNCTION = 3", IVI_ERROR_INVALID_VALUE,
         [](ViSession vi) {
             return Ivi_SetAttributeViInt32(vi, VI_NULL, kFunction, IVI_VAL_DIRECT_USER_CALL, 3);
         }},
        {"TEST_ATTR_FUNCTION = two", IVI_ERROR_INVALID_VALUE, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        write(std::string("[BenchDmm]\nresource = GPIB0::1::INSTR\noptions = Simulate=1\n"
                          "setup = TEST_ATTR_FUNCTION = 2\nsetup = ") +
              c.line + "\n");
        // The thread's record keeps its first error, so without this the message of the previous
        // row would still be there at the end of the loop.
        Ivi_ClearErrorInfo(VI_NULL);
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        ASSERT_EQ(resolve("benchdmm", "", rsrc, opts, logical), VI_SUCCESS);
        ViSession vi = VI_NULL;
        ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", opts.c_str(), &vi), VI_SUCCESS);
        addDriverAttributes(vi);
        if (c.userWrite != nullptr) {
            EXPECT_EQ(c.userWrite(vi), c.status);
        }
        // The user's write has already left an error on the session, so the returned status is
        // what shows that the setup line itself was refused.
        EXPECT_EQ(Ivi_ApplyDefaultSetup(vi), c.status);
        // A refused line must change nothing: simulation is still on after "1050005 = 0", and the
        // I/O session is still null after the line that set it to 5.
        EXPECT_EQ(Ivi_Simulating(vi), VI_TRUE);
        EXPECT_EQ(Ivi_IOSession(vi), (ViSession)VI_NULL);
        EXPECT_EQ(errorOf(vi).primary, c.status);
        Ivi_Dispose(vi);

        const ErrorInfo e = errorOf(VI_NULL);
        EXPECT_EQ(e.primary, c.status);
        // The name was asked for as "benchdmm", but the message gives it as the store spells it.
        for (const std::string &named : {std::string("line 5"), path, std::string("BenchDmm")})
            EXPECT_NE(e.elaboration.find(named), std::string::npos)
                << named << ": " << e.elaboration;
    }
}

TEST_F(ConfigStore, MalformedStoreFailsWithTheLine) {
    // Each text breaks one rule of the format. [Dmm] and [dmm] clash because names are compared
    // without regard to case.
    const char *bad[] = {
        "resource = GPIB0::1::INSTR\n",               // before any name
        "[Dmm\nresource = GPIB0::1::INSTR\n",         // no "]"
        "[Dmm]\nresource GPIB0::1::INSTR\n",          // no "="
        "[Dmm]\ncolour = red\n",                      // unknown key
        "[Dmm]\noptions = Simulate=1\n",              // no resource
        "[Dmm]\nresource = A\n[dmm]\nresource = B\n", // twice
        "[Dmm]\nresource = A\nsetup = 5\n",           // setup without "="
    };
    std::vector<std::string> texts(std::begin(bad), std::end(bad));
    // Longer than a resolution takes or gives: such a name could never open.
    texts.push_back("[" + std::string(256, 'N') + "]\nresource = A\n");
    // Resources and options may have at most 255 characters, the most a 256-byte result can hold
    // beside its terminator.
    texts.push_back("[Dmm]\nresource = " + std::string(256, 'R') + "\n");
    // Trailing blanks would be trimmed away, so the final comma keeps them in the value: 7 + 248 +
    // 1 = 256 characters, one too many.
    texts.push_back("[Dmm]\nresource = A\noptions = Cache=1" + std::string(248, ' ') + ",\n");
    // A NUL byte would cut the line's text short without notice.
    texts.push_back(std::string("[Dmm]\nresource = A\noptions = Simulate=1\0Cache=0\n", 48));
    for (const std::string &text : texts) {
        write(text);
        std::string rsrc = "x", opts = "x";
        ViBoolean logical = VI_TRUE;
        // The name asked for is in none of these stores. A malformed store fails every resolution,
        // even that of a plain resource name.
        EXPECT_EQ(resolve("GPIB0::1::INSTR", "", rsrc, opts, logical),
                  IVI_ERROR_INVALID_FILE_FORMAT)
            << text.c_str();
        EXPECT_EQ(rsrc, "");
        EXPECT_EQ(logical, VI_FALSE);
        EXPECT_NE(errorOf(VI_NULL).elaboration.find(path), std::string::npos);
        // The path is the same in each round, so an old message left here would satisfy the next
        // round's check.
        Ivi_ClearErrorInfo(VI_NULL);
    }
}

// A store far larger than any one read of the file: every name is found,
// wherever its lines fall, after a comment line of 100 000 characters too,
// and a NUL byte deep in the file is named with its line.
TEST_F(ConfigStore, LargeStoreIsReadWhole) {
    std::string text;
    int lines = 0;
    for (int i = 0; i < 4000; ++i) {
        if (i == 2000) {
            // Counted as one line like any other. If the reader split it into pieces, the line
            // number checked at the end would be off.
            text += "# " + std::string(100000, 'c') + "\n";
            ++lines;
        }
        text += "[Dmm" + std::to_string(i) + "]\nresource = GPIB0::" + std::to_string(i) +
                "::INSTR\noptions = Simulate=1\n\n";
        lines += 4;
    }
    write(text);
    // Steps of 37 take 109 names from 0 to 3996, on both sides of the long comment before section
    // 2000.
    for (int i = 0; i < 4000; i += 37) {
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        const std::string name = "dmm" + std::to_string(i);
        ASSERT_EQ(resolve(name.c_str(), "", rsrc, opts, logical), VI_SUCCESS)
            << name << ": " << errorOf(VI_NULL).elaboration;
        EXPECT_EQ(logical, VI_TRUE);
        EXPECT_EQ(rsrc, "GPIB0::" + std::to_string(i) + "::INSTR");
    }
    const char last[] = "[Last]\nresource = A\noptions = Cache=0\0\n";
    // sizeof counts the embedded NUL and the closing terminator; the minus 1 drops only the
    // terminator.
    write(text + std::string(last, sizeof last - 1));
    std::string rsrc, opts;
    ViBoolean logical = VI_FALSE;
    EXPECT_EQ(resolve("Dmm1", "", rsrc, opts, logical), IVI_ERROR_INVALID_FILE_FORMAT);
    EXPECT_NE(errorOf(VI_NULL).elaboration.find("line " + std::to_string(lines + 3) + ":"),
              std::string::npos)
        << errorOf(VI_NULL).elaboration;
}

TEST_F(ConfigStore, AbsentStoreIsEmpty) {
    std::remove(path.c_str());
    std::string rsrc, opts;
    ViBoolean logical = VI_TRUE;
    // With no file there are no logical names, so the text passes through as a resource name and
    // no error is raised.
    ASSERT_EQ(resolve("BenchDmm", "", rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(rsrc, "BenchDmm");
    EXPECT_EQ(logical, VI_FALSE);
}

// The 256-byte results never overrun: a result that would not fit fails.
TEST_F(ConfigStore, TooLongInputsAreRefused) {
    // The 240 leading blanks are trimmed and do not count towards the limit. Only the 10
    // characters of Simulate=1 do.
    write("[Long]\nresource = GPIB0::1::INSTR\noptions = " + std::string(240, ' ') +
          "Simulate=1\n");
    std::string rsrc, opts;
    ViBoolean logical = VI_FALSE;
    const std::string name255(255, 'A');
    // 255 characters and the terminator fill the buffer exactly. One more, below, is refused and
    // not cut.
    ASSERT_EQ(resolve(name255.c_str(), "", rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(rsrc, name255);
    const std::string name256(256, 'A');
    EXPECT_EQ(resolve(name256.c_str(), "", rsrc, opts, logical), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_NE(errorOf(VI_NULL).elaboration.find("255"), std::string::npos);
    EXPECT_EQ(resolve("GPIB", std::string(256, 'x').c_str(), rsrc, opts, logical),
              IVI_ERROR_INVALID_PARAMETER);
    // The store's 10 characters (trimmed), a comma and the caller's fill 255.
    ASSERT_EQ(resolve("Long", std::string(244, 'x').c_str(), rsrc, opts, logical), VI_SUCCESS);
    // 10 + 1 + 244 = 255, which leaves no room for LogicalName=Long. The call still succeeds, so
    // the name is left out of the text when it does not fit.
    EXPECT_EQ(opts.size(), 255u);
    Ivi_ClearErrorInfo(VI_NULL);
    EXPECT_EQ(resolve("Long", std::string(245, 'x').c_str(), rsrc, opts, logical),
              IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(opts, "");
    EXPECT_NE(errorOf(VI_NULL).elaboration.find(path), std::string::npos);
    // Called directly, because resolve() always passes real buffers and could not hand over a null
    // one.
    ViChar r[256], o[256];
    EXPECT_EQ(Ivi_GetInfoFromResourceName(nullptr, "", r, o, &logical),
              IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_GetInfoFromResourceName("GPIB", "", r, nullptr, &logical),
              IVI_ERROR_INVALID_PARAMETER);
}

// The longest name the store takes opens, also when the store's options and
// the caller's fill the 255 characters of the option string, and its setup
// applies.
TEST_F(ConfigStore, LongestLogicalNameOpens) {
    std::string name(255, 'n');
    name[0] = 'D';
    write("[" + name + "]\nresource = GPIB0::3::INSTR\noptions = Simulate=1\n" +
          "setup = TEST_ATTR_FUNCTION = 2\n");
    // Simulate=1 and the joining comma take 11 characters and Cache=0 takes 7, so 237 blanks bring
    // the joined string to exactly 255.
    const std::string given = "Cache=0" + std::string(255 - 11 - 7, ' ');
    for (const std::string &options : {std::string(), given}) {
        SCOPED_TRACE(options.size());
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        std::string asked = name;
        // Only the first letter differs in case, so the lookup has to ignore case for a name of
        // full length too.
        asked[0] = 'd';
        ASSERT_EQ(resolve(asked.c_str(), options.c_str(), rsrc, opts, logical), VI_SUCCESS)
            << errorOf(VI_NULL).elaboration;
        EXPECT_EQ(logical, VI_TRUE);
        EXPECT_EQ(rsrc, "GPIB0::3::INSTR");
        ScopedSession s(opts.c_str());
        ASSERT_EQ(s.status, VI_SUCCESS) << errorOf(VI_NULL).elaboration;
        EXPECT_EQ(Ivi_Simulating(s.vi), VI_TRUE);
        ViBoolean cache = VI_FALSE;
        ASSERT_EQ(Ivi_GetAttributeViBoolean(s.vi, VI_NULL, IVI_ATTR_CACHE, 0, &cache), 0);
        EXPECT_EQ(cache, options.empty() ? VI_TRUE : VI_FALSE);
        // A 255-character name cannot fit in the option string after "LogicalName=", in either
        // round. The session must still carry it, so the engine cannot depend on that string alone
        // to pass it on.
        expectNameAndSetup(s.vi, name);
    }
}
