#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` makes it from the build, lintian finds neither error nor
# warning in it, it holds the program, the launcher, the driver and the server, the desktop
# entry with its keywords, the icons, the Read Me, the MIT copyright, manual pages that man
# reads without a warning and AppStream metadata that appstreamcli accepts, and apt could
# install it (simulated: the machine is left as it is).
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
            usr/share/icons/hicolor/256x256/apps/pipsquare.png \
            usr/games/pipsquare-sim usr/sbin/pipsquare-ranking \
            usr/share/man/man6/pipsquare.6.gz usr/share/man/man6/pipsquare-sim.6.gz \
            usr/share/man/man8/pipsquare-ranking.8.gz \
            usr/share/metainfo/invalid.pipsquare.pipsquare.metainfo.xml; do
  grep -qx "./$file" "$work/contents" || fail "the package lacks $file"
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "no dependency on Qt"

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr/share
grep -qx 'Copyright: 2025 the Pipsquare team' "$root/doc/pipsquare/copyright" ||
  fail "the copyright file lacks its notice"
grep -q '^License: Expat$' "$root/doc/pipsquare/copyright" || fail "the copyright names no licence"
grep -q '^Keywords=.' "$root/applications/pipsquare.desktop" || fail "the desktop entry has no keywords"
for page in man6/pipsquare.6.gz man6/pipsquare-sim.6.gz man8/pipsquare-ranking.8.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page: $warnings"
done
appstreamcli validate --no-net "$root/metainfo/invalid.pipsquare.pipsquare.metainfo.xml" ||
  fail "appstreamcli rejects the metadata"

# Errors and warnings fail; the notes lintian gives for information do not.
lintian --tag-display-limit 0 "$deb" 2>&1 | { grep -v 'root privileges' || true; } | tee "$work/lintian.log"
grep -q '^[EW]:' "$work/lintian.log" && fail "lintian reports errors or warnings"

apt-get install -s "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt would not install it"; }
grep -q '^Inst pipsquare' "$work/apt.log" || fail "apt would not install pipsquare"
echo "ok"
