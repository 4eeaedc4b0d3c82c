#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads the main window's layout from its Designer file and writes every named control's
rectangle, in the window's client coordinates, for the tests and the benchmark: as shell
variables (NAME="X Y W H") and as a C++ header (layout::kNAME; Xlib defines Button1 and the
like as macros). Each button group's members follow in the order they stand in, column by
column and top down, as the window reads its rows (GROUP="NAME NAME ..." and layout::kGROUP).

usage: layout.py plorvik.ui layout.sh layout.h"""
import sys
import xml.etree.ElementTree as ET


def rect_of(widget):
    for prop in widget.findall("property"):
        if prop.get("name") == "geometry":
            r = prop.find("rect")
            return [int(r.find(k).text) for k in ("x", "y", "width", "height")]
    return None


def group_of(widget):
    for attribute in widget.findall("attribute"):
        if attribute.get("name") == "buttonGroup":
            return attribute.find("string").text
    return None


def walk(widget, origin, out, groups):
    for child in widget.findall("widget"):
        rect = rect_of(child)
        if rect is None:
            continue
        absolute = [origin[0] + rect[0], origin[1] + rect[1], rect[2], rect[3]]
        out[child.get("name")] = absolute
        group = group_of(child)
        if group is not None:
            groups.setdefault(group, []).append(child.get("name"))
        walk(child, absolute[:2], out, groups)


def main(ui, shell, header):
    root = ET.parse(ui).getroot()
    form = root.find("widget")
    rects = {}
    groups = {group.get("name"): [] for group in root.iter("buttongroup")}
    walk(form, (0, 0), rects, groups)
    for members in groups.values():
        members.sort(key=lambda name: (rects[name][0], rects[name][1]))
    # the window sizes itself to its controls
    rects["ClientArea"] = [0, 0, max(r[0] + r[2] for r in rects.values()),
                           max(r[1] + r[3] for r in rects.values())]
    with open(shell, "w") as f:
        f.write("# Generated from %s: control rectangles, X Y W H in client coordinates.\n" % ui)
        for name, r in sorted(rects.items()):
            f.write('%s="%d %d %d %d"\n' % (name, *r))
        f.write("# Button groups: the members column by column, top down.\n")
        for group, members in sorted(groups.items()):
            f.write('%s="%s"\n' % (group, " ".join(members)))
    with open(header, "w") as f:
        f.write("// Generated from %s: control rectangles in client coordinates.\n" % ui)
        f.write("#pragma once\n\n#include <array>\n\nnamespace layout {\n\n")
        f.write("struct Rect\n{\n    int x, y, width, height;\n")
        f.write("    constexpr int centreX() const { return x + width / 2; }\n")
        f.write("    constexpr int centreY() const { return y + height / 2; }\n};\n\n")
        for name, r in sorted(rects.items()):
            f.write("inline constexpr Rect k%s{%d, %d, %d, %d};\n" % (name, *r))
        f.write("\n// Button groups: the members' object names column by column, top down.\n")
        for group, members in sorted(groups.items()):
            f.write("inline constexpr std::array<const char *, %d> k%s{%s};\n"
                    % (len(members), group, ", ".join('"%s"' % m for m in members)))
        f.write("\n} // namespace layout\n")


if __name__ == "__main__":
    main(*sys.argv[1:])
