#!/usr/bin/env bash
# Builds the benchmarks in build-perf (g++, Release) and runs every one of
# them on the offscreen platform; each prints its timings and then its ratios
# ("ratio  <what>  <value>  goal ..."), which the README explains.
#
#   bash perf/run.sh            full runs (a few minutes)
#   bash perf/run.sh --short    only proves that they run (CI)
#   bash perf/run.sh [--short] [benchmark options...]   e.g. --benchmark_filter=Read
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-perf
jobs=$(($(nproc) < 8 ? $(nproc) : 8))
args=()
if [ "${1:-}" = "--short" ]; then
  shift
  args+=(--benchmark_min_time=0.001)
fi
args+=("$@")

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DOVIX_WITH_PERF=ON -DOVIX_WITH_FUZZ=OFF >/dev/null
programs=(perf_driver perf_store perf_trace perf_bench_read)
cmake --build "$build" -j"$jobs" --target "${programs[@]}"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"
for p in "${programs[@]}"; do
  echo "== $p"
  "$build/perf/$p" "${args[@]}"
done
