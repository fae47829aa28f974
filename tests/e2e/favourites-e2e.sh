#!/usr/bin/env bash
# favourites-e2e.sh: a favourite chosen in the list's menu of the real browser is in the
# settings file at once, its row carries the mark, and both are there after a restart; the
# menu then takes it back.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin favourites
lab_ports
lab_start_x
{
    printf '127.0.5.1\tFirst\tdm1\t0\t1\t8\t5\n'
    printf '127.0.5.2\tSecond\tdm2\t0\t2\t8\t5\n'
} >"$work/servers.txt"
lab_start_master --servers "$work/servers.txt"
settings=$work/config/Vandrel/settings.reg
lab_settings "$settings" '"Colors"=dword:00000000'
kept="\"Favourites\"=\"127.0.5.2:${LAB_PORTS[3]} "

# The mark: the orange of the hostname's margin, on row 1 and not on row 0.
mark_on_second_row() {
    import -window "$window" "$work/list.png" || return 1
    [ "$(lab_pixel "$work/list.png" 1 110)" = 224,144,0 ] &&
        [ "$(lab_pixel "$work/list.png" 1 90)" != 224,144,0 ]
}
no_mark() {
    import -window "$window" "$work/list.png" || return 1
    [ "$(lab_pixel "$work/list.png" 1 110)" != 224,144,0 ]
}
# The menu of the second row, and its last item, "Favourite".
toggle_second_row() {
    xdotool mousemove --window "$window" 60 111 click 3
    lab_wait 10 sh -c "xdotool search --onlyvisible --class vandrel | grep -qvx $window" ||
        fail "no menu"
    xdotool key Up Return
}
start() {
    lab_start_browser "$work/config"
    lab_wait 60 lab_window '^NFK Vandrel - 2 servers' || fail "no listing"
    window=$(lab_window '^NFK Vandrel')
}

start
no_mark || fail "a mark before any favourite"
toggle_second_row
lab_wait 10 grep -qF "$kept" "$settings" || fail "the favourite is not saved: $(cat "$settings")"
lab_wait 10 mark_on_second_row || fail "no mark on the favourite's row"
lab_close_browser

start
lab_wait 10 mark_on_second_row || fail "no mark after the restart"
toggle_second_row
lab_wait 10 grep -qF '"Favourites"=""' "$settings" || fail "not taken back: $(cat "$settings")"
lab_wait 10 no_mark || fail "the mark stays"
lab_close_browser
echo PASS
