#!/usr/bin/env bash
# browser-e2e.sh listing|bad-input
#   listing:   the sample servers; checks the caption, pixels of a grab of the window and the
#              settings file written when the window is closed politely.
#   bad-input: 2000 servers, hostnames of 300 characters and of codes only, a damaged settings
#              file; the window must list them, stay responsive and close.
set -euo pipefail
scenario=$1
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/tests/e2e/e2e-common.sh"

lab_start_x "$work"
mkdir -p "$work/config"

case $scenario in
listing)
    lab_start_master "$work" "$bin" --servers "$root/tools/master/sample-servers.txt"
    caption='^NFK Vandrel - 12 servers / 40 players\.$'
    ;;
bad-input)
    {
        printf '127.0.2.1\t%s\tdm2\t0\t1\t8\t5\n' "$(printf 'W%.0s' $(seq 300))"
        printf '127.0.2.2\t^1^2^3^4^5^6\tdm3\t3\t2\t8\t5\n'
        printf '127.0.2.3\t^\tctf1\t3\t2\t8\t5\n'
    } >"$work/bad-servers.txt"
    lab_start_master "$work" "$bin" --servers "$work/bad-servers.txt" --count 1997
    mkdir -p "$work/config/Vandrel"
    { printf 'REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n"Sections"=hex:00,00,ff\r\n'
      head -c 4096 /dev/urandom; } >"$work/config/Vandrel/settings.reg"
    caption='^NFK Vandrel - 2000 servers / -?[0-9]+ players\.$'
    ;;
*) fail "unknown scenario $scenario" ;;
esac

start_browser "$work/config"

listed_or_gone() { lab_window "$caption" || ! alive; }
lab_wait 120 listed_or_gone && alive || fail "no caption matching $caption (last: $(
    xdotool search --onlyvisible --name 'Vandrel' getwindowname 2>/dev/null | tail -n1))"
window=$(lab_window "$caption")

if [ "$scenario" = bad-input ]; then
    # Still responsive: a click on the "map" title sorts, the caption stays, the close works.
    xdotool mousemove --window "$window" 200 70 click 1
    sleep 1
    [ "$(xdotool getwindowname "$window")" != "" ] || fail "window gone after a click"
    lab_window "$caption" >/dev/null || fail "caption changed after a sort"
else
    sleep 3 # pings: the slowest sample server answers after 2.5 s
    import -window "$window" "$work/shot.png" || fail "no grab of the window"
    expect_pixel() {
        local got
        got=$(lab_pixel "$work/shot.png" "$1" "$2")
        [ "$got" = "$3" ] || fail "pixel $1,$2 is $got, expected $3 ($4)"
    }
    expect_pixel 2 2 81,95,113 "toolbar colour"
    expect_pixel 283 10 0,0,0 "separator dot"
    expect_pixel 283 11 81,95,113 "separator ground"
    expect_pixel 485 86 135,149,168 "row 0 selected"
    expect_pixel 485 $((81 + 19)) 255,255,255 "white line below row 0"
    expect_pixel 485 $((81 + 25)) 255,255,255 "row 1 white"
    # Row 0 is the first sample server (ping about 20 ms): its ping is drawn in green.
    convert "$work/shot.png" -crop 40x14+446+83 -unique-colors txt:- | grep -q '#24FF00' ||
        fail "no green ping in row 0"
fi

wmctrl -c "NFK Vandrel"
lab_wait 30 bash -c "! kill -0 $browser" || fail "the browser did not close"
wait "$browser" || fail "the browser exited with $?"
settings=$work/config/Vandrel/settings.reg
[ -s "$settings" ] || fail "no settings file written"
if [ "$scenario" = listing ]; then
    grep -q '"Sections"=hex:a6,00,58,00,2a,00,2d,00,6a,00' "$settings" ||
        fail "settings: $(cat "$settings")"
fi
echo "PASS $scenario"
