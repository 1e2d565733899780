#!/usr/bin/env bash
# The real program started twice on one game folder under a virtual X server with a window
# manager, as a second click on the launcher does: a round in each window, then both closed;
# the data file counts both rounds, whichever window saved first.
# Usage: two-instances-test.sh PIPSQUARE X-WINDOW-TOOL GAME-FOLDER
set -euo pipefail
. "$(dirname "$0")/x-display.sh"
program=$(realpath "$1") tool=$(realpath "$2") game=$(realpath "$3")

root=$(mktemp -d)
server="" manager="" pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  stop_x
  rm -rf "$root"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($order): $*" >&2
  for log in "$work"/program-*.log; do [ -f "$log" ] && cat "$log" >&2; done
  exit 1
}

order=setup
start_x_server 1920x1080 "$root"
start_window_manager "$root"

main_windows() { xdotool search --onlyvisible --name '^Pipsquare for Windows$' 2>/dev/null | sort; }

# Starts the program in the folder; sets `started` to its main window once it shows.
start() {
  local before after
  before=$(main_windows)
  (cd "$work" && unset QT_QPA_PLATFORM && exec "$program") >"$work/program-$1.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do
    after=$(main_windows)
    started=$(comm -13 <(echo "$before") <(echo "$after") | head -n 1)
    [ -n "$started" ] && return 0
    sleep 0.05
  done
  return 1
}

# In the window: F2 opens the Select dialog, Enter starts Three Peaks, and a card taken by
# the keyboard starts the round's clock, so that closing the window counts the round.
play_round() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  sleep 0.3
  start_chosen_game
  xdotool key Tab Right Right Return
  sleep 0.3
}

# Closes the window from the window manager and waits for its program to end with 0.
close() {
  local window=$1 pid=$2 status=0
  "$tool" close "$window" || fail "could not send the close"
  for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
}

for order in first-started-closes-first last-started-closes-first; do
  work="$root/$order"
  mkdir -p "$work"
  export XDG_CONFIG_HOME="$work/config"
  cp "$game/FDWin.dat" "$work/FDWin.dat"
  link_assets "$game" "$work"
  pids=()
  start one || fail "the first window did not appear"
  first=$started
  start two || fail "the second window did not appear"
  second=$started
  [ "$first" != "$second" ] || fail "one window for two programs"
  play_round "$first"
  play_round "$second"
  if [ "$order" = first-started-closes-first ]; then
    close "$first" "${pids[0]}"
    close "$second" "${pids[1]}"
  else
    close "$second" "${pids[1]}"
    close "$first" "${pids[0]}"
  fi
  pids=()
  (cd "$work" && printf 'dump\nquit\n' | "$game/pipsquare-sim") >"$work/dump.txt"
  grep -q '"roundsPlayed":\[2,' "$work/dump.txt" ||
    fail "not both rounds counted: $(grep -o '"roundsPlayed":\[[0-9,]*' "$work/dump.txt")"
  echo "ok $order: both rounds counted"
done
