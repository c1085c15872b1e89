#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each one for a
# bounded time on its committed seed corpus (fuzz/corpus/<target>/). Fails on
# any finding: a crash, a sanitizer report, a leak, a time-out or an input
# that breaks a target's own checks. New inputs that libFuzzer finds go to
# build-fuzz/corpus/<target>/, never into the committed seeds; the input of a
# finding is kept in build-fuzz/artifacts/<target>/.
#
#   bash fuzz/run.sh [seconds per target]      (default 40)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-40}"
build=build-fuzz
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
targets=(fuzz_instrument_write fuzz_visa_open fuzz_ivi_options fuzz_ivi_resource fuzz_panel_loader)

# Every library is instrumented for coverage (fuzzer-no-link) and built with
# the sanitizers; each target links libFuzzer itself (fuzz/CMakeLists.txt).
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOVIX_WITH_FUZZ=ON -DOVIX_WITH_TESTS=OFF -DOVIX_WITH_PERF=OFF \
  -DOVIX_SANITIZE=address,undefined \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null

cmake --build "$build" -j"$jobs" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"
# The same sanitizer options and leak suppressions as CI's tests, but for the
# leak check at exit: libFuzzer checks for leaks itself, input by input
# (-detect_leaks=1), and reports any memory that an input loses. At exit
# there would only be memory that a library took once (fontconfig's), which
# can be told by its function only with whole stacks, and a whole stack for
# every allocation costs the targets from half to nine tenths of their runs.
# So they keep the fast unwinder and leave out the check at exit.
. .ci/sanitizer-options.sh
export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=1:leak_check_at_exit=0"

failed=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t/"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz $t (${seconds}s)"
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -detect_leaks=1 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" "$work" "fuzz/corpus/$t" \
      >"$build/$t.log" 2>&1; then
    tail -n 60 "$build/$t.log"
    failed+=("$t")
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/$t.log" | tr '\n' ' '
    echo
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
echo "fuzz: no findings in ${targets[*]}"
