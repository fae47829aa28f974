#!/usr/bin/env python3
"""Every text of the window's code has its translation in the committed .ts, and nothing else
is there: lupdate reads the code into a scratch file, which is compared with the committed
one. A translation keeps the placeholders of its source (%1, %n...).
Usage: check-translations.py LUPDATE TS_FILE SOURCE_ROOT FOLDER..."""
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:\d+|n)")


def messages(path):
    """(context, source) -> the forms of its translation, None where lupdate left it unfinished."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            forms = [f.text or "" for f in translation.iter("numerusform")]
            if message.get("numerus") != "yes":
                forms = [translation.text or ""]
            done = translation.get("type") is None and all(forms)
            found[(name, message.findtext("source"))] = forms if done else None
    return found


def main():
    lupdate, committed, root = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    sources = sorted(str(p) for folder in sys.argv[4:] for p in (root / folder).iterdir()
                     if p.suffix in (".cpp", ".h"))
    faults = []
    with tempfile.TemporaryDirectory() as work:
        scratch = pathlib.Path(work) / committed.name
        # The project's includes name their folders from the root.
        run = subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none",
                              "-I", str(root), *sources, "-ts", str(scratch)],
                             capture_output=True, text=True)
        if run.returncode != 0 or run.stderr.strip():
            faults.append("lupdate: " + (run.stderr.strip() or f"exit status {run.returncode}"))
        in_code = messages(scratch) if scratch.exists() else {}
    kept = messages(committed)
    for key in sorted(in_code.keys() - kept.keys()):
        faults.append("not in %s: %s: %r" % (committed.name, *key))
    for key in sorted(kept.keys() - in_code.keys()):
        faults.append("no longer in the code: %s: %r" % key)
    for key in sorted(kept.keys() & in_code.keys()):
        forms = kept[key]
        if forms is None:
            faults.append("untranslated: %s: %r" % key)
            continue
        wanted = sorted(PLACEHOLDER.findall(key[1]))
        for form in forms:
            if sorted(PLACEHOLDER.findall(form)) != wanted:
                faults.append("placeholders differ: %s: %r -> %r" % (*key, form))
    for fault in faults:
        print(fault)
    if faults:
        print("Bring the code's texts in with `cmake --build BUILD --target update_translations`,"
              " then translate them.")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
