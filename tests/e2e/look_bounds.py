# SPDX-License-Identifier: MIT
"""Checks in a screenshot of the main window's client area that every radio button's caption
and the caption field's label end inside the rectangle the layout gives the control: the
control's last column of pixels has no ink on it, only the window's background, but where
another control stands over it (the caption field overlaps the Custom radio's rectangle). A
caption too long for its control is cut off at the control's edge, through a glyph.

usage: look_bounds.py MAIN-WINDOW.png layout.sh"""
import re
import subprocess
import sys
from collections import Counter

# a pixel is ink where it differs from the background by more than this in some channel
INK = 48


def main(png, layout):
    ppm = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    header = ppm.split(maxsplit=4)
    w, h, data = int(header[1]), int(header[2]), header[4]

    def pixel(x, y):
        return tuple(data[3 * (y * w + x):3 * (y * w + x) + 3])

    background = Counter(pixel(x, y) for y in range(h) for x in range(w)).most_common(1)[0][0]
    rects = {name: tuple(map(int, value.split())) for name, value in
             re.findall(r'^(\w+)="(\d+ \d+ \d+ \d+)"$', open(layout).read(), re.M)}
    checked = [name for name in rects if name.startswith("RadioButton") or name == "Label1"]
    if not checked:
        sys.exit("FAIL: no radio buttons in " + layout)
    containers = ("GroupBox", "RadioGroup", "ClientArea")
    others = [r for name, r in rects.items() if not name.startswith(containers)]

    def inside_another(name, x, y):
        return any(r != rects[name] and r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]
                   for r in others)

    cut = []
    for name in sorted(checked):
        x, y, cw, ch = rects[name]
        edge = x + cw - 1
        ink = [row for row in range(y, y + ch) if not inside_another(name, edge, row)
               and max(abs(p - q) for p, q in zip(pixel(edge, row), background)) > INK]
        if ink:
            cut.append(f"{name} at {x},{y} {cw}x{ch}: ink on its right edge (x {edge}) in "
                       f"rows {ink[0]}-{ink[-1]}")
    for line in cut:
        print("FAIL: " + line, file=sys.stderr)
    print(f"{len(checked) - len(cut)} of {len(checked)} captions inside their controls "
          f"(background #%02x%02x%02x)" % background)
    sys.exit(1 if cut else 0)


main(*sys.argv[1:])
