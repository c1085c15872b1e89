#!/usr/bin/env bash
# Installs what is missing, builds the bench and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target ovix
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. To run the bench on a virtual screen:" >&2
  echo "  xvfb-run -a -s '-screen 0 1600x1000x24' build/bench/ovix" >&2
  exit 1
fi
exec build/bench/ovix
