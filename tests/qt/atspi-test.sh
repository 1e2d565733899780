#!/usr/bin/env bash
# The real program read through AT-SPI, as a screen reader reads it: a virtual X server with a
# window manager, a session bus of its own (the accessibility bus starts on it), and the
# reader in atspi_test.py.
# Usage: atspi-test.sh PIPSQUARE GAME-FOLDER [REPORT-FILE]
set -euo pipefail
. "$(dirname "$0")/x-display.sh"
program=$1 game=$2 report=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
server="" manager=""
cleanup() {
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/run/program.log" >&2 2>/dev/null || true; exit 1; }

start_x_server 1280x1024 "$work"
start_window_manager "$work"

mkdir "$work/run" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
dbus-run-session -- /usr/bin/python3 "$here/atspi_test.py" "$program" "$game" "$work/run" \
  ${report:+"$report"} || fail "the tree did not read as it should"
