#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Asks GTK itself which icon it shows for each name, as a GtkImage of that icon name asks it.

    gtk_icons.py VERSION THEME FOLDER... -- NAME...
    gtk_icons.py VERSION --resource PATH...

VERSION is GTK's ("4.0", "3.0"), THEME the icon theme, the FOLDERs GTK's search path for icon
themes. One line for each NAME: NAME, then "none", or "builtin ICON" for one of GTK's own icons,
or "theme THEME ICON" for a file of a theme in the folders (ICON: the file's name without its
extension). With --resource, one line for each PATH of GTK's own resources: the SHA-256 of the
file GTK holds there, or "none". Exits 77 where GTK's bindings of that version are not installed.
"""
import hashlib
import os
import sys

version, theme = sys.argv[1], sys.argv[2]
# Read before GTK 3 is imported: it takes its own options, and "--", out of the command line.
resources = sys.argv[3:] if theme == "--resource" else []
if not resources:
    folders = sys.argv[3:sys.argv.index("--")]
    names = sys.argv[sys.argv.index("--") + 1:]
try:
    import gi

    gi.require_version("Gtk", version)
    from gi.repository import Gio, Gtk
except (ImportError, ValueError) as error:
    print(f"no GTK {version} bindings for Python: {error}")
    sys.exit(77)

if theme == "--resource":
    for path in resources:
        try:
            data = Gio.resources_lookup_data(path, Gio.ResourceLookupFlags.NONE).get_data()
            print(hashlib.sha256(data).hexdigest())
        except gi.repository.GLib.Error:
            print("none")
    sys.exit(0)

SUFFIXES = (".symbolic.png", ".svg", ".png", ".xpm")


def where(path):
    """What an icon GTK found at this path or resource is, in the terms printed."""
    if path.startswith("resource://") or path.startswith("/org/gtk/"):
        return "builtin " + os.path.basename(path).split(".")[0]
    base = os.path.basename(path)
    for suffix in SUFFIXES:
        if base.endswith(suffix):
            base = base[: -len(suffix)]
            break
    for folder in folders:
        folder = os.path.join(folder, "")
        if path.startswith(folder):
            return f"theme {path[len(folder):].split('/')[0]} {base}"
    return "elsewhere " + path


if version.startswith("4"):
    icons = Gtk.IconTheme()
    icons.set_search_path(folders)
    icons.set_theme_name(theme)

    def lookup(name):
        # A GtkImage of an icon name looks up a GThemedIcon of it, which adds its symbolic form.
        found = icons.lookup_by_gicon(Gio.ThemedIcon.new(name), 32, 1, Gtk.TextDirection.LTR, 0)
        file = found.get_file() if found else None
        uri = file.get_uri() if file else None
        # GTK 4 hands out "image-missing" where no theme has the icon.
        if not uri or os.path.basename(uri).startswith("image-missing."):
            return None
        return uri[len("file://"):] if uri.startswith("file://") else uri

else:
    icons = Gtk.IconTheme.new()
    icons.set_search_path(folders)
    icons.set_custom_theme(theme)

    def lookup(name):
        found = icons.lookup_by_gicon(Gio.ThemedIcon.new(name), 32, 0)
        return found.get_filename() if found else None


for name in names:
    path = lookup(name)
    print(name, where(path) if path else "none")
