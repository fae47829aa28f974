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
lab_start_tray
lab_start_audio # what plays there is seen every 50 ms: the sound lasts 0.69 s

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

lab_wait 60 lab_balloon || fail "no balloon"
shown=$SECONDS
text=$(lab_balloon_text "$(lab_balloon)" balloon)
echo "balloon reads: $text"
[[ $text == *"Server detected"* ]] || fail "balloon title: $text"
[[ $text == *"RedBase | dm2"* ]] || fail "balloon text: $text"
# The information icon: blue in the balloon's top left corner.
blues=$(convert "$work/balloon.png" -crop 32x32+0+0 -depth 8 -unique-colors txt:- |
    grep -oE 'srgba?\([0-9,]+' | tr '(' ',' | awk -F, '$4 > 150 && $2 < 90 { n++ } END { print n + 0 }')
[ "$blues" -gt 0 ] || fail "no information icon"
lab_chimed || fail "no sound reached the audio server"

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
    lab_balloon >/dev/null || fail "balloon gone before 8 s"
fi
lab_wait 10 lab_no_balloon || fail "balloon still shown after 18 s"

lab_close_browser
echo PASS
