// The C locale's conversions between text and number, whatever locale the
// process has set: one C locale object, made once, is handed to the _l
// variants of the C library, or made the calling thread's locale for the
// length of one formatting call.
#include "c_locale.h"

#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return c;
}

} // namespace

extern "C" {

double CLocale_strtod(const char *text, char **end) {
    return strtod_l(text, end, cLocale());
}

long long CLocale_strtoll(const char *text, char **end, int base) {
    return strtoll_l(text, end, base, cLocale());
}

int CLocale_vsnprintf(char *buffer, size_t size, const char *format, va_list args) {
    const locale_t previous = uselocale(cLocale());
    const int n = std::vsnprintf(buffer, size, format, args);
    uselocale(previous);
    return n;
}

int CLocale_snprintf(char *buffer, size_t size, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const int n = CLocale_vsnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}
}
