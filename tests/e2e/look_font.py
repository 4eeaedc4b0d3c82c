# SPDX-License-Identifier: MIT
"""Prints the font family of the message text in plorvik's message dialog, as its accessible
text attributes give it to a screen reader.

usage: look_font.py TEXT"""
import sys
import time

import pyatspi
from gi.repository import GLib


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def family(text):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "plorvik":
            continue
        dialogs = [n for n in walk(app) if n.getRole() == pyatspi.ROLE_DIALOG]
        # the message stands in a read-only text field, or a label
        for node in (n for dialog in dialogs for n in walk(dialog)):
            if node.getRole() not in (pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL):
                continue
            try:
                content = node.queryText()
            except NotImplementedError:
                continue
            if content.getText(0, -1) != text:
                continue
            attributes = dict(a.split(":", 1) for a in content.getDefaultAttributes().split("; ")
                              if ":" in a)
            run = content.getAttributeRun(0, True)[0]
            attributes.update(a.split(":", 1) for a in run if ":" in a)
            found = attributes.get("family-name")
            return found.strip('"') if found else "(no family-name among %s)" % attributes
    return None


def main():
    deadline = time.monotonic() + 60
    while True:
        try:
            found = family(sys.argv[1])
        except GLib.GError:  # the registry is still starting
            found = None
        if found or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    if not found:
        seen = []
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "plorvik":
                for node in walk(app):
                    interfaces = ",".join(node.get_interfaces())
                    seen.append(f"{node.getRoleName()} '{node.name}' [{interfaces}]")
        sys.exit(f"no label with the text '{sys.argv[1]}' in plorvik's accessibility tree: "
                 + "; ".join(seen))
    print(found)


main()
