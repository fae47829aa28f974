#!/usr/bin/env bash
# master-down-e2e.sh down-then-up|looping-version
#   down-then-up:    no master listens: the list area says "Error 10061" and why, in words.
#                    Then the master starts, and one Ctrl+R brings the listing, long before
#                    the 90 s reconnect timer would.
#   looping-version: a master that follows each listing with its version reply again, at
#                    once. Each reply used to empty the list and ask for it anew; now a repeat
#                    waits for the refresh gates, so the requests are counted: one listing,
#                    then one more per Ctrl+R.
set -euo pipefail
scenario=$1
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin master-down
lab_ports
lab_start_x
mkdir -p "$work/config"

listings() { grep -c ' ?G$' "$work/vandrel-master.log" || true; }
listed() { [ "$(listings)" = "$1" ]; }
# The text of the list area's first line, as a reader sees it.
first_line() {
    import -window "$window" -crop 490x16+0+83 "$work/line.png" 2>/dev/null &&
        convert "$work/line.png" -scale 400% -colorspace Gray "$work/line-large.png" &&
        tesseract "$work/line-large.png" - --psm 7 2>/dev/null | tr -s ' \n' ' '
}
line_reads() { [[ "$(first_line)" == *"$1"* ]]; }

case $scenario in
down-then-up)
    lab_start_browser "$work/config"
    lab_wait 30 lab_window '^NFK Vandrel$' || fail "no window"
    window=$(lab_window '^NFK Vandrel$')
    lab_wait 20 line_reads "10061" || fail "no error in the list area: $(first_line)"
    text=$(first_line)
    echo "the list area reads: $text"
    [[ $text == *"Error 10061"* && $text == *"refused the connection"* ]] ||
        fail "the error and its reason: $text"

    lab_start_master --servers "$root/tools/master/sample-servers.txt"
    sleep 1 # a press within a second of the last attempt does not try again
    pressed=$SECONDS
    xdotool key --window "$window" ctrl+r
    caption='^NFK Vandrel - 12 servers / 40 players\.$'
    lab_wait 30 lab_window "$caption" || fail "no listing after Ctrl+R"
    echo "listed $((SECONDS - pressed)) s after Ctrl+R"
    [ $((SECONDS - pressed)) -lt 60 ] || fail "the listing came with the reconnect timer"
    [ "$(grep -c '^connect ' "$work/vandrel-master.log")" = 1 ] ||
        fail "one press, one connection: $(grep '^connect ' "$work/vandrel-master.log")"
    ;;
looping-version)
    record() { printf 'L127.0.3.%s\rloop %s\rdm2\r0\r1\r8\r\n\0' "$1" "$1"; }
    { record 1; record 2; printf 'E\n\0V076\n\0'; } >"$work/listing.bin"
    lab_start_master --listing-file "$work/listing.bin"
    lab_start_browser "$work/config"
    caption='^NFK Vandrel - 2 servers / 2 players\.$'
    lab_wait 30 lab_window "$caption" || fail "no listing"
    window=$(lab_window "$caption")
    sleep 3
    echo "list requests in the first 3 s: $(listings)"
    [ "$(listings)" = 1 ] || fail "$(listings) listings where one was asked for"
    for press in 2 3; do
        xdotool key --window "$window" ctrl+r
        lab_wait 10 listed $press || fail "Ctrl+R did not ask for a listing"
        sleep 1.5
        [ "$(listings)" = $press ] || fail "$(listings) listings after $press presses"
        lab_window "$caption" >/dev/null || fail "the listing did not stay"
    done
    lab_browser_alive || fail "the browser is gone"
    ;;
*) fail "unknown scenario $scenario" ;;
esac

lab_close_browser "$window"
echo "PASS $scenario"
