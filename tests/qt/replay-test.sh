#!/usr/bin/env bash
# The real program under a virtual X server with a window manager, its real timers and the
# keyboard and mouse: a ranked Arcade game (initials and Internet Ranking typed into the
# Select dialog, moves from the keyboard, each round given up with a click) leaves its replay
# in replays/ as the password shows; played back headless, it gives the same password, the
# same score and the same score table and statistics as the program saved.
# Usage: replay-test.sh PIPSQUARE X-WINDOW-TOOL GAME-FOLDER
set -euo pipefail
. "$(dirname "$0")/x-display.sh"
program=$1 tool=$2 game=$3

work=$(mktemp -d)
server="" manager="" pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/program.log" >&2 || true; exit 1; }
export XDG_CONFIG_HOME="$work/config"

cp "$game/FDWin.dat" "$game/ranking.ini" "$work/"
link_assets "$game" "$work"

start_x_server 1280x1024 "$work"
start_window_manager "$work"

(cd "$work" && unset QT_QPA_PLATFORM && exec "$program") >"$work/program.log" 2>&1 &
pid=$!
main="Pipsquare for Windows"
window=$("$tool" wait "$main" 15) || fail "the main window did not appear"
# Keys go to the window with the focus: each step that types waits until its window has it.
focused() { "$tool" focused "$1" 20 || fail "$2"; }
focused "$main" "the main window never got the keyboard focus"
menu=$(( $(xwininfo -id "$window" | awk '/Height:/ {print $2}') - 480 ))
click() { xdotool mousemove --window "$window" "$1" $((menu + $2)) click 1; }
# The bonus tally's box: its white frame and dark inside, in playfield pixels.
tally=(186,60=ffffff 455,60=ffffff 320,80=ffffff 190,37=060606 450,90=060606)
on_screen() {
  local p y
  for p in "${tally[@]}"; do y=${p#*,}; echo "${p%%,*},$((menu + ${y%=*}))=${p#*=}"; done
}

# F2; in the Select dialog Tab goes to the game list, the initials, Internet Ranking.
xdotool key F2
"$tool" wait "Select" 15 >/dev/null || fail "F2 did not open the Select dialog"
focused "Select" "the Select dialog never got the keyboard focus"
xdotool key Tab Tab
xdotool type qtx
xdotool key Tab space Return
"$tool" gone "Select" 15 || fail "the Select dialog stayed open"
focused "$main" "the main window did not get the focus back from the Select dialog"

# Each round: moves from the keyboard, clicks over the lower row of Three Peaks and on the
# stock, then the give-up button. The keys show the ring on the stock, draw, and take cards
# to its right: Right never reaches the give-up button left of the stock, where Tab or Up
# would on some deals. The program takes the input in order, so the round's banner needs no
# wait. A click once the tally shows goes on at once: to the second round, or to the game
# over (the tally stays), where the next click asks for the ranking password.
for round in 1 2; do
  xdotool key Tab Return Right Return Right Return
  for _ in 1 2 3; do
    for x in 32 84 136 188 240 292 344 396 448 500 552 604; do click "$x" 333; done
    click 262 423
  done
  click 125 423
  "$tool" shows "$window" 20 $(on_screen) || fail "round $round: giving up showed no tally"
  # Above the cards, where a click in the next round meets nothing.
  click 320 50
  if [ "$round" = 1 ]; then
    "$tool" clears "$window" 20 $(on_screen) || fail "the second round did not begin"
  fi
done
click 320 50
"$tool" wait "Internet Ranking Password" 20 >/dev/null ||
  fail "no ranking password dialog after the game: it did not run ranked"
for _ in $(seq 100); do ls "$work"/replays/*.pipreplay >/dev/null 2>&1 && break; sleep 0.1; done
replay=$(ls "$work"/replays/*.pipreplay 2>/dev/null | head -1)
[ -n "$replay" ] || fail "no replay in replays/"
echo "replay $(basename "$replay")"
focused "Internet Ranking Password" "the password dialog never got the keyboard focus"
xdotool key Return
"$tool" gone "Internet Ranking Password" 15 || fail "the password dialog stayed"
focused "$main" "the main window did not get the focus back from the password dialog"
xdotool key ctrl+q
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
wait "$pid" || fail "the program did not end well"
pid=""

# Played back: the same password as the one shown (the player compares it with the replay's
# own line), the score in the file's name, and the table the program saved.
(cd "$work" && "$game/pipsquare-sim" --replay "$replay") >"$work/played.txt" ||
  { cat "$work/played.txt" >&2; fail "the replay did not play back"; }
grep -q '^replay ok$' "$work/played.txt" || fail "replay not ok"
grep -q '^password ....-....-....-....$' "$work/played.txt" || fail "no password shown"
played=$(grep '^{' "$work/played.txt")
score=$(basename "$replay" .pipreplay); score=${score##*-}
grep -q "\"score\":$score," <<<"$played" || fail "the replay does not end with the score $score"
(cd "$work" && printf 'dump\nquit\n' | "$game/pipsquare-sim") >"$work/saved.txt"
saved=$(grep '^{' "$work/saved.txt")
# The saved fields: the Three Peaks table and the six statistics of every game.
saved() {
  grep -o '"arcadeScores":\[\[[-0-9,]*\]' <<<"$1"
  grep -o '"arcadeInitials":\[\[[^]]*\]' <<<"$1"
  grep -oE '"(roundsPlayed|roundsCompleted|roundScoreTotal|lowestRoundScore|highestRoundScore|bestRun)":\[[-0-9,]*\]' <<<"$1"
}
[ "$(saved "$played")" = "$(saved "$saved")" ] ||
  fail "the saved fields differ: $(saved "$played") / $(saved "$saved")"
grep -q '"roundsPlayed":\[2,' <<<"$saved" || fail "the two rounds were not counted"
echo "ok"
