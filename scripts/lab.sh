# shellcheck shell=bash
# The lab, sourced by scripts/demo and every end-to-end test (after setting bin, the build's
# bin folder): a scratch folder, the ports of the run, a private X display, the lab tools, the
# browser and its settings, and a clean stop of everything started here (by process id).
LAB_PIDS=()
LAB_MOUNTS=() # mounted by a test, unmounted at its end
# The master the browser is started on; empty for the program's own.
LAB_MASTER=127.0.0.1

# Browser TCP and UDP, master, probe and monitor: those of VANDREL_PORTS, as the browser takes
# them, else the production ones.
if [ -n "${VANDREL_PORTS:-}" ]; then
    IFS=, read -r -a LAB_PORTS <<<"$VANDREL_PORTS"
else
    LAB_PORTS=(22001 22002 10003 10003 2666)
fi

# lab_begin NAME : a scratch folder $work, removed at exit (kept with VANDREL_E2E_KEEP set)
# after everything started here has been stopped.
lab_begin() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-$1.XXXXXX")
    trap lab_end EXIT
}
lab_end() {
    # Wine's processes of the run (its server among them, which would outlive the run and
    # hold its output open) end before the display they draw on.
    if [ -n "${LAB_WINE:-}" ]; then timeout 20 wineserver -k 2>/dev/null || true; fi
    lab_stop
    local m
    for m in "${LAB_MOUNTS[@]}"; do umount "$m" 2>/dev/null || true; done
    [ -n "${VANDREL_E2E_KEEP:-}" ] || rm -rf "$work"
}

# fail MESSAGE : ends the run with MESSAGE and the tails of its logs.
fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$work"/*.log; do
        [ -f "$log" ] && { echo "--- $log" >&2; tail -n 30 "$log" >&2; }
    done
    exit 1
}

# lab_wait TIMEOUT_S COMMAND... : polls COMMAND every 0.1 s until it succeeds.
lab_wait() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# lab_ports [fixed] : the ports of this run. A block of five free ones, exported as
# VANDREL_PORTS for the browser; "fixed": the production ones, once no other run on this
# machine holds them (ctest's lock covers only the runs of one ctest). Either is kept from the
# other runs by a lock on a file for as long as this shell or a child of it lives.
lab_ports() {
    local locks=${TMPDIR:-/tmp}/vandrel-ports base tries
    mkdir -p "$locks"
    if [ "${1:-}" = fixed ]; then
        exec {LAB_PORTS_LOCK}>"$locks/fixed"
        flock -w 600 "$LAB_PORTS_LOCK" || fail "the production ports stayed taken"
        unset VANDREL_PORTS
        LAB_PORTS=(22001 22002 10003 10003 2666)
        return
    fi
    # Below the system's ephemeral range, so no outgoing connection takes one meanwhile.
    for ((tries = 0; tries < 1000; tries++)); do
        base=$((23000 + 5 * (RANDOM % 200)))
        exec {LAB_PORTS_LOCK}>"$locks/$base"
        if flock -n "$LAB_PORTS_LOCK" && lab_ports_free "$base"; then
            LAB_PORTS=("$base" $((base + 1)) $((base + 2)) $((base + 3)) $((base + 4)))
            export VANDREL_PORTS
            VANDREL_PORTS=$(IFS=,; echo "${LAB_PORTS[*]}")
            return
        fi
        exec {LAB_PORTS_LOCK}>&-
    done
    fail "no free block of ports"
}
# lab_ports_free BASE : nothing holds BASE to BASE + 4, TCP or UDP, on any address.
lab_ports_free() {
    python3 -c 'import socket, sys
base = int(sys.argv[1])
for port in range(base, base + 5):
    for kind in (socket.SOCK_STREAM, socket.SOCK_DGRAM):
        with socket.socket(socket.AF_INET, kind) as s:
            s.bind(("0.0.0.0", port))' "$1" 2>/dev/null
}

