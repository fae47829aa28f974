#!/usr/bin/env bash
# windows-installer.sh (on a display of its own, in a Wine prefix of its own): the installer
# run silently into a fresh prefix puts the program in the user's programs folder with a Start
# menu entry and an entry among the installed programs; the program started from the Start
# menu entry's target shows the lab's listing with pings; the uninstaller, run silently from
# that entry, leaves no file of the program and keeps the user's settings key, which it removes
# only when asked (/REMOVESETTINGS).
set -euo pipefail
bin=${VANDREL_BIN:?}
setup=${VANDREL_SETUP:?}
source "$(dirname "$0")/../../scripts/lab.sh"
source "$(dirname "$0")/windows-lab.sh"
lab_begin windows-installer
readonly UNINSTALL_KEY='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vandrel'
version=$(basename "$setup" -setup.exe); version=${version#vandrel-}
win_fresh_prefix
grep -qa 'level="asInvoker"' "$setup" || fail "the installer asks for administrator rights"
lab_ports
lab_start_x
lab_start_master --servers "${VANDREL_ROOT:?}/tools/master/sample-servers.txt"

# install : the installer run silently; where it put the program in $folder (Windows) and
# $winbin (here).
install() {
    timeout 120 wine "$setup" /S || fail "the silent install ended with $?"
    folder=$(win_reg_value "$UNINSTALL_KEY" InstallLocation) ||
        fail "no entry among the installed programs"
    [ "$folder" = "$(wine cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')\\Programs\\Vandrel" ] ||
        fail "installed into $folder, not the user's programs folder"
    winbin=$(winepath -u "$folder")
    [ -f "$winbin/vandrel.exe" ] && [ -f "$winbin/platforms/qwindows.dll" ] ||
        fail "the installed folder: $(ls -R "$winbin")"
}
# uninstall [OPTIONS...] : the entry's uninstaller run silently, and waited for: it goes on in
# a copy of itself.
uninstall() {
    local command
    command=$(win_reg_value "$UNINSTALL_KEY" QuietUninstallString) || fail "no quiet uninstall"
    [ "$command" = "\"$folder\\uninstall.exe\" /S" ] || fail "the quiet uninstall is $command"
    timeout 60 wine "$folder\\uninstall.exe" /S "$@" || fail "the silent uninstall ended with $?"
    timeout 60 wineserver -w || fail "the uninstaller did not end"
}

touch "$work/before-install"
install
[ "$(win_reg_value "$UNINSTALL_KEY" DisplayVersion)" = "$version" ] &&
    [ "$(win_reg_value "$UNINSTALL_KEY" DisplayName)" = "NFK Vandrel" ] &&
    [ "$(win_reg_value "$UNINSTALL_KEY" DisplayIcon)" = "$folder\\vandrel.exe,0" ] ||
    fail "the installed program's entry: $(wine reg query "$UNINSTALL_KEY")"
installed=$(du -sb "$winbin" | cut -f1)
shortcut=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' | tr -d '\r')")
shortcut="$shortcut/Microsoft/Windows/Start Menu/Programs/NFK Vandrel.lnk"
[ -f "$shortcut" ] || fail "no Start menu entry: $(find "$WINEPREFIX/drive_c/users" -name '*.lnk')"
# The link's target as the shell keeps it: its local base path.
target=$(grep -aoE -m1 '[A-Za-z]:\\[ -~]*\.exe' "$shortcut" | head -n1 | grep .) ||
    fail "no target in the Start menu entry"
[ "$target" = "$folder\\vandrel.exe" ] || fail "the Start menu entry starts $target"

winbin=$(dirname "$(winepath -u "$target")")
win_listing
win_reg_export "$work/settings.reg"
grep -q '^"Sections"=hex:' "$work/settings.reg" || fail "no settings after a start"

uninstall
# Nothing of it in its folder, the menu or the temporary folder (where the uninstaller ran from a
# copy of itself).
left=$(find "$WINEPREFIX/drive_c" -newer "$work/before-install" -type f)
[ -z "$left" ] || fail "left after the uninstall: $left"
temp=$(winepath -u "$(wine cmd /c 'echo %TEMP%' | tr -d '\r')")
! compgen -G "$temp/~nsu*" >/dev/null || fail "the uninstaller's folder is left: $(ls -a "$temp")"
[ ! -e "$(winepath -u "$folder")" ] || fail "the program's folder is left"
! wine reg query "$UNINSTALL_KEY" >/dev/null 2>&1 || fail "the installed programs' entry is left"
win_reg_export "$work/kept.reg"
diff "$work/settings.reg" "$work/kept.reg" || fail "the uninstall changed the settings"

# Asked to, it removes the settings too: silently, and with its page's box ticked.
install
uninstall /REMOVESETTINGS
! wine reg query "$WIN_KEY" >/dev/null 2>&1 || fail "the settings were kept"
[ ! -e "$(winepath -u "$folder")" ] || fail "the program's folder is left"
install
wine reg add "$WIN_KEY" /v Logs /t REG_DWORD /d 1 /f >/dev/null
wine "$folder\\uninstall.exe" >>"$work/vandrel.log" 2>&1 &
page() { xdotool search --onlyvisible --name '^NFK Vandrel [0-9.]+ Uninstall' 2>/dev/null | head -n1 | grep .; }
lab_wait 60 page ||
    fail "no uninstaller's page: $(xdotool search --name . getwindowname %@ 2>/dev/null)"
# Its list of one box, "Remove my settings too": a click into the list, the first item's box
# ticked with the space bar, Uninstall (Alt+U), and Close (the default button) at the end.
read -r width height < <(xdotool getwindowgeometry "$(page)" |
    awk '/Geometry:/ { split($2, size, "x"); print size[1], size[2] }')
xdotool mousemove --window "$(page)" $((width * 65 / 100)) $((height * 65 / 100)) click 1 \
    sleep 0.3 key --window "$(page)" Home sleep 0.2 key --window "$(page)" space sleep 0.5 \
    key --window "$(page)" alt+u
sleep 3
xdotool key --window "$(page)" Return
timeout 60 wineserver -w || fail "the uninstaller did not end"
! wine reg query "$WIN_KEY" >/dev/null 2>&1 || fail "the box did not remove the settings"
[ ! -e "$(winepath -u "$folder")" ] || fail "the program's folder is left"
! compgen -G "$temp/~nsu*" >/dev/null || fail "the uninstaller's folder is left: $(ls -a "$temp")"
echo "windows installer: ok (installer $(stat -c %s "$setup") bytes, installed $installed bytes)"
