#!/usr/bin/env bash
# startup.sh [BUILD [RUNS]]: the start-up as a user meets it. On a virtual display of its own
# (no window manager), with a session bus of its own as a desktop has (without one, Qt's
# accessibility has libdbus look for dbus-launch at every start), against the lab's master,
# the real browser of BUILD (default build/) and, where Debian's xqf is installed, XQF are
# started in turn, RUNS times each (default 10) after one start each not counted. For each:
# the time from the start of the process to its first window mapped and painted (XQF's is its
# splash screen), the shared libraries mapped then, and the resident memory 3 s later. Tells
# each start on stderr as it comes; prints every run, then the medians and, against XQF, the
# median of the runs' ratios browser / XQF.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-10}
bin=$build/bin
command -v dbus-daemon >/dev/null || { echo "startup.sh: needs dbus-daemon" >&2; exit 2; }
for tool in vandrel vandrel-master first-window; do
    [ -x "$bin/$tool" ] || { echo "startup.sh: no $bin/$tool; build first" >&2; exit 2; }
done
source "$root/scripts/lab.sh"
xqf=$(PATH=$PATH:/usr/games command -v xqf || true)

lab_begin startup
lab_ports
lab_start_x --bare
lab_start_master --servers "$root/tools/master/sample-servers.txt"
lab_start bus dbus-daemon --session --nofork --print-address=1
lab_wait 20 grep -q '^unix:' "$work/bus.log" || fail "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(grep -m1 '^unix:' "$work/bus.log")
export DBUS_SESSION_BUS_ADDRESS
mkdir -m 700 "$work/runtime"
mkdir "$work/xqf-home"

# run NAME COMMAND... : one start; appends "NAME MS LIBS IDLE_LIBS RSS_KB" to $work/runs.
run() {
    local name=$1 line
    shift
    # Bounded as a whole: first-window bounds only its wait for the window.
    line=$(timeout 60 "$bin/first-window" --idle 3 "$@" 2>>"$work/$name.log") ||
        fail "$name showed no window"
    [[ $line =~ first_window_ms=([0-9.]+)\ libs=([0-9]+)\ idle_libs=([0-9]+)\ idle_rss_kb=([0-9]+) ]] ||
        fail "first-window printed '$line'"
    echo "$name ${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}" >>"$work/runs"
    echo "  $name: first window ${BASH_REMATCH[1]} ms" >&2
}
browser() {
    XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime run vandrel \
        "$bin/vandrel" --master "$LAB_MASTER"
}
peer() { HOME=$work/xqf-home run xqf "$xqf"; }

echo "the first starts, not counted..." >&2
browser
[ -z "$xqf" ] || peer
: >"$work/runs" # the first starts fill the caches
for ((i = 1; i <= runs; i++)); do
    echo "run $i of $runs..." >&2
    browser
    [ -z "$xqf" ] || peer
done
[ -n "$xqf" ] || echo "(xqf is not installed: the browser alone)"

python3 - "$work/runs" <<'EOF'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
names = list(dict.fromkeys(r[0] for r in rows))
figures = {n: [[float(x) for x in r[1:]] for r in rows if r[0] == n] for n in names}
for n in names:
    print(f"{n:8} first window ms: " + " ".join(f"{r[0]:.1f}" for r in figures[n]))
def line(label, values, unit=""):
    print(f"  {label:30} median {statistics.median(values):8.2f}{unit}"
          f"   min {min(values):8.2f}   max {max(values):8.2f}")
for n in names:
    f = figures[n]
    print(n)
    line("first window (ms)", [r[0] for r in f])
    line("shared libraries at it", [r[1] for r in f])
    line("shared libraries 3 s later", [r[2] for r in f])
    line("resident 3 s later (MB)", [r[3] / 1024 for r in f])
if len(names) == 2:
    a, b = (figures[n] for n in names)
    print(f"{names[0]} / {names[1]}")
    line("first window, run by run", [x[0] / y[0] for x, y in zip(a, b)])
    rss = statistics.median(r[3] for r in a) / statistics.median(r[3] for r in b)
    print(f"  {'resident 3 s later (medians)':30} {rss:.2f}")
EOF
