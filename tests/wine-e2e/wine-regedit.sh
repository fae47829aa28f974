#!/usr/bin/env bash
# wine-regedit.sh (under with-xvfb.sh --wm): a settings file the browser wrote goes into Wine's
# registry with `wine regedit`, comes back with `regedit /E` (the version-5 form in UTF-16)
# and is read by the browser, which writes it again value for value: CP1251 texts, a text with
# a line break, the column widths, and values it does not know.
set -euo pipefail
source "$(dirname "$0")/wine-common.sh"
# Wine's code page follows the locale's name: 1251 for Russian, also where it is not installed.
wine_ru() { LC_ALL=ru_RU.UTF-8 wine "$@"; }

export XDG_CONFIG_HOME=$tmp/config
settings=$XDG_CONFIG_HOME/Vandrel/settings.reg
mkdir -p "$XDG_CONFIG_HOME/Vandrel"
{
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n'
    printf '"NFK Path"="C:\\\\Игры\\\\NFK\\\\nfk.exe"\r\n'
    printf '"Command Line"=hex(1):2b,61,0d,0a,2b,62,00\r\n'
    printf '"Sections"=hex:2c,01,58,00,2a,00,2d,00,6a,00\r\n'
    printf '"Refresh Rate"=dword:0000001e\r\n'
    printf '"Path of mine"=hex(2):25,55,53,45,52,50,52,4f,46,49,4c,45,25,00\r\n'
    printf '"Note"="Привет"\r\n'
} | iconv -f UTF-8 -t CP1251 >"$settings"
start_lab

# The browser's own file first.
start_browser
close_browser
cp "$settings" "$tmp/ours.reg"

wine_ru regedit /S "$tmp/ours.reg" || fail "regedit did not import our file"
rm -f "$tmp/exported.reg"
wine_ru regedit /E "$tmp/exported.reg" 'HKEY_CURRENT_USER\Software\Vandrel' ||
    fail "regedit did not export the key"
head -c 2 "$tmp/exported.reg" | cmp -s - <(printf '\xff\xfe') || fail "the export is not UTF-16"
iconv -f UTF-16 -t UTF-8 "$tmp/exported.reg" >"$tmp/exported.log"
grep -q '"Command Line"="+a\\r\\n+b"' "$tmp/exported.log" || fail "regedit wrote the line break otherwise"

cp "$tmp/exported.reg" "$settings"
start_browser
close_browser
[ ! -e "$settings.bak" ] || fail "a file read whole was kept as a backup"
! grep -q 'settings.reg' "$tmp/vandrel.log" || fail "the browser said: $(cat "$tmp/vandrel.log")"
# Value for value (regedit sorts the values by name, and the browser keeps the order it read).
diff <(tr -d '\r' <"$tmp/ours.reg" | sort) <(tr -d '\r' <"$settings" | sort) >"$tmp/diff.log" ||
    fail "the values changed on the way through Wine's registry"
echo "wine regedit round trip: ok"
