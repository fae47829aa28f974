#!/usr/bin/env bash
# wine-prefix.sh setup|cleanup: makes the Wine prefix of this test run in a temporary folder
# and notes its place in $WINE_STATE, or notes why Wine cannot run; cleanup stops its server
# and removes it. Setup never fails: the tests that need the prefix skip with the reason.
set -uo pipefail
source "$(dirname "$0")/../../scripts/lab.sh"
lab_wine_quiet
case "${1:-}" in
setup)
    rm -f "$WINE_STATE"
    if ! command -v wine >/dev/null || ! command -v winepath >/dev/null; then
        echo "skip: Wine is not installed" >"$WINE_STATE"
    elif [ ! -f "$VANDREL_BIN/nfk-stand-in.exe" ]; then
        echo "skip: the Windows stand-in game was not built (no i686-w64-mingw32-gcc)" >"$WINE_STATE"
    else
        export WINEPREFIX
        WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-wine-XXXXXX")
        # The stand-in is a 32-bit program, as the game is: a 64-bit prefix's 32-bit cmd.exe
        # must run (it does not without Debian's wine32). Wine's server of the prefix ends
        # before the tests, which start their own on their display.
        if ! timeout 150 wine wineboot -i >"$WINEPREFIX.log" 2>&1 || ! timeout 30 wineserver -w; then
            echo "skip: Wine cannot run here: $(tail -n 3 "$WINEPREFIX.log" | tr '\n' ' ')" >"$WINE_STATE"
            rm -rf "$WINEPREFIX"
        elif [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] &&
            ! timeout 60 wine 'C:\windows\syswow64\cmd.exe' /c exit >/dev/null 2>&1; then
            echo "skip: Wine runs no 32-bit programs here (on Debian: dpkg --add-architecture" \
                "i386, apt-get update, apt-get install wine32:i386)" >"$WINE_STATE"
            wineserver -k 2>/dev/null
            rm -rf "$WINEPREFIX"
        else
            timeout 30 wineserver -w || wineserver -k 2>/dev/null
            echo "prefix: $WINEPREFIX" >"$WINE_STATE"
        fi
        rm -f "$WINEPREFIX.log"
    fi
    cat "$WINE_STATE"
    ;;
cleanup)
    prefix=$(sed -n 's/^prefix: //p' "$WINE_STATE" 2>/dev/null)
    if [ -n "$prefix" ]; then
        WINEPREFIX=$prefix wineserver -k 2>/dev/null
        rm -rf "$prefix"
    fi
    rm -f "$WINE_STATE"
    ;;
*)
    echo "usage: wine-prefix.sh setup|cleanup" >&2
    exit 2
    ;;
esac
exit 0
