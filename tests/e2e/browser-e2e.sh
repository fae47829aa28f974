#!/usr/bin/env bash
# browser-e2e.sh listing|bad-input
#   listing:   the sample servers, on the production ports; checks the caption, the ports the
#              master and a listening debug monitor see, pixels of a grab of the window, that
#              no audio library was loaded, and the settings file written when the window is
#              closed politely.
#   bad-input: 2000 servers, hostnames of 300 characters and of codes only, a damaged settings
#              file; the window must list them, stay responsive and close.
set -euo pipefail
scenario=$1
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin e2e
lab_start_x
mkdir -p "$work/config"

case $scenario in
listing)
    lab_ports fixed
    lab_start_master --servers "$root/tools/master/sample-servers.txt"
    # A monitor that only listens: it gets the greeting, and no "Debug is active" box opens.
    lab_start_ready monitor python3 -u -c 'import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 2666))
print("ready")
while True:
    print(s.recv(64).hex())'
    caption='^NFK Vandrel - 12 servers / 40 players\.$'
    ;;
bad-input)
    lab_ports
    {
        printf '127.0.2.1\t%s\tdm2\t0\t1\t8\t5\n' "$(printf 'W%.0s' $(seq 300))"
        printf '127.0.2.2\t^1^2^3^4^5^6\tdm3\t3\t2\t8\t5\n'
        printf '127.0.2.3\t^\tctf1\t3\t2\t8\t5\n'
    } >"$work/bad-servers.txt"
    lab_start_master --servers "$work/bad-servers.txt" --count 1997
    lab_settings "$work/config/Vandrel/settings.reg" '"Sections"=hex:00,00,ff'
    head -c 4096 /dev/urandom >>"$work/config/Vandrel/settings.reg"
    caption='^NFK Vandrel - 2000 servers / -?[0-9]+ players\.$'
    ;;
*) fail "unknown scenario $scenario" ;;
esac

lab_start_browser "$work/config"

listed_or_gone() { lab_window "$caption" || lab_browser_gone; }
lab_wait 120 listed_or_gone && lab_browser_alive || fail "no caption matching $caption (last: $(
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
    # Audio loads on the first sound, and none has played.
    ! grep -E 'libpulse|libQt6Multimedia' "/proc/$browser/maps" ||
        fail "audio libraries loaded before any sound"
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
    # The production ports: the master connection from TCP 22001, the pings from UDP 22002,
    # the greeting (the one byte 01) to the monitor on 2666.
    grep -qx 'connect 127\.0\.0\.1:22001' "$work/vandrel-master.log" ||
        fail "the master connection does not come from port 22001"
    grep -q '^pong .* to 127\.0\.0\.1:22002$' "$work/vandrel-master.log" ||
        fail "the pings do not come from port 22002"
    grep -qx 01 "$work/monitor.log" || fail "no greeting at the monitor on 2666"
fi

lab_close_browser
settings=$work/config/Vandrel/settings.reg
[ -s "$settings" ] || fail "no settings file written"
if [ "$scenario" = listing ]; then
    grep -q '"Sections"=hex:a6,00,58,00,2a,00,2d,00,6a,00' "$settings" ||
        fail "settings: $(cat "$settings")"
fi
echo "PASS $scenario"
