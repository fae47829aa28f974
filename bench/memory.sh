#!/usr/bin/env bash
# memory.sh [BUILD [SERVERS]]: the peak resident memory of the real browser of BUILD (default
# build/) over one listing of SERVERS records (default 10,000) at the record cap, every ping
# answered, on a virtual display against the lab's master: with plain names and with names of
# the worst bytes (control bytes between CP1251 high bytes, which the log and the web status
# script write as escapes), "Save logs" off and on, and idle (an empty listing) beside them.
# Each figure is one start of its own, its peak as the system counts it over the whole run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
servers=${2:-10000}
bin=$build/bin
[ -x /usr/bin/time ] || { echo "memory.sh: needs GNU time (/usr/bin/time)" >&2; exit 2; }
for tool in vandrel vandrel-master; do
    [ -x "$bin/$tool" ] || { echo "memory.sh: no $bin/$tool; build first" >&2; exit 2; }
done
source "$root/scripts/lab.sh"

lab_begin memory
lab_ports
lab_start_x

# servers_file NAMES FILE : SERVERS servers of the lab's master, each record 2,048 bytes.
servers_file() {
    python3 - "$1" "$servers" >"$2" <<'EOF'
import sys
names, count = sys.argv[1], int(sys.argv[2])
# What a server file can hold: no NUL, tab, line feed or carriage return.
controls = [b for b in range(1, 32) if b not in (9, 10, 13)] + [0x7F, 0x98]
high = [b for b in range(0x80, 0x100) if b != 0x98]
worst = bytes(b for i in range(len(high)) for b in (controls[i % len(controls)], high[i]))
out = sys.stdout.buffer
for i in range(count):
    address = "127.0.%d.%d" % (1 + i // 254, 1 + i % 254)
    # "L" address CR name CR "dm2" CR type CR players CR maximum CR LF: the cap is 2,048.
    size = 2048 - (1 + len(address) + 1) - 12
    name = (b"Lab server %d " % i) * 200 if names == "plain" else worst[i % len(worst):] + worst * 8
    out.write(address.encode() + b"\t" + name[:size] + b"\tdm2\t0\t1\t8\t1\n")
EOF
}

# peak NAMES LOGS : one start over one listing; its peak resident memory in MB in $mb.
peak() {
    local names=$1 logs=$2 config=$work/config-$1-$2 master count=$servers
    if [ "$names" = idle ]; then
        count=0
        lab_start_master --count 0
    else
        lab_start_master --servers "$work/$names.txt"
    fi
    master=${LAB_PIDS[-1]}
    mkdir -p "$work/logs-$names-$logs"
    lab_settings "$config/Vandrel/settings.reg" "\"NFK Logs\"=\"$work/logs-$names-$logs/\"" \
        "\"Logs\"=dword:0000000$([ "$logs" = on ] && echo 1 || echo 0)"
    XDG_CONFIG_HOME=$config /usr/bin/time -f %M -o "$work/peak" \
        "$bin/vandrel" --master "$LAB_MASTER" >>"$work/vandrel.log" 2>&1 &
    browser=$!
    LAB_PIDS+=("$browser")
    lab_wait 120 lab_window "^NFK Vandrel - $count servers" ||
        fail "$names, logs $logs: the listing did not arrive"
    # Every ping answered and drawn.
    pongs() { [ "$(grep -c '^pong ' "$work/vandrel-master.log")" -ge "$count" ]; }
    lab_wait 120 pongs || fail "$names, logs $logs: the pings were not all answered"
    sleep 1
    lab_close_browser
    kill "$master" 2>/dev/null || true
    wait "$master" 2>/dev/null || true
    lab_forget "$master"
    mb=$(($(cat "$work/peak") / 1024))
}

servers_file plain "$work/plain.txt"
servers_file worst "$work/worst.txt"
peak idle off
echo "$servers records of 2,048 bytes: the browser's peak resident memory (MB), idle $mb"
printf '%-8s %9s %9s\n' names "logs off" "logs on"
for names in plain worst; do
    peak "$names" off
    off=$mb
    peak "$names" on
    printf '%-8s %9s %9s\n' "$names" "$off" "$mb"
done
