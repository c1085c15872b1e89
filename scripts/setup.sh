#!/usr/bin/env bash
# Installs the Debian packages that the project needs, only those that are
# missing, and makes the locales that the tests run the system under
# (de_DE.UTF-8, tr_TR.UTF-8) when the machine lacks them.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-tools-dev libqt6opengl6-dev libgl-dev libqcustomplot-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core x11-apps x11-utils imagemagick
  locales
)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# locale -a lists "de_DE.utf8" for de_DE.UTF-8.
for l in de_DE tr_TR; do
  if ! locale -a 2>/dev/null | grep -qx "$l.utf8"; then
    echo "making the locale $l.UTF-8"
    # localedef exits with 1 when it only warned; the check below decides.
    $SUDO localedef -i "$l" -f UTF-8 "$l.UTF-8" || true
    locale -a 2>/dev/null | grep -qx "$l.utf8" || { echo "cannot make the locale $l.UTF-8" >&2; exit 1; }
  fi
done
