#!/usr/bin/env bash
# wine-regedit.sh (on a display of its own): a settings file the browser wrote goes into Wine's
# registry with `wine regedit`, comes back with `regedit /E` (the version-5 form in UTF-16)
# and is read by the browser, which writes it again value for value: CP1251 texts, a text with
# a line break, the column widths, and values it does not know.
set -euo pipefail
bin=${VANDREL_BIN:?}
source "$(dirname "$0")/../../scripts/lab.sh"
lab_wine
lab_begin wine
lab_ports
lab_start_x
# Wine's code page follows the locale's name: 1251 for Russian, also where it is not installed.
wine_ru() { LC_ALL=ru_RU.UTF-8 wine "$@"; }

export XDG_CONFIG_HOME=$work/config
settings=$XDG_CONFIG_HOME/Vandrel/settings.reg
mkdir -p "$XDG_CONFIG_HOME/Vandrel"
lab_settings - '"NFK Path"="C:\\Игры\\NFK\\nfk.exe"' '"Command Line"=hex(1):2b,61,0d,0a,2b,62,00' \
    '"Sections"=hex:2c,01,58,00,2a,00,2d,00,6a,00' '"Refresh Rate"=dword:0000001e' \
    '"Path of mine"=hex(2):25,55,53,45,52,50,52,4f,46,49,4c,45,25,00' '"Note"="Привет"' |
    iconv -f UTF-8 -t CP1251 >"$settings"
printf '127.0.0.21\tArena\tdm2\t0\t3\t8\t5\n' >"$work/servers.txt"
lab_start_master --servers "$work/servers.txt"
# The browser with the settings file, once its window is shown; then its window is closed.
open_and_close() {
    lab_start_browser "$XDG_CONFIG_HOME"
    lab_wait 60 xdotool search --name '^NFK Vandrel' || fail "the browser's window did not appear"
    lab_close_browser
}

# The browser's own file first.
open_and_close
cp "$settings" "$work/ours.reg"

wine_ru regedit /S "$work/ours.reg" || fail "regedit did not import our file"
rm -f "$work/exported.reg"
wine_ru regedit /E "$work/exported.reg" 'HKEY_CURRENT_USER\Software\Vandrel' ||
    fail "regedit did not export the key"
head -c 2 "$work/exported.reg" | cmp -s - <(printf '\xff\xfe') || fail "the export is not UTF-16"
iconv -f UTF-16 -t UTF-8 "$work/exported.reg" >"$work/exported.log"
grep -q '"Command Line"="+a\\r\\n+b"' "$work/exported.log" || fail "regedit wrote the line break otherwise"

cp "$work/exported.reg" "$settings"
open_and_close
[ ! -e "$settings.bak" ] || fail "a file read whole was kept as a backup"
! grep -q 'settings.reg' "$work/vandrel.log" || fail "the browser said: $(cat "$work/vandrel.log")"
# Value for value (regedit sorts the values by name, and the browser keeps the order it read).
diff <(tr -d '\r' <"$work/ours.reg" | sort) <(tr -d '\r' <"$settings" | sort) >"$work/diff.log" ||
    fail "the values changed on the way through Wine's registry"
echo "wine regedit round trip: ok"
