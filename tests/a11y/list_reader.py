"""list_reader.py SAMPLE_SERVERS: the browser's server list as a screen reader gets it over
AT-SPI. Reads the table against the sample servers the lab's master lists, then clicks a row
where the table says it is and waits to be told of the new selection."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

TITLES = ["hostname", "map", "type", "load", "IP", "ping"]
TYPES = {"0": "DM", "2": "TDM", "3": "CTF", "4": "RAIL", "6": "PRAC", "7": "DOM"}


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def without_codes(name):
    """A "^" and the character after it are a colour code."""
    out, skip = [], False
    for c in name:
        if skip:
            skip = False
        elif c == "^":
            skip = True
        else:
            out.append(c)
    return "".join(out)


def sample_rows(path):
    """IP -> the cells the list shows for it, the ping as None where one is measured."""
    rows = {}
    with open(path, encoding="cp1251") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            ip, name, map_, type_, players, most, delay = line.rstrip("\n").split("\t")
            ping = "" if delay == "none" else None
            rows[ip] = [without_codes(name), map_, TYPES.get(type_, type_),
                        f"{players}/{most}", ip, ping]
    return rows


def spin(seconds, done=lambda: False):
    """Runs the main loop, where the events arrive, until done() or the time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not done() and time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.02)
    return done()


def wait_for(seconds, get):
    """The first true get() within the time, running the main loop meanwhile."""
    got = None

    def done():
        nonlocal got
        got = get()
        return bool(got)

    spin(seconds, done)
    return got


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def find_table(node):
    """The table under node, not looking inside other tables."""
    if node.getRole() == pyatspi.ROLE_TABLE:
        return node
    for child in node:
        if child is not None and (found := find_table(child)):
            return found
    return None


def cells(table, row):
    return [table.getAccessibleAt(row, column).name for column in range(table.nColumns)]


def read_rows(table, expected):
    """The rows once each server that answers has its ping, else as they were at the end."""
    def complete():
        if table.nRows != len(expected):
            return False
        rows = [cells(table, r) for r in range(table.nRows)]
        return all(row[5] or expected.get(row[4], [None] * 6)[5] == "" for row in rows)
    spin(30, complete)
    return [cells(table, r) for r in range(table.nRows)]


def main(samples):
    expected = sample_rows(samples)
    app = wait_for(30, lambda: application("Vandrel")) or fail("no Vandrel on the AT-SPI bus")
    # Every read asks the browser: the rows change while the list fills.
    app.set_cache_mask(Atspi.Cache.NONE)
    table = find_table(app) or fail("no table in Vandrel")
    table_if = table.queryTable()

    rows = read_rows(table_if, expected)
    if len(rows) != len(expected):
        fail(f"{len(rows)} rows, expected {len(expected)}: {rows}")
    for row in rows:
        want = expected.get(row[4]) or fail(f"a row for no sample server: {row}")
        if row[:5] != want[:5]:
            fail(f"row {row}, expected {want[:5]}")
        if want[5] == "" and row[5] != "":
            fail(f"a silent server with the ping {row[5]!r}")
        if want[5] is None and not row[5].isdigit():
            fail(f"no ping for {row[4]}: {row[5]!r}")
    titles = [table_if.getColumnDescription(c) for c in range(table_if.nColumns)]
    headers = [table_if.getColumnHeader(c).name for c in range(table_if.nColumns)]
    if titles != TITLES or headers != TITLES:
        fail(f"column titles {titles}, headers {headers}")
    if table_if.getSelectedRows() != [0]:
        fail(f"selected rows {table_if.getSelectedRows()} after the listing, expected [0]")

    told = []

    def heard(event):
        if event.detail1 == 1:
            told.append((event.type, table_if.getRowAtIndex(event.source.getIndexInParent())))

    pyatspi.Registry.registerEventListener(
        heard, "object:state-changed:selected", "object:state-changed:focused")
    spin(1)  # the browser learns that someone listens
    row = 3
    x, y, width, height = table_if.getAccessibleAt(row, 0).queryComponent().getExtents(
        pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                    "click", "1"], check=True)
    want = {("object:state-changed:selected", row), ("object:state-changed:focused", row)}
    if not spin(10, lambda: want <= set(told)):
        fail(f"after a click on row {row}: told {told}")
    if table_if.getSelectedRows() != [row]:
        fail(f"selected rows {table_if.getSelectedRows()} after a click on row {row}")
    print("read", len(rows), "rows; told", sorted(set(told)))


main(sys.argv[1])
