#!/usr/bin/env bash
# Runs the leak-check program under CI's sanitizer options and checks how it
# ends:
#   expect_leak.sh <options script> <program> <mode> <function>|-
# With a function, the run must end in a leak report with that function in
# an allocation's stack; with "-", the run must end with status 0 and no
# leak report.
set -uo pipefail
options="$1" program="$2" mode="$3" function="$4"
# shellcheck source=/dev/null
. "$options"
output=$("$program" "$mode" 2>&1)
status=$?

fail() {
  echo "leakcheck $mode: $1 (exit status $status); its output:"
  echo "$output"
  exit 1
}

if [ "$function" = "-" ]; then
  [ "$status" -eq 0 ] || fail "the run did not end cleanly"
  if grep -q 'LeakSanitizer' <<<"$output"; then fail "a leak was reported"; fi
else
  [ "$status" -ne 0 ] || fail "the run ended with success"
  grep -q 'ERROR: LeakSanitizer: detected memory leaks' <<<"$output" ||
    fail "no leak was reported"
  grep -Eq "^ +#[0-9]+ .* in (.*::)?$function[ (]" <<<"$output" ||
    fail "no leak report names $function"
fi
echo "leakcheck $mode: as expected"
