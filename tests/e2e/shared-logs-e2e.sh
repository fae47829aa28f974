#!/usr/bin/env bash
# shared-logs-e2e.sh: "NFK Logs" set to a folder for all (mode 1777) where another user has put
# a link at test.js to a file of the browser's user. The browser says once that others can
# write there, logs into its own regular file, and leaves the link and its target as they were,
# through a listing and a refresh. Root only (the link is given to another uid), else skipped.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: a link of another uid needs root"; exit 77; }

lab_begin shared-logs
lab_ports
shared=$work/www
mkdir -m 1777 "$shared"
printf 'ssh-ed25519 AAAA user@host\n' >"$work/authorized_keys"
cp "$work/authorized_keys" "$work/kept"
ln -s "$work/authorized_keys" "$shared/test.js"
chown -h 12345 "$shared/test.js"
lab_settings "$work/config/Vandrel/settings.reg" "\"NFK Logs\"=\"$shared/\"" '"Logs"=dword:00000001'

lab_start_x
lab_start_master --servers "$root/tools/master/sample-servers.txt"
lab_start_browser "$work/config"
lab_wait 60 lab_window '^NFK Vandrel - 12 servers' || fail "no listing in the caption"
window=$(lab_window '^NFK Vandrel - 12 servers')
lines() { grep -ac . "$shared/vd_log.txt" 2>/dev/null || echo 0; }
lab_wait 10 bash -c "[ \$(grep -ac . '$shared/vd_log.txt') -ge 12 ]" || fail "log: $(lines) lines"
lab_wait 30 bash -c "xdotool windowactivate --sync $window key ctrl+r; sleep 1; [ \$(grep -ac . '$shared/vd_log.txt') -ge 24 ]" ||
    fail "log after a refresh: $(lines) lines"
lab_close_browser "$window"

cmp -s "$work/kept" "$work/authorized_keys" || fail "the link's target was written: $(head -c 200 "$work/authorized_keys")"
[[ -L $shared/test.js && $(readlink "$shared/test.js") = "$work/authorized_keys" ]] ||
    fail "the link is gone: $(ls -l "$shared")"
[[ -f $shared/vd_log.txt && ! -L $shared/vd_log.txt ]] || fail "no log of its own"
[ "$(find "$shared" -mindepth 1 | wc -l)" -eq 2 ] || fail "left in the folder: $(ls -A "$shared")"
told="vandrel: Other users can write in $shared/: the server log and the web script follow no link of theirs there"
[ "$(grep -cxF "$told" "$work/vandrel.log")" -eq 1 ] || fail "not told once: $(cat "$work/vandrel.log")"
echo PASS shared-logs
