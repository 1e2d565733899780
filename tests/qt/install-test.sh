#!/usr/bin/env bash
# The installation: the program, its assets, the launcher, the desktop entry and the icon
# under a prefix, and the launcher preparing the player's own game folder and starting the
# program there.
# Usage: install-test.sh BUILD-DIR
set -euo pipefail
build=$1

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in games/pipsquare libexec/pipsquare/pipsquare libexec/pipsquare/pipsquare-sound.so \
            share/pipsquare/FDWin.dat \
            share/applications/pipsquare.desktop; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
# The Read Me, in the game folder and the installed share folder, for players: plain text
# that says where the data file lives.
cmp -s "$build/game/ReadMe.txt" "$prefix/share/pipsquare/ReadMe.txt" || fail "no Read Me installed"
LC_ALL=C grep -q '[^[:print:][:space:]]' "$build/game/ReadMe.txt" && fail "the Read Me is not plain text"
grep -q 'local/share/pipsquare/FDWin.dat' "$build/game/ReadMe.txt" || fail "the Read Me lacks the data file"
[ -x "$prefix/games/pipsquare" ] || fail "the launcher is not executable"
grep -q '^Exec=pipsquare$' "$prefix/share/applications/pipsquare.desktop" || fail "desktop entry"
for folder in sound pictures; do
  if [ -d "$build/game/$folder" ]; then
    [ -d "$prefix/share/pipsquare/$folder" ] || fail "$folder is not installed"
  fi
done
for size in 16 24 32 48 64 128 256; do
  [ -e "$prefix/share/icons/hicolor/${size}x$size/apps/pipsquare.png" ] || fail "no $size icon"
done
if [ -e "$build/game/pictures/icon.xpm" ]; then
  [ -e "$prefix/share/pixmaps/pipsquare.xpm" ] || fail "the icon is not installed"
fi

# The first run: the data file is copied and the assets linked into the player's folder.
export XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen
"$prefix/games/pipsquare" >"$work/program.log" 2>&1 &
pid=$!
game="$XDG_DATA_HOME/pipsquare"
# The launcher prepares the folder, then becomes the program: wait for that step, so that
# the copy and the links are finished when they are checked.
program=$(readlink -f "$prefix/libexec/pipsquare/pipsquare")
for _ in $(seq 200); do
  [ "$(readlink -f /proc/$pid/exe 2>/dev/null)" = "$program" ] && break
  sleep 0.05
done
[ "$(readlink -f /proc/$pid/exe 2>/dev/null)" = "$program" ] ||
  fail "the launcher did not start the program: $(cat "$work/program.log")"
cmp -s "$game/FDWin.dat" "$prefix/share/pipsquare/FDWin.dat" || fail "no copy of the data file"
[ -L "$game/FDWin.dat" ] && fail "the data file is a link"
for asset in "$prefix"/share/pipsquare/*; do
  name=$(basename "$asset")
  [ "$name" = FDWin.dat ] && continue
  [ "$(readlink -f "$game/$name")" = "$(readlink -f "$asset")" ] || fail "$name is not linked"
done
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program did not keep running: $(cat "$work/program.log")"
[ "$(readlink -f /proc/$pid/cwd)" = "$(readlink -f "$game")" ] || fail "not run in the player's folder"
echo "ok"
