#!/usr/bin/env bash
# dead-name-server.sh start-up|reconnect
#   The real browser in network and mount namespaces of its own, where the name server named
#   in resolv.conf (a stand-in on 127.0.0.1:53) takes every query and never answers.
#   start-up:  the default master. The window shows at once with the caption "NFK Vandrel",
#              handles Ctrl+R and a click while the lookup waits, then shows the error.
#   reconnect: the lab master by a name from /etc/hosts, which closes the connection after the
#              listing; the name is then taken out of /etc/hosts, so the reconnect's lookup 90 s
#              later waits for the dead name server: caption "Connecting... №1", the window
#              responsive all the same, then the error. Takes about 100 s.
# Needs root for the namespaces; exits with 77 (skipped) where they cannot be had.
set -euo pipefail
scenario=$1
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}

if [ -z "${VANDREL_OWN_NAMESPACES:-}" ]; then
    if ! unshare --net --mount true 2>/dev/null; then
        echo "SKIP: no network and mount namespaces"
        exit 77
    fi
    VANDREL_OWN_NAMESPACES=1 exec unshare --net --mount bash "$0" "$@"
fi

source "$root/scripts/lab.sh"
lab_begin dns # in a network of its own, the ports need no lock
now() { date +%s.%N; }
since() { awk -v a="$(now)" -v b="$1" 'BEGIN { printf "%.2f", a - b }'; }

ip link set lo up
# One attempt per second, two in all: the lookup gives up after about two seconds.
printf 'nameserver 127.0.0.1\noptions timeout:1 attempts:2\n' >"$work/resolv.conf"
printf '127.0.0.1 localhost\n' >"$work/hosts"
[ "$scenario" = reconnect ] && printf '127.0.0.1 master.lab\n' >>"$work/hosts"
mount --bind "$work/resolv.conf" /etc/resolv.conf
mount --bind "$work/hosts" /etc/hosts
# X's sockets of its own: the abstract one is this network's already, and the path one in the
# shared /tmp would replace that of another run's display of the same number.
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
# The stand-in debug monitor takes any datagram and prints it: a name server that never answers.
lab_start_ready vandrel-monitor "$bin/vandrel-monitor" --listen 127.0.0.1:53
asked() { grep -q "$1" "$work/vandrel-monitor.log"; }

lab_start_x
mkdir -p "$work/config"
LAB_MASTER= # the program's own
if [ "$scenario" = reconnect ]; then
    lab_start_master --servers "$root/tools/master/sample-servers.txt" --close-after-list
    LAB_MASTER=master.lab
fi

started=$(now)
lab_start_browser "$work/config"

# Black pixels where a notice ("Error ...") is drawn at 5,5 of the list area.
notice_shown() {
    import -window "$window" "$work/notice.png" 2>/dev/null &&
        [ "$(convert "$work/notice.png" -crop 75x13+4+86 -colorspace gray -threshold 25% \
            -format '%[fx:int(w*h*(1-mean))]' info:)" -gt 20 ]
}
# The header's pixels, where the sort arrows are.
header() { import -window "$window" -crop 506x17+0+63 "$work/$1.png"; }

# While the lookup waits: the caption, Ctrl+R and a click on the "map" title, which moves the
# sort arrow; the error not yet shown, so all of it was handled during the wait.
responsive_while_waiting() {
    local caption=$1 name=$2
    asked "$name" || fail "no query for $name at the name server"
    [[ "$(xdotool getwindowname "$window")" =~ $caption ]] ||
        fail "caption '$(xdotool getwindowname "$window")' while the lookup waits"
    header before
    xdotool key --window "$window" ctrl+r
    xdotool mousemove --window "$window" 210 70 click 1 mousemove --window "$window" 250 150
    lab_wait 5 bash -c "import -window $window -crop 506x17+0+63 '$work/after.png' &&
        ! compare -metric AE '$work/before.png' '$work/after.png' null: 2>/dev/null" ||
        fail "the click on the header was not handled"
    notice_shown && fail "the lookup ended before the window was tried; no wait was shown"
    lab_browser_alive || fail "the browser is gone"
}

case $scenario in
start-up)
    lab_wait 10 lab_window '^NFK Vandrel$' || fail "no window"
    window=$(lab_window '^NFK Vandrel$')
    shown=$(since "$started")
    lab_wait 5 asked needforkill || fail "no query at the name server"
    responsive_while_waiting '^NFK Vandrel$' needforkill
    lab_wait 20 notice_shown || fail "no error after the lookup gave up"
    echo "window after ${shown} s, error after $(since "$started") s"
    [ "$(xdotool getwindowname "$window")" = "NFK Vandrel" ] || fail "caption after the error"
    ;;
reconnect)
    # The listing's caption lasts only until the master closes.
    lab_wait 20 lab_window '^Disconnected$' || fail "the master did not close"
    window=$(lab_window '^Disconnected$')
    grep -q '^probe ' "$work/vandrel-master.log" || fail "no listing before the close"
    lost=$(now)
    printf '127.0.0.1 localhost\n' >"$work/hosts" # written in place: the bind mount shows it
    lab_wait 120 asked 'master\\x03lab' || fail "no reconnect"
    echo "reconnect's lookup after $(since "$lost") s"
    responsive_while_waiting '^Connecting\.\.\. .1$' 'master\\x03lab'
    lab_wait 20 notice_shown || fail "no error after the lookup gave up"
    echo "error after $(since "$lost") s"
    ;;
*) fail "unknown scenario $scenario" ;;
esac

lab_close_browser "$window"
echo "PASS $scenario"
