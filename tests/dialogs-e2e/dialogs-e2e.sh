#!/usr/bin/env bash
# dialogs-e2e.sh: the lab master and the browser with no settings on a display of their own;
# opens Setup from the toolbar, ticks "Domination" (the DOM server leaves the caption's count at
# once), enters the stand-in game and a command line and presses Enter; starts the game from
# the list; opens About and closes it with a click; closes the browser and reads the settings.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin dialogs
lab_ports
gone() { ! lab_window "$1"; }
caption_is() { [ "$(xdotool getwindowname "$win")" = "$1" ]; }
# The client area's place and size: "X Y W H".
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

game=$work/NFK
mkdir -p "$game/basenfk"
cp "$bin/nfk-game" "$game/nfk-game"
export NFK_GAME_RECORD=$work/record NFK_GAME_SECONDS=120
export XDG_CONFIG_HOME=$work/config
settings=$XDG_CONFIG_HOME/Vandrel/settings.reg

lab_start_x
lab_start_master --servers "$root/tools/master/sample-servers.txt"
lab_start_browser "$XDG_CONFIG_HOME"
lab_wait 60 lab_window '^NFK Vandrel - 12 servers / 40 players\.$' || fail "no listing in the caption"
win=$(lab_window '^NFK Vandrel')

# Setup from the toolbar: its frame at 311,94 around a 295 x 219 client area, on "Other".
xdotool mousemove --window "$win" 356 32 click 1
lab_wait 30 lab_window '^Setup$' || fail "Setup did not open"
setup=$(lab_window '^Setup$')
read -r x y w h < <(client_geometry "$setup")
read -r left _ top _ < <(xprop -id "$setup" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
[ "$w x $h" = "295 x 219" ] || fail "Setup's client area is $w x $h"
[ "$((x - left)),$((y - top))" = "311,94" ] || fail "Setup's frame at $((x - left)),$((y - top))"

# "Filter", then "Domination": the DOM server (7 players) leaves the list before OK.
xdotool mousemove --window "$setup" 60 10 click 1
sleep 0.3
xdotool mousemove --window "$setup" 60 147 click 1
lab_wait 10 caption_is 'NFK Vandrel - 11 servers / 33 players.' ||
    fail "Domination did not filter: $(xdotool getwindowname "$win")"

# "Fight": the game's path and a command line, then Enter presses OK.
xdotool mousemove --window "$setup" 20 10 click 1
sleep 0.3
xdotool mousemove --window "$setup" 60 60 click 1
xdotool type --window "$setup" --delay 5 "$game/nfk-game"
xdotool mousemove --window "$setup" 60 106 click 1
xdotool type --window "$setup" --delay 5 "+game Simple02"
xdotool key Return # to the focused dialog: it is gone before a sent release would land
lab_wait 10 gone '^Setup$' || fail "OK did not close Setup"

# The game from the list: a double click on the first row.
xdotool mousemove --window "$win" 60 91 click 1
sleep 0.3
xdotool mousemove --window "$win" 60 91 click --repeat 2 --delay 80 1
lab_wait 60 test -s "$NFK_GAME_RECORD" || fail "the game was not started"
mapfile -t record <"$NFK_GAME_RECORD"
[ "${record[0]}" = "$game" ] && [ "${record[*]:1:3}" = "+game Simple02 +connect" ] &&
    [[ ${record[4]} =~ ^127\.0\.0\.[0-9]+$ ]] && [ "${record[4]}" != 127.0.0.12 ] &&
    [ ${#record[@]} = 5 ] || fail "game record: ${record[*]}"
lab_wait 60 lab_window '^Need For Kill$' || fail "the game's window did not appear"
lab_close_game

# About: borderless, 322 x 325, centred on the 1024 x 768 screen; a click closes it.
xdotool mousemove --window "$win" 452 32 click 1
lab_wait 30 lab_window '^About$' || fail "About did not open"
about=$(lab_window '^About$')
read -r x y w h < <(client_geometry "$about")
[ "$x $y $w $h" = "351 221 322 325" ] || fail "About at $x,$y size $w x $h"
xdotool mousemove --window "$about" 160 200 click 1
lab_wait 10 gone '^About$' || fail "a click did not close About"

lab_close_browser
for value in '"NFK Path"="'"$game"'/nfk-game"' '"NFK Logs"=""' '"Command Line"="+game Simple02"' \
    '"Refresh Rate"=dword:00000000' '"Filter params"=dword:00000020' \
    '"Allow invite"=dword:00000000' '"Colors"=dword:00000000' '"Message"=dword:00000000' \
    '"Logs"=dword:00000000' '"Sections"=hex:a6,00,58,00,2a,00,2d,00,6a,00'; do
    grep -qxF "$value"$'\r' "$settings" || grep -qxF "$value" "$settings" ||
        fail "settings lack $value: $(cat "$settings")"
done
echo "dialogs end-to-end: ok"
