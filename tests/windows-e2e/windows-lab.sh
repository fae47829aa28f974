# shellcheck shell=bash
# Sourced after scripts/lab.sh by the Windows program's end-to-end tests: the Wine prefix of
# the run, the Windows browser and its registry key. $bin is the Linux lab's, $winbin the
# Windows build's.
winbin=${VANDREL_WINDOWS_BIN:?}
lab_wine
# As on a Russian Windows, the game's players' own: an 8-bit code page of 1251 (Wine's follows
# the locale's name, also where it is not installed).
wine_ru() { LC_ALL=ru_RU.UTF-8 wine "$@"; }
readonly WIN_KEY='HKEY_CURRENT_USER\Software\Vandrel'

# win_start_browser [ARGS...] : the Windows browser on the lab's master and the run's ports, in
# the background; its id in $browser.
win_start_browser() {
    wine "$winbin/vandrel.exe" --master 127.0.0.1 "$@" >>"$work/vandrel.log" 2>&1 &
    browser=$!
    LAB_PIDS+=($browser)
}
# win_reg_clear : no key, as on a first start.
win_reg_clear() { wine reg delete "$WIN_KEY" /f >/dev/null 2>&1 || true; }
# win_reg_export FILE : the key as regedit exports it, in UTF-8 with LF line ends.
win_reg_export() {
    rm -f "$work/export.reg"
    wine regedit /E "$work/export.reg" "$WIN_KEY" || fail "regedit did not export the key"
    iconv -f UTF-16 -t UTF-8 "$work/export.reg" | tr -d '\r' >"$1"
}
# win_window : the id of the browser's shown window.
win_window() { lab_window '^NFK Vandrel'; }
# win_fresh_prefix : a new Wine prefix of the run's own instead of the shared one, as a player's
# new Windows has it, and nothing of the build on Wine's path.
win_fresh_prefix() {
    export WINEPREFIX=$work/prefix
    timeout 200 wineboot -i >"$work/wineboot.log" 2>&1 && timeout 30 wineserver -w ||
        fail "Wine cannot make a fresh prefix"
    unset WINEPATH
}
# win_titled TITLE : the id of the shown window of that title, compared as text (xdotool's
# patterns do not meet a Cyrillic title of Wine's).
win_titled() {
    local w
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
    done
    return 1
}
# win_pinged WINDOW FILE : the window's picture in FILE shows a ping: the first sample server's
# (about 20 ms) is drawn in green.
win_pinged() {
    import -window "$1" "$2" &&
        convert "$2" -crop 40x14+446+83 -unique-colors txt:- | grep -q '#24FF00'
}
# win_listing : the browser of $winbin started and closed once its caption shows the listing of
# the lab's sample servers and its list a ping.
win_listing() {
    local win
    win_start_browser
    lab_wait 150 xdotool search --name '^NFK Vandrel - 12 servers / 40 players\.$' ||
        fail "no listing in the caption: $(xdotool search --name . getwindowname %@ 2>/dev/null)"
    win=$(win_window) || fail "the window is not shown"
    lab_wait 30 win_pinged "$win" "$work/listing.png" || fail "no ping in the first row"
    lab_close_browser "$win"
}
# win_reg_value KEY NAME : the value's data, as reg query shows it.
win_reg_value() {
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print; found = 1 }
                          END { exit !found }'
}
