#!/usr/bin/env bash
# launch-e2e.sh BIN_DIR: on a display of its own with a window manager, runs the lab master
# with one server and the browser set up to start the stand-in game of BIN_DIR; starts it as
# player (double click) and as spectator (Shift + the connect button), copies the server line
# with Ctrl+C, and closes the browser, which deletes the spectator script.
set -euo pipefail
bin=$1
source "$(dirname "$0")/../../scripts/lab.sh"
lab_begin launch
lab_ports
lab_start_x

# The game: the lab's stand-in where the build puts it, as the demo offers it, with the
# basenfk folder that the build gives it.
game=$(cd "$bin" && pwd -P)
[ -d "$game/basenfk" ] || fail "the build put no basenfk folder beside the stand-in game"
export NFK_GAME_RECORD=$work/record NFK_GAME_SECONDS=120
script=$game/basenfk/nvdtemp.cfg
rm -f "$script" # left by a run that was killed before its close

# Settings: the game's path, a command line with shell characters, invites on.
lab_settings "$work/config/Vandrel/settings.reg" "\"NFK Path\"=\"$game/nfk-game\"" \
    '"Command Line"="+name \"Big Boss\" $(id) ;x"' '"Allow invite"=dword:00000001'

# One server, with a Cyrillic name (code page 1251) for the clipboard.
printf '127.0.0.21\t^1\xd2\xe5\xf1\xf2 ^7Arena\tdm2\t0\t3\t8\t5\n' >"$work/servers.txt"
lab_start_master --servers "$work/servers.txt"

lab_start_browser "$work/config"
lab_wait 60 xdotool search --name '^NFK Vandrel - 1 servers' || fail "no listing in the caption"
win=$(xdotool search --name '^NFK Vandrel' | head -n1)

# Select the row (the list starts at y 81, rows are 20 high) and wait for its ping.
xdotool mousemove --window "$win" 60 91 click 1
sleep 0.5

# Player: a double click on the list.
xdotool mousemove --window "$win" 60 91 click --repeat 2 --delay 80 1
lab_wait 60 test -s "$NFK_GAME_RECORD" || fail "the game was not started as player"
expected=$(printf '%s\n' "$game" '+name' 'Big Boss' '$(id)' ';x' '+connect' '127.0.0.21')
[ "$(cat "$NFK_GAME_RECORD")" = "$expected" ] || fail "player arguments: $(cat "$NFK_GAME_RECORD")"
[ ! -e "$script" ] || fail "a player launch wrote the spectator script"
lab_wait 30 grep -q '^invite .* 127\.0\.0\.21$' "$work/vandrel-master.log" ||
    fail "no invite at the master"

# While the game runs, the connect button starts nothing.
lab_wait 60 lab_game_window || fail "the game's window did not appear"
rm -f "$NFK_GAME_RECORD"
xdotool mousemove --window "$win" 40 30 click 1
sleep 1
[ ! -e "$NFK_GAME_RECORD" ] || fail "a second game was started while one runs"
lab_close_game

# Spectator: Shift held on the connect button.
xdotool mousemove --window "$win" 40 30 keydown shift click 1 keyup shift
lab_wait 60 test -s "$NFK_GAME_RECORD" || fail "the game was not started as spectator"
expected=$(printf '%s\n' "$game" '+name' 'Big Boss' '$(id)' ';x' '+connect' '127.0.0.21' '+exec' 'nvdtemp')
[ "$(cat "$NFK_GAME_RECORD")" = "$expected" ] || fail "spectator arguments: $(cat "$NFK_GAME_RECORD")"
cmp -s "$script" <(printf 'spectator 1\r\necho spect is on\r\n') || fail "spectator script: $(od -c "$script")"
lab_close_game

# Ctrl+C copies the line, the name without its colour codes and in Unicode.
xdotool key --window "$win" ctrl+c
clip() { xclip -o -selection clipboard 2>/dev/null; }
lab_wait 30 sh -c 'xclip -o -selection clipboard 2>/dev/null | grep -q "^Тест Arena | dm2 | DM | 3/8 | 127.0.0.21"' ||
    fail "clipboard: $(clip)"

# Closing the browser deletes the spectator script.
lab_close_browser
[ ! -e "$script" ] || fail "the spectator script is still there after the close"
echo "launch end-to-end: ok"
