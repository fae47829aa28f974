#!/usr/bin/env bash
# windows-list.sh: `vandrel.exe --list` under Wine prints what the Linux program prints for the
# same lab, in each format (the pings aside, which each run measures itself); then the
# headless listing's tests of the Linux program run against the Windows one (a hostile master's
# control bytes, record and row caps; sorting and hiding; failing masters).
set -euo pipefail
bin=${VANDREL_BIN:?}
source "$(dirname "$0")/../../scripts/lab.sh"
source "$(dirname "$0")/windows-lab.sh"
lab_begin windows
lab_ports
lab_start_master --servers "${VANDREL_ROOT:?}/tools/master/sample-servers.txt"

# Without the ping: the table's last column, the JSON's "ping" fields, the CSV's last field.
no_ping() {
    case "$1" in
    table) sed -E 's/ +[0-9]+$//' ;;
    json) python3 -c 'import json, sys
rows = json.load(sys.stdin)
for r in rows: r.pop("ping")
print(json.dumps(rows, ensure_ascii=False))' ;;
    csv) sed -E 's/,[0-9]*(\r?)$/\1/' ;;
    esac
}
for format in table json csv; do
    "$bin/vandrel" --list --master 127.0.0.1 --format "$format" >"$work/linux.$format" ||
        fail "the Linux listing failed"
    wine "$winbin/vandrel.exe" --list --master 127.0.0.1 --format "$format" \
        >"$work/windows.$format" 2>"$work/windows-$format.log" ||
        fail "the Windows listing failed: $(cat "$work/windows-$format.log")"
    [ -s "$work/windows.$format" ] || fail "the Windows listing printed nothing"
    diff <(no_ping "$format" <"$work/linux.$format") <(no_ping "$format" <"$work/windows.$format") ||
        fail "the $format listings differ"
done
lab_stop

# The Linux program's tests, with the Windows program in its place: a folder with the lab's
# master and a `vandrel` that is the Windows one under Wine.
mkdir "$work/bin"
ln -s "$bin/vandrel-master" "$work/bin/vandrel-master"
printf '#!/bin/sh\nexec wine %q "$@"\n' "$winbin/vandrel.exe" >"$work/bin/vandrel"
chmod +x "$work/bin/vandrel"
linux_tests() {
    VANDREL_BIN=$work/bin python3 "$VANDREL_ROOT/tests/cli/list_e2e.py" \
        Hostile.test_control_bytes_separators_and_formulas_in_names \
        Hostile.test_five_megabytes_without_a_message_end Options Faults.test_failing_masters \
        Faults.test_unknown_master_host Faults.test_bad_usage Faults.test_help_tells_of_the_listing
}
# Once in a few runs under Wine a listing ended with status 1 and no message, which the program
# never does when it gives up: such a run is told and made once more.
linux_tests || { echo "windows list: a run of the listing's tests failed under Wine; once more" >&2
                 linux_tests; } || fail "the listing's tests failed for Windows"

# Ten thousand servers: every one is listed. Under Wine some of the burst of answers are lost
# (each socket call goes through Wine's server, and the reads fall behind): how many is told.
lab_start_master --count 10000
wine "$winbin/vandrel.exe" --list --master 127.0.0.1 --format csv --timeout 30 >"$work/many.csv" ||
    fail "the listing of 10000 servers failed"
python3 - "$work/many.csv" <<'PY' || fail "the listing of 10000 servers is not whole"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))
assert len(rows) == 10001, len(rows)
print(f"10000 servers: {sum(r[5] == '' for r in rows[1:])} without a ping")
PY
echo "windows list: ok"
