# Sourced by the desktop program's tests under a virtual X server: the server and a window
# manager, each test on a display of its own.

# Starts Xvfb with one screen of SIZE (WxH) and returns once it answers; DISPLAY is exported
# and $server holds its pid. Xvfb picks the free display itself (-displayfd), so tests started
# at the same moment never race for one number. Logs go to LOGS/xvfb.log.
start_x_server() {
  local size=$1 logs=$2 number=""
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$logs/display" >"$logs/xvfb.log" 2>&1 &
  server=$!
  for _ in $(seq 200); do
    number=$(sed -n '1{/^[0-9][0-9]*$/p}' "$logs/display" 2>/dev/null || true)
    [ -n "$number" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$number" ] || fail "the virtual X server did not start"
  export DISPLAY=":$number"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
}

# Starts openbox on DISPLAY ($manager holds its pid), logging to LOGS/openbox.log, and returns
# once it manages the screen (it names its check window on the root), so that the windows
# opened next are framed and given the focus.
start_window_manager() {
  openbox >"$1/openbox.log" 2>&1 &
  manager=$!
  for _ in $(seq 400); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$manager" 2>/dev/null || break
    sleep 0.05
  done
  fail "the window manager did not start"
}

# Links the game folder GAME's assets (pictures, sounds), where it has them, into the test's
# own game folder DEST.
link_assets() {
  local game=$1 dest=$2 folder
  for folder in pictures sound; do
    if [ -d "$game/$folder" ]; then ln -s "$game/$folder" "$dest/$folder"; fi
  done
}

# In the focused main window: F2 opens the Select dialog and, once the dialog has the keyboard
# focus, Enter starts the game chosen there; returns once the main window has the focus back.
# It uses the test's $tool (x-window-tool) and fail; PREFIX, if given, leads the messages.
start_chosen_game() {
  local prefix=${1:-}
  xdotool key F2
  "$tool" wait "Select" 5 >/dev/null || fail "${prefix}F2 did not open the Select dialog"
  "$tool" focused "Select" 20 || fail "${prefix}the Select dialog never got the keyboard focus"
  xdotool key Return
  "$tool" gone "Select" 5 || fail "${prefix}Enter did not start the game"
  "$tool" focused "Pipsquare for Windows" 20 ||
    fail "${prefix}the main window did not get the focus back"
}

# Ends the window manager and the X server that the start functions began, where they run.
stop_x() {
  if [ -n "${manager:-}" ]; then kill "$manager" 2>/dev/null || true; fi
  if [ -n "${server:-}" ]; then kill "$server" 2>/dev/null || true; fi
}
