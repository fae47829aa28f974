# Sourced by scripts/demo and the end-to-end tests: a private X display, the lab tools and the
# browser's window, and a clean stop of everything that was started here (by process id).
LAB_PIDS=()

# lab_start WORKDIR PROGRAM ARGS... : runs PROGRAM in the background, output in WORKDIR/NAME.log.
lab_start() {
    local dir=$1 program=$2
    shift 2
    "$program" "$@" >"$dir/$(basename "$program").log" 2>&1 &
    LAB_PIDS+=($!)
}

# lab_wait TIMEOUT_S COMMAND... : polls COMMAND every 0.1 s until it succeeds.
lab_wait() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# lab_start_x WORKDIR : a virtual display with openbox on it; exports DISPLAY.
lab_start_x() {
    local dir=$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/Xvfb.log" &
    LAB_PIDS+=($!)
    lab_wait 20 test -s "$dir/display" || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$dir/display")"
    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    LAB_PIDS+=($!)
    # A display that two runs raced for can leave wmctrl waiting: each try is bounded.
    lab_wait 20 timeout 5 wmctrl -m || { echo "openbox did not start" >&2; return 1; }
}

# lab_start_master WORKDIR BIN ARGS... : vandrel-master with ARGS, once it is ready.
lab_start_master() {
    local dir=$1 bin=$2
    shift 2
    [ -x "$bin/vandrel-master" ] || { echo "no $bin/vandrel-master" >&2; return 1; }
    lab_start "$dir" "$bin/vandrel-master" "$@"
    lab_wait 20 grep -qx ready "$dir/vandrel-master.log" ||
        { echo "vandrel-master did not start:" >&2; cat "$dir/vandrel-master.log" >&2; return 1; }
}

# lab_window REGEX : the id of the first shown window whose title matches REGEX.
lab_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 | grep .; }

# lab_pixel FILE X Y : the colour of a pixel of an image as "r,g,b" (0 to 255 each).
lab_pixel() {
    local p="p{$2,$3}"
    convert "$1" -format "%[fx:int(255*$p.r+0.5)],%[fx:int(255*$p.g+0.5)],%[fx:int(255*$p.b+0.5)]" \
        info: 2>/dev/null
}

# lab_stop : ends what lab_start* started, the last first.
lab_stop() {
    local i
    for ((i = ${#LAB_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${LAB_PIDS[i]}" 2>/dev/null || true
        wait "${LAB_PIDS[i]}" 2>/dev/null || true
    done
    LAB_PIDS=()
}

# lab_e2e_begin NAME : for the end-to-end tests, a scratch folder $work, removed at exit (kept
# with VANDREL_E2E_KEEP set) after everything started here has been stopped.
lab_e2e_begin() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-$1.XXXXXX")
    trap lab_e2e_end EXIT
}
LAB_MOUNTS=() # mounted by a test, unmounted at its end
lab_e2e_end() {
    lab_stop
    local m
    for m in "${LAB_MOUNTS[@]}"; do umount "$m" 2>/dev/null || true; done
    [ -n "${VANDREL_E2E_KEEP:-}" ] || rm -rf "$work"
}

# fail MESSAGE : ends an end-to-end test with MESSAGE and the tails of its logs.
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do echo "--- $log" >&2; tail -n 20 "$log" >&2; done
    exit 1
}
