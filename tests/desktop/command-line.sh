#!/usr/bin/env bash
# The program as a player or a script starts it: help, version, refusals, no display, and a stop signal
# ending a run cleanly. Usage: command-line.sh PATH-TO-BRUMBLET
set -uo pipefail
game=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE STDOUT-PATTERN STDERR-PATTERN -- ARGS...: runs the game and checks its exit and its words.
expect() {
  local code=$1 out=$2 err=$3
  shift 4
  "$game" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq "$code" ] || fail "$* exited $rc, not $code"
  [ -z "$out" ] || grep -Eq -- "$out" "$work/out" || fail "$* printed no line matching '$out' on stdout"
  [ -z "$err" ] || grep -Eq -- "$err" "$work/err" || fail "$* printed no line matching '$err' on stderr"
}

expect 0 '^  --headless ' '' -- --help
expect 0 '^  -h, --help ' '' -- -h
expect 0 '^brumblet [0-9]+\.[0-9]+\.[0-9]+$' '' -- --version
expect 2 '' 'unknown option --nonsense' -- --nonsense
expect 2 '' '--frames takes a whole number' -- --frames ten
expect 2 '' '--script needs --headless' -- --script "$work/none.txt"
expect 2 '' 'cannot read input script' -- --headless --script "$work/none.txt" --data-dir "$work/d0"

# No display: a clear word naming both variables and a failed exit, and nothing stored.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --frames 5 --data-dir "$work/d1" \
  >"$work/out" 2>"$work/err"
rc=$?
[ "$rc" -ne 0 ] || fail "a windowed start without a display exited 0"
grep -q 'DISPLAY' "$work/err" && grep -q 'WAYLAND_DISPLAY' "$work/err" ||
  fail "the no-display message names neither DISPLAY nor WAYLAND_DISPLAY: $(cat "$work/err")"
[ ! -e "$work/d1/UserDefault.sqlite" ] || fail "a start without a display stored progress"

# Missing assets: the folder and the first missing file named, a failed exit, nothing stored.
mkdir -p "$work/no-assets/res"
expect 1 '' "no-assets.*res/rolesAction.plist" -- --headless --assets "$work/no-assets" --data-dir "$work/d2"
[ ! -e "$work/d2/UserDefault.sqlite" ] || fail "a start without assets stored progress"

# A program in PREFIX/bin finds PREFIX/share/brumblet, whatever the working folder.
mkdir -p "$work/prefix/bin" "$work/prefix/share"
cp "$game" "$work/prefix/bin/brumblet"
ln -s "$(dirname "$0")/../../assets" "$work/prefix/share/brumblet"
(cd / && "$work/prefix/bin/brumblet" --headless --frames 30 --data-dir "$work/d3" >/dev/null 2>"$work/err")
rc=$?
[ "$rc" -eq 0 ] || fail "the program in PREFIX/bin exited $rc: $(cat "$work/err")"

# A relative XDG_DATA_HOME is ignored: progress goes under $HOME instead of below the working folder.
mkdir -p "$work/home" "$work/cwd"
(cd "$work/cwd" && HOME="$work/home" XDG_DATA_HOME=relative "$game" --headless --frames 2 >/dev/null 2>&1)
[ ! -e "$work/cwd/relative" ] || fail "a relative XDG_DATA_HOME was used"
[ -e "$work/home/.local/share/brumblet/UserDefault.sqlite" ] || fail "progress did not go under HOME"

# SIGTERM and SIGINT end a run through the clean end: exit 0, and the store's main file alone holds
# the progress (no write-ahead log left behind). "early" signals the moment the store file appears,
# while the game is still starting.
for case in TERM INT TERM-early; do
  sig=${case%-early}
  dir="$work/sig-$case"
  "$game" --headless --frames 100000000 --data-dir "$dir" >/dev/null 2>"$work/err" &
  pid=$!
  for _ in $(seq 5000); do
    [ -e "$dir/UserDefault.sqlite" ] && break
    sleep 0.002
  done
  [ "$case" != "$sig" ] || sleep 0.5
  kill -s "$sig" "$pid"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "SIG$case did not end the run"
    kill -KILL "$pid"
  fi
  wait "$pid"
  rc=$?
  [ "$rc" -eq 0 ] || fail "SIG$case ended the run with $rc: $(cat "$work/err")"
  if [ -s "$dir/UserDefault.sqlite-wal" ]; then fail "SIG$case left a write-ahead log behind"; fi
  mkdir -p "$dir/copy" && cp "$dir/UserDefault.sqlite" "$dir/copy/"
  count=$(sqlite3 "$dir/copy/UserDefault.sqlite" "SELECT value FROM entries WHERE key = 'OpenGameCount'")
  [ "$count" = "1" ] || fail "after SIG$case the store file alone holds OpenGameCount '$count', not 1"
done

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
