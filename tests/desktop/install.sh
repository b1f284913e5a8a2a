#!/usr/bin/env bash
# `cmake --install` as a packager runs it: into a staging folder under a prefix the build never saw,
# the desktop files checked by their validators, and the installed program started from elsewhere.
# Usage: install.sh CMAKE BUILD-DIR
set -uo pipefail
cmake=$1
build=$2
here=$(dirname "$(realpath "$0")")
for tool in desktop-file-validate appstreamcli python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (tools/install-deps installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=/opt/brumblet-test
root="$work/stage$prefix"
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"

id=com.quonz.brumblet
desktop_file="$root/share/applications/$id.desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop_file" >"$work/out" 2>&1 || fail "desktop-file-validate: $(cat "$work/out")"
appstreamcli validate --no-net "$metainfo" >"$work/out" 2>&1 || fail "appstreamcli validate: $(cat "$work/out")"
# The tree as a software centre reads it: the metainfo, its launcher and its icon together.
appstreamcli validate-tree --no-net "$root" >"$work/out" 2>&1 || fail "appstreamcli validate-tree: $(cat "$work/out")"
grep -q "^Icon=$id$" "$desktop_file" || fail "the launcher names another icon"
for size in 48 64 128 256 512; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(python3 "$here/picture.py" size "$icon" 2>&1)" = "$size $size" ] || fail "no $size px icon at $icon"
done

# Started from another folder, the installed program finds the installed assets: the first launch
# plays the intro, the second shows the title.
data="$work/data"
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
"$root/bin/brumblet" --headless --frames 30 --data-dir "$data" >/dev/null 2>"$work/err" ||
  fail "the installed program failed: $(cat "$work/err")"
"$root/bin/brumblet" --headless --frames 200 --size 180x320 --data-dir "$data" --screenshot "$work/title.png" \
  --dump-state "$work/state.json" >/dev/null 2>"$work/err" || fail "the installed program failed: $(cat "$work/err")"
grep -q '"scene" : "GameStartUI"' "$work/state.json" || fail "the second launch did not reach the title"
colours=$(python3 "$here/picture.py" colours "$work/title.png")
[ "${colours:-0}" -ge 50 ] || fail "the title shows $colours colours: a blank screen"

# It reads them from the installed folder, not from the tree it was built in: one file taken away
# there is named.
rm "$root/share/brumblet/res/string_en.plist"
"$root/bin/brumblet" --headless --frames 2 --data-dir "$data" >/dev/null 2>"$work/err"
rc=$?
[ "$rc" -eq 1 ] && grep -q "$root/share/brumblet.*res/string_en.plist" "$work/err" ||
  fail "with an installed file missing the program exited $rc: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "all install checks passed"
exit $((failures > 0))
