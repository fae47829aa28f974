# Sourced by the Wine tests: the prefix of this run (or a skip with its reason), a temporary
# folder, and the helpers of the end-to-end scripts.
state=$(cat "$WINE_STATE" 2>/dev/null || echo "skip: no Wine prefix was made for this run")
case "$state" in
prefix:*) export WINEPREFIX=${state#prefix: } ;;
*) echo "SKIP: ${state#skip: }"; exit 77 ;;
esac
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bin=$VANDREL_BIN
tmp=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for f in "$tmp"/*.log; do [ -f "$f" ] && { echo "--- $f" >&2; tail -n 30 "$f" >&2; }; done
    exit 1
}
await() { # await SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}
# The browser with the settings of $XDG_CONFIG_HOME, on the lab master of $tmp/servers.txt.
start_browser() {
    "$bin/vandrel" --master 127.0.0.1 >"$tmp/vandrel.log" 2>&1 &
    pids+=($!)
    vandrel_pid=$!
    await 60 xdotool search --name '^NFK Vandrel' || fail "the browser's window did not appear"
    win=$(xdotool search --name '^NFK Vandrel' | head -n1)
}
close_browser() {
    wmctrl -c 'NFK Vandrel'
    await 60 sh -c "! kill -0 $vandrel_pid" || fail "the browser did not close"
}
