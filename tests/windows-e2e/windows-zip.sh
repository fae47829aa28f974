#!/usr/bin/env bash
# windows-zip.sh (on a display of its own, in a Wine prefix of its own): the release zip
# unpacked into a fresh prefix's drive C: and the program started from there, with only what
# the zip holds beside it: the window shows the lab's listing with pings, and the key is made.
# With a settings.reg beside it (an empty one at first), the copy is portable: the settings
# are read from and written to that file, and the registry stays as it was.
set -euo pipefail
bin=${VANDREL_BIN:?}
zip=${VANDREL_ZIP:?}
source "$(dirname "$0")/../../scripts/lab.sh"
source "$(dirname "$0")/windows-lab.sh"
lab_begin windows-zip
win_fresh_prefix
unzip -q "$zip" -d "$WINEPREFIX/drive_c"
folder=$WINEPREFIX/drive_c/$(basename "$zip" .zip)
[ -f "$folder/vandrel.exe" ] || fail "no vandrel.exe in the zip's folder: $(unzip -l "$zip")"
winbin=$folder
lab_ports
lab_start_x
lab_start_master --servers "${VANDREL_ROOT:?}/tools/master/sample-servers.txt"

win_listing
win_reg_export "$work/installed.reg"
grep -q '^"Sections"=hex:' "$work/installed.reg" ||
    fail "no key after a start: $(cat "$work/installed.reg")"

# The portable copy, made with an empty file: its file, the registry as it was.
: >"$folder/settings.reg"
win_listing
grep -q '^"Sections"=hex:' "$folder/settings.reg" ||
    fail "the empty file after a run: $(cat "$folder/settings.reg")"
# Neither kept as damaged nor a temporary left.
! compgen -G "$folder/settings.reg?*" >/dev/null || fail "beside the file: $(ls "$folder")"
lab_settings "$folder/settings.reg" '"Refresh Rate"=dword:0000001e'
win_listing
grep -qF '"Refresh Rate"=dword:0000001e' "$folder/settings.reg" &&
    grep -q '^"Sections"=hex:' "$folder/settings.reg" ||
    fail "the portable file after a run: $(cat "$folder/settings.reg")"
win_reg_export "$work/after.reg"
diff "$work/installed.reg" "$work/after.reg" || fail "the portable copy changed the registry"
echo "windows zip: ok"
