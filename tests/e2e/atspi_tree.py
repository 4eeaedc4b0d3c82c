# SPDX-License-Identifier: MIT
"""Reads the running plorvik's accessibility tree over AT-SPI and checks what a screen reader
would meet: usage: atspi_tree.py main|dialog"""
import sys
import time

import pyatspi
from gi.repository import GLib


def find_app(deadline):
    while time.monotonic() < deadline:
        try:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "plorvik":
                    return app
        except GLib.GError:  # the registry is still starting
            pass
        time.sleep(0.05)
    sys.exit("FAIL: plorvik is not on the accessibility bus")


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def nodes(app):
    return [(n.getRoleName(), n.name, n.description) for n, _ in walk(app)]


def expect(condition, message, app):
    if not condition:
        for node, depth in walk(app):
            print("  " * depth + f"{node.getRoleName()} '{node.name}' '{node.description}'")
        sys.exit("FAIL: " + message)


def main():
    deadline = time.monotonic() + 20
    app = find_app(deadline)
    while True:
        try:
            found = nodes(app)
        except GLib.GError:  # the registry is still starting
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)
            app = find_app(deadline)
            continue
        if sys.argv[1] == "main":
            ready = any(role == "frame" and name == "plorvik" for role, name, _ in found)
        else:
            ready = any(role == "dialog" for role, _, _ in found)
        if ready or time.monotonic() > deadline:
            break
        time.sleep(0.05)

    if sys.argv[1] == "main":
        names = {(role, name) for role, name, _ in found}
        for wanted in [("radio button", "Warning"), ("radio button", "Custom"),
                       ("radio button", "Yes to all"), ("text", "Custom Message Caption"),
                       ("text", "Message"), ("push button", "Create"),
                       ("push button", "Help"), ("push button", "Exit")]:
            expect(wanted in names, f"no {wanted[0]} named '{wanted[1]}'", app)
        unnamed = [role for role, name, _ in found
                   if role in ("radio button", "push button", "text") and not name]
        expect(not unnamed, f"controls without a name: {unnamed}", app)
    else:
        dialogs = [(name, description) for role, name, description in found if role == "dialog"]
        expect(dialogs == [("Confirm", "I Love You !!!\n\nDo You Love Me ?")],
               f"dialog is {dialogs}", app)
        dialog = next(n for n, _ in walk(app) if n.getRoleName() == "dialog")
        buttons = sorted(n.name for n, _ in walk(dialog) if n.getRoleName() == "push button")
        expect(buttons == ["Ignore", "No", "Yes"], f"dialog buttons {buttons}", app)
    print("PASS: accessibility tree of the " + sys.argv[1])


main()
