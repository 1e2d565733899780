#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` makes it from the build, lintian finds no error in it,
# it holds the program, the launcher, the desktop entry, the icons, the Read Me and the
# copyright, and apt could install it (simulated: the machine is left as it is).
# Usage: package-test.sh BUILD-DIR
set -euo pipefail
build=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/pipsquare_*.deb) || fail "no package made"
echo "package $(basename "$deb")"

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for file in usr/games/pipsquare usr/libexec/pipsquare/pipsquare usr/share/pipsquare/FDWin.dat \
            usr/share/pipsquare/ReadMe.txt usr/share/applications/pipsquare.desktop \
            usr/share/doc/pipsquare/copyright usr/share/doc/pipsquare/changelog.gz \
            usr/share/icons/hicolor/16x16/apps/pipsquare.png \
            usr/share/icons/hicolor/256x256/apps/pipsquare.png; do
  grep -qx "./$file" "$work/contents" || fail "the package lacks $file"
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no dependency on Qt"

lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges' | tee "$work/lintian.log"
grep -q '^E:' "$work/lintian.log" && fail "lintian reports errors"

apt-get install -s "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt would not install it"; }
grep -q '^Inst pipsquare' "$work/apt.log" || fail "apt would not install pipsquare"
echo "ok"
