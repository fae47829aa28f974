#!/usr/bin/env bash
# ports-e2e.sh: a second start for the same ports brings the first browser's window to the
# front and ends with status 0; a browser whose UDP port another program holds says so on
# stderr and in its list.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin ports
lab_start_x
lab_ports
mkdir -p "$work/config"
lab_start_master --servers "$root/tools/master/sample-servers.txt"
lab_start_browser "$work/config"
first=$browser
lab_wait 60 lab_window '^NFK Vandrel - 12 servers' || fail "no listing in the caption"
window=$(lab_window '^NFK Vandrel')
xdotool windowminimize "$window"

# The second start: status 0, one line, and the first one's window shown again.
status=0
XDG_CONFIG_HOME="$work/config" timeout 20 "$bin/vandrel" --master "$LAB_MASTER" \
    >"$work/second.out" 2>"$work/second.err" || status=$?
[ $status = 0 ] || fail "the second start ended with $status"
grep -qx 'vandrel: already running; its window is brought to the front' "$work/second.err" ||
    fail "the second start said: $(cat "$work/second.err")"
lab_child_alive "$first" || fail "the first browser is gone"
lab_wait 10 lab_window '^NFK Vandrel - 12 servers' || fail "the first window was not shown again"
lab_close_browser "$window"

# Another program holds the UDP port: the browser says which port and why.
udp=${LAB_PORTS[1]}
lab_start_ready holder python3 -u -c "import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('0.0.0.0', $udp))
print('ready')
time.sleep(600)"
lab_start_browser "$work/config"
lab_wait 30 grep -qx "vandrel: cannot use UDP port $udp: Address already in use" \
    "$work/vandrel.log" || fail "no line on stderr for the taken port"
lab_wait 30 lab_window '^NFK Vandrel' || fail "no window"
lab_close_browser
echo PASS
