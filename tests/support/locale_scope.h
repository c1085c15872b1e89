// The locales of other countries that the tests run the system under, a
// scope that sets one for the whole process (setlocale(LC_ALL, ...)) and
// gives the previous one back, and printf as the C locale does it, for a
// test's own expected texts. A locale that the machine lacks fails the test
// (scripts/setup.sh makes both).
#ifndef TEST_SUPPORT_LOCALE_SCOPE_H
#define TEST_SUPPORT_LOCALE_SCOPE_H

#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>
#include <string>

// Both write a decimal comma; under tr_TR, toupper('i') is not 'I'.
inline const char *const kOtherLocales[] = {"de_DE.UTF-8", "tr_TR.UTF-8"};

// A test parameter's name: the locale without its "." and "-" ("de_DE_UTF8").
inline std::string LocaleTestName(const ::testing::TestParamInfo<const char *> &info) {
    std::string name;
    for (const char *c = info.param; *c != '\0'; ++c)
        if (*c != '.' && *c != '-')
            name += *c;
    return name;
}

class ScopedLocale {
  public:
    explicit ScopedLocale(const char *name) {
        const char *was = std::setlocale(LC_ALL, nullptr);
        previous_ = was != nullptr ? was : "C";
        taken_ = std::setlocale(LC_ALL, name) != nullptr;
        if (!taken_)
            ADD_FAILURE() << "the locale " << name << " is missing; scripts/setup.sh makes it";
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;
    bool taken() const { return taken_; }

  private:
    std::string previous_;
    bool taken_ = false;
};

// printf under the C locale on this thread, whatever the process's locale.
// Made apart from the system's own C-locale formatting, so that a fault
// there cannot write the tests' expected texts too.
inline std::string CFormatted(const char *format, ...) __attribute__((format(printf, 1, 2)));
inline std::string CFormatted(const char *format, ...) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    char text[512];
    const locale_t previous = uselocale(c);
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    uselocale(previous);
    return text;
}

#endif // TEST_SUPPORT_LOCALE_SCOPE_H
