# The sanitizer options of every sanitized run: CI's tests under ASan and
# UBSan, the leak-check tests and the fuzz targets (fuzz/run.sh says what it
# changes). Sourced (bash); exports ASAN_OPTIONS, LSAN_OPTIONS and
# UBSAN_OPTIONS.
#
# fast_unwind_on_malloc=0: Debian's libraries are built without frame
# pointers, so the fast unwinder stops at the first frame inside one of them
# and a suppression could only name the library. The full unwinder gives each
# allocation its whole stack, so that .ci/lsan.supp can name the one function
# inside a library that keeps memory to the end, and a leak in our own code
# that only passes through a library (a callback run by Qt's event loop) is
# still reported.
ovix_ci_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$ovix_ci_dir/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
unset ovix_ci_dir
