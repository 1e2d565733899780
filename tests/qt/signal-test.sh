#!/usr/bin/env bash
# The real program under a virtual X server ends as Game > Exit does when the system asks it
# to: SIGTERM, SIGHUP and SIGINT in the middle of a round (one of them while the Pause dialog
# is open), and the display going away. Each time the round is counted in the saved data.
# Usage: signal-test.sh PIPSQUARE X-WINDOW-TOOL GAME-FOLDER
set -euo pipefail
. "$(dirname "$0")/x-display.sh"
program=$1 tool=$2 game=$3

root=$(mktemp -d)
server="" pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  stop_x
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL ($case): $*" >&2; [ -f "$work/program.log" ] && cat "$work/program.log" >&2; exit 1; }

start_server() {
  start_x_server 1280x1024 "$root"
}

# A game folder of its own, the program in it, a round started and its clock running.
start_round() {
  work="$root/$case"
  mkdir -p "$work"
  export XDG_CONFIG_HOME="$work/config"  # the window's remembered choices, of this run only
  cp "$game/FDWin.dat" "$work/FDWin.dat"
  link_assets "$game" "$work"
  (cd "$work" && unset QT_QPA_PLATFORM && exec "$program") >"$work/program.log" 2>&1 &
  pid=$!
  window=$("$tool" wait "Pipsquare for Windows" 15) || fail "the main window did not appear"
  local height menu
  height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
  menu=$((height - 480))
  sleep 0.3
  xdotool mousemove 190 $((menu + 317)) click 1  # "new game"
  "$tool" wait "Select" 5 >/dev/null || fail "no Select dialog"
  sleep 0.3
  xdotool key Return
  "$tool" gone "Select" 5 || fail "Enter did not start the game"
  sleep 0.3
  xdotool mousemove 630 $((menu + 10)) click 1  # starts the round's clock
  sleep 0.3
}

# The program has ended with STATUS (or any, for "-") and the round is in the data file.
expect_counted() {
  local want=$1 status=0
  for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  wait "$pid" || status=$?
  pid=""
  [ "$want" = - ] || [ "$status" -eq "$want" ] || fail "exit status $status"
  (cd "$work" && printf 'dump\nquit\n' | "$game/pipsquare-sim") >"$work/dump.txt"
  grep -q '"roundsPlayed":\[1,' "$work/dump.txt" || fail "the round was not counted"
  echo "ok $case"
}

start_server
for signal in TERM HUP INT; do
  case=$signal
  start_round
  kill -s "$signal" "$pid"
  expect_counted 0
done

# With the Pause dialog open (Alt+G, then P): the dialog is closed first.
case=TERM-paused
start_round
xdotool key alt+g
sleep 0.3
xdotool key p
"$tool" wait "Game Paused" 5 >/dev/null || fail "no Pause dialog"
kill -s TERM "$pid"
expect_counted 0

# The display goes away, as at the end of a desktop session: the toolkit leaves through
# exit(), and the data is saved on the way out.
case=display-gone
start_round
kill "$server"
wait "$server" 2>/dev/null || true
server=""
expect_counted -
