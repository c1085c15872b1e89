#!/usr/bin/env bash
# Installs what is missing, builds the bench and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target ovix
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. To run the bench on a virtual screen (from any folder):" >&2
  printf "  xvfb-run -a -s '-screen 0 1600x1000x24' bash %q\n" "$root/scripts/run-bench.sh" >&2
  exit 1
fi
source scripts/qt-runtime-dir.sh
exec build/bench/ovix
