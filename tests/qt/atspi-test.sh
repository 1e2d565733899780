#!/usr/bin/env bash
# The real program read through AT-SPI, as a screen reader reads it: a virtual X server with a
# window manager, a session bus of its own (the accessibility bus starts on it), and the
# reader in atspi_test.py.
# Usage: atspi-test.sh PIPSQUARE GAME-FOLDER [REPORT-FILE]
set -euo pipefail
program=$1 game=$2 report=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
server="" manager=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/run/program.log" >&2 2>/dev/null || true; exit 1; }

display=""
for n in $(seq 241 290); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
openbox >"$work/openbox.log" 2>&1 &
manager=$!
sleep 0.5

mkdir "$work/run" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
dbus-run-session -- /usr/bin/python3 "$here/atspi_test.py" "$program" "$game" "$work/run" \
  ${report:+"$report"} || fail "the tree did not read as it should"
