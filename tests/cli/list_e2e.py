"""End-to-end runs of `vandrel --list` against the lab master.

Every run is made without a display; what it prints is read back with Python's own JSON and
CSV parsers and compared with what the master served. The master and the program take the
ports of VANDREL_PORTS (TCP,UDP,MASTER,PROBE,MONITOR), else the production ones.
Run: VANDREL_BIN=build/bin VANDREL_ROOT=. python3 tests/cli/list_e2e.py [TestClass ...]
"""
import csv
import io
import json
import os
import socket
import subprocess
import tempfile
import time
import unittest

BIN = os.environ["VANDREL_BIN"]
ROOT = os.environ["VANDREL_ROOT"]
SAMPLE = os.path.join(ROOT, "tools", "master", "sample-servers.txt")
# Peak resident size that a bounded run stays under (the sanitizers' shadow memory adds a lot).
MEMORY_CEILING_KIB = (400 if "ASAN_OPTIONS" in os.environ else 64) << 10
TYPES = {"0": "DM", "2": "TDM", "3": "CTF", "4": "RAIL", "6": "PRAC", "7": "DOM"}


def headless_env():
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env


def vandrel(*args, env=None):
    """Runs the program to its end; stdout as bytes, stderr as text."""
    started = time.monotonic()
    done = subprocess.run([os.path.join(BIN, "vandrel"), *args], capture_output=True,
                          env=env or headless_env(), timeout=60)
    done.seconds = time.monotonic() - started
    done.err = done.stderr.decode("utf-8", "replace")
    return done


def listing(*args):
    return vandrel("--list", "--master", "127.0.0.1", *args)


