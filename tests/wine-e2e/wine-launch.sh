#!/usr/bin/env bash
# wine-launch.sh (on a display of its own): the browser starts the Windows stand-in game through
# Wine, from a game path in Windows form in a folder with a blank and Cyrillic letters, as
# player and as spectator; its arguments are checked as Windows splits them. A second press
# 0.3 s after the first, while the game's window is still to come, starts nothing and shows
# "NFK is already running".
set -euo pipefail
bin=${VANDREL_BIN:?}
source "$(dirname "$0")/../../scripts/lab.sh"
lab_wine
lab_begin wine
lab_ports
lab_start_x

game="$work/NFK Игры"
mkdir -p "$game/basenfk"
cp "$bin/nfk-stand-in.exe" "$game/nfk.exe"
record=$game/nfk-game.record
starts=$game/nfk-game.starts
export NFK_GAME_SECONDS=60 NFK_GAME_WINDOW_MS=2500
close_game() {
    lab_close_game
    rm -f "$record" "$starts"
}

# The settings as brought from Windows: the path in Windows form (Z: is the root under Wine),
# in CP1251 with regedit's doubled backslashes.
windows_path="Z:${game//\//\\}\\nfk.exe"
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/Vandrel"
lab_settings - "\"NFK Path\"=\"${windows_path//\\/\\\\}\"" \
    '"Command Line"="+name \"Big Boss\" +path C:\\Games\\ +say \\\"hi\\\" +ru Тест"' |
    iconv -f UTF-8 -t CP1251 >"$XDG_CONFIG_HOME/Vandrel/settings.reg"

printf '127.0.0.21\tArena\tdm2\t0\t3\t8\t5\n' >"$work/servers.txt"
lab_start_master --servers "$work/servers.txt"
lab_start_browser "$XDG_CONFIG_HOME"
lab_wait 60 xdotool search --name '^NFK Vandrel - 1 servers' || fail "no listing in the caption"
win=$(xdotool search --name '^NFK Vandrel' | head -n1)
xdotool mousemove --window "$win" 60 91 click 1 # select the row
sleep 0.5

# The first panel of the status bar, as a picture.
status_panel() { import -window "$win" -crop 390x19+4+261 +repage "$1"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# await_panel SECONDS same|other PICTURE NAME: until the panel is (or is not) that picture.
await_panel() {
    local deadline=$((SECONDS + $1))
    while :; do
        status_panel "$work/$4.png"
        if same_picture "$work/$4.png" "$3"; then [ "$2" = same ] && return 0; else [ "$2" = other ] && return 0; fi
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}
status_panel "$work/address.png"

# Player: FIGHT, and again 0.3 s later.
xdotool mousemove --window "$win" 40 30 click 1
sleep 0.3
xdotool click 1
await_panel 2 other "$work/address.png" second-press || fail "no notice at the second press"
lab_game_gone || fail "the game's window came too early for the test to show anything"
lab_wait 60 lab_game_window || fail "the game's window did not appear"
sleep 1
[ "$(cat "$starts")" = start ] || fail "the game was started $(wc -l <"$starts") times"
expected=$(printf '%s\n' "${windows_path%\\nfk.exe}" '+name' 'Big Boss' '+path' 'C:\Games\' \
    '+say' '"hi"' '+ru' 'Тест' '+connect' '127.0.0.21')
[ "$(cat "$record")" = "$expected" ] || fail "player arguments: $(cat "$record")"
[ ! -e "$game/basenfk/nvdtemp.cfg" ] || fail "a player launch wrote the spectator script"

# What the second press showed is the notice the running game's window gives.
await_panel 10 same "$work/address.png" now || fail "the address box did not come back"
xdotool click 1
await_panel 2 other "$work/address.png" running || fail "no notice while the game runs"
same_picture "$work/second-press.png" "$work/running.png" ||
    fail "the second press did not show \"NFK is already running\""
close_game

# Spectator: Shift held on FIGHT.
xdotool keydown shift click 1 keyup shift
lab_wait 60 test -s "$record" || fail "the game was not started as spectator"
[ "$(tail -n 2 "$record")" = "$(printf '+exec\nnvdtemp')" ] || fail "spectator arguments: $(cat "$record")"
cmp -s "$game/basenfk/nvdtemp.cfg" <(printf 'spectator 1\r\necho spect is on\r\n') ||
    fail "spectator script: $(od -c "$game/basenfk/nvdtemp.cfg")"
lab_wait 60 lab_game_window || fail "the spectator's window did not appear"
close_game

lab_close_browser
[ ! -e "$game/basenfk/nvdtemp.cfg" ] || fail "the spectator script is still there after the close"
echo "wine launch: ok"
