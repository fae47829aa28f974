#!/usr/bin/env bash
# tall-window-e2e.sh: the real browser made taller under openbox shows as many rows as fit;
# its size and place, maximised too, come back at the next start; a window never moved or
# resized adds nothing to the settings file; a stored place off every screen comes back onto
# the screen.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin tall
lab_ports
lab_start_x
lab_start_master --servers "$root/tools/master/sample-servers.txt"
settings=$work/config/Vandrel/settings.reg
caption='^NFK Vandrel - 12 servers / 40 players\.$'

run_browser() {
    lab_start_browser "$work/config"
    lab_wait 60 lab_window "$caption" || fail "no listing in the window"
    window=$(lab_window "$caption")
}
# place : "X Y WIDTH HEIGHT" of the window's client area on the screen.
place() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}
# lines_drawn : the display lines of the list whose IP cell shows anything but white, in a
# grab of the window (the list starts 81 pixels down; its lines are 20 high).
lines_drawn() {
    local bottom lines=0 top
    import -window "$window" "$work/shot.png" || fail "no grab of the window"
    bottom=$(($(identify -format %h "$work/shot.png") - 23)) # the status bar's top
    for ((top = 81; top < bottom; top += 20)); do
        local rows=$((bottom - top < 19 ? bottom - top : 19))
        if [ "$(convert "$work/shot.png" -crop "54x$rows+345+$top" +repage -format '%[fx:minima]' info:)" != 1 ]; then
            lines=$((lines + 1))
        fi
    done
    echo "$lines"
}
maximised() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
# The rows fill in as their pings come; the silent server's row stays without one.
await_lines() {
    lab_wait 20 test "$(lines_drawn)" = "$1" || fail "$(lines_drawn) lines drawn, expected $1"
}

# As laid out: 8 rows and part of a ninth; a close writes nothing of the window.
run_browser
[ "$(place | cut -d' ' -f3,4)" = "506 282" ] || fail "laid out at $(place)"
await_lines 9
lab_close_browser
! grep -q Window "$settings" || fail "an untouched window wrote its place: $(cat "$settings")"

# Taller and moved: all twelve rows.
run_browser
xdotool windowsize "$window" 506 500 windowmove "$window" 300 100
lab_wait 10 test "$(place | cut -d' ' -f4)" = 500 || fail "not resized: $(place)"
await_lines 12
sleep 0.5 # the move's last report
before=$(place)
lab_close_browser
grep -q '"Window Height"=dword:000001f4' "$settings" || fail "no height stored: $(cat "$settings")"

run_browser
[ "$(place)" = "$before" ] || fail "at $(place) after a restart, was at $before"
await_lines 12

# Maximised: as tall as the screen, and so at the next start, back to its place from there.
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
lab_wait 10 maximised || fail "not maximised"
lab_wait 10 test "$(place | cut -d' ' -f4)" -gt 600 || fail "maximised at $(place)"
lab_close_browser
run_browser
lab_wait 10 maximised || fail "not maximised after a restart"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
lab_wait 10 test "$(place)" = "$before" || fail "back at $(place), was at $before"
lab_close_browser

# A place on a screen that has gone (far right and below): on this one, whole.
sed -i -e 's/^"Window Left"=.*/"Window Left"=dword:00002710\r/' \
    -e 's/^"Window Top"=.*/"Window Top"=dword:00001388\r/' "$settings"
run_browser
read -r x y w h <<<"$(place)"
((x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768)) || fail "off the screen at $x $y ${w}x$h"
[ "$h" = 500 ] || fail "height $h after coming back onto the screen"
lab_close_browser
echo PASS
