#!/usr/bin/env bash
# Runs ScreenReaderCheck.py (or the check SCREEN_CHECK_SCRIPT names, such as
# OrcaSpeechCheck.py) on a screens file in a session of its own: a virtual X
# display, a D-Bus session bus and the AT-SPI bus, as a screen reader finds
# them on a desktop. Everything started here ends with it.
#
# Usage: ScreenReaderCheck.sh <screens.json> <bin folder> [<run>.<part>]
# Exit status: the check's; 77 when the tools it needs are missing.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
script="${SCREEN_CHECK_SCRIPT:-$here/ScreenReaderCheck.py}"
# The check's own time limit; the session is ended a little after it.
limit=${SCREEN_CHECK_LIMIT:-200}

if [ "${1:-}" = "--in-session" ]; then
  shift
  launcher=/usr/libexec/at-spi-bus-launcher
  "$launcher" --launch-immediately >/dev/null 2>&1 &
  launcher_pid=$!
  trap 'kill "$launcher_pid" 2>/dev/null; wait "$launcher_pid" 2>/dev/null' EXIT
  # The AT-SPI bus is up once the launcher owns its name.
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"; then
      break
    fi
    sleep 0.1
  done
  timeout -k 5 "$limit" /usr/bin/python3 "$script" "$@"
  exit $?
fi

for tool in Xvfb dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "missing $tool (scripts/install-deps installs it)"
    exit 77
  fi
done
if ! /usr/bin/python3 -c "import pyatspi" 2>/dev/null; then
  echo "missing python3-pyatspi (scripts/install-deps installs it)"
  exit 77
fi

# The session's daemons get a home of their own, as every test does.
session="$(mktemp -d "${TMPDIR:-/tmp}/screen-session-XXXXXX")"
trap 'rm -rf "$session"' EXIT
mkdir -m 700 "$session/run"
export HOME="$session" XDG_RUNTIME_DIR="$session/run" XDG_CONFIG_HOME="$session/config" \
  XDG_DATA_HOME="$session/data" XDG_CACHE_HOME="$session/cache"

# A display of its own: Xvfb picks a free display number itself and tells it
# on a descriptor, so checks started side by side never take the same one.
fifo="$session/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$session"' EXIT
display=""
if ! read -r -t 30 display <"$fifo" || [ -z "$display" ]; then
  echo "the virtual display did not start"
  exit 1
fi
export DISPLAY=":$display"

# The D-Bus daemons' complaints about descriptor limits are noise here.
timeout -k 5 $((limit + 20)) dbus-run-session -- "$0" --in-session "$@" 2> >(grep -v "Failed to set fd limit" >&2)
