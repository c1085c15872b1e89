/* Numbers in text as the C locale writes and reads them (a decimal point, no
 * digit grouping) and ASCII letter case, whatever locale the process has
 * set: the instrument's commands and answers, the trace lines and the
 * configuration store's values and names are the same text in every locale.
 * Safe from any thread. C-compatible. */
#ifndef C_LOCALE_H
#define C_LOCALE_H

#include <stdarg.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* strtod, strtoll, snprintf and vsnprintf as they work under the C locale. */
double CLocale_strtod(const char *text, char **end);
long long CLocale_strtoll(const char *text, char **end, int base);
int CLocale_snprintf(char *buffer, size_t size, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
int CLocale_vsnprintf(char *buffer, size_t size, const char *format, va_list args);

/* ASCII classes and case: only the bytes of A-Z, a-z, 0-9 count, so that a
 * locale's own letters (or tr_TR's dotless i) change nothing. */
static inline int CLocale_toupper(int c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}
static inline int CLocale_tolower(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}
static inline int CLocale_isalpha(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
static inline int CLocale_isalnum(int c) {
    return CLocale_isalpha(c) || (c >= '0' && c <= '9');
}
static inline int CLocale_isxdigit(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

#ifdef __cplusplus
}
#endif

#endif /* C_LOCALE_H */
