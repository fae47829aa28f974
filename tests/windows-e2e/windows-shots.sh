#!/usr/bin/env bash
# windows-shots.sh (on a 1920x1080 display of its own, in a Wine prefix of its own): the window,
# Setup and About as a Windows player sees them, at 100 % and 150 % (Windows' 96 and 144 dpi)
# and in English and Russian (the code page 1251 locale), kept in $VANDREL_SHOTS/shots for a
# look. Each language's texts are there; at 100 % each picture has the size of the Linux
# build's layout, at 150 % twice that (a 1.5 ratio is rounded to 2 so that the one-pixel rules
# stay even).
set -euo pipefail
bin=${VANDREL_BIN:?}
source "$(dirname "$0")/../../scripts/lab.sh"
source "$(dirname "$0")/windows-lab.sh"
lab_begin windows-shots
shots=${VANDREL_SHOTS:-$work}/shots
rm -rf "$shots"
mkdir -p "$shots"
win_fresh_prefix
lab_ports
LAB_SCREEN=1920x1080x24 lab_start_x
lab_start_master --servers "${VANDREL_ROOT:?}/tools/master/sample-servers.txt"

# shoot WINDOW NAME : the window's picture, kept as NAME.png.
shoot() { sleep 0.5; import -window "$1" "$shots/$2.png" || fail "no picture of $2"; }
size() { identify -format '%wx%h' "$shots/$1.png"; }
# dialog SCALE X Y TITLE NAME : the dialog of the toolbar's button at X,Y (at 100 %) pictured
# and closed.
dialog() {
    local dialog
    xdotool mousemove --window "$win" $(($2 * $1)) $(($3 * $1)) click 1
    lab_wait 20 win_titled "$4" || fail "no $4 window from the button at $2,$3"
    dialog=$(win_titled "$4")
    shoot "$dialog" "$5"
    wmctrl -i -c "$dialog"
    lab_wait 20 eval "! win_titled '$4'" || fail "$4 did not close"
}

for dpi in 96 144; do
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
    timeout 60 wineserver -w # read again by the next start
    scale=$((dpi == 96 ? 1 : 2))
    for lang in en ru; do
        if [ "$lang" = ru ]; then
            caption='NFK Vandrel - 12 серверов / 40 игроков.' setup=Настройка about='О программе'
            LC_ALL=ru_RU.UTF-8 win_start_browser
        else
            caption='NFK Vandrel - 12 servers / 40 players.' setup=Setup about=About
            win_start_browser
        fi
        lab_wait 150 win_titled "$caption" ||
            fail "no listing in the caption: $(xdotool search --name . getwindowname %@ 2>/dev/null)"
        win=$(win_titled "$caption")
        sleep 3 # the pings (the slowest sample server answers after 2.5 s)
        shoot "$win" "window-$lang-$dpi"
        dialog $scale 356 32 "$setup" "setup-$lang-$dpi"
        dialog $scale 452 32 "$about" "about-$lang-$dpi"
        lab_close_browser "$win"
    done
done

# At 100 % each is as large as the Linux build lays it out.
for name in window-en window-ru setup-en setup-ru about-en about-ru; do
    small=$(size "$name-96") large=$(size "$name-144")
    case $name in
    window-*) laid_out=506x282 ;;
    setup-*) laid_out=295x219 ;;
    about-*) laid_out=322x325 ;;
    esac
    [ "$small" = "$laid_out" ] || fail "$name is $small at 100 %, not $laid_out"
    [ "$large" = "$((${small%x*} * 2))x$((${small#*x} * 2))" ] ||
        fail "$name is $small at 100 % and $large at 150 %"
done
echo "windows shots: ok, in $shots"
