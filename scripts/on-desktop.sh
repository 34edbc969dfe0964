#!/usr/bin/env bash
# Runs a command on a desktop of its own, as a user's desktop runs the
# program: a virtual X screen (Xvfb, on a display number it chooses itself,
# so that it never meets another one) with the openbox window manager, the
# command on Qt's xcb platform. The screen and the window manager are stopped
# afterwards, whatever happens; the command's exit status is the script's.
#
# Usage: scripts/on-desktop.sh <command> [arguments...]
set -uo pipefail
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || {
    echo "on-desktop: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  }
done

dir=$(mktemp -d /tmp/vudi-desktop.XXXXXX)
xvfb=
wm=
stop() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
cmd=
trap stop EXIT
trap '[ -n "$cmd" ] && kill "$cmd" 2>/dev/null; exit 143' TERM
trap '[ -n "$cmd" ] && kill "$cmd" 2>/dev/null; exit 130' INT

# Xvfb writes the display number it took to descriptor 3 once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "on-desktop: Xvfb did not start" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -d '\n' <"$dir/display")"

openbox >"$dir/openbox.log" 2>&1 &
wm=$!
# The window manager has taken the screen once it names itself on the root window.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "on-desktop: openbox did not start" >&2
  cat "$dir/openbox.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
"$@" &
cmd=$!
wait "$cmd"
