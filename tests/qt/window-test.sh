#!/usr/bin/env bash
# The real program on a 1920 x 1080 virtual screen with a window manager, played from the
# keyboard alone: F2 and Enter start a round, the keys show the focus ring, F11 fills the
# screen with the playfield at the largest 4:3 size centred on black, Sharp Pixels doubles it
# exactly, F11 restores the window, minimising pauses, and Ctrl+Q ends the program with the
# window's place and the choices remembered outside the data file.
# Usage: window-test.sh PIPSQUARE X-WINDOW-TOOL GAME-FOLDER [SHOTS-FOLDER]
set -euo pipefail
. "$(dirname "$0")/x-display.sh"
program=$1 tool=$2 game=$3 shots=${4:-}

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

cp "$game/FDWin.dat" "$work/FDWin.dat"
link_assets "$game" "$work"

start_x_server 1920x1080 "$work"
start_window_manager "$work"

(cd "$work" && unset QT_QPA_PLATFORM && exec "$program") >"$work/program.log" 2>&1 &
pid=$!
window=$("$tool" wait "Pipsquare for Windows" 15) || fail "the main window did not appear"
"$tool" focused "Pipsquare for Windows" 20 || fail "the main window never got the keyboard focus"
shot() { import -window root "$work/$1.png"; [ -z "$shots" ] || cp "$work/$1.png" "$shots/"; }
# The number of colours in a part of the last screenshot: WxH+X+Y.
colours() { convert "$work/$1.png" -crop "$2" +repage -format '%k' info:; }
size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# F2 opens the Select dialog, Enter starts Three Peaks; the first key shows the ring, Enter
# takes a card (or draws from the stock), so the round's clock runs.
start_chosen_game
xdotool key Tab Right Right Return
sleep 0.3
shot ring
# A mouse click on nothing takes the ring away, for the pixel checks below.
xdotool mousemove --window "$window" 630 200 click 1
sleep 0.2

# Full screen: the window fills the screen; black beside the playfield, the playfield between.
xdotool key F11
for _ in $(seq 50); do [ "$(size)" = 1920x1080 ] && break; sleep 0.1; done
[ "$(size)" = 1920x1080 ] || fail "full screen is $(size)"
sleep 0.5
shot fullscreen
[ "$(colours fullscreen 200x600+10+300)" -eq 1 ] || fail "the left margin is not plain black"
[ "$(colours fullscreen 200x600+1710+300)" -eq 1 ] || fail "the right margin is not plain black"
convert "$work/fullscreen.png" -crop 1x1+10+540 -format '%[hex:p{0,0}]' info: | grep -q '^000000' ||
  fail "the margin is not black"
# The playfield: 4:3, centred, as tall as the screen below the menu bar.
box=$(convert "$work/fullscreen.png" -crop 1920x1040+0+40 +repage -format '%@' info:)
[[ "$box" =~ ^([0-9]+)x1040\+([0-9]+)\+0$ ]] || fail "full screen: the playfield lies at $box"
w=${BASH_REMATCH[1]} x=${BASH_REMATCH[2]}
[ $((x + w / 2 - 960)) -ge -1 ] && [ $((x + w / 2 - 960)) -le 1 ] || fail "not centred: $box"
[ "$w" -ge 1390 ] && [ "$w" -le 1420 ] || fail "full screen: not 4:3 ($box)"

# Sharp pixels (View > Sharp Pixels): twice the playfield, 1280 x 960, centred.
xdotool key alt+v
sleep 0.3
xdotool key s
sleep 0.5
shot sharp
# Below the menu bar, what is not black is the playfield: 1280 x 960 in the middle.
box=$(convert "$work/sharp.png" -crop 1920x1040+0+40 +repage -format '%@' info:)
[[ "$box" =~ ^1280x960\+320\+([0-9]+)$ ]] || fail "sharp: the playfield lies at $box"
top=$((40 + BASH_REMATCH[1]))
# Every pixel of the playfield is doubled: a 2 x 2 shrink and enlargement changes nothing.
convert "$work/sharp.png" -crop "1280x960+320+$top" +repage "$work/field.png"
convert "$work/field.png" -sample 50% -sample 200% "$work/again.png"
[ "$(compare -metric AE "$work/field.png" "$work/again.png" null: 2>&1 || true)" = 0 ] ||
  fail "sharp pixels are not whole doublings"

# F11 again: the window as it was.
xdotool key F11
for _ in $(seq 50); do [ "$(size)" != 1920x1080 ] && break; sleep 0.1; done
width=$(size); width=${width%x*}
[ "$width" -eq 640 ] || fail "the window came back $(size)"

# Minimising during the round opens the Pause dialog.
xdotool windowminimize "$window"
"$tool" wait "Game Paused" 5 >/dev/null || fail "minimising did not pause"
xdotool windowactivate --sync "$window" 2>/dev/null || true
paused=$("$tool" wait "Game Paused" 1) || fail "the Pause dialog went away"
"$tool" close "$paused"
"$tool" gone "Game Paused" 5 || fail "the Pause dialog stayed"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap --sync "$window"
sleep 0.5

# Ctrl+Q: the program ends, the round is counted, the choices are in the configuration.
xdotool key ctrl+q
status=0
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Ctrl+Q did not end the program"
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
config="$XDG_CONFIG_HOME/pipsquare/pipsquare.ini"
grep -q '^sharpPixels=true' "$config" || fail "sharp pixels not remembered"
grep -q '^geometry=' "$config" || fail "the window's place not remembered"
(cd "$work" && printf 'dump\nquit\n' | "$game/pipsquare-sim") >"$work/dump.txt"
grep -q '"roundsPlayed":\[1,' "$work/dump.txt" || fail "the round played by keys was not counted"
echo "ok"
