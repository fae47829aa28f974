#!/usr/bin/env bash
# notice-e2e.sh: servers arriving in an empty list, with "Show message" ticked, on a display
# with a tray host (trayer) and an audio server with a null sink (pulseaudio). The first record
# is hidden by the stored filter, so the list is drawn empty and the first shown server is
# announced. Checks, from the outside: the sound reaches the audio server, the balloon shows
# its title, the server's name and map, the information icon, and goes after 10 s; the pings
# measured while the sound plays are those of the lab's probe delays.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin notice
lab_ports
lab_start_x
lab_start trayer trayer --edge bottom --widthtype request
lab_wait 20 xdotool search --class trayer || fail "no tray host"

# An audio server of this test's own, reached only through its socket.
export PULSE_SERVER=unix:$work/pulse.sock
HOME=$work XDG_RUNTIME_DIR=$work lab_start pulseaudio pulseaudio -n --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes -L module-null-sink \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.sock"
lab_wait 20 pactl info || fail "no audio server"
# What plays on it, every 50 ms: the sound lasts 0.69 s.
(while :; do pactl list short sink-inputs; sleep 0.05; done) >"$work/playing.txt" 2>&1 &
LAB_PIDS+=($!)

# Probe delays of 100 to 550 ms: each answer comes while the sound plays. A ping is half the
# measured round trip.
delays=(100 250 400 550)
{
    printf '127.0.3.1\tHidden\tdm1\t2\t1\t8\t5\n'
    printf '127.0.3.2\t^1Red^7Base\tdm2\t0\t2\t8\t%s\n' "${delays[0]}"
    printf '127.0.3.3\tSecond\tdm3\t0\t3\t8\t%s\n' "${delays[1]}"
    printf '127.0.3.4\tThird\tdm4\t3\t4\t8\t%s\n' "${delays[2]}"
    printf '127.0.3.5\tFourth\tdm5\t4\t5\t8\t%s\n' "${delays[3]}"
} >"$work/servers.txt"
lab_start_master --servers "$work/servers.txt"

lab_settings "$work/config/Vandrel/settings.reg" '"Message"=dword:00000001' \
    '"Filter params"=dword:00000002'
lab_start_browser "$work/config"

# The balloon: a tooltip window of the browser.
balloon() {
    local w
    for w in $(xdotool search --onlyvisible --class vandrel 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && { echo "$w"; return; }
    done
    return 1
}
lab_wait 60 balloon || fail "no balloon"
shown=$SECONDS
id=$(balloon)
sleep 0.3 # fully painted
import -window "$id" "$work/balloon.png" || fail "no grab of the balloon"
convert "$work/balloon.png" -scale 300% -colorspace Gray "$work/balloon-large.png"
text=$(tesseract "$work/balloon-large.png" - 2>/dev/null | tr -s ' \n' ' ')
echo "balloon reads: $text"
[[ $text == *"Server detected"* ]] || fail "balloon title: $text"
[[ $text == *"RedBase | dm2"* ]] || fail "balloon text: $text"
# The information icon: blue in the balloon's top left corner.
blues=$(convert "$work/balloon.png" -crop 32x32+0+0 -depth 8 -unique-colors txt:- |
    grep -oE 'srgba?\([0-9,]+' | tr '(' ',' | awk -F, '$4 > 150 && $2 < 90 { n++ } END { print n + 0 }')
[ "$blues" -gt 0 ] || fail "no information icon"
grep -q "u8 1ch 11025Hz" "$work/playing.txt" || fail "no sound reached the audio server"

# The pings, one row at a time through the clipboard: name | map | type | load | IP | ping.
window=$(lab_window '^NFK Vandrel - 4 servers')
sleep 1.5 # the last answer is due 0.55 s after its probe
for row in 0 1 2 3; do
    xdotool mousemove --window "$window" 20 $((81 + 20 * row + 10)) click 1
    : | xclip -selection clipboard
    xdotool key --window "$window" ctrl+c
    lab_wait 10 sh -c 'xclip -o -selection clipboard | grep -q "|"' || fail "row $row not copied"
    line=$(xclip -o -selection clipboard)
    echo "row $row: $line"
    ip=$(echo "$line" | awk -F' [|] ' '{print $5}')
    ping=$(echo "$line" | awk -F' [|] ' '{print $6}')
    delay=${delays[$((${ip##*.} - 2))]}
    # Up to 60 ms above the true value; a reply left waiting until the sound ended would
    # show more than 300.
    [ "$ping" -ge $((delay / 2)) ] && [ "$ping" -le $((delay / 2 + 60)) ] ||
        fail "ping of $ip is $ping, its delay $delay ms"
done

# Ten seconds up, then gone.
up=$((SECONDS - shown))
if [ $up -lt 8 ]; then
    sleep $((8 - up))
    balloon >/dev/null || fail "balloon gone before 8 s"
fi
no_balloon() { ! balloon; }
lab_wait 10 no_balloon || fail "balloon still shown after 18 s"

lab_close_browser
echo PASS
