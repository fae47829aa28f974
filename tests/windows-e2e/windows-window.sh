#!/usr/bin/env bash
# windows-window.sh (on a display of its own): the Windows browser under Wine against the lab's
# master: the listing with its pings and the caption, a screenshot kept for a look; after this
# first start the key holds the ten values, the layout's widths among them; a second start
# brings the first window back from the tray and ends; a settings file in the Linux program's
# form, imported with regedit, is what the next start reads.
set -euo pipefail
bin=${VANDREL_BIN:?}
source "$(dirname "$0")/../../scripts/lab.sh"
source "$(dirname "$0")/windows-lab.sh"
lab_begin windows
lab_ports
lab_start_x
lab_start_master --servers "${VANDREL_ROOT:?}/tools/master/sample-servers.txt"
win_reg_clear

win_start_browser
lab_wait 120 xdotool search --name '^NFK Vandrel - 12 servers / 40 players\.$' ||
    fail "no listing in the caption: $(xdotool search --name . getwindowname %@ 2>/dev/null)"
win=$(win_window) || fail "the window is not shown"
# The pings come after the list.
lab_wait 30 win_pinged "$win" "$work/window.png" || fail "no ping in the first row"
cp "$work/window.png" "${VANDREL_SHOTS:-$work}/windows-window.png"
[ "$(lab_pixel "$work/window.png" 2 2)" = 81,95,113 ] || fail "the toolbar is not where it should be"
lab_close_browser "$win"

win_reg_export "$work/first.reg"
expected='"NFK Path"=""
"NFK Logs"=""
"Command Line"=""
"Refresh Rate"=dword:00000000
"Filter params"=dword:00000000
"Allow invite"=dword:00000000
"Colors"=dword:00000000
"Message"=dword:00000000
"Logs"=dword:00000000
"Sections"=hex:a6,00,58,00,2a,00,2d,00,6a,00'
diff <(sort <<<"$expected") <(grep '^"' "$work/first.reg" | sort) ||
    fail "the key after a first start: $(cat "$work/first.reg")"

# A second start while the first one's window is in the tray.
win_start_browser
first=$browser
lab_wait 120 win_window || fail "the window is not shown"
win=$(win_window)
xdotool windowminimize "$win"
lab_wait 20 eval '! win_window' || fail "minimised, the window did not go to the tray"
wine "$winbin/vandrel.exe" --master 127.0.0.1 >"$work/second.log" 2>&1 ||
    fail "the second start failed: $(cat "$work/second.log")"
grep -q 'already running' "$work/second.log" || fail "the second start said: $(cat "$work/second.log")"
lab_wait 20 win_window || fail "the first window did not come back"
browser=$first
lab_close_browser "$(win_window)"

# The Linux program's file, imported as regedit imports any: what the next start reads.
lab_settings "$work/linux.reg" '"Colors"=dword:00000001' '"Refresh Rate"=dword:0000001e' \
    '"NFK Path"="C:\\Игры\\nfk.exe"' '"Sections"=hex:2c,01,58,00,2a,00,2d,00,6a,00'
iconv -f UTF-8 -t CP1251 "$work/linux.reg" >"$work/linux-1251.reg"
win_reg_clear
wine_ru regedit /S "$work/linux-1251.reg" || fail "regedit did not import the Linux file"
win_start_browser
lab_wait 120 win_window || fail "the window is not shown"
lab_close_browser "$(win_window)"
win_reg_export "$work/again.reg"
for line in '"Colors"=dword:00000001' '"Refresh Rate"=dword:0000001e' \
    '"NFK Path"="C:\\Игры\\nfk.exe"' '"Sections"=hex:2c,01,58,00,2a,00,2d,00,6a,00'; do
    grep -qxF "$line" "$work/again.reg" || fail "after the import and a run: $(cat "$work/again.reg")"
done
echo "windows window: ok"
