#!/usr/bin/env bash
# The real program with QT_SCALE_FACTOR=2 on virtual X screens of several sizes, with a window
# manager: where 2x fits (1920 x 1080) the playfield is 1280 x 960 device pixels; where it does
# not (1366 x 768, 1280 x 720), the window takes the largest 4:3 size that fits the screen;
# where too few device pixels are left (800 x 600), the program refuses to start. Each shown playfield, shrunk to 640 x 480,
# must match the same title screen at 1x where the title's cards do not lie (they are dealt
# at random).
# Usage: hidpi-x-test.sh PIPSQUARE X-WINDOW-TOOL GAME-FOLDER [SHOTS-FOLDER]
set -euo pipefail
. "$(dirname "$0")/x-display.sh"
program=$1 tool=$2 game=$3 shots=${4:-}

work=$(mktemp -d)
server="" manager="" pid=""
stop() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  stop_x
  pid="" manager="" server=""
}
trap 'stop; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/program.log" >&2 2>/dev/null || true; exit 1; }
cp "$game/FDWin.dat" "$work/FDWin.dat"
link_assets "$game" "$work"

# The title screen's rows free of cards, in playfield pixels: y 110 to 360.
band_top=110 band_height=250

# start SCREEN SCALE: the program on a screen of its own; $window is its main window.
start() {
  start_x_server "$1" "$work"
  start_window_manager "$work"
  rm -rf "$work/config"
  (cd "$work" && unset QT_QPA_PLATFORM && export XDG_CONFIG_HOME="$work/config" \
    QT_SCALE_FACTOR="$2" && exec "$program") >"$work/program.log" 2>&1 &
  pid=$!
}

# The main window's place and size in device pixels once mapped and settled: X Y W H.
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} /Map State:/ {m=$3}
    END {if (m == "IsViewable") print x, y, w, h}'
}
settled() {
  local last="" now
  for _ in $(seq 100); do
    now=$(geometry)
    [ -n "$now" ] && [ "$now" = "$last" ] && { echo "$now"; return; }
    last=$now
    sleep 0.1
  done
  fail "the window never settled: $last"
}

# shoot NAME X Y W H: the playfield at (X, Y) of W x H device pixels, once painted, shrunk to
# 640 x 480, into NAME.png; the screenshot kept as NAME-screen.png.
shoot() {
  local name=$1 x=$2 y=$3 w=$4 h=$5
  for _ in $(seq 50); do
    import -window root "$work/$name-screen.png"
    convert "$work/$name-screen.png" -crop "${w}x${h}+${x}+${y}" +repage -filter box \
      -resize '640x480!' "$work/$name.png"
    # Painted: the band shows the title's many colours, not a blank window.
    [ "$(convert "$work/$name.png" -crop "640x${band_height}+0+${band_top}" -format '%k' info:)" \
      -gt 2 ] && break
    sleep 0.1
  done
  [ -z "$shots" ] || cp "$work/$name-screen.png" "$shots/"
}
band() { convert "$work/$1.png" -crop "640x${band_height}+0+${band_top}" +repage "$work/$1-band.png"; }

# The reference: the title screen at 1x, 640 x 480 below the menu bar.
start 1920x1080 1
window=$("$tool" wait "Pipsquare for Windows" 15) || fail "no window at 1x"
read -r x y w h < <(settled)
[ "$w" -eq 640 ] || fail "at 1x the client is $w wide"
shoot reference "$x" $((y + h - 480)) 640 480
band reference
menu1=$((h - 480))
stop

# SCREEN  EXPECTED CLIENT (device pixels; "fit": the largest 4:3 that fits, below 2x)
cases=("1920x1080 1280x960" "1366x768 fit" "1280x720 fit")
for case in "${cases[@]}"; do
  read -r screen expected <<<"$case"
  sw=${screen%x*} sh=${screen#*x}
  start "$screen" 2
  window=$("$tool" wait "Pipsquare for Windows" 15) ||
    fail "$screen at 2x: no window (refused?)"
  grep -q "at least 800x600" "$work/program.log" && fail "$screen at 2x: refused"
  read -r x y w h < <(settled)
  # The client is the window's width; its height follows at 4:3 below the menu bar, which is
  # the 1x menu bar at twice the size.
  ch=$((w * 3 / 4))
  menu=$((h - ch))
  [ "$menu" -ge $((2 * menu1 - 2)) ] && [ "$menu" -le $((2 * menu1 + 2)) ] ||
    fail "$screen at 2x: a window of ${w}x$h is no 4:3 client below a ${menu1}x2 menu bar"
  if [ "$expected" = fit ]; then
    [ "$w" -lt 1280 ] || fail "$screen at 2x: the client is ${w}x$ch, as if 2x fitted"
    [ "$w" -ge 640 ] && [ "$ch" -ge 480 ] || fail "$screen at 2x: ${w}x$ch is below 640x480"
    # The largest that fits: on the screen, with little room left below or beside it.
    [ $((y + h)) -le "$sh" ] && [ $((x + w)) -le "$sw" ] ||
      fail "$screen at 2x: the window ($w x $h at $x,$y) leaves the screen"
    [ $((sh - y - h)) -le $((sh / 16)) ] || [ $((sw - w)) -le $((sw / 16)) ] ||
      fail "$screen at 2x: ${w}x$ch leaves much of the screen unused"
  else
    [ "${w}x$ch" = "$expected" ] || fail "$screen at 2x: the client is ${w}x$ch, not $expected"
  fi
  name=screen-$screen
  shoot "$name" "$x" $((y + menu)) "$w" "$ch"
  band "$name"
  # compare answers 1 for images that differ at all.
  difference=$(compare -metric RMSE "$work/reference-band.png" "$work/$name-band.png" null: \
    2>&1 | sed 's/.*(\(.*\))/\1/' || true)
  awk -v d="$difference" 'BEGIN {exit !(d < 0.15)}' ||
    fail "$screen at 2x: the playfield does not show the title as 1x does (RMSE $difference)"
  echo "$screen at 2x: client ${w}x$ch device pixels, menu $menu, RMSE $difference to 1x"
  # A round played there: F2 and Enter deal Three Peaks, and the window keeps its size.
  "$tool" focused "Pipsquare for Windows" 20 || fail "$screen at 2x: the window has no focus"
  start_chosen_game "$screen at 2x: "
  xdotool key Tab Return
  [ "$(settled)" = "$x $y $w $h" ] || fail "$screen at 2x: the round changed the window"
  [ -z "$shots" ] || import -window root "$shots/round-$screen.png"
  stop
done

# 800 x 600, the least the program plays on at 1x: at 2x the title and menu bars take twice
# the device pixels, and what is left is below the full-screen client the program needs. It
# says so and ends once the message is answered.
start 800x600 2
box=$("$tool" wait "Low resolution not supported" 15) || fail "800x600 at 2x: no refusal"
"$tool" close "$box"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "800x600 at 2x: the program did not end after its refusal"
echo "800x600 at 2x: refused"
echo ok
