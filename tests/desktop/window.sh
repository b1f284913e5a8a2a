#!/usr/bin/env bash
# The real window on a 1920 x 1080 X server with a window manager, with the accelerated renderer:
# its icon, and fullscreen by --fullscreen, Alt+Enter and F11, judged from what the screen shows (a dump
# of the root window, not the game's own idea of its frame). Without a window manager nobody carries
# out a fullscreen request, so the window keeps its size while SDL reports the screen's: that says
# nothing about the game, hence the manager.
# Usage: window.sh PATH-TO-BRUMBLET
set -uo pipefail
game=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
if [ -z "${BRUMBLET_UNDER_XVFB:-}" ]; then
  for tool in xvfb-run openbox xdotool xwd xprop xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (tools/install-deps installs it)"; exit 77; }
  done
  BRUMBLET_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; kill "${pid:-}" 2>/dev/null; cp "$work/screen.xwd" /tmp/desk/last.xwd 2>/dev/null; rm -rf "$work"' EXIT

# geometry WINDOW: "WIDTHxHEIGHT" as the X server has it.
geometry() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# await_geometry WINDOW SIZE: up to five seconds for the window manager to carry a change out.
await_geometry() {
  for _ in $(seq 50); do
    [ "$(geometry "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# frame_fills_screen WHAT: a portrait frame (0.45 to 0.75 as wide as high) centred on the backdrop, from
# the top to the bottom edge.
frame_fills_screen() {
  sleep 1 # a few frames drawn at the new size
  xwd -root -silent >"$work/screen.xwd"
  read -r left top right bottom < <(python3 "$here/picture.py" content "$work/screen.xwd")
  local width=$((right - left)) margin=$(((left - (1920 - right))))
  [ "$top" -le 4 ] && [ "$bottom" -ge 1076 ] && [ "$width" -ge 486 ] && [ "$width" -le 812 ] &&
    [ "${margin#-}" -le 4 ] || fail "$1: the picture covers x $left..$right, y $top..$bottom of 1920x1080"
}

# The title, not the intro: a first launch has played it.
"$game" --headless --frames 10 --data-dir "$work/data" >/dev/null 2>&1
sleep 0.5
"$game" --fullscreen --data-dir "$work/data" >"$work/out" 2>&1 &
pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Brumblet$' | head -1)
[ -n "$window" ] || { fail "no window appeared: $(cat "$work/out")"; exit 1; }

# The icon is set just after the window is mapped.
for _ in $(seq 50); do
  xprop -id "$window" _NET_WM_ICON >"$work/icon.txt" 2>&1
  grep -q 'Icon (128 x 128)' "$work/icon.txt" && break
  sleep 0.1
done
grep -q 'Icon (128 x 128)' "$work/icon.txt" || fail "the window shows no 128 px icon"

await_geometry "$window" 1920x1080 || fail "--fullscreen left the window at $(geometry "$window")"
sleep 1 # the title's logo drops in
frame_fills_screen "--fullscreen"

xdotool key --window "$window" alt+Return
await_geometry "$window" 450x800 || fail "Alt+Enter left the window at $(geometry "$window"), not 450x800"
xdotool key --window "$window" F11
await_geometry "$window" 1920x1080 || fail "F11 left the window at $(geometry "$window")"
frame_fills_screen "F11"

# Ending fullscreen, the next launch opens so.
kill -TERM "$pid"
wait "$pid" || fail "the game ended with $?: $(cat "$work/out")"
grep -q '^fullscreen=true$' "$work/config/brumblet/desktop.ini" || fail "fullscreen was not remembered"

[ "$failures" -eq 0 ] && echo "all window checks passed"
exit $((failures > 0))
