# Sourced by the end-to-end scripts (after setting bin and root): the lab's work folder and
# failure (scripts/lab.sh), and the browser under test.
source "$root/scripts/lab.sh"

lab_e2e_begin e2e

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
