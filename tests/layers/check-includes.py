#!/usr/bin/env python3
"""What each layer's sources may include, beyond what its include path lets build: no
include that climbs out of its folder, no other layer's files, no Qt module it must not use.
Usage: check-includes.py SOURCE_ROOT QT_INCLUDE_DIR"""
import pathlib
import re
import sys

# folder: (project folders it may include from, Qt modules it may include; None: any)
LAYERS = {
    "core": (["core"], []),
    "net": (["net", "core", "platform/ports"], []),
    "settings": (["settings", "core", "platform/ports"], []),
    "cli": (["cli", "net", "core", "platform/ports", "platform/posix"], ["QtCore"]),
    "platform/ports": (["platform/ports"], []),
    "platform/posix": (["platform/posix", "platform/ports"], []),
    "platform/win32": (["platform/win32", "platform/ports", "platform/posix"], ["QtCore"]),
    "platform/qt": (["platform/qt", "platform/ports", "platform/posix", "core"], None),
    "app": (["app", "core", "net", "settings", "platform/ports", "platform/posix",
             "platform/qt", "platform/win32"], None),
    "tools": (["tools", "core", "net", "platform/ports", "platform/posix"], None),
}
# The program's entry joins the window and the headless front end.
ENTRIES = {"app/main.cpp": ["cli"]}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def qt_module(name, qt_dir):
    """The Qt module of an angle include, or None for a header that is not Qt's."""
    first = name.split("/")[0]
    if "/" in name and first.startswith("Qt"):
        return first
    if not re.match(r"^Q[A-Z]", name) and not name.startswith("qt"):
        return None
    for module in sorted(p.name for p in qt_dir.glob("Qt*")):
        if (qt_dir / module / name).exists():
            return module
    return None


def main():
    root, qt_dir = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    faults = []
    # The deepest folder names the layer (platform/qt before platform).
    for folder in sorted(LAYERS, key=len, reverse=True):
        allowed, modules = LAYERS[folder]
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".c", ".in"):
                continue
            rel = path.relative_to(root)
            if any(str(rel).startswith(f + "/") and len(f) > len(folder) for f in LAYERS):
                continue  # a deeper layer's own file
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                where = f"{rel}:{number}: {line.strip()}"
                if kind == '"':
                    if name.startswith("../") or "/../" in name:
                        faults.append(f"{where}: climbs out of its folder")
                    elif (root / name).exists() and not any(
                            name.startswith(a + "/") for a in allowed + ENTRIES.get(str(rel), [])):
                        faults.append(f"{where}: {folder}/ may not use this")
                    continue
                module = qt_module(name, qt_dir)
                if module and modules is not None and module not in modules:
                    faults.append(f"{where}: {folder}/ may not use {module}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
