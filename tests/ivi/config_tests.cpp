// Logical names: the configuration store, resource-name resolution with its
// 256-byte results, sessions made from a logical name and their default
// setup.
#include "../support/scoped_store.h"
#include "ivi_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

class ConfigStore : public ::testing::Test {
  protected:
    ScopedStore store;
    const std::string &path = store.path();

    void SetUp() override { Ivi_ClearErrorInfo(VI_NULL); }
    void write(const std::string &text) { store.write(text); }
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
// either, with the user's refusal. The message, naming the line, the logical
// name and the store, is the session's alone: the thread's record is left
// for the open to fill when it gives the session up.
TEST_F(ConfigStore, DefaultSetupWritesOnlyWhatTheUserMayWrite) {
    struct Case {
        const char *line;
        ViStatus status;
        ViStatus (*userWrite)(ViSession); // the same write by the user, if it has one
    };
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
        EXPECT_EQ(Ivi_ApplyDefaultSetup(vi), c.status);
        EXPECT_EQ(Ivi_Simulating(vi), VI_TRUE);
        EXPECT_EQ(Ivi_IOSession(vi), (ViSession)VI_NULL);
        const ErrorInfo e = errorOf(vi);
        EXPECT_EQ(e.primary, c.status);
        for (const std::string &named : {std::string("line 5:"), path, std::string("BenchDmm")})
            EXPECT_NE(e.elaboration.find(named), std::string::npos)
                << named << ": " << e.elaboration;
        EXPECT_EQ(errorOf(VI_NULL).primary, VI_SUCCESS);
        Ivi_Dispose(vi);
    }
}

// What a malformed store's message must say: the line and the reason first,
// the file last, so that a long path is what the 255 characters cut.
void expectLineMessage(const std::string &elaboration, int line, const std::string &path) {
    const std::string head = "Configuration store, line " + std::to_string(line) + ": ";
    EXPECT_EQ(elaboration.compare(0, head.size(), head), 0) << elaboration;
    const std::string tail = " File: " + path;
    EXPECT_TRUE(elaboration.size() >= tail.size() &&
                elaboration.compare(elaboration.size() - tail.size(), tail.size(), tail) == 0)
        << elaboration;
}

TEST_F(ConfigStore, MalformedStoreFailsWithTheLine) {
    struct Case {
        std::string text;
        int line;
    };
    std::vector<Case> cases = {
        {"resource = GPIB0::1::INSTR\n", 1},                       // before any name
        {"[Dmm\nresource = GPIB0::1::INSTR\n", 1},                 // no "]"
        {"[Dmm]\nresource GPIB0::1::INSTR\n", 2},                  // no "="
        {"[Dmm]\ncolour = red\n", 2},                              // unknown key
        {"[A]\nresource = B\n\n[Dmm]\noptions = Simulate=1\n", 4}, // no resource
        {"[Dmm]\nresource = A\n[dmm]\nresource = B\n", 3},         // twice
        // The first fault is named: a name without resource before one given twice.
        {"[A]\n[B]\nresource = x\n[b]\n", 1},
        {"[Dmm]\nresource = A\nsetup = 5\n", 3}, // setup without "="
        // Longer than a resolution takes or gives: such a name could never open.
        {"[" + std::string(256, 'N') + "]\nresource = A\n", 1},
        {"[Dmm]\nresource = " + std::string(256, 'R') + "\n", 2},
        {"[Dmm]\nresource = A\noptions = Cache=1" + std::string(248, ' ') + ",\n", 3},
        // A NUL byte would cut the line's text short without notice.
        {std::string("[Dmm]\nresource = A\noptions = Simulate=1\0Cache=0\n", 48), 3},
        {std::string("[Dmm]\nresource = A\n# a\0comment\n", 31), 3}, // in a comment too
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        write(c.text);
        std::string rsrc = "x", opts = "x";
        ViBoolean logical = VI_TRUE;
        EXPECT_EQ(resolve("GPIB0::1::INSTR", "", rsrc, opts, logical),
                  IVI_ERROR_INVALID_FILE_FORMAT);
        EXPECT_EQ(rsrc, "");
        EXPECT_EQ(logical, VI_FALSE);
        expectLineMessage(errorOf(VI_NULL).elaboration, c.line, path);
        Ivi_ClearErrorInfo(VI_NULL);
    }
}

