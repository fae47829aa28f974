#!/usr/bin/env bash
# logs-e2e.sh: the real browser with "Save logs" ticked against the lab, with hostile names.
# The server log gets a line per received record and grows again on a refresh; the page
# web/status.html, rendered by headless Chromium, shows the servers of test.js as text and
# runs nothing of theirs; a master that refuses gives the "is off" script.
set -euo pipefail
bin=${VANDREL_BIN:?}
root=${VANDREL_ROOT:?}
source "$root/scripts/lab.sh"

lab_begin logs-e2e
lab_ports
command -v chromium >/dev/null || fail "chromium is not installed (scripts/deps.sh)"

logs=$work/logs
mkdir -p "$logs"
lab_settings "$work/config/Vandrel/settings.reg" "\"NFK Logs\"=\"$logs/\"" '"Logs"=dword:00000001'

# The sample servers and names that try to end the string, add a statement or inject markup.
servers=$work/servers.txt
{
    grep -av '^#' "$root/tools/master/sample-servers.txt" | grep -a .
    printf '127.0.3.1\tO'"'"'Brien "quoted" \\back\\slash\tdm'"'"'2\t0\t3\t8\t5\n'
    printf '127.0.3.2\t<script>document.title="pwned"</script>\t</script><b id="pwned">\t0\t3\t8\t5\n'
    printf '127.0.3.3\t'"'"'); document.title="pwned"; //\tend\\\t0\t3\t8\t5\n'
    printf '127.0.3.4\tctl\001\033\177\014end\tm\013ap\t0\t3\t8\t5\n'
    printf '127.0.3.5\t&lt;b&gt; \342\200\250line\tdm3\t0\t3\t8\t5\n'
} >"$servers"
count=$(grep -ac . "$servers")

lab_start_x
lab_start_master --servers "$servers"
master=${LAB_PIDS[-1]}

log_lines() { [ -f "$logs/vd_log.txt" ] && grep -ac . "$logs/vd_log.txt" || echo 0; }
render() {
    cp "$root/web/status.html" "$logs/status.html"
    local sandbox=()
    [ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)
    HOME=$work timeout 60 chromium --headless --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        "${sandbox[@]}" --user-data-dir="$(mktemp -d "$work/chromium.XXXXXX")" \
        --dump-dom "file://$logs/status.html" 2>"$work/chromium.log"
}

lab_start_browser "$work/config"
lab_wait 60 lab_window "^NFK Vandrel - $count servers / [0-9]+ players\.$" ||
    fail "no caption with $count servers"
window=$(lab_window "^NFK Vandrel - ")
lab_wait 10 bash -c "[ \$(grep -ac . '$logs/vd_log.txt') -ge $count ]" || fail "log: $(log_lines) lines"
sleep 1
[ "$(log_lines)" -eq "$count" ] || fail "log after one listing: $(log_lines) lines, not $count"

# The log, byte for byte where the line is known, CR LF after every line.
line=$(grep -a '127\.0\.3\.1 ||' "$logs/vd_log.txt") || fail "no log line for 127.0.3.1"
[[ $line =~ ^[0-3][0-9]\.[01][0-9]\.[0-9][0-9]\ [0-2][0-9]:[0-5][0-9]\ \|\|\ O\'Brien\ \"quoted\"\ \\back\\slash\ \|\ dm\'2\ \|\ DM\ \|\ 3/8\ \|\ 127\.0\.3\.1\ \|\|$'\r'$ ]] ||
    fail "log line: $line"
[ "$(grep -ac $'\r$' "$logs/vd_log.txt")" -eq "$count" ] || fail "log lines without CR LF"
# Control bytes of the texts are written as escapes: no byte but the line ends acts on a terminal.
grep -aq '|| ctl\\x01\\x1B\\x7F\\x0Cend | m\\x0Bap | DM | 3/8 | 127\.0\.3\.4 ||'$'\r$' "$logs/vd_log.txt" ||
    fail "log line with control bytes: $(grep -a '127\.0\.3\.4 ||' "$logs/vd_log.txt" | od -c)"
[ "$(tr -d '\r\n' <"$logs/vd_log.txt" | tr -d '\040-\176\200-\227\231-\377' | wc -c)" -eq 0 ] ||
    fail "the log holds control bytes"

# test.js: no byte-order mark, CR LF, a header line and a line per server.
js=$logs/test.js
head -c 17 "$js" | grep -qx "document.writeln(" || fail "test.js starts with $(head -c 20 "$js" | od -c)"
[ "$(grep -ac $'\r$' "$js")" -eq $((count + 1)) ] || fail "test.js: $(grep -ac . "$js") lines"
grep -aq "^document.writeln('<center><b>$count servers / [0-9]* players</center><hr>');"$'\r$' "$js" ||
    fail "test.js header: $(head -n1 "$js")"

dom=$(render) || fail "chromium failed: $(tail -n 5 "$work/chromium.log")"
expect_text() { grep -qF -- "$1" <<<"$dom" || fail "page lacks: $1"$'\n'"$dom"; }
expect_text "<title>Need For Kill servers - Vandrel</title>"
expect_text "<center><b>$count servers / "
expect_text "Red Arena | dm2"
expect_text "Русский сервер | rail1"
expect_text "O'Brien \"quoted\" \\back\\slash | dm'2"
expect_text '&lt;script&gt;document.title="pwned"&lt;/script&gt; | &lt;/script&gt;&lt;b id="pwned"&gt;'
expect_text "'); document.title=\"pwned\"; // | end\\"
expect_text "&amp;lt;b&amp;gt; вЂЁline | dm3"
grep -qa $'ctl\001\033\177\014end | m\013ap' <<<"$dom" || fail "control characters are not text"
[ "$(grep -o '<left>' <<<"$dom" | wc -l)" -eq "$count" ] || fail "not $count rows on the page"
! grep -q '<b id="pwned"\|<title>pwned' <<<"$dom" || fail "a server name ran: $dom"

# A refresh lists the same servers again: the log grows by as many lines.
lab_wait 30 bash -c "xdotool key --window $window ctrl+r; sleep 1; [ \$(grep -ac . '$logs/vd_log.txt') -ge $((2 * count)) ]" ||
    fail "log after a refresh: $(log_lines) lines"
sleep 1
[ $(($(log_lines) % count)) -eq 0 ] || fail "log: $(log_lines) lines, not whole listings"

# The master gone: a new start of the browser is refused and writes the "is off" script.
lab_close_browser
kill "$master"
wait "$master" 2>/dev/null || true
lab_forget "$master"
lab_start_browser "$work/config"
printf '%s\r\n' "document.writeln('<br><font color=\"red\" size=\"2\">ROR Ededir is off</font><br>');" \
    >"$work/off.js"
lab_wait 30 cmp -s "$work/off.js" "$js" || fail "test.js: $(od -c "$js" | head)"
dom=$(render) || fail "chromium failed"
expect_text '<font color="red" size="2">ROR Ededir is off</font>'
lab_close_browser
echo PASS logs
