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

constexpr ViAttr kFunction = 1150001;
constexpr ViAttr kRange = 1150002;
constexpr ViAttr kLabel = 1150003;

const IviRangeTableEntry kFunctionRows[] = {
    {1, 0, 0, "DCV", 0}, {2, 0, 0, "ACV", 0}, IVI_RANGE_TABLE_LAST_ENTRY};
const IviRangeTable kFunctionTable = {IVI_VAL_DISCRETE, VI_FALSE, VI_FALSE, VI_NULL, kFunctionRows};

class ConfigStore : public ::testing::Test {
  protected:
    std::string path;

    void SetUp() override {
        char name[] = "/tmp/ivi_store_XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
        setenv("IVI_CONFIG_STORE", path.c_str(), 1);
        Ivi_ClearErrorInfo(VI_NULL);
    }
    void TearDown() override {
        unsetenv("IVI_CONFIG_STORE");
        std::remove(path.c_str());
    }
    void write(const std::string &text) {
        std::ofstream out(path);
        out << text;
    }
    ViStatus resolve(const char *name, const char *options, std::string &rsrc, std::string &opts,
                     ViBoolean &logical) {
        ViChar r[256], o[256];
        const ViStatus st = Ivi_GetInfoFromResourceName(name, options, r, o, &logical);
        rsrc = r;
        opts = o;
        return st;
    }
};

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

} // namespace

