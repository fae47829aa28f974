#!/usr/bin/env bash
# playing-e2e.sh: "Tell me when people start playing" ticked, and the automatic refresh every
# 10 s. Two servers without players in one listing have players in the next: one balloon,
# "People are playing", names the first with its map and load and counts the other, and the
# chime plays; the listing after it, with the same players, brings none.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin playing
lab_ports
lab_start_x
lab_start_tray
lab_start_audio

# servers FIRST SECOND : the servers file with these player counts, replaced whole.
servers() {
    {
        printf '127.0.6.1\tQuiet Hall\ttourney\t0\t%s\t8\t5\n' "$1"
        printf '127.0.6.2\tBusy\tdm2\t0\t3\t8\t5\n'
        printf '127.0.6.3\tLate Room\tdm3\t0\t%s\t4\t5\n' "$2"
    } >"$work/servers.new"
    mv "$work/servers.new" "$work/servers.txt"
}
listings() { grep -c '^listing ' "$work/vandrel-master.log" || true; }

servers 0 0
lab_start_master --servers "$work/servers.txt" --reread
lab_settings "$work/config/Vandrel/settings.reg" '"Playing notice"=dword:00000001' \
    '"Refresh Rate"=dword:0000000a'
lab_start_browser "$work/config"
lab_wait 60 lab_window '^NFK Vandrel - 3 servers / 3 players\.$' || fail "no first listing"
[ "$(listings)" = 1 ] || fail "$(listings) listings before the change"
servers 2 1

lab_wait 30 lab_balloon || fail "no balloon"
lab_wait 5 lab_window '^NFK Vandrel - 3 servers / 6 players\.$' || fail "not the second listing"
text=$(lab_balloon_text "$(lab_balloon)" balloon)
echo "balloon reads: $text"
[[ $text == *"People are playing"* ]] || fail "balloon title: $text"
[[ $text == *"Quiet Hall | tourney | 2/8 (and 1 more)"* ]] || fail "balloon text: $text"
lab_wait 5 lab_chimed || fail "no chime reached the audio server"

# Up for its 10 s, then the next listing tells nothing new.
lab_wait 20 lab_no_balloon || fail "the balloon stays"
third() { [ "$(listings)" -ge 3 ]; }
lab_wait 20 third || fail "no third listing"
sleep 1
lab_no_balloon || fail "a balloon for the third listing"
lab_close_browser
echo PASS
