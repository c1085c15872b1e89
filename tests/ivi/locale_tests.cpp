// The configuration store under the locales of other countries: setup
// values read as the C locale reads them and logical names matched in ASCII,
// whatever locale the calling program has set; and the C-locale formatting
// beside a thread's own locale.
#include "../support/locale_scope.h"
#include "../support/scoped_store.h"
#include "c_locale.h"
#include "ivi_test_support.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <locale.h>

namespace {

constexpr ViAttr kCount = 1150010;
constexpr ViAttr kLevel = 1150011;

class StoreLocale : public ::testing::TestWithParam<const char *> {
  protected:
    ScopedStore store;
    std::optional<ScopedLocale> locale;

    void SetUp() override {
        Ivi_ClearErrorInfo(VI_NULL);
        locale.emplace(GetParam());
        ASSERT_TRUE(locale->taken());
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override { locale.reset(); }
};

// One setup line on an integer and a real attribute: its status, and the
// value that the attribute holds afterwards.
TEST_P(StoreLocale, SetupValuesReadAsUnderTheCLocale) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char *line;
        ViStatus status;
        double count; // TEST_ATTR_COUNT afterwards (starts at 0)
        double level; // TEST_ATTR_LEVEL afterwards (starts at 0)
    };
    const Case cases[] = {
        {"TEST_ATTR_LEVEL = 10.0", VI_SUCCESS, 0, 10.0},
        {"1150011 = 10.5", VI_SUCCESS, 0, 10.5},
        {"TEST_ATTR_LEVEL = -2.5e-3", VI_SUCCESS, 0, -2.5e-3},
        {"TEST_ATTR_LEVEL = 4e-320", VI_SUCCESS, 0, 4e-320},
        {"TEST_ATTR_LEVEL = 4.9406564584124654e-324", VI_SUCCESS, 0, DBL_TRUE_MIN},
        {"TEST_ATTR_LEVEL = 2.2250738585072014e-308", VI_SUCCESS, 0, DBL_MIN},
        {"TEST_ATTR_LEVEL = 1.7976931348623157e308", VI_SUCCESS, 0, DBL_MAX},
        {"TEST_ATTR_LEVEL = -inf", VI_SUCCESS, 0, -inf},
        {"TEST_ATTR_LEVEL = 10,0", IVI_ERROR_INVALID_VALUE, 0, 0},
        {"TEST_ATTR_LEVEL = 1e400", IVI_ERROR_INVALID_VALUE, 0, 0},
        {"TEST_ATTR_LEVEL = 1e-400", IVI_ERROR_INVALID_VALUE, 0, 0},
        {"TEST_ATTR_COUNT = 010", VI_SUCCESS, 10, 0},
        {"TEST_ATTR_COUNT = -2147483648", VI_SUCCESS, INT_MIN, 0},
        {"TEST_ATTR_COUNT = +7", VI_SUCCESS, 7, 0},
        {"TEST_ATTR_COUNT = 1,5", IVI_ERROR_INVALID_VALUE, 0, 0},
        {"TEST_ATTR_COUNT = 1.5", IVI_ERROR_INVALID_VALUE, 0, 0},
        {"TEST_ATTR_COUNT = 2147483648", IVI_ERROR_INVALID_VALUE, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        store.write(std::string("[Dmm]\nresource = A\noptions = Simulate=1\nsetup = ") + c.line +
                    "\n");
        ViChar rsrc[256], opts[256];
        ViBoolean logical = VI_FALSE;
        ASSERT_EQ(Ivi_GetInfoFromResourceName("Dmm", "", rsrc, opts, &logical), VI_SUCCESS);
        ScopedSession s(opts);
        ASSERT_EQ(s.status, VI_SUCCESS);
        ASSERT_EQ(Ivi_AddAttributeViInt32(s.vi, kCount, "TEST_ATTR_COUNT", 0, 0, VI_NULL, VI_NULL,
                                          VI_NULL),
                  0);
        ASSERT_EQ(Ivi_AddAttributeViReal64(s.vi, kLevel, "TEST_ATTR_LEVEL", 0.0, 0, VI_NULL,
                                           VI_NULL, VI_NULL, 0),
                  0);
        EXPECT_EQ(Ivi_ApplyDefaultSetup(s.vi), c.status) << errorOf(s.vi).elaboration;
        ViInt32 count = -1;
        ViReal64 level = -1.0;
        ASSERT_EQ(Ivi_GetAttributeViInt32(s.vi, VI_NULL, kCount, 0, &count), 0);
        ASSERT_EQ(Ivi_GetAttributeViReal64(s.vi, VI_NULL, kLevel, 0, &level), 0);
        EXPECT_EQ(count, (ViInt32)c.count);
        EXPECT_EQ(level, c.level);
    }
}

// The store's logical names and the option words match without regard to
// case in ASCII: "i" and "I" are one letter under tr_TR too.
TEST_P(StoreLocale, NamesMatchWithoutRegardToCaseInAscii) {
    store.write("[BenchDigit]\nresource = gpib0::22::instr\noptions = simulate=1, "
                "queryinstrstatus=1, INTERCHANGECHECK=TRUE\n");
    for (const char *name : {"BenchDigit", "BENCHDIGIT", "benchdigit"}) {
        SCOPED_TRACE(name);
        ViChar rsrc[256], opts[256];
        ViBoolean logical = VI_FALSE;
        ASSERT_EQ(Ivi_GetInfoFromResourceName(name, "", rsrc, opts, &logical), VI_SUCCESS)
            << errorOf(VI_NULL).elaboration;
        EXPECT_EQ(logical, VI_TRUE);
        EXPECT_STREQ(rsrc, "gpib0::22::instr");
        ScopedSession s(opts);
        ASSERT_EQ(s.status, VI_SUCCESS) << errorOf(VI_NULL).elaboration;
        ViBoolean query = VI_FALSE, interchange = VI_FALSE;
        ASSERT_EQ(
            Ivi_GetAttributeViBoolean(s.vi, VI_NULL, IVI_ATTR_QUERY_INSTRUMENT_STATUS, 0, &query),
            0);
        ASSERT_EQ(
            Ivi_GetAttributeViBoolean(s.vi, VI_NULL, IVI_ATTR_INTERCHANGE_CHECK, 0, &interchange),
            0);
        EXPECT_EQ(query, VI_TRUE);
        EXPECT_EQ(interchange, VI_TRUE);
    }
    // The alphabet's ends, A and Z, are letters with a case too.
    const struct {
        const char *stored;
        const char *asked;
    } ends[] = {{"DmmZ", "dmmz"}, {"ADmm", "admm"}, {"dmmz", "DMMZ"}, {"admm", "ADMM"}};
    for (const auto &e : ends) {
        SCOPED_TRACE(std::string(e.stored) + " asked as " + e.asked);
        store.write(std::string("[") + e.stored + "]\nresource = GPIB0::7::INSTR\n");
        ViChar rsrc[256], opts[256];
        ViBoolean logical = VI_FALSE;
        ASSERT_EQ(Ivi_GetInfoFromResourceName(e.asked, "", rsrc, opts, &logical), VI_SUCCESS)
            << errorOf(VI_NULL).elaboration;
        EXPECT_EQ(logical, VI_TRUE);
        EXPECT_STREQ(rsrc, "GPIB0::7::INSTR");
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, StoreLocale, ::testing::ValuesIn(kOtherLocales), LocaleTestName);

class ThreadLocale : public ::testing::TestWithParam<const char *> {};

// A thread that has a locale of its own (uselocale) keeps it through a
// C-locale formatting call: its own snprintf writes a decimal comma before
// and after the call, while the process's locale stays the C one.
TEST_P(ThreadLocale, CLocaleFormattingLeavesTheThreadsOwnLocale) {
    ASSERT_STREQ(std::localeconv()->decimal_point, ".");
    const locale_t own = newlocale(LC_ALL_MASK, GetParam(), (locale_t)0);
    ASSERT_NE(own, (locale_t)0) << "the locale " << GetParam()
                                << " is missing; scripts/setup.sh makes it";
    std::vector<std::string> written;
    std::thread thread([&] {
        const locale_t previous = uselocale(own);
        char text[32];
        auto ownText = [&] {
            std::snprintf(text, sizeof text, "%.1f", 0.5);
            return std::string(text);
        };
        written.push_back(ownText());
        CLocale_snprintf(text, sizeof text, "%.1f", 0.5);
        written.push_back(text);
        written.push_back(ownText());
        uselocale(previous);
    });
    thread.join();
    freelocale(own);
    EXPECT_EQ(written, (std::vector<std::string>{"0,5", "0.5", "0,5"}));
}

INSTANTIATE_TEST_SUITE_P(Locales, ThreadLocale, ::testing::ValuesIn(kOtherLocales), LocaleTestName);

} // namespace