class Master:
    """vandrel-master for the length of a with-block, on the master and probe ports that the
    program takes."""

    def __init__(self, *args):
        ports = os.environ.get("VANDREL_PORTS")
        if ports:
            _, _, master, probe, _ = ports.split(",")
            args = ("--listen", "127.0.0.1:" + master, "--probe-port", probe, *args)
        self.args = args

    def __enter__(self):
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen([os.path.join(BIN, "vandrel-master"), *self.args],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 20
        while b"ready\n" not in self.output():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("vandrel-master did not start: " + self.output().decode())
            time.sleep(0.02)
        return self

    def output(self):
        self.log.seek(0)
        return self.log.read()

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait()
        self.log.close()


def clean(name):
    """The name without colour codes: a caret and the character after it go."""
    out, skip = [], False
    for c in name:
        if skip:
            skip = False
        elif c == "^":
            skip = True
        else:
            out.append(c)
    return "".join(out)


def number_or_char(c):
    return int(c) if c.isdigit() else c


def served(path):
    """The servers of a lab server file as the JSON output shows them (ping aside)."""
    rows = []
    with open(path, encoding="cp1251") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            ip, name, map_, type_, players, maximum, delay = line.split("\t")
            rows.append({"hostname": clean(name), "hostname_raw": name, "map": map_,
                         "type": TYPES.get(type_, type_), "players": number_or_char(players),
                         "max_players": number_or_char(maximum), "ip": ip,
                         "silent": delay == "none"})
    return rows


def server_file(directory, rows):
    """A lab server file of (ip, name, map, type, players, maximum, delay) rows."""
    path = os.path.join(directory, "servers.txt")
    with open(path, "w", encoding="cp1251") as f:
        for row in rows:
            f.write("\t".join(row) + "\n")
    return path


def csv_rows(stdout):
    return list(csv.reader(io.StringIO(stdout.decode("utf-8"), newline="")))


class Formats(unittest.TestCase):
    """The sample servers in each format, read back; the three runs go side by side while the
    window's ports are taken and a debug monitor listens."""

    @classmethod
    def setUpClass(cls):
        cls.expected = served(SAMPLE)
        window_ports = [socket.socket(socket.AF_INET, socket.SOCK_STREAM),
                        socket.socket(socket.AF_INET, socket.SOCK_DGRAM)]
        cls.monitor = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            # As the window binds it: an earlier browser's connection may sit in TIME_WAIT.
            window_ports[0].setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            window_ports[0].bind(("0.0.0.0", 22001))
            window_ports[1].bind(("0.0.0.0", 22002))
            cls.monitor.bind(("127.0.0.1", 2666))
            cls.monitor.setblocking(False)
            with Master("--servers", SAMPLE):
                command = [os.path.join(BIN, "vandrel"), "--list", "--master", "127.0.0.1"]
                runs = {f: subprocess.Popen(command + ["--format", f], stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, env=headless_env())
                        for f in ("table", "json", "csv")}
                cls.runs = {f: (p.communicate(timeout=60), p.returncode)
                            for f, p in runs.items()}
        except BaseException:
            cls.monitor.close()
            raise
        finally:
            for s in window_ports:
                s.close()

    @classmethod
    def tearDownClass(cls):
        cls.monitor.close()

    def output(self, form):
        (stdout, stderr), status = self.runs[form]
        self.assertEqual(status, 0, stderr.decode())
        self.assertEqual(stderr, b"")
        return stdout

    def test_json_holds_every_served_server_with_its_ping(self):
        rows = json.loads(self.output("json").decode("utf-8"))
        self.assertEqual([{k: r[k] for k in r if k != "ping"} for r in rows],
                         [{k: e[k] for k in e if k != "silent"} for e in self.expected])
        for row, want in zip(rows, self.expected):
            if want["silent"]:
                self.assertIsNone(row["ping"], row["ip"])
            else:
                self.assertIsInstance(row["ping"], int, row["ip"])
                self.assertTrue(0 <= row["ping"] <= 999, row)
        # The far server answers after 2.5 s: past the window's ceiling, still measured.
        self.assertEqual(rows[-1]["ping"], 999)

    def test_csv_has_the_header_and_every_server(self):
        rows = csv_rows(self.output("csv"))
        self.assertEqual(rows[0], ["hostname", "map", "type", "load", "ip", "ping"])
        self.assertEqual([r[:5] for r in rows[1:]],
                         [[e["hostname"], e["map"], e["type"],
                           f"{e['players']}/{e['max_players']}", e["ip"]]
                          for e in self.expected])
        self.assertEqual([r[5] == "" for r in rows[1:]], [e["silent"] for e in self.expected])

    def test_table_is_aligned_with_the_window_totals(self):
        lines = self.output("table").decode("utf-8").splitlines()
        self.assertEqual(lines[0].split(), ["hostname", "map", "type", "load", "IP", "ping"])
        ip_column = lines[0].index("IP")
        for line, want in zip(lines[1:-1], self.expected):
            self.assertTrue(line.startswith(want["hostname"] + "  "), line)
            self.assertEqual(line[ip_column:].split()[0], want["ip"], line)
        self.assertEqual(len(lines), len(self.expected) + 2)
        self.assertEqual(lines[-1], "12 servers / 40 players.")

    def test_the_debug_monitor_is_not_greeted(self):
        with self.assertRaises(BlockingIOError):
            self.monitor.recv(100)


# Four servers that answer at once, so that each run ends as soon as the pings are in.
OPTION_SERVERS = [
    ("127.0.3.1", "^1bravo", "q3", "0", "3", "8", "1"),
    ("127.0.3.2", "alpha", "dm17", "3", "1", "4", "1"),
    ("127.0.3.3", "charlie long", "a", "2", "8", "8", "1"),
    ("127.0.3.4", "delta", "dm2", "7", "0", "2", "1"),
]


class Options(unittest.TestCase):
    """Sorting and hiding as the window's header and filter do them: texts sort by length
    first, then by their bytes."""

    CASES = [
        ([], [1, 2, 3, 4]),
        (["--sort", "hostname"], [2, 4, 1, 3]),
        (["--sort", "hostname", "--reverse"], [3, 1, 4, 2]),
        (["--sort", "map"], [3, 1, 4, 2]),
        (["--sort", "type"], [1, 2, 4, 3]),
        (["--sort", "load"], [4, 2, 1, 3]),
        (["--sort", "IP", "--reverse"], [4, 3, 2, 1]),
        (["--hide", "DM,ctf"], [3, 4]),
        (["--sort=type", "--hide=DOM"], [1, 2, 3]),
    ]

    def test_sort_and_hide(self):
        with tempfile.TemporaryDirectory() as work, \
                Master("--servers", server_file(work, OPTION_SERVERS)):
            for args, order in self.CASES:
                with self.subTest(args=args):
                    done = listing("--format", "json", *args)
                    self.assertEqual(done.returncode, 0, done.err)
                    ips = [r["ip"] for r in json.loads(done.stdout)]
                    self.assertEqual(ips, [f"127.0.3.{i}" for i in order])
            done = listing("--hide", "TDM,DOM", "--codes")
            lines = done.stdout.decode().splitlines()
            self.assertEqual([line.split()[0] for line in lines[1:-1]], ["^1bravo", "alpha"])
            self.assertEqual(lines[-1], "2 servers / 4 players.")

    def test_a_zero_ping_is_the_lowest_measured(self):
        """A server on this machine answers in under 2 ms, which is a ping of 0: it sorts
        first ascending, also from the middle of the master's order."""
        servers = [("127.0.3.1", "far", "dm2", "0", "1", "8", "120"),
                   ("127.0.3.2", "here", "dm2", "0", "1", "8", "0"),
                   ("127.0.3.3", "near", "dm2", "0", "1", "8", "40")]
        with tempfile.TemporaryDirectory() as work, \
                Master("--servers", server_file(work, servers)):
            for args, order in ((["--sort", "ping"], [2, 3, 1]),
                                (["--sort", "ping", "--reverse"], [1, 3, 2])):
                with self.subTest(args=args):
                    done = listing("--format", "json", *args)
                    self.assertEqual(done.returncode, 0, done.err)
                    rows = json.loads(done.stdout)
                    pings = {r["ip"]: r["ping"] for r in rows}
                    if pings["127.0.3.2"] != 0:
                        self.skipTest("the local server took 2 ms or more: " + str(pings))
                    self.assertEqual([r["ip"] for r in rows], [f"127.0.3.{i}" for i in order])

    def test_a_russian_locale_changes_nothing(self):
        """Scripts read the listing: the window's translation never reaches it."""
        russian = dict(headless_env(), LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8", LANGUAGE="ru")
        with tempfile.TemporaryDirectory() as work, \
                Master("--servers", server_file(work, OPTION_SERVERS)):
            table = vandrel("--list", "--master", "127.0.0.1", env=russian)
            csv_out = vandrel("--list", "--master", "127.0.0.1", "--format", "csv", env=russian)
        lines = table.stdout.decode().splitlines()
        self.assertEqual(lines[0].split(), ["hostname", "map", "type", "load", "IP", "ping"])
        self.assertEqual(lines[-1], "4 servers / 12 players.")
        self.assertEqual(csv_rows(csv_out.stdout)[0],
                         ["hostname", "map", "type", "load", "ip", "ping"])
        with Master("--refuse"):
            refused = vandrel("--list", "--master", "127.0.0.1", env=russian)
        self.assertIn("Error 10061", refused.err)


class Faults(unittest.TestCase):
    """Masters that fail or stall: the status, the message, and what is printed."""

    def test_failing_masters(self):
        with tempfile.TemporaryDirectory() as work:
            fast = server_file(work, OPTION_SERVERS)
            cases = [
                # master options, list options, status, on stderr, rows printed
                (["--refuse"], [], 1, "Error 10061", None),
                (["--servers", SAMPLE, "--cut-listing", "5"], [], 1,
                 "Disconnected from ROREdedir", None),
                (["--ignore"], ["--timeout", "1"], 3, "no answer after 1 s", 0),
                (["--servers", SAMPLE, "--chunk", "1", "--chunk-gap", "20"],
                 ["--timeout", "0.8"], 3, "the listing was not complete after 0.8 s", "some"),
                (["--servers", fast, "--close-after-list"], [], 0, "", 4),
                (["--servers", fast, "--chunk", "1", "--chunk-gap", "0"], [], 0, "", 4),
            ]
            for master, args, status, message, rows in cases:
                with self.subTest(master=master, args=args), Master(*master):
                    done = listing("--format", "json", *args)
                    self.assertEqual(done.returncode, status, done.err)
                    self.assertIn(message, done.err)
                    self.assertLess(done.seconds, 5)
                    if rows is None:
                        self.assertEqual(done.stdout, b"")
                        continue
                    got = json.loads(done.stdout)
                    if rows == "some":
                        self.assertLess(len(got), 12)
                    else:
                        self.assertEqual(len(got), rows)

    def test_unknown_master_host(self):
        done = listing("--master", "no-such-host.invalid")
        self.assertEqual(done.returncode, 1)
        self.assertIn("Error 11001", done.err)

    def test_bad_usage(self):
        for args in (["--bogus"], ["--list", "--format", "xml"], ["--list", "--sort", "speed"],
                     ["--list", "--hide", "DM,FOO"], ["--list", "--timeout", "0"],
                     ["--list", "--timeout", "-1"], ["--list", "--master"],
                     ["--format", "json"], ["--list", "--reverse"], ["--list", "extra"],
                     ["--list=yes"]):
            with self.subTest(args=args):
                done = vandrel(*args)
                self.assertEqual(done.returncode, 2, done.err)
                self.assertIn("Usage: vandrel", done.err)
                self.assertEqual(done.stdout, b"")

    def test_bad_ports_variable(self):
        # Five ports from 1 to 65535 or nothing: anything else stops both modes in one line.
        cases = ["1,2,3,4", "1,2,3,4,5,6", "0,2,3,4,5", "1,2,3,4,65536", "1,,3,4,5",
                 "+1,2,3,4,5", " 1,2,3,4,5", "1,2,3,4,5,", "a,b,c,d,e"]
        for value in cases:
            for args in (["--list"], []):
                with self.subTest(value=value, args=args):
                    env = headless_env()
                    env["VANDREL_PORTS"] = value
                    done = vandrel(*args, env=env)
                    self.assertEqual(done.returncode, 2, done.err)
                    self.assertEqual(done.err.count("\n"), 1, done.err)
                    self.assertIn("VANDREL_PORTS takes five ports from 1 to 65535", done.err)
                    self.assertIn(f"'{value}'", done.err)
                    self.assertEqual(done.stdout, b"")
        # Empty is unset: the window goes on to find no display.
        env = headless_env()
        env["VANDREL_PORTS"] = ""
        self.assertEqual(vandrel(env=env).returncode, 1)

    def test_help_tells_of_the_listing(self):
        done = vandrel("--help")
        self.assertEqual(done.returncode, 0)
        for word in ("--list", "--format", "--sort", "--hide", "--codes", "--timeout"):
            self.assertIn(word, done.stdout.decode())

    def test_the_window_without_a_display_says_so_in_one_line(self):
        for display in (None, ":93"):
            env = headless_env()
            if display:
                env["DISPLAY"] = display
            with self.subTest(display=display):
                done = vandrel(env=env)
                self.assertEqual(done.returncode, 1, done.err)
                self.assertEqual(done.err, "vandrel: no display; set DISPLAY, or use --list\n")


class Hostile(unittest.TestCase):
    """What a hostile master sends stays bounded and never reaches the terminal raw."""

    def test_control_bytes_separators_and_formulas_in_names(self):
        names = [b"bell\x07 esc\x1b[31m red", b'a,"b"\nc', b"tab\there",
                 b"=HYPERLINK(1)\x7f\x98"]
        listing_bytes = b"Zjunk of no known kind\n\0"
        for i, name in enumerate(names):
            listing_bytes += b"L127.0.5.%d\r%s\rdm2\r0\r1\r8\r\n\0" % (i + 1, name)
        listing_bytes += b"E\n\0"
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "listing")
            with open(path, "wb") as f:
                f.write(listing_bytes)
            with Master("--listing-file", path):
                table = listing("--timeout", "1")
                as_json = listing("--timeout", "1", "--format", "json")
                as_csv = listing("--timeout", "1", "--format", "csv")
        self.assertEqual(table.returncode, 0, table.err)
        # No control character of either kind reaches the terminal in any form.
        for done in (table, as_json, as_csv):
            text = done.stdout.decode("utf-8")
            self.assertFalse([c for c in text if (c < " " and c not in "\r\n")
                              or "\x7f" <= c <= "\x9f"], text)
        self.assertIn(b"bell\\x07 esc\\x1B[31m red", table.stdout)
        self.assertEqual([r["hostname_raw"] for r in json.loads(as_json.stdout)],
                         [n.decode("cp1251", "replace").replace("\ufffd", "\x98")
                          for n in names])
        self.assertEqual([r[0] for r in csv_rows(as_csv.stdout)[1:]],
                         ["bell\\x07 esc\\x1B[31m red", 'a,"b"\\x0Ac', "tab\\x09here",
                          "'=HYPERLINK(1)\\x7F\\x98"])

    def test_five_megabytes_without_a_message_end(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "listing")
            with open(path, "wb") as f:
                f.write(b"L" + b"x" * (5 << 20))
            with Master("--listing-file", path), tempfile.TemporaryFile() as out, \
                    tempfile.TemporaryFile() as err:
                process = subprocess.Popen(
                    [os.path.join(BIN, "vandrel"), "--list", "--master", "127.0.0.1",
                     "--timeout", "2"], stdout=out, stderr=err, env=headless_env())
                _, status, usage = os.wait4(process.pid, 0)
                process.returncode = os.waitstatus_to_exitcode(status)
                out.seek(0)
                err.seek(0)
                stdout, stderr = out.read(), err.read()
        self.assertEqual(process.returncode, 3, stderr)
        self.assertIn(b"not complete", stderr)
        self.assertTrue(stdout.endswith(b"0 servers / 0 players.\n"))
        # What waits for a message end is capped far below what was sent.
        print(f"5 MB without a message end: peak resident {usage.ru_maxrss // 1024} MiB")
        self.assertLess(usage.ru_maxrss, MEMORY_CEILING_KIB)

    def test_the_master_cannot_aim_the_pings(self):
        # The addresses that are no host's get no probe, show no ping and are not waited for
        # (0.0.0.0 would reach 127.0.0.1, where this test listens); the rest of a full listing,
        # records of one address, shares one probe and its answer.
        ports = os.environ.get("VANDREL_PORTS")
        probe_port = int(ports.split(",")[3]) if ports else 10003
        records = b"".join(b"L%s\rnone\rdm2\r0\r1\r8\r\n\0" % ip
                           for ip in (b"0.0.0.0", b"224.0.0.1", b"255.255.255.255"))
        records += b"L127.0.5.9\rone\rdm2\r0\r1\r8\r\n\0" * 9997
        with tempfile.TemporaryDirectory() as work, \
                socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as unspecified:
            unspecified.bind(("127.0.0.1", probe_port))
            unspecified.setblocking(False)
            path = os.path.join(work, "listing")
            with open(path, "wb") as f:
                f.write(records + b"E\n\0")
            servers = server_file(work, [("127.0.5.9", "one", "dm2", "0", "1", "8", "1")])
            with Master("--servers", servers, "--listing-file", path) as master:
                done = listing("--format", "json", "--timeout", "30")
                probes = master.output().count(b"probe 127.0.5.9 from")
            stray = 0
            while True:
                try:
                    unspecified.recv(100)
                    stray += 1
                except BlockingIOError:
                    break
        print(f"9,997 records of one address: {probes} probes to it, {stray} to 127.0.0.1; "
              f"{done.seconds:.1f} s")
        self.assertEqual(done.returncode, 0, done.err)
        rows = json.loads(done.stdout)
        self.assertEqual(len(rows), 10000)
        self.assertEqual([r["ip"] for r in rows[:3]],
                         ["0.0.0.0", "224.0.0.1", "255.255.255.255"])
        self.assertEqual([r["ping"] for r in rows[:3]], [None, None, None])
        self.assertEqual([r for r in rows[3:] if not isinstance(r["ping"], int)], [])
        self.assertEqual((probes, stray), (1, 0))
        # The answer ends the run, not the 3 s that it waits for pings that do not come.
        self.assertLess(done.seconds, 3)

    def test_ten_thousand_servers(self):
        # Past the first 5,000 the probes go out at the send rate, after the listing's end:
        # every server still gets its ping.
        with Master("--count", "10000"):
            done = listing("--format", "csv", "--sort", "hostname", "--timeout", "30")
        self.assertEqual(done.returncode, 0, done.err)
        rows = csv_rows(done.stdout)
        self.assertEqual(len(rows), 10001)
        unanswered = [row for row in rows[1:] if row[5] == ""]
        self.assertEqual(unanswered, [])


if __name__ == "__main__":
    unittest.main()
