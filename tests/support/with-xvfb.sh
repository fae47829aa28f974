#!/usr/bin/env bash
# with-xvfb.sh [--wm] COMMAND...: runs COMMAND on a display of its own (Xvfb, the number chosen
# by the server), with openbox as window manager when --wm is given; both end with the command.
set -euo pipefail
wm=0
if [ "${1:-}" = --wm ]; then wm=1; shift; fi

source "$(dirname "$0")/e2e-helpers.sh" # $tmp, $pids ended at exit, await

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
await 60 test -s "$tmp/display" || { cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# libxkbcommon-x11 hands strndup buffers without a NUL, within their length: strict string
# checks would stop every X client of a sanitizer build there.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
fi

if [ $wm = 1 ]; then
    openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
    pids+=($!)
    await 60 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        { cat "$tmp/openbox.log" >&2; exit 1; }
fi

"$@"
