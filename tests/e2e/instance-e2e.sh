#!/usr/bin/env bash
# instance-e2e.sh: another user at the browser's instance socket. One who holds its name with a
# full backlog does not hold the start: the browser comes up, alone, and says so on stderr. One
# who asks a running browser to show its window is refused, while a start of the same user
# still brings it to the front. Prints how long each start took to show its window. Root only
# (the other user is a uid of its own), else skipped.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root for a second user"; exit 77; }

peer=("python3" -u "$root/tests/e2e/hostile-peer.py")
now_ms() { date +%s%3N; }
shown_or_gone() { lab_window '^NFK Vandrel' || lab_browser_gone; }
# start_and_time WHAT : the browser started, and how long its window took to show.
start_and_time() {
    local begun
    begun=$(now_ms)
    lab_start_browser "$work/config"
    lab_wait 60 shown_or_gone && lab_browser_alive || fail "no window $1"
    echo "instance: the window $1 after $(($(now_ms) - begun)) ms"
}

lab_begin instance
lab_start_x
lab_ports
mkdir -p "$work/config"
lab_start_master --servers "$root/tools/master/sample-servers.txt"

# The name held by another user whose backlog is full: a connect to it would wait for ever.
lab_start_ready squatter "${peer[@]}" squat
squatter=${LAB_PIDS[-1]}
start_and_time "with the name held"
held="vandrel: another user, or a browser that does not answer, holds the local socket"
held+=" @vandrel-$(id -u)-${LAB_PORTS[0]}; starting as if alone"
grep -qxF "$held" "$work/vandrel.log" || fail "stderr did not say that the name is held"
lab_close_browser
kill "$squatter"
wait "$squatter" || true
lab_forget "$squatter"

# Alone, the same start takes its window up at once, and says nothing of the name.
: >"$work/vandrel.log"
start_and_time alone
! grep -qF "$held" "$work/vandrel.log" || fail "the name was still held"
lab_wait 60 lab_window '^NFK Vandrel - 12 servers' || fail "no listing in the caption"
window=$(lab_window '^NFK Vandrel')
xdotool windowminimize "$window"
lab_wait 10 eval '! lab_window "^NFK Vandrel"' || fail "the window did not minimise"

# Another user's request: closed without an answer, and the window stays down.
"${peer[@]}" show >"$work/stranger.out" 2>&1 ||
    fail "the other user's request: $(cat "$work/stranger.out")"
grep -qx "closed without an answer" "$work/stranger.out" ||
    fail "the other user's request got: $(cat "$work/stranger.out")"
sleep 2
! lab_window '^NFK Vandrel' || fail "another user's request showed the window"

# The same user's start still shows it.
XDG_CONFIG_HOME="$work/config" timeout 20 "$bin/vandrel" --master "$LAB_MASTER" \
    >"$work/second.out" 2>"$work/second.err" || fail "the second start ended with $?"
grep -qx 'vandrel: already running; its window is brought to the front' "$work/second.err" ||
    fail "the second start said: $(cat "$work/second.err")"
lab_wait 10 lab_window '^NFK Vandrel - 12 servers' || fail "the window was not shown again"
lab_close_browser "$window"
echo PASS
