#!/usr/bin/env bash
# The real program under a virtual X server: its window appears with its title, menu and the
# title screen, "new game" opens the Select dialog and Enter starts a round, and a close from
# the window manager ends the program with exit 0 and the round counted in the saved data.
# Usage: smoke-test.sh PIPSQUARE X-WINDOW-TOOL GAME-FOLDER
set -euo pipefail
. "$(dirname "$0")/x-display.sh"
program=$1 tool=$2 game=$3

work=$(mktemp -d)
server="" pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A game folder of its own: the default data file, dated in the past, and the assets.
cp "$game/FDWin.dat" "$work/FDWin.dat"
touch -d '2001-01-01' "$work/FDWin.dat"
link_assets "$game" "$work"

# The window's remembered choices go to a folder of the test's own.
export XDG_CONFIG_HOME="$work/config"
start_x_server 1280x1024 "$work"

(cd "$work" && unset QT_QPA_PLATFORM && exec "$program") >"$work/program.log" 2>&1 &
pid=$!

window=$("$tool" wait "Pipsquare for Windows" 15) || fail "the main window did not appear"
echo "window $window"

# The client area is 640 x 480 with the menu bar above it, and the limits are set.
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
echo "$hints"
grep -q "minimum size: 640 by" <<<"$hints" || fail "no minimum size"
grep -q "maximum size: 1280 by" <<<"$hints" || fail "no maximum size"
height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
width=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
[ "$width" -eq 640 ] && [ "$height" -gt 480 ] || fail "window is ${width}x$height"

# The title screen: many colours below the menu bar.
sleep 0.5
import -window "$window" "$work/shot.png"
colours=$(convert "$work/shot.png" -crop "640x480+0+$((height - 480))" +repage -format '%k' info:)
echo "colours $colours"
[ "$colours" -gt 16 ] || fail "the window shows $colours colours"

# The Game menu opens at a click on its title: a popup window appears.
before=$(xwininfo -root -children | grep -c '^ *0x' || true)
xdotool mousemove 20 $(((height - 480) / 2)) click 1
sleep 0.5
after=$(xwininfo -root -children | grep -c '^ *0x' || true)
[ "$after" -gt "$before" ] || fail "no menu popup"
xdotool key Escape
xdotool mousemove 320 $((height - 240)) click 1  # an empty spot of the title screen
sleep 0.3

# The title's "new game" button opens the Select dialog; its close box cancels it.
menu=$((height - 480))
xdotool mousemove 190 $((menu + 317)) click 1
select=$("$tool" wait "Select" 5) || fail "no Select dialog"
"$tool" close "$select"
"$tool" gone "Select" 5 || fail "the Select dialog stayed open"

# Again, and Enter starts a round; a click on the playfield starts its clock, so the close
# below counts the round in the saved data.
xdotool mousemove 190 $((menu + 317)) click 1
"$tool" wait "Select" 5 >/dev/null || fail "no Select dialog the second time"
sleep 0.3
xdotool key Return
"$tool" gone "Select" 5 || fail "Enter did not start the game"
sleep 0.3
xdotool mousemove 630 $((menu + 10)) click 1
sleep 0.3

# A close from the window manager: exit 0, the data file written anew.
"$tool" close "$window" || fail "could not send the close"
status=0
for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$work/FDWin.dat" -nt "$work/shot.png" ] || fail "the data file was not saved"
(cd "$work" && printf 'dump\nquit\n' | "$game/pipsquare-sim") >"$work/dump.txt"
grep -q '"roundsPlayed":\[1,' "$work/dump.txt" || fail "the round played was not counted"
echo "ok"