# lab_start NAME COMMAND... : runs COMMAND in the background, its output in $work/NAME.log.
lab_start() {
    local name=$1
    shift
    "$@" >"$work/$name.log" 2>&1 &
    LAB_PIDS+=($!)
}
# lab_start_ready NAME COMMAND... : the same, once COMMAND has printed the line "ready".
lab_start_ready() {
    lab_start "$@"
    lab_wait 20 grep -qx ready "$work/$1.log" || fail "$1 did not start"
}
# lab_forget PID : a process that has been waited for; its id may be reused, so the stop at
# exit leaves it alone.
lab_forget() {
    local kept=() p
    for p in "${LAB_PIDS[@]}"; do [ "$p" = "$1" ] || kept+=("$p"); done
    LAB_PIDS=("${kept[@]}")
}
# lab_child_alive PID : PID is a live child of this shell. A process that ended by itself has
# been reaped, and its id may since belong to another run's process.
lab_child_alive() {
    local stat ppid
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    # "PID (NAME) STATE PPID ...", where NAME may hold spaces and parentheses.
    read -r _ ppid _ <<<"${stat##*) }"
    [ "$ppid" = "$BASHPID" ]
}
# lab_stop : ends what was started here and still runs, the last first.
lab_stop() {
    local i pid
    for ((i = ${#LAB_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${LAB_PIDS[i]}
        if lab_child_alive "$pid"; then kill "$pid" 2>/dev/null || true; fi
        wait "$pid" 2>/dev/null || true
    done
    LAB_PIDS=()
}

# lab_start_x [--bare] : a virtual display (LAB_SCREEN, 1024x768x24 unless set), with openbox on
# it unless --bare; exports DISPLAY.
lab_start_x() {
    Xvfb -displayfd 3 -screen 0 "${LAB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" \
        2>"$work/Xvfb.log" &
    LAB_PIDS+=($!)
    lab_wait 60 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    # libxkbcommon-x11 hands strndup buffers without a NUL, within their length: strict string
    # checks would stop every X client of a sanitizer build there.
    if [ -n "${ASAN_OPTIONS:-}" ]; then
        export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
    fi
    [ "${1:-}" = --bare ] && return
    lab_start openbox openbox --sm-disable
    # A display that two runs raced for can leave wmctrl waiting: each try is bounded.
    lab_wait 60 timeout 5 wmctrl -m || fail "openbox did not start"
}

# lab_start_atspi : the AT-SPI bus beside the run's session bus (dbus-run-session), after
# lab_start_x, and Qt programs serving it although no screen reader asked them to.
lab_start_atspi() {
    lab_start at-spi /usr/libexec/at-spi-bus-launcher --launch-immediately
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# lab_start_tray : a tray host (trayer) on the display, which shows the browser's balloons.
lab_start_tray() {
    lab_start trayer trayer --edge bottom --widthtype request
    lab_wait 20 xdotool search --class trayer || fail "no tray host"
}
# lab_start_audio : an audio server of the run's own with a null sink, reached only through
# its socket (PULSE_SERVER); what plays on it is listed every 50 ms in $work/playing.txt.
lab_start_audio() {
    export PULSE_SERVER=unix:$work/pulse.sock
    HOME=$work XDG_RUNTIME_DIR=$work lab_start pulseaudio pulseaudio -n --daemonize=no \
        --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes -L module-null-sink \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.sock"
    lab_wait 20 pactl info || fail "no audio server"
    (while :; do pactl list short sink-inputs; sleep 0.05; done) >"$work/playing.txt" 2>&1 &
    LAB_PIDS+=($!)
}
# lab_chimed : the browser's chime (8-bit mono at 11025 Hz) has played on that server.
lab_chimed() { grep -q "u8 1ch 11025Hz" "$work/playing.txt"; }
# lab_balloon : the id of the browser's balloon while one is shown (a tooltip window).
lab_balloon() {
    local w
    for w in $(xdotool search --onlyvisible --class vandrel 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && { echo "$w"; return; }
    done
    return 1
}
lab_no_balloon() { ! lab_balloon; }
# lab_balloon_text ID NAME : what the balloon reads, its grab kept as $work/NAME.png.
lab_balloon_text() {
    sleep 0.3 # fully painted
    import -window "$1" "$work/$2.png" || fail "no grab of the balloon"
    convert "$work/$2.png" -scale 300% -colorspace Gray "$work/$2-large.png"
    tesseract "$work/$2-large.png" - 2>/dev/null | tr -s ' \n' ' '
}

# lab_start_master ARGS... : vandrel-master on the run's master and probe ports, once ready.
lab_start_master() {
    lab_start_ready vandrel-master "$bin/vandrel-master" \
        --listen "127.0.0.1:${LAB_PORTS[2]}" --probe-port "${LAB_PORTS[3]}" "$@"
}
# lab_start_monitor : vandrel-monitor on the run's monitor port, once ready.
lab_start_monitor() {
    lab_start_ready vandrel-monitor "$bin/vandrel-monitor" --listen "127.0.0.1:${LAB_PORTS[4]}"
}

# lab_settings FILE VALUE... : a settings file in REGEDIT4 form (CR LF) with the values given,
# each a line as it stands in the file, e.g. '"Logs"=dword:00000001'; FILE - is stdout.
lab_settings() (
    if [ "$1" != - ]; then
        mkdir -p "$(dirname "$1")"
        exec >"$1"
    fi
    shift
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vandrel]\r\n'
    printf '%s\r\n' "$@"
)

# lab_start_browser CONFIG [ARGS...] : the browser with its settings under CONFIG (empty: the
# user's own) on $LAB_MASTER and the run's ports, in the background; its id in $browser.
lab_start_browser() {
    local config=$1 env=()
    shift
    [ -z "$config" ] || env=(XDG_CONFIG_HOME="$config")
    [ -z "$LAB_MASTER" ] || set -- --master "$LAB_MASTER" "$@"
    env "${env[@]}" "$bin/vandrel" "$@" >>"$work/vandrel.log" 2>&1 &
    browser=$!
    LAB_PIDS+=($browser)
}
lab_browser_alive() { lab_child_alive "$browser"; }
lab_browser_gone() { ! lab_browser_alive; }
# lab_browser_ended SECONDS [STATUS] : the browser ends within SECONDS, with STATUS (0).
lab_browser_ended() {
    lab_wait "$1" lab_browser_gone || fail "the browser did not close"
    local status=0
    wait "$browser" || status=$?
    lab_forget "$browser"
    [ $status = "${2:-0}" ] || fail "the browser exited with $status"
}
# lab_close_browser [WINDOW] : closes the browser's window (WINDOW, an id, or the one titled
# "NFK Vandrel ...") as the user does, and waits for the browser to end.
lab_close_browser() {
    if [ -n "${1:-}" ]; then wmctrl -i -c "$1"; else wmctrl -c "NFK Vandrel"; fi
    lab_browser_ended 60
}

# lab_window REGEX : the id of the first shown window whose title matches REGEX.
lab_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 | grep .; }

# The game's window (the stand-in's, under Wine too), and its close as the user does it.
lab_game_window() { xdotool search --name '^Need For Kill$'; }
lab_game_gone() { ! lab_game_window; }
lab_close_game() {
    wmctrl -c 'Need For Kill'
    lab_wait 60 lab_game_gone || fail "the game did not close"
}

# lab_pixel FILE X Y : the colour of a pixel of an image as "r,g,b" (0 to 255 each).
lab_pixel() {
    local p="p{$2,$3}"
    convert "$1" -format "%[fx:int(255*$p.r+0.5)],%[fx:int(255*$p.g+0.5)],%[fx:int(255*$p.b+0.5)]" \
        info: 2>/dev/null
}

# lab_wine_quiet : Wine without its debug output, without the Mono and Gecko installers, and
# without the menu builder, which would copy a prefix's Start menu into the home's menus.
lab_wine_quiet() { export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"; }
# lab_wine : the Wine prefix that the setup test made for this run, or a skip with its reason.
lab_wine() {
    local state
    state=$(cat "$WINE_STATE" 2>/dev/null || echo "skip: no Wine prefix was made for this run")
    case "$state" in
    prefix:*) export WINEPREFIX=${state#prefix: } LAB_WINE=1 ;;
    *) echo "SKIP: ${state#skip: }"; exit 77 ;;
    esac
    lab_wine_quiet
}
