# Sourced by the end-to-end scripts (after setting bin and root): a work folder that goes at
# exit with all that the lab started (kept when VANDREL_E2E_KEEP is set), a failure that shows
# the logs, and the browser under test.
source "$root/scripts/lab.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-e2e.XXXXXX")
E2E_MOUNTS=() # mounted by the run, unmounted at exit
cleanup() {
    lab_stop
    local m
    for m in "${E2E_MOUNTS[@]}"; do umount "$m" 2>/dev/null || true; done
    [ -n "${VANDREL_E2E_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do echo "--- $log" >&2; tail -n 20 "$log" >&2; done
    exit 1
}

# start_browser CONFIG : the browser on the lab's master with its settings under CONFIG, in
# the background; its process id in $browser.
start_browser() {
    # Under the sanitizers: libxkbcommon's strndup of an unterminated buffer is legal, but the
    # strict string checks take it for an overflow.
    XDG_CONFIG_HOME="$1" ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
        "$bin/vandrel" --master 127.0.0.1 >>"$work/vandrel.log" 2>&1 &
    browser=$!
    LAB_PIDS+=($browser)
}
alive() { kill -0 "$browser" 2>/dev/null; }
# The browser has been waited for: its id may be reused, so the stop at exit leaves it alone.
forget_browser() {
    local kept=() p
    for p in "${LAB_PIDS[@]}"; do [ "$p" = "$browser" ] || kept+=("$p"); done
    LAB_PIDS=("${kept[@]}")
}
