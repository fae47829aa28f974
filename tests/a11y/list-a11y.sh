#!/usr/bin/env bash
# list-a11y.sh: the server list through a screen reader. The real browser lists the lab's
# sample servers on its own X display and session bus, with the AT-SPI bus; list_reader.py
# reads the table over AT-SPI, clicks a row and waits to be told of it. Run under
# dbus-run-session.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin a11y
lab_start_x
lab_ports
lab_start_master --servers "$root/tools/master/sample-servers.txt"
lab_start_atspi
lab_start_browser "$work/config"

caption='^NFK Vandrel - 12 servers / 40 players\.$'
lab_wait 120 lab_window "$caption" || fail "no caption matching $caption"
window=$(lab_window "$caption")
timeout 10 xdotool windowactivate --sync "$window" || fail "the window did not become active"
# Debian's Python: pyatspi comes as a Debian package.
/usr/bin/python3 "$root/tests/a11y/list_reader.py" "$root/tools/master/sample-servers.txt" ||
    fail "the list as AT-SPI reads it"

lab_close_browser
echo "PASS list-a11y"
