#!/usr/bin/python3
# Reads desktop entries as GLib does when it starts one: the key file parser
# undoes the string escapes, the shell parser splits Exec into arguments and
# "%%" becomes "%". Prints one JSON object per file: exec (the argument list),
# name, path, and loads: whether GLib's own loader of applications takes the
# entry (it refuses one whose program it cannot find by the Exec value).
import json
import sys

import gi

gi.require_version("GLib", "2.0")
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402


def loads(file):
    try:
        return Gio.DesktopAppInfo.new_from_filename(file) is not None
    except TypeError:  # the binding's answer to a refused entry
        return False


entries = []
for file in sys.argv[1:]:
    keys = GLib.KeyFile()
    keys.load_from_file(file, GLib.KeyFileFlags.NONE)
    ok, argv = GLib.shell_parse_argv(keys.get_string("Desktop Entry", "Exec"))
    entry = {"exec": [a.replace("%%", "%") for a in argv], "name": keys.get_string("Desktop Entry", "Name")}
    keys_of_group = keys.get_keys("Desktop Entry")[0]
    entry["path"] = keys.get_string("Desktop Entry", "Path") if "Path" in keys_of_group else None
    entry["loads"] = loads(file)
    entries.append(entry)
json.dump(entries, sys.stdout, ensure_ascii=False)