TEST_F(ConfigStore, PlainNamePassesThrough) {
    write(kStore);
    std::string rsrc, opts;
    ViBoolean logical = 2;
    ASSERT_EQ(resolve("GPIB0::5::INSTR", "Simulate=1", rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(rsrc, "GPIB0::5::INSTR");
    EXPECT_EQ(opts, "Simulate=1");
    EXPECT_EQ(logical, VI_FALSE);
    ASSERT_EQ(resolve("GPIB0::5::INSTR", nullptr, rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(opts, "");
}

TEST_F(ConfigStore, LogicalNameGivesItsResourceAndOptions) {
    write(kStore);
    std::string rsrc, opts;
    ViBoolean logical = VI_FALSE;
    ASSERT_EQ(resolve("benchdmm", "Cache=1", rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(rsrc, "GPIB0::22::INSTR");
    EXPECT_EQ(opts, "Simulate=1, Cache=0,Cache=1,LogicalName=BenchDmm");
    EXPECT_EQ(logical, VI_TRUE);
    ASSERT_EQ(resolve("Plain", "", rsrc, opts, logical), VI_SUCCESS);
    EXPECT_EQ(rsrc, "TCPIP0::10.0.0.5::INSTR");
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
        ScopedSession s(opts.c_str());
        ASSERT_EQ(s.status, VI_SUCCESS) << opts;
        ViChar text[256];
        ASSERT_EQ(Ivi_GetAttributeViString(s.vi, VI_NULL, IVI_ATTR_DRIVER_SETUP, 0, 256, text), 0);
        EXPECT_STREQ(text, c.driverSetup);
        ASSERT_EQ(Ivi_GetAttributeViString(s.vi, VI_NULL, IVI_ATTR_LOGICAL_NAME, 0, 256, text), 0);
        EXPECT_STREQ(text, "Dmm");
        ASSERT_EQ(Ivi_AddAttributeViInt32(s.vi, kFunction, "TEST_ATTR_FUNCTION", 1, 0, VI_NULL,
                                          VI_NULL, &kFunctionTable),
                  0);
        ASSERT_EQ(Ivi_ApplyDefaultSetup(s.vi), VI_SUCCESS);
        ViInt32 f = 0;
        ASSERT_EQ(Ivi_GetAttributeViInt32(s.vi, VI_NULL, kFunction, 0, &f), 0);
        EXPECT_EQ(f, 2);
    }
}

TEST_F(ConfigStore, DefaultSetupSetsTheAttributesInOrder) {
    write(kStore);
    std::string rsrc, opts;
    ViBoolean logical = VI_FALSE;
    ASSERT_EQ(resolve("BenchDmm", "", rsrc, opts, logical), VI_SUCCESS);
    ScopedSession s(opts.c_str());
    ASSERT_EQ(s.status, VI_SUCCESS);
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
    EXPECT_EQ(r, 10.5);
    EXPECT_STREQ(label, "left bench, top");
    // A session of a plain name has no default setup.
    ScopedSession plain;
    EXPECT_EQ(Ivi_ApplyDefaultSetup(plain.vi), VI_SUCCESS);
}

TEST_F(ConfigStore, DefaultSetupFailuresNameTheLine) {
    write("[Dmm]\nresource = GPIB0::1::INSTR\nsetup = TEST_ATTR_FUNCTION = 3\n"
          "[Dmm2]\nresource = GPIB0::1::INSTR\nsetup = NO_SUCH_ATTR = 1\n"
          "[Dmm3]\nresource = GPIB0::1::INSTR\nsetup = TEST_ATTR_FUNCTION = two\n");
    struct Case {
        const char *name;
        ViStatus status;
        const char *named;
    };
    const Case cases[] = {{"Dmm", IVI_ERROR_INVALID_VALUE, "line 3"},
                          {"Dmm2", IVI_ERROR_INVALID_ATTRIBUTE, "NO_SUCH_ATTR"},
                          {"Dmm3", IVI_ERROR_INVALID_VALUE, "two"}};
    for (const auto &c : cases) {
        std::string rsrc, opts;
        ViBoolean logical = VI_FALSE;
        ASSERT_EQ(resolve(c.name, "Simulate=1", rsrc, opts, logical), VI_SUCCESS);
        ScopedSession s(opts.c_str());
        ASSERT_EQ(s.status, VI_SUCCESS);
        ASSERT_EQ(Ivi_AddAttributeViInt32(s.vi, kFunction, "TEST_ATTR_FUNCTION", 1, 0, VI_NULL,
                                          VI_NULL, &kFunctionTable),
                  0);
        EXPECT_EQ(Ivi_ApplyDefaultSetup(s.vi), c.status) << c.name;
        const ErrorInfo e = errorOf(s.vi);
        EXPECT_EQ(e.primary, c.status);
        EXPECT_NE(e.elaboration.find(c.named), std::string::npos) << e.elaboration;
    }
}

TEST_F(ConfigStore, MalformedStoreFailsWithTheLine) {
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
    // A NUL byte would cut the line's text short without notice.
    texts.push_back(std::string("[Dmm]\nresource = A\noptions = Simulate=1\0Cache=0\n", 48));
    for (const std::string &text : texts) {
        write(text);
        std::string rsrc = "x", opts = "x";
        ViBoolean logical = VI_TRUE;
        EXPECT_EQ(resolve("GPIB0::1::INSTR", "", rsrc, opts, logical),
                  IVI_ERROR_INVALID_FILE_FORMAT)
            << text.c_str();
        EXPECT_EQ(rsrc, "");
        EXPECT_EQ(logical, VI_FALSE);
        EXPECT_NE(errorOf(VI_NULL).elaboration.find(path), std::string::npos);
        Ivi_ClearErrorInfo(VI_NULL);
    }
}

TEST_F(ConfigStore, AbsentStoreIsEmpty) {
    std::remove(path.c_str());
    std::string rsrc, opts;
    ViBoolean logical = VI_TRUE;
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
    ASSERT_EQ(resolve("Long", "", rsrc, opts, logical), VI_SUCCESS); // trimmed: fits
    EXPECT_EQ(resolve("Long", std::string(240, 'x').c_str(), rsrc, opts, logical),
              IVI_ERROR_INVALID_PARAMETER);
    ViChar r[256], o[256];
    EXPECT_EQ(Ivi_GetInfoFromResourceName(nullptr, "", r, o, &logical),
              IVI_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Ivi_GetInfoFromResourceName("GPIB", "", r, nullptr, &logical),
              IVI_ERROR_INVALID_PARAMETER);
}
