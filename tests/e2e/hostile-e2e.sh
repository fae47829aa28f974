#!/usr/bin/env bash
# hostile-e2e.sh listing-10000|trickle|endless|storm|monitor-flood|instance-flood
# The real browser against a hostile world: prints its peak resident memory and descriptors and
# how late its window answers the window manager's ping while the world misbehaves, and fails
# when the memory passes its bound (outside the sanitizer build), a ping goes unanswered for
# 5 s, or the browser dies or does not close. instance-flood (silent connections to the
# instance socket, from another user and from the browser's own) needs root, else is skipped;
# there a ping answered after 2 s or more than 100 descriptors fail too.
set -euo pipefail
scenario=$1
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
wmping=${VANDREL_WMPING:?}
source "$root/scripts/lab.sh"
max_rss_mb=100

# peer NAME ARGS... : a hostile peer on the run's ports, in the background, its output in
# $work/NAME.log.
peer() {
    local name=$1
    shift
    lab_start "$name" python3 -u "$root/tests/e2e/hostile-peer.py" "$@"
}

if [ "$scenario" = instance-flood ] && [ "$(id -u)" != 0 ]; then
    echo "SKIP: needs root for a second user"
    exit 77
fi

lab_begin e2e
lab_ports
lab_start_x
mkdir -p "$work/config"
caption='^NFK Vandrel'
case $scenario in
listing-10000)
    lab_start_master --count 10000 --chunk 4096
    caption='^NFK Vandrel - 10000 servers'
    ;;
trickle)
    peer master trickle
    lab_wait 20 grep -qx ready "$work/master.log" || fail "no trickling master"
    ;;
endless)
    peer master endless 50
    lab_wait 20 grep -qx ready "$work/master.log" || fail "no endless master"
    ;;
storm)
    lab_start_master --count 2000 --chunk 512 --chunk-gap 2
    ;;
monitor-flood)
    lab_start_master --count 100
    peer monitor monitor 200000
    lab_wait 20 grep -qx ready "$work/monitor.log" || fail "no flooding monitor"
    ;;
instance-flood) lab_start_master --count 100 ;;
*) fail "unknown scenario $scenario" ;;
esac

lab_start_browser "$work/config"
shown_or_gone() { lab_window "NFK Vandrel" || lab_browser_gone; }
lab_wait 60 shown_or_gone && lab_browser_alive || fail "no browser window"
window=$(lab_window "NFK Vandrel")

peak_rss=0
peak_fds=0
sample_rss() {
    local kb fds
    kb=$(awk '/^VmHWM/ {print $2}' "/proc/$browser/status" 2>/dev/null) || return 0
    [ -n "$kb" ] && peak_rss=$kb
    fds=$(find "/proc/$browser/fd" -mindepth 1 2>/dev/null | wc -l)
    [ "$fds" -gt "$peak_fds" ] && peak_fds=$fds
    return 0
}

seconds=15
[ "$scenario" = trickle ] && seconds=12
"$wmping" "$window" "$seconds" >"$work/wmping.out" &
pinger=$!
case $scenario in
storm) peer storm storm 200000 ;;
monitor-flood)
    # The monitor's answer opens "Debug is active"; close it once the flood is on its way.
    lab_wait 20 grep -q flooded "$work/monitor.log" || fail "the monitor never flooded"
    lab_wait 20 wmctrl -F -c Vandrel || fail "no \"Debug is active\" box"
    ;;
instance-flood)
    peer silent-stranger silent 30
    peer silent-own silent 30 --own
    ;;
esac
while kill -0 "$pinger" 2>/dev/null; do
    sample_rss
    lab_browser_alive || fail "the browser died"
    sleep 0.5
done
wait "$pinger"
sample_rss

# The world did all its harm meanwhile.
case $scenario in
listing-10000) lab_wait 60 lab_window "$caption" || fail "no caption matching $caption" ;;
endless) grep -q "sent 50 MB" "$work/master.log" || fail "the 50 MB did not all go out" ;;
storm) grep -q "stormed 200000" "$work/storm.log" || fail "the storm did not end" ;;
esac
read -r sent answered worst < <(awk '{print $2, $4, $(NF-1)}' "$work/wmping.out")
echo "hostile $scenario: peak resident $((peak_rss / 1024)) MB, $peak_fds descriptors;" \
    "$(cat "$work/wmping.out")"
[ "$answered" = "$sent" ] || fail "the window left $((sent - answered)) pings unanswered for 5 s"
if [ "$scenario" = instance-flood ]; then
    for who in stranger own; do
        echo "hostile $scenario: silent peers of the $who user: $(tail -n1 "$work/silent-$who.log")"
    done
    awk -v w="$worst" 'BEGIN { exit !(w < 2000) }' || fail "a ping waited $worst ms for its answer"
    [ "$peak_fds" -le 100 ] || fail "the browser held $peak_fds descriptors"
fi
if [ -z "${VANDREL_SANITIZE:-}" ]; then
    [ "$peak_rss" -lt $((max_rss_mb * 1024)) ] || fail "peak resident memory over $max_rss_mb MB"
fi

lab_close_browser
echo "PASS $scenario"
