# Sourced by the bench's scripts: gives Qt a private runtime folder (mode
# 0700, owned by the user) when the session has none, so that Qt does not
# warn "XDG_RUNTIME_DIR not set" and pick one of its own.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="/tmp/ovix-runtime-$(id -u)"
  mkdir -p -m 0700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
  # Someone else's folder, a link or one open to others: take a fresh one.
  if [ -L "$XDG_RUNTIME_DIR" ] || [ "$(stat -c '%u %a' "$XDG_RUNTIME_DIR" 2>/dev/null)" != "$(id -u) 700" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d /tmp/ovix-runtime-XXXXXX)"
  fi
  export XDG_RUNTIME_DIR
fi
