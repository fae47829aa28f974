# Sourced by the Wine tests: the prefix of this run (or a skip with its reason), a temporary
# folder, and the helpers of the end-to-end scripts.
state=$(cat "$WINE_STATE" 2>/dev/null || echo "skip: no Wine prefix was made for this run")
case "$state" in
prefix:*) export WINEPREFIX=${state#prefix: } ;;
*) echo "SKIP: ${state#skip: }"; exit 77 ;;
esac
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
bin=$VANDREL_BIN
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e-helpers.sh"
# The lab master with one server, 127.0.0.21.
start_lab() {
    printf '127.0.0.21\tArena\tdm2\t0\t3\t8\t5\n' >"$tmp/servers.txt"
    "$bin/vandrel-master" --servers "$tmp/servers.txt" >"$tmp/master.log" 2>&1 &
    pids+=($!)
    await 30 grep -q '^ready' "$tmp/master.log" || fail "the lab did not start"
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
