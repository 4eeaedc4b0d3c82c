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


# Roles by their number: their names vary (at-spi2-core 2.56 calls a push button "button").
FRAME, DIALOG = pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG
RADIO, BUTTON, TEXT = pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def nodes(app):
    return [(n.getRole(), n.name, n.description) for n, _ in walk(app)]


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
            ready = any(role == FRAME and name == "plorvik" for role, name, _ in found)
        else:
            ready = any(role == DIALOG for role, _, _ in found)
        if ready or time.monotonic() > deadline:
            break
        time.sleep(0.05)

    if sys.argv[1] == "main":
        names = {(role, name) for role, name, _ in found}
        for wanted in [(RADIO, "Warning"), (RADIO, "Custom"), (RADIO, "Yes to all"),
                       (TEXT, "Custom Message Caption"), (TEXT, "Message"), (BUTTON, "Create"),
                       (BUTTON, "Help"), (BUTTON, "Exit")]:
            expect(wanted in names, f"no {wanted[0]} named '{wanted[1]}'", app)
        unnamed = [str(role) for role, name, _ in found
                   if role in (RADIO, BUTTON, TEXT) and not name]
        expect(not unnamed, f"controls without a name: {unnamed}", app)
        # Each radio button once, in its group: none stands on the window beside its group too.
        loose = [n.name for n, _ in walk(app)
                 if n.getRole() == RADIO and n.parent.getRole() != pyatspi.ROLE_PANEL]
        expect(not loose, f"radio buttons outside their group: {loose}", app)
    else:
        dialogs = [(name, description) for role, name, description in found if role == DIALOG]
        expect(dialogs == [("Confirm", "I Love You !!!\n\nDo You Love Me ?")],
               f"dialog is {dialogs}", app)
        dialog = next(n for n, _ in walk(app) if n.getRole() == DIALOG)
        buttons = sorted(n.name for n, _ in walk(dialog) if n.getRole() == BUTTON)
        expect(buttons == ["Ignore", "No", "Yes"], f"dialog buttons {buttons}", app)
        # The text as a label too, which is what screen readers read out of a dialog beside
        # its description, or instead of it.
        labels = [n.name for n, _ in walk(dialog) if n.getRole() == pyatspi.ROLE_LABEL]
        expect(labels == ["I Love You !!!\n\nDo You Love Me ?"], f"dialog labels {labels}", app)
    print("PASS: accessibility tree of the " + sys.argv[1])


main()
