#!/usr/bin/env python3
"""Checks that no folder includes one above it.

Every quoted include that names a folder of the tree ("data/DatabaseEngine.h",
"ui/controls/XbpGet.h") must name the including file's own folder or one of
the lower folders that the table below allows it. A file belongs to the
deepest folder of the table that holds it (ui/controls/XbpGet.cpp belongs to
ui/controls, not to ui). Only the toolkit folders include a Qt Widgets header
(<QWidget>, <QtWidgets/QLineEdit>); every other folder reaches the widgets
through them. The tests, benchmarks and fuzz targets are not checked.

    check_includes.py <source root> <Qt Widgets include folder>

Prints every offending line and exits with 1 when there is one.
"""

import os
import re
import sys

PLATFORM = [
    "platform/text", "platform/fs", "platform/vars", "platform/expr",
    "platform/table", "platform/os", "platform/gfx", "platform/gui",
]

# What each folder may include besides itself. The platform folders follow
# their libraries' links; the system folders sit on the whole platform except
# where they are headless.
EDITOR = ["ui", "ui/controls", "data", "report", "templates"] + PLATFORM
ALLOWED = {
    "platform/text": [],
    "platform/fs": ["platform/text"],
    "platform/vars": ["platform/text", "platform/fs"],
    "platform/expr": ["platform/text", "platform/fs", "platform/vars"],
    "platform/table": ["platform/text", "platform/fs", "platform/vars", "platform/expr"],
    "platform/os": ["platform/text", "platform/fs"],
    "platform/gfx": ["platform/text"],
    "platform/gui": ["platform/text", "platform/fs", "platform/vars", "platform/gfx"],
    "report": ["platform/text", "platform/fs", "platform/vars", "platform/expr", "platform/gfx"],
    "data": ["platform/text", "platform/fs", "platform/vars", "platform/expr", "platform/table"],
    "templates": ["report", "platform/text", "platform/fs", "platform/vars", "platform/expr", "platform/gfx"],
    "ui": PLATFORM,
    "ui/controls": ["ui", "data"] + PLATFORM,
    "editor": EDITOR,
    "preview": ["editor"] + EDITOR,
    "nomenclature": ["editor"] + EDITOR,
    "app": ["report", "data", "ui", "ui/controls", "templates", "editor", "preview", "nomenclature"] + PLATFORM,
    "vudi": ["app", "report", "data", "ui", "ui/controls", "templates", "editor", "preview",
             "nomenclature"] + PLATFORM,
    "launcher": [],
    # The installer and the uninstaller see only the declarations of the shell
    # helper library's exports; they load the library itself at run time. The
    # uninstaller shares the installer's registry key, its record of what an
    # installation wrote and its rules for the folders.
    "setup": ["ui", "ui/controls", "winutil/WinUtil.h"] + PLATFORM,
    "uninstall": ["setup", "ui", "ui/controls", "winutil/WinUtil.h"] + PLATFORM,
    "winutil": PLATFORM,
}

# The folders that include Qt Widgets headers: the window toolkit and the
# graphics layer under it.
WIDGETS = ["platform/gui", "platform/gfx"]

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".c")

# Longest folder names first, so that a path finds its deepest folder.
FOLDERS = sorted(ALLOWED, key=len, reverse=True)


def folder_of(path):
    """The folder of the table that a path (relative to the root) lies in, or None."""
    for folder in FOLDERS:
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def top_levels():
    return {f.split("/")[0] for f in ALLOWED}


def widgets_headers(widgets_dir):
    """The headers of the Qt Widgets module: the names in its include folder,
    less those that another module beside it holds as well (the Widgets folder
    keeps forwarding headers for classes that moved to Qt Gui, such as
    qaction.h)."""
    if not os.path.isdir(widgets_dir):
        return set()
    names = set(os.listdir(widgets_dir))
    qt_root = os.path.dirname(os.path.normpath(widgets_dir))
    for module in ("QtCore", "QtGui"):
        other = os.path.join(qt_root, module)
        if os.path.isdir(other):
            names -= set(os.listdir(other))
    return names


def check(root, widgets_dir):
    widgets = widgets_headers(widgets_dir)
    tops = top_levels()
    faults = []
    for folder in sorted(ALLOWED):
        base = os.path.join(root, folder)
        if not os.path.isdir(base):
            continue
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCE):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                owner = folder_of(path)
                if owner != folder:
                    continue  # a deeper folder of the table checks it
                allowed = set(ALLOWED[owner]) | {owner}
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = QUOTED.match(line)
                        if m:
                            target = m.group(1)
                            if target.split("/")[0] not in tops:
                                continue  # a file beside it, or something generated
                            if target in allowed:
                                continue
                            if folder_of(target) in allowed:
                                continue
                            faults.append(f"{path}:{number}: {owner} may not include \"{target}\"")
                            continue
                        m = ANGLED.match(line)
                        if m and owner not in WIDGETS:
                            header = m.group(1)
                            if header.startswith("QtWidgets/") or header in widgets:
                                faults.append(f"{path}:{number}: {owner} reaches Qt Widgets only through "
                                              f"platform/gui: <{header}>")
    return faults


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    # Without the Widgets headers every angled include would pass unseen.
    if not widgets_headers(argv[2]):
        print(f"no Qt Widgets headers in {argv[2]}", file=sys.stderr)
        return 2
    faults = check(argv[1], argv[2])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) reach above their folder", file=sys.stderr)
        return 1
    print("every include stays within its folder's allowed ones")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
