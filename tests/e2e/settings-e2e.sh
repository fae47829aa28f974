#!/usr/bin/env bash
# settings-e2e.sh: the settings file survives the close of the real browser.
#   - SIGKILL at random moments of the close (and so of its save), over and over: the file is
#     always the old one or the new one, whole, and the next start removes the temporary
#     files that the killed saves left;
#   - a FIFO in the file's place, closed from the window manager while another window is
#     active: the start does not block on it, and the browser names the file in a box that
#     comes to the front and on stderr, and exits with status 1 once the box is answered;
#   - the same with a full disk and a read-only config folder (small tmpfs mounts, so only
#     as root), where the old file stays as it was.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
rounds=${VANDREL_KILL_ROUNDS:-15}

# The mounts stay in a mount namespace of this run's own.
if [ "$(id -u)" -eq 0 ] && [ -z "${VANDREL_OWN_MOUNTS:-}" ]; then
    VANDREL_OWN_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
fi

source "$root/scripts/lab.sh"

lab_begin e2e
lab_ports
lab_start_x

# run_browser CONFIG : the browser on CONFIG, once its window is shown.
run_browser() {
    lab_start_browser "$1"
    lab_wait 60 lab_window "NFK Vandrel" || fail "no browser window"
}
# box_in_front : the box is the active window and above every other one.
box_in_front() {
    local box stacking
    box=$(lab_window '^Vandrel$') || return 1
    [ "$(xdotool getactivewindow)" = "$box" ] || return 1
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING) || return 1
    [ "$((${stacking##* }))" = "$box" ]
}
# A close whose save fails, from the window manager while another window, as large as the
# screen, is active: the browser says so in a box naming the file (and on stderr) that comes
# in front of it, and ends with status 1 once the box is answered.
close_failing_save() {
    local config=$1 box other
    xmessage -geometry 1024x768+0+0 -title Other "another program" 2>/dev/null &
    other=$!
    LAB_PIDS+=("$other")
    lab_wait 30 lab_window '^Other$' || fail "no other window"
    xdotool windowactivate --sync "$(lab_window '^Other$')"
    wmctrl -c "NFK Vandrel"
    lab_wait 30 lab_window '^Vandrel$' || fail "no box about the failed save"
    lab_wait 10 box_in_front || fail "the box about the failed save is not in front"
    grep -q "not saved to $config/Vandrel/settings.reg" "$work/vandrel.log" ||
        fail "stderr does not name the settings file"
    # OK, as a user presses it; a box still being mapped may miss a key, so until it is gone.
    local tries
    for tries in $(seq 100); do
        lab_browser_alive || break
        if box=$(lab_window '^Vandrel$'); then
            xdotool windowactivate --sync "$box" key Return 2>/dev/null || true
        fi
        sleep 0.2
    done
    lab_browser_ended 10 1
    kill "$other" 2>/dev/null || true
    wait "$other" || true
    lab_forget "$other"
}

# The old file: LF line ends and an order the browser never writes, so it differs in bytes
# from any file the browser writes.
lab_settings "$work/old.reg" '"NFK Path"="/opt/nfk/old.exe"' '"Refresh Rate"=dword:00000000'
sed -i 's/\r$//' "$work/old.reg"

# What a whole close writes over the old file.
mkdir -p "$work/config/Vandrel"
cp "$work/old.reg" "$work/config/Vandrel/settings.reg"
run_browser "$work/config"
start=$(date +%s%N)
lab_close_browser
close_ms=$((($(date +%s%N) - start) / 1000000))
cp "$work/config/Vandrel/settings.reg" "$work/new.reg"
cmp -s "$work/old.reg" "$work/new.reg" && fail "the close wrote nothing new"

olds=0 news=0
mkfifo "$work/idle"
exec {idle}<>"$work/idle"
for ((round = 0; round < rounds; round++)); do
    cp "$work/old.reg" "$work/config/Vandrel/settings.reg"
    run_browser "$work/config"
    wmctrl -c "NFK Vandrel" &
    closer=$!
    # A moment within the close. The save comes within milliseconds of the request, so most
    # moments fall around it, timed without starting a process (read on an idle pipe).
    if ((round % 3)); then delay=$((RANDOM % 25000)); else delay=$((RANDOM % (close_ms + 1) * 1000)); fi
    read -r -t "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))" -u "$idle" _ || true
    kill -KILL "$browser" 2>/dev/null || true
    wait "$browser" 2>/dev/null || true
    lab_forget "$browser"
    wait "$closer" || true
    file=$work/config/Vandrel/settings.reg
    if cmp -s "$file" "$work/old.reg"; then
        olds=$((olds + 1))
    elif cmp -s "$file" "$work/new.reg"; then
        news=$((news + 1))
    else
        cp "$file" "$work/torn.reg"
        fail "round $round: the settings file is neither the old nor the new one"
    fi
done
leftovers=$(find "$work/config/Vandrel" -name 'settings.reg.tmp*' | wc -l)
echo "kill loop: $rounds rounds (close takes $close_ms ms): old file $olds, new file $news," \
    "temporary files left $leftovers"

# The next start removes what the killed saves left (with one made here, so that there is
# one), once it is too old to be a save going on.
mktemp "$work/config/Vandrel/settings.reg.tmpXXXXXX" >/dev/null
find "$work/config/Vandrel" -name 'settings.reg.tmp*' -exec touch -d '-1 minute' {} +
run_browser "$work/config"
[ -z "$(find "$work/config/Vandrel" -name 'settings.reg.tmp*')" ] ||
    fail "the start left temporary files of killed saves"
lab_close_browser

# A FIFO in the file's place: opening it to read would block, replacing it would lose it.
mkdir -p "$work/fifo/Vandrel"
mkfifo "$work/fifo/Vandrel/settings.reg"
run_browser "$work/fifo"
close_failing_save "$work/fifo"
[ -p "$work/fifo/Vandrel/settings.reg" ] || fail "FIFO: it is no longer a FIFO"

if [ "$(id -u)" -ne 0 ]; then
    echo "PASS (the full-disk and read-only cases need root)"
    exit 0
fi

# A full disk: the write cannot complete.
mkdir -p "$work/full"
mount -t tmpfs -o size=64k tmpfs "$work/full"
LAB_MOUNTS+=("$work/full")
mkdir -p "$work/full/Vandrel"
cp "$work/old.reg" "$work/full/Vandrel/settings.reg"
dd if=/dev/zero of="$work/full/filler" bs=1k 2>/dev/null || true
run_browser "$work/full"
close_failing_save "$work/full"
cmp -s "$work/full/Vandrel/settings.reg" "$work/old.reg" || fail "full disk: the old file changed"
[ -z "$(find "$work/full/Vandrel" -name 'settings.reg.tmp*')" ] || fail "full disk: a temporary file is left"

# A read-only config folder.
mkdir -p "$work/ro"
mount -t tmpfs -o size=64k tmpfs "$work/ro"
LAB_MOUNTS+=("$work/ro")
mkdir -p "$work/ro/Vandrel"
cp "$work/old.reg" "$work/ro/Vandrel/settings.reg"
mount -o remount,ro "$work/ro"
run_browser "$work/ro"
close_failing_save "$work/ro"
cmp -s "$work/ro/Vandrel/settings.reg" "$work/old.reg" || fail "read-only: the old file changed"
echo "PASS"
