#!/usr/bin/env bash
# windows-launch.sh (on a display of its own): the Windows browser starts the Windows stand-in
# game from FIGHT, in a folder with a blank and Cyrillic letters, with the arguments as Windows
# splits them; the game's window (class "Tmainform", caption "Need For Kill") is found, and a
# FIGHT then starts nothing and shows "NFK is already running". Shift+FIGHT starts it as a
# spectator with its script in the game's folder, which the browser's close removes.
set -euo pipefail
bin=${VANDREL_BIN:?}
source "$(dirname "$0")/../../scripts/lab.sh"
source "$(dirname "$0")/windows-lab.sh"
lab_begin windows
lab_ports
lab_start_x

game="$work/NFK Игры"
mkdir -p "$game/basenfk"
cp "$winbin/nfk-stand-in.exe" "$game/nfk.exe"
record=$game/nfk-game.record
starts=$game/nfk-game.starts
export NFK_GAME_SECONDS=60
windows_path="Z:${game//\//\\}\\nfk.exe"
win_reg_clear
# Through Unicode: `reg` takes its arguments as they are.
wine reg add "$WIN_KEY" /v 'NFK Path' /t REG_SZ /d "$windows_path" /f >/dev/null
wine reg add "$WIN_KEY" /v 'Command Line' /t REG_SZ \
    /d '+name "Big Boss" +path C:\Games\ +say \"hi\" +ru Тест' /f >/dev/null

printf '127.0.0.21\tArena\tdm2\t0\t3\t8\t5\n' >"$work/servers.txt"
lab_start_master --servers "$work/servers.txt"
win_start_browser
lab_wait 120 xdotool search --name '^NFK Vandrel - 1 servers' || fail "no listing in the caption"
win=$(win_window)
xdotool mousemove --window "$win" 60 91 click 1 # select the row
sleep 0.5
status_panel() { import -window "$win" -crop 390x19+4+261 +repage "$1"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
status_panel "$work/address.png"

xdotool mousemove --window "$win" 40 30 click 1
lab_wait 60 lab_game_window || fail "the game's window did not appear"
sleep 1
[ "$(cat "$starts")" = start ] || fail "the game was started $(wc -l <"$starts") times"
expected=$(printf '%s\n' "${windows_path%\\nfk.exe}" '+name' 'Big Boss' '+path' 'C:\Games\' \
    '+say' '"hi"' '+ru' 'Тест' '+connect' '127.0.0.21')
[ "$(cat "$record")" = "$expected" ] || fail "player arguments: $(cat "$record")"
[ ! -e "$game/basenfk/nvdtemp.cfg" ] || fail "a player launch wrote the spectator script"

# The running game's window is found by its class and caption: FIGHT only tells.
xdotool mousemove --window "$win" 40 30 click 1
sleep 1
status_panel "$work/running.png"
! same_picture "$work/address.png" "$work/running.png" || fail "no notice while the game runs"
[ "$(cat "$starts")" = start ] || fail "a FIGHT while the game runs started it again"
lab_close_game
rm -f "$record" "$starts"

xdotool mousemove --window "$win" 40 30 keydown shift click 1 keyup shift
lab_wait 60 test -s "$record" || fail "the game was not started as spectator"
[ "$(tail -n 2 "$record")" = "$(printf '+exec\nnvdtemp')" ] || fail "spectator arguments: $(cat "$record")"
cmp -s "$game/basenfk/nvdtemp.cfg" <(printf 'spectator 1\r\necho spect is on\r\n') ||
    fail "spectator script: $(od -c "$game/basenfk/nvdtemp.cfg")"
lab_wait 60 lab_game_window || fail "the spectator's window did not appear"
lab_close_game

lab_close_browser "$win"
[ ! -e "$game/basenfk/nvdtemp.cfg" ] || fail "the spectator script is still there after the close"
echo "windows launch: ok"