// The store's own options are checked where their line is known: an unknown
// item names the line, the logical name and the file.
TEST_F(ConfigStore, StoredOptionsThatDoNotParseNameTheirLine) {
    write("[Other]\nresource = B\n[Dmm]\nresource = A\noptions = Simulat=1, Cache=0\n");
    std::string rsrc = "x", opts = "x";
    ViBoolean logical = VI_TRUE;
    EXPECT_EQ(resolve("Dmm", "", rsrc, opts, logical), IVI_ERROR_BAD_OPTION_NAME);
    EXPECT_EQ(opts, "");
    const std::string e = errorOf(VI_NULL).elaboration;
    expectLineMessage(e, 5, path);
    for (const char *named : {"\"Dmm\"", "\"Simulat\""})
        EXPECT_NE(e.find(named), std::string::npos) << named << ": " << e;
    // The other names of the store still resolve.
    Ivi_ClearErrorInfo(VI_NULL);
    EXPECT_EQ(resolve("Other", "", rsrc, opts, logical), VI_SUCCESS);
}

// Under a store path of about 230 characters the line and the reason still
// fit in the 255 characters of the elaboration; the path is what is cut.
TEST_F(ConfigStore, LongStorePathIsWhatTheMessageCuts) {
    char dir[] = "/tmp/ivi_store_dir_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string longDir = std::string(dir) + "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(longDir.c_str(), 0700), 0);
    const std::string longPath = longDir + "/store.txt";
    {
        std::ofstream out(longPath);
        out << "[Dmm]\nresource = A\n[dmm]\nresource = B\n";
    }
    setenv("IVI_CONFIG_STORE", longPath.c_str(), 1);
    std::string rsrc, opts;
    ViBoolean logical = VI_FALSE;
    EXPECT_EQ(resolve("Dmm", "", rsrc, opts, logical), IVI_ERROR_INVALID_FILE_FORMAT);
    const std::string e = errorOf(VI_NULL).elaboration;
    EXPECT_EQ(
        e.rfind("Configuration store, line 3: logical name \"dmm\" appears twice. File: /tmp/", 0),
        0u)
        << e;
    EXPECT_EQ(e.size(), 255u);
    std::remove(longPath.c_str());
    rmdir(longDir.c_str());
    rmdir(dir);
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
    write("[Long]\nresource = GPIB0::1::INSTR\noptions = " + std::string(240, ' ') +
          "Simulate=1\n");
    std::string rsrc, opts;
    ViBoolean logical = VI_FALSE;
    const std::string name255(255, 'A');
    ASSERT_EQ(resolve(name255.c_str(), "", rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(rsrc, name255);
    const std::string name256(256, 'A');
    EXPECT_EQ(resolve(name256.c_str(), "", rsrc, opts, logical), IVI_ERROR_INVALID_PARAMETER);
    EXPECT_NE(errorOf(VI_NULL).elaboration.find("255"), std::string::npos);
    EXPECT_EQ(resolve("GPIB", std::string(256, 'x').c_str(), rsrc, opts, logical),
              IVI_ERROR_INVALID_PARAMETER);
    // The store's 10 characters (trimmed), a comma and the caller's fill 255.
    ASSERT_EQ(resolve("Long", std::string(244, 'x').c_str(), rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(opts.size(), 255u);
    Ivi_ClearErrorInfo(VI_NULL);
    EXPECT_EQ(resolve("Long", std::string(245, 'x').c_str(), rsrc, opts, logical),
              IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(opts, "");
    expectLineMessage(errorOf(VI_NULL).elaboration, 3, path);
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

// ---- hostile store files ----

// A store path that is no regular file fails at once with a message that
// says so: a FIFO without a writer must not block the open, and a device
// that never ends must not be read.
TEST_F(ConfigStore, StorePathThatIsNoRegularFileFailsAtOnce) {
    char dir[] = "/tmp/ivi_store_dir_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &where : {fifo, std::string(dir), std::string("/dev/zero")}) {
        SCOPED_TRACE(where);
        setenv("IVI_CONFIG_STORE", where.c_str(), 1);
        Ivi_ClearErrorInfo(VI_NULL);
        auto resolution = std::async(std::launch::async, [] {
            ViChar r[256], o[256];
            ViBoolean logical = VI_FALSE;
            const ViStatus st = Ivi_GetInfoFromResourceName("Dmm", "", r, o, &logical);
            return std::make_pair(st, errorOf(VI_NULL).elaboration);
        });
        if (resolution.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "the resolution blocks";
            // A writer that comes and goes releases an open that waits on the
            // FIFO, and the read after it ends.
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
            resolution.wait();
            continue;
        }
        const auto [status, elaboration] = resolution.get();
        EXPECT_EQ(status, IVI_ERROR_CANNOT_OPEN_FILE);
        EXPECT_NE(elaboration.find("no regular file"), std::string::npos) << elaboration;
        EXPECT_NE(elaboration.find(where), std::string::npos) << elaboration;
    }
    unlink(fifo.c_str());
    rmdir(dir);
}

// A store that is there but cannot be opened says why, as the system says
// it, the reason before the path. Permissions do not refuse root.
TEST_F(ConfigStore, StoreThatCannotBeOpenedSaysWhy) {
    char dir[] = "/tmp/ivi_store_dir_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string loop = std::string(dir) + "/loop";
    const std::string back = std::string(dir) + "/back";
    ASSERT_EQ(symlink(back.c_str(), loop.c_str()), 0);
    ASSERT_EQ(symlink(loop.c_str(), back.c_str()), 0);
    const std::string locked = std::string(dir) + "/locked";
    {
        std::ofstream out(locked);
        out << "[Dmm]\nresource = A\n";
    }
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    struct Case {
        std::string path;
        const char *reason;
    };
    std::vector<Case> cases = {
        {loop, "Too many levels of symbolic links"},
        {std::string(dir) + "/" + std::string(300, 'n'), "File name too long"},
    };
    if (geteuid() != 0)
        cases.push_back({locked, "Permission denied"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason);
        setenv("IVI_CONFIG_STORE", c.path.c_str(), 1);
        Ivi_ClearErrorInfo(VI_NULL);
        std::string rsrc, opts;
        ViBoolean logical = VI_TRUE;
        EXPECT_EQ(resolve("Dmm", "", rsrc, opts, logical), IVI_ERROR_CANNOT_OPEN_FILE);
        EXPECT_EQ(errorOf(VI_NULL).elaboration.substr(0, 255),
                  ("Configuration store: the file cannot be opened: " + std::string(c.reason) +
                   ". File: " + c.path)
                      .substr(0, 255));
    }
    unlink(locked.c_str());
    unlink(loop.c_str());
    unlink(back.c_str());
    rmdir(dir);
}

// An empty IVI_CONFIG_STORE is no path: the store in the home folder serves.
TEST_F(ConfigStore, EmptyStoreVariableCountsAsUnset) {
    char home[] = "/tmp/ivi_store_home_XXXXXX";
    ASSERT_NE(mkdtemp(home), nullptr);
    const std::string config = std::string(home) + "/.config";
    const std::string folder = config + "/ovix";
    const std::string file = folder + "/ivi_config_store.txt";
    ASSERT_EQ(mkdir(config.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    {
        std::ofstream out(file);
        out << "[HomeDmm]\nresource = GPIB0::4::INSTR\n";
    }
    const char *oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home, 1);
    setenv("IVI_CONFIG_STORE", "", 1);
    std::string rsrc, opts;
    ViBoolean logical = VI_FALSE;
    EXPECT_EQ(resolve("HomeDmm", "", rsrc, opts, logical), VI_SUCCESS)
        << errorOf(VI_NULL).elaboration;
    EXPECT_EQ(logical, VI_TRUE);
    EXPECT_EQ(rsrc, "GPIB0::4::INSTR");
    if (oldHome != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    std::remove(file.c_str());
    rmdir(folder.c_str());
    rmdir(config.c_str());
    rmdir(home);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true; // their shadow memory does not go under an address-space limit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Writes count bytes of c to the end of the file, a piece at a time.
void appendBytes(const std::string &file, char c, size_t count) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    const std::string piece(1 << 20, c);
    for (; count >= piece.size(); count -= piece.size())
        out << piece;
    out << piece.substr(0, count);
}

size_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * (size_t)sysconf(_SC_PAGESIZE);
}

// A line of 64 MiB is read in memory far smaller than itself: a comment, or
// blanks, stream past; any other line is malformed as soon as it passes the
// bound. The reading runs in a child whose address space may grow by 16 MiB
// only.
TEST_F(ConfigStore, EndlessLinesAreReadInBoundedMemory) {
    if (kSanitized)
        GTEST_SKIP() << "an address-space limit does not suit a sanitizer's shadow memory";
    constexpr size_t kHuge = (size_t)64 << 20;
    struct Case {
        const char *head; // then kHuge bytes of fill, then tail
        char fill;
        const char *tail;
        ViStatus status;
    };
    const Case cases[] = {
        {"[Dmm]\nresource = A\noptions = ", 'x', "\n", IVI_ERROR_INVALID_FILE_FORMAT},
        {"[Dmm]\nresource = A\n#", 'c', "\n[Next]\nresource = B\n", VI_SUCCESS},
        {"[Dmm]\nresource = A\n", ' ', "\n[Next]\nresource = B\n", VI_SUCCESS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head);
        write(c.head);
        appendBytes(path, c.fill, kHuge);
        {
            std::ofstream out(path, std::ios::app);
            out << c.tail;
        }
        const auto child = [&] {
            const rlim_t room = addressSpaceInUse() + ((size_t)16 << 20);
            const struct rlimit limit = {room, room};
            setrlimit(RLIMIT_AS, &limit);
            std::string rsrc, opts;
            ViBoolean logical = VI_FALSE;
            const ViStatus st = resolve("Dmm", "", rsrc, opts, logical);
            const std::string e = errorOf(VI_NULL).elaboration;
            const bool named =
                st >= 0 ||
                e.rfind("Configuration store, line 3: a line is longer than 4096 characters.", 0) ==
                    0;
            std::_Exit(st == c.status && named ? 0 : 1);
        };
        EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
    }
}

// The longest line a store takes is 4096 characters from its first non-blank
// one, trailing blanks included, wherever it falls in the reads of the file.
TEST_F(ConfigStore, LineBoundHoldsInEveryReadOfTheFile) {
    for (const size_t before : {(size_t)0, (size_t)65536 - 2000}) {
        for (const size_t length : {(size_t)4096, (size_t)4097}) {
            SCOPED_TRACE(std::to_string(before) + " " + std::to_string(length));
            // A comment that moves the setup line across the first read's end.
            std::string text = before == 0 ? "" : "#" + std::string(before - 2, 'c') + "\n";
            text += "[Dmm]\nresource = A\n   ";
            std::string line = "setup = TEST_ATTR_LABEL = v";
            line += std::string(length - line.size() - 3, 'v') + "   ";
            ASSERT_EQ(line.size(), length);
            write(text + line + "\n");
            std::string rsrc, opts;
            ViBoolean logical = VI_FALSE;
            Ivi_ClearErrorInfo(VI_NULL);
            const ViStatus st = resolve("Dmm", "", rsrc, opts, logical);
            if (length == 4096) {
                EXPECT_EQ(st, VI_SUCCESS) << errorOf(VI_NULL).elaboration;
            } else {
                EXPECT_EQ(st, IVI_ERROR_INVALID_FILE_FORMAT);
                expectLineMessage(errorOf(VI_NULL).elaboration, before == 0 ? 3 : 4, path);
            }
        }
    }
}

// Past 100 000 logical names, or 1 000 setup lines of one name, a store is
// malformed: what a reading holds stays bounded whatever the file.
TEST_F(ConfigStore, NamesAndSetupLinesHaveTheirLimits) {
    std::string names;
    for (int i = 0; i < 100000; ++i)
        names += "[N" + std::to_string(i) + "]\nresource = A\n";
    std::string setup = "[Dmm]\nresource = A\n";
    for (int i = 0; i < 1000; ++i)
        setup += "setup = TEST_ATTR_FUNCTION = 1\n";
    struct Case {
        std::string text;
        int line; // of the failure, 0 when the store is whole
    };
    const Case cases[] = {
        {names, 0},
        {names + "[Last]\nresource = A\n", 200001},
        {setup, 0},
        {setup + "setup = TEST_ATTR_FUNCTION = 1\n", 1003},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        write(c.text);
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        Ivi_ClearErrorInfo(VI_NULL);
        const ViStatus st = resolve("N5", "", rsrc, opts, logical);
        if (c.line == 0) {
            EXPECT_EQ(st, VI_SUCCESS) << errorOf(VI_NULL).elaboration;
        } else {
            EXPECT_EQ(st, IVI_ERROR_INVALID_FILE_FORMAT);
            expectLineMessage(errorOf(VI_NULL).elaboration, c.line, path);
        }
    }
}

// ---- line ends and values ----

// A line ends at LF, CR or CR LF alike, also where a CR LF is split between
// two reads of the file; the lines are counted so.
TEST_F(ConfigStore, EveryLineEndEndsALine) {
    const std::string split = "#" + std::string(65534, 'c') + "\r\n"; // CR last in the first read
    struct Case {
        std::string text;
        const char *resource; // what Dmm resolves to, or null when the store is malformed:
        int line;             // then the line named
    };
    const Case cases[] = {
        {"[Dmm]\rresource = GPIB0::7::INSTR\roptions = Cache=0\r", "GPIB0::7::INSTR", 0},
        {"# first\r\n[Dmm]\r\nresource = A\r\noptions = Cache=0\r\n", "A", 0},
        {"# first\r[Dmm]\rresource = A\roptions = Cache=0", "A", 0},
        {"# first\n[Dmm]\r\nresource = A\roptions = Cache=0\n", "A", 0},
        {"[Dmm]\r\nresource = A\r\n\r\ncolour = red\r\n", nullptr, 4},
        {"[Dmm]\rresource = A\r\rcolour = red", nullptr, 4},
        {"[Dmm]\n\r\n\rresource = A\n\r\ncolour = red\n", nullptr, 6},
        {split + "[Dmm]\nresource = A\ncolour = red\n", nullptr, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        write(c.text);
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        Ivi_ClearErrorInfo(VI_NULL);
        const ViStatus st = resolve("Dmm", "", rsrc, opts, logical);
        if (c.resource != nullptr) {
            ASSERT_EQ(st, VI_SUCCESS) << errorOf(VI_NULL).elaboration;
            EXPECT_EQ(rsrc, c.resource);
            EXPECT_EQ(opts, "Cache=0,LogicalName=Dmm");
        } else {
            EXPECT_EQ(st, IVI_ERROR_INVALID_FILE_FORMAT);
            expectLineMessage(errorOf(VI_NULL).elaboration, c.line, path);
        }
    }
}

// A UTF-8 byte-order mark, as editors write it, is skipped where it starts
// the file, and only there: elsewhere it is text of its line. A file of the
// mark alone, as an editor saves an empty file, is an empty store.
TEST_F(ConfigStore, ByteOrderMarkAtTheStartIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        std::string text;
        int line; // of the failure, 0 when Dmm resolves to A, -1 when it names no entry
    };
    const Case cases[] = {
        {mark, -1},
        {mark + "[Dmm]\nresource = A\n", 0},
        {mark + "# a comment\n[Dmm]\nresource = A\n", 0},
        {mark + "\n[Dmm]\nresource = A\ncolour = red\n", 4},
        {"[Dmm]\nresource = A\n" + mark + "[Next]\nresource = B\n", 3},
        {mark + mark + "[Dmm]\nresource = A\n", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        write(c.text);
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        Ivi_ClearErrorInfo(VI_NULL);
        const ViStatus st = resolve("Dmm", "", rsrc, opts, logical);
        if (c.line <= 0) {
            ASSERT_EQ(st, VI_SUCCESS) << errorOf(VI_NULL).elaboration;
            EXPECT_EQ(rsrc, c.line == 0 ? "A" : "Dmm");
            EXPECT_EQ(logical, c.line == 0 ? VI_TRUE : VI_FALSE);
        } else {
            EXPECT_EQ(st, IVI_ERROR_INVALID_FILE_FORMAT);
            expectLineMessage(errorOf(VI_NULL).elaboration, c.line, path);
        }
    }
}

// Integers of setup lines are decimal, whatever zeros they begin with, and
// 32-bit: a value or an id past that range is refused, never cut down to it.
TEST_F(ConfigStore, SetupIntegersAreDecimal) {
    constexpr ViAttr kCount = 1150010;
    struct Case {
        const char *attribute;
        const char *value;
        ViStatus status;
        ViInt32 set;
    };
    const Case cases[] = {
        {"TEST_ATTR_COUNT", "010", VI_SUCCESS, 10},
        {"TEST_ATTR_COUNT", "08", VI_SUCCESS, 8},
        {"TEST_ATTR_COUNT", "-010", VI_SUCCESS, -10},
        {"TEST_ATTR_COUNT", "+7", VI_SUCCESS, 7},
        {"TEST_ATTR_COUNT", "0x10", IVI_ERROR_INVALID_VALUE, 0},
        {"TEST_ATTR_COUNT", "1e3", IVI_ERROR_INVALID_VALUE, 0},
        {"TEST_ATTR_COUNT", "2147483647", VI_SUCCESS, INT32_MAX},
        {"TEST_ATTR_COUNT", "-2147483648", VI_SUCCESS, INT32_MIN},
        {"TEST_ATTR_COUNT", "2147483648", IVI_ERROR_INVALID_VALUE, 0},
        {"TEST_ATTR_COUNT", "4294967306", IVI_ERROR_INVALID_VALUE, 0}, // 2^32 + 10
        {"1150010", "5", VI_SUCCESS, 5},
        {"4296117306", "5", IVI_ERROR_INVALID_ATTRIBUTE, 0}, // 2^32 + 1150010
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " = " + c.value);
        write(std::string("[Dmm]\nresource = A\noptions = Simulate=1\nsetup = ") + c.attribute +
              " = " + c.value + "\n");
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        ASSERT_EQ(resolve("Dmm", "", rsrc, opts, logical), VI_SUCCESS);
        ScopedSession s(opts.c_str());
        ASSERT_EQ(s.status, VI_SUCCESS);
        ASSERT_EQ(Ivi_AddAttributeViInt32(s.vi, kCount, "TEST_ATTR_COUNT", 0, 0, VI_NULL, VI_NULL,
                                          VI_NULL),
                  0);
        EXPECT_EQ(Ivi_ApplyDefaultSetup(s.vi), c.status);
        ViInt32 v = -1;
        ASSERT_EQ(Ivi_GetAttributeViInt32(s.vi, VI_NULL, kCount, 0, &v), 0);
        EXPECT_EQ(v, c.set);
    }
}

// ---- the caller's LogicalName item ----

// A session's logical name is the one its resource name resolves to: an
// option string that names one, the caller's or the store's, is refused, and
// nothing is handed out.
TEST_F(ConfigStore, LogicalNameItemIsTheEnginesOwn) {
    write("[Dmm]\nresource = GPIB0::7::INSTR\noptions = Simulate=1\n"
          "[Named]\nresource = GPIB0::8::INSTR\noptions = Simulate=1, LogicalName=Dmm\n"
          "[Empty]\nresource = GPIB0::9::INSTR\noptions = Simulate=1, LogicalName=\n"
          "[Lower]\nresource = GPIB0::10::INSTR\noptions = logicalname=Other\n"
          "[Setup]\nresource = GPIB0::11::INSTR\noptions = DriverSetup=LogicalName\n");
    struct Case {
        const char *resource;
        const char *options;
        ViStatus status;
    };
    const Case cases[] = {
        {"GPIB0::1::INSTR", "Simulate=1, LogicalName=Dmm", IVI_ERROR_BAD_OPTION_NAME},
        {"GPIB0::1::INSTR", " logicalname = Dmm", IVI_ERROR_BAD_OPTION_NAME},
        {"Dmm", "Cache=0,LogicalName=Other", IVI_ERROR_BAD_OPTION_NAME},
        {"Named", "", IVI_ERROR_BAD_OPTION_NAME},
        // The same item, the same status, in the caller's string as in the
        // store's: without a value too.
        {"GPIB0::1::INSTR", "Simulate=1, LogicalName=", IVI_ERROR_BAD_OPTION_NAME},
        {"Empty", "", IVI_ERROR_BAD_OPTION_NAME},
        // An option's name has no case, in the store as in the caller's string.
        {"Lower", "", IVI_ERROR_BAD_OPTION_NAME},
        // DriverSetup takes the rest of the string: that is its text, no item.
        {"Dmm", "DriverSetup=LogicalName=X", VI_SUCCESS},
        {"Dmm", "Simulate=1, DriverSetup=Model:X,LogicalName=Y", VI_SUCCESS},
        {"Setup", "", VI_SUCCESS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.resource) + " " + c.options);
        Ivi_ClearErrorInfo(VI_NULL);
        std::string rsrc = "x", opts = "x";
        ViBoolean logical = VI_TRUE;
        EXPECT_EQ(resolve(c.resource, c.options, rsrc, opts, logical), c.status);
        if (c.status < 0) {
            EXPECT_EQ(rsrc, "");
            EXPECT_EQ(opts, "");
            EXPECT_NE(errorOf(VI_NULL).elaboration.find("LogicalName"), std::string::npos);
        } else {
            ScopedSession s(opts.c_str());
            ASSERT_EQ(s.status, VI_SUCCESS);
            ViChar text[256];
            ASSERT_EQ(Ivi_GetAttributeViString(s.vi, VI_NULL, IVI_ATTR_LOGICAL_NAME, 0, 256, text),
                      0);
            EXPECT_STREQ(text, c.resource);
        }
    }
}

// A failing setup line names itself and what its write recorded; an error
// that the session held before the setup ran stays the first.
TEST_F(ConfigStore, FailingSetupLineWrapsWhatItsWriteRecorded) {
    write("[Dmm]\nresource = A\noptions = Simulate=1\nsetup = TEST_ATTR_FUNCTION = 7\n");
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier);
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        ASSERT_EQ(resolve("Dmm", "", rsrc, opts, logical), VI_SUCCESS);
        ScopedSession s(opts.c_str());
        ASSERT_EQ(Ivi_AddAttributeViInt32(s.vi, kFunction, "TEST_ATTR_FUNCTION", 1, 0, VI_NULL,
                                          VI_NULL, VI_NULL),
                  0);
        // The check refuses every value and says why, as a driver's check does.
        const auto refuse = [](ViSession vi, ViConstString, ViAttr, ViInt32) -> ViStatus {
            Ivi_SetErrorInfo(vi, VI_FALSE, IVI_ERROR_INVALID_VALUE, VI_ERROR_PARAMETER3,
                             "seven is no function");
            return IVI_ERROR_INVALID_VALUE;
        };
        ASSERT_EQ(Ivi_SetAttrCheckCallbackViInt32(s.vi, kFunction, refuse), 0);
        if (earlier)
            Ivi_SetErrorInfo(s.vi, VI_FALSE, IVI_ERROR_CANNOT_RECOVER, 0, "earlier");
        EXPECT_EQ(Ivi_ApplyDefaultSetup(s.vi), IVI_ERROR_INVALID_VALUE);
        const ErrorInfo e = errorOf(s.vi);
        if (earlier) {
            EXPECT_EQ(e.primary, IVI_ERROR_CANNOT_RECOVER);
            EXPECT_EQ(e.elaboration, "earlier");
        } else {
            EXPECT_EQ(e.primary, IVI_ERROR_INVALID_VALUE);
            EXPECT_EQ(e.secondary, VI_ERROR_PARAMETER3);
            EXPECT_EQ(e.elaboration.rfind("Default setup, line 4: attribute \"TEST_ATTR_FUNCTION\" "
                                          "refused \"7\": seven is no function (logical name "
                                          "\"Dmm\"). File: ",
                                          0),
                      0u)
                << e.elaboration;
        }
    }
}
