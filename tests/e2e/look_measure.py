# SPDX-License-Identifier: MIT
"""Measures two screenshots of a message, the desktop's own and plorvik's, and checks that
plorvik's looks like the desktop's: background, text colour, font, icon and button faces.

usage: look_measure.py REFERENCE.png PLORVIK.png [--buttons] [--same-rasteriser] [--alert]
       look_measure.py --same-background WINDOW.png REFERENCE.png   (exits 0 where the two
       backgrounds agree)
       look_measure.py --focus REFERENCE.png PLORVIK.png   (GNOME's alert with a button's focus
       ring shown: the ring's colours across that button's edge)
       look_measure.py --framed REFERENCE.png PLORVIK.png "L R T B" "L R T B"   (a GTK 3 message
       in the window manager's frame, whose extents are given for each: the whole window box by
       box, the frame's and the client area's, and by its structural similarity), with
       --corners N: but for the N by N pixels of the frame's two top corners
  --buttons: compare the buttons' faces and icons too
  --same-rasteriser: compare the text's very pixels (both drawn by Qt)
  --alert: compare the layout of GNOME's alert dialog box by box (the window, the heading, the
  icon, the text and each button), the colours across its edge and a button's, and the whole
  dialog's pixels by their structural similarity
Prints what it measured; exits 1 with a line for each mismatch.

Only the client area is measured, a margin of 8 px off each side (GTK 4 draws a border of its
own there). The background is the most common colour. Rows with ink are split into bands by
rows of background: the last band holds the buttons, the one above it the icon and the text. In
that band the leftmost block of ink at least 16 px high is the icon, and what stands to its right
is the text, which is the same string in both screenshots."""
import subprocess
import sys
from collections import Counter

MARGIN = 8
# Colours: the largest difference in any of R, G, B, out of 255. The same colour in two
# screenshots under Xvfb differs by nothing; 8 leaves room for a colour that a toolkit blends
# (libadwaita's text is black at 80 % over the background) and stays well below the smallest
# difference between two looks met on Debian 13: Fusion's #efefef against Adwaita's #fafafb
# differs by 12.
COLOUR_TOLERANCE = 8
# Ink: a pixel is ink where it differs from the background by more than this in some channel.
INK = 48
# Icons, scaled to 32x32 over their own background: the root mean square difference per
# channel, out of 255. Breeze's icon of a kind, as kdialog and as a Qt message box draw it at
# their different sizes, differs by 5 to 14; Breeze's against Qt's own or Adwaita's, or
# Adwaita's symbolic one drawn dark against drawn light, by 90 and more.
ICON_TOLERANCE = 30
# The icon's drawn box: the same icon at the same size is drawn alike (0 px apart on Plasma);
# the sizes icons come in differ by 8 px and more (32, 48).
ICON_SIZE_TOLERANCE = 4
# The text, as ink coverage from 0 to 1, where both messages are drawn by the same rasteriser
# (--same-rasteriser: kdialog is a Qt program): the same string in the same font, size and
# hinting covers the same pixels (kdialog and a Qt message box in Noto Sans 10: no difference at
# all). GTK 4 draws text with a rasteriser of its own, with thinner, lighter strokes: the same
# font at the same size, in a box of the same size, differs by about 0.3 there; so against zenity
# the family (read over AT-SPI) and the drawn box decide.
# Its box may differ by a pixel of rounding; the mean difference in coverage over the box must
# stay below this. Another family or size mostly shows in the box already: the message's string
# is 133 px wide in Noto Sans 10, 137 in Cantarell 11, 123 in DejaVu Sans 9 (Qt's "Sans Serif").
FONT_TOLERANCE = 0.12
# The alert's boxes (the window, the heading, the icon, the text, each button) may stand this far
# apart, in pixels, in position and in size: a heading or a caption drawn by another rasteriser
# covers a pixel more or less at its ends.
BOX_TOLERANCE = 3
# The whole dialog's structural similarity (SSIM, grey levels, 8x8 windows), from -1 to 1: zenity's
# and plorvik's alerts of the same message score 0.95 to 0.97 on Debian 13 (the text's rasterisers
# differ); Fusion's message box in GNOME's colours, as plorvik drew it before, scored 0.67 against
# zenity's; the row of buttons 8 px too low, 0.91 (which the boxes catch as well).
SSIM_MIN = 0.93
# How many pixels of an edge are compared, colour by colour: GTK's edge round a dialog where no
# compositor runs (a line, a gap of three and the dialog's border) and a pixel inside it; high
# contrast's darker edge and its outline round each button show there.
EDGE_DEPTH = 6
# A GTK 3 message in its frame (--framed), where GTK draws plorvik's message as it draws the
# desktop's own: on Debian 13 the pairs of Xfce (Adwaita, Adwaita-dark, Greybird), Cinnamon and
# MATE do not differ in a single pixel, frame and all, each over the bare screen (which the round
# corners of muffin's frame show), so every box (the
# frame's title and buttons, the icon, the text, each button) stands where the desktop's does
# to the pixel, and the structural similarity of the whole window is 1. What plorvik drew wrong
# before scored: the text a pixel off, hinted without the desktop's font options, 0.991 to
# 0.992; the kind's icon missing from Xfce's title bar, 0.992 to 0.993; the plain message a word
# a line, too narrow, 0.63 to 0.65; its drawing wider than its window, 0.90 to 0.92; under a
# title bar of the window manager's where the desktop's message draws its own (Budgie), 0.46 to
# 0.57.
FRAMED_BOX_TOLERANCE = 0
FRAMED_SSIM_MIN = 0.995


def load(path, crop=None, size=None):
    args = ["convert", path]
    if crop:
        x, y, w, h = crop
        args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    if size:
        args += ["-resize", f"{size}x{size}!"]
    ppm = subprocess.run(args + ["-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maximum, each followed by whitespace
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    data = ppm[pos:]
    return w, h, [[tuple(data[3 * (y * w + x):3 * (y * w + x) + 3]) for x in range(w)]
                  for y in range(h)]


def diff(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


def hexof(c):
    return "#%02x%02x%02x" % c


def runs(flags, gap):
    """(start, end) of runs of True, joining runs less than gap apart."""
    out = []
    for i, f in enumerate(flags):
        if not f:
            continue
        if out and i - out[-1][1] <= gap:
            out[-1][1] = i + 1
        else:
            out.append([i, i + 1])
    return out


class Message:
    def __init__(self, path, label):
        self.path, self.label = path, label
        w, h, px = load(path)
        px = [row[MARGIN:w - MARGIN] for row in px[MARGIN:h - MARGIN]]
        self.px, self.w, self.h = px, w - 2 * MARGIN, h - 2 * MARGIN
        self.bg = Counter(c for row in px for c in row).most_common(1)[0][0]
        ink = [[diff(c, self.bg) > INK for c in row] for row in px]
        bands = runs([any(row) for row in ink], 1)
        if len(bands) < 2:
            raise SystemExit(f"FAIL: {label}: no message above buttons in {path}")
        self.buttons_band, message = bands[-1], bands[-2]
        top, bottom = message
        columns = runs([any(ink[y][x] for y in range(top, bottom)) for x in range(self.w)], 6)
        blocks = []
        for left, right in columns:
            rows = [y for y in range(top, bottom) if any(ink[y][left:right])]
            blocks.append((left, rows[0], right - left, rows[-1] + 1 - rows[0]))
        self.icon = next((b for b in blocks if b[3] >= 16), None)
        text = [b for b in blocks if self.icon is None or b[0] > self.icon[0]]
        if not text:
            raise SystemExit(f"FAIL: {label}: no text beside the icon in {path}")
        x0, y0 = min(b[0] for b in text), min(b[1] for b in text)
        x1 = max(b[0] + b[2] for b in text)
        y1 = max(b[1] + b[3] for b in text)
        # the text's own rows, not the icon's: those with ink between x0 and x1
        ys = [y for y in range(y0, y1) if any(diff(c, self.bg) > 16 for c in px[y][x0:x1])]
        self.text_box = (x0, ys[0], x1 - x0, ys[-1] + 1 - ys[0])
        pixels = [px[y][x] for y in range(ys[0], ys[-1] + 1) for x in range(x0, x1)]
        far = max(diff(c, self.bg) for c in pixels)
        # the glyphs' cores, where a stem covers whole pixels, carry the text's own colour
        self.text = Counter(c for c in pixels if diff(c, self.bg) >= far - 4).most_common(1)[0][0]
        # button faces: colours other than the background and the text's that cover at least
        # 4 % of the button band
        band = [c for row in px[self.buttons_band[0]:self.buttons_band[1]] for c in row]
        self.faces = [c for c, n in Counter(band).most_common(6)
                      if n >= 0.04 * len(band) and diff(c, self.bg) > 2 and diff(c, self.text) > 2]

        self.button_inks = []
        self.button_icons = self.find_button_icons()

    def find_button_icons(self):
        """For each button, left to right, whether an icon stands before its caption: the
        captions are single words, so a second block of ink on the face is an icon. The icons'
        ink, the colour most of each icon's ink has, goes to self.button_inks (None where a
        button has none)."""
        top, bottom = self.buttons_band
        middle = self.px[(top + bottom) // 2]
        found = []
        for left, right in runs([diff(c, self.bg) > 4 for c in middle], 2):
            if right - left < 30:
                continue
            face = Counter(middle[left:right]).most_common(1)[0][0]
            # the face's own rows, up and down from the middle beside its left edge, where no
            # caption stands: a flat button's face is taller than the band of its caption
            edge, y0 = left + 2, (top + bottom) // 2
            y1 = y0
            while y0 > 0 and diff(self.px[y0 - 1][edge], self.bg) > 4:
                y0 -= 1
            while y1 < self.h - 1 and diff(self.px[y1 + 1][edge], self.bg) > 4:
                y1 += 1
            inner = range(left + 3, right - 3)  # inside its border
            rows = range(y0 + 3, y1 - 2)
            columns = [any(diff(self.px[y][x], face) > INK for y in rows) for x in inner]
            blocks = runs(columns, 3)
            found.append(len(blocks) >= 2)
            ink = None
            if len(blocks) >= 2:
                start, end = blocks[0]
                inked = Counter(self.px[y][inner[i]] for y in rows for i in range(start, end + 1)
                                if diff(self.px[y][inner[i]], face) > INK)
                ink = inked.most_common(1)[0][0]
            self.button_inks.append(ink)
        return found

    def coverage(self):
        x, y, w, h = self.text_box
        span = max(diff(self.text, self.bg), 1)
        return [[min(diff(self.px[y + j][x + i], self.bg) / span, 1.0) for i in range(w)]
                for j in range(h)]

    def icon_pixels(self):
        x, y, w, h = self.icon
        return load(self.path, (x + MARGIN, y + MARGIN, w, h), 32)[2]

    def describe(self):
        return (f"{self.label}: background {hexof(self.bg)}, text {hexof(self.text)}, "
                f"text box {self.text_box[2]}x{self.text_box[3]}, icon "
                f"{'%dx%d' % self.icon[2:] if self.icon else 'none'}, button faces "
                f"{' '.join(map(hexof, self.faces)) or 'none'}, buttons with an icon "
                f"{sum(self.button_icons)} of {len(self.button_icons)}, their ink "
                f"{' '.join(hexof(c) if c else '-' for c in self.button_inks) or 'none'}")


def alert_boxes(path):
    """The alert's size and its boxes, band by band from the top: the heading, the icon and the
    text, each button (its face), as (x, y, width, height) in the whole window."""
    w, h, px = load(path)
    bg = Counter(c for row in px for c in row).most_common(1)[0][0]
    inside = range(MARGIN, w - MARGIN)
    marked = [[diff(px[y][x], bg) > 6 for x in inside] for y in range(h)]
    boxes = []
    for top, bottom in runs([any(marked[y]) if MARGIN <= y < h - MARGIN else False
                             for y in range(h)], 0):
        for left, right in runs([any(marked[y][i] for y in range(top, bottom))
                                 for i in range(len(inside))], 7):
            rows = [y for y in range(top, bottom) if any(marked[y][left:right])]
            boxes.append((left + MARGIN, rows[0], right - left, rows[-1] + 1 - rows[0]))
    return (w, h), boxes


def grey(path):
    w, h, px = load(path)
    return w, h, [[(299 * r + 587 * g + 114 * b) / 1000 for r, g, b in row] for row in px]


def ssim(a, b):
    """Mean structural similarity of two grey images over 8x8 windows, 4 px apart, on the
    size they share from their top left corner."""
    w, h = min(a[0], b[0]), min(a[1], b[1])
    c1, c2 = (0.01 * 255) ** 2, (0.03 * 255) ** 2
    scores = []
    for y in range(0, h - 7, 4):
        for x in range(0, w - 7, 4):
            pa = [a[2][y + j][x + i] for j in range(8) for i in range(8)]
            pb = [b[2][y + j][x + i] for j in range(8) for i in range(8)]
            ma, mb = sum(pa) / 64, sum(pb) / 64
            va = sum((p - ma) ** 2 for p in pa) / 63
            vb = sum((p - mb) ** 2 for p in pb) / 63
            cov = sum((p - ma) * (q - mb) for p, q in zip(pa, pb)) / 63
            scores.append(((2 * ma * mb + c1) * (2 * cov + c2)) /
                          ((ma * ma + mb * mb + c1) * (va + vb + c2)))
    return sum(scores) / len(scores)


def edges(path, boxes):
    """The colours across the dialog's own edge, from its left side inwards, and across the edge
    of its first button, from just outside it inwards, both along the row through the middle of
    that button: where high contrast draws its outlines and darker edges."""
    w, h, px = load(path)
    # the buttons are the boxes of the last band, the first of them the leftmost
    x, y, bw, bh = next(box for box in boxes if box[1] == boxes[-1][1])
    row = px[y + bh // 2]
    return row[:EDGE_DEPTH], row[max(x - 2, 0):x + EDGE_DEPTH - 2]


def compare_edges(reference, rboxes, plorvik, pboxes):
    if not rboxes or not pboxes:
        return []
    failures = []
    for what, ours, theirs in zip(("the dialog's edge", "a button's edge"),
                                  edges(plorvik, pboxes), edges(reference, rboxes)):
        print(f"{what}: {' '.join(map(hexof, theirs))} (the desktop's), "
              f"{' '.join(map(hexof, ours))} (plorvik's)")
        if any(diff(a, b) > COLOUR_TOLERANCE for a, b in zip(ours, theirs)):
            failures.append(f"{what} drawn {' '.join(map(hexof, ours))} from outside in, the "
                            f"desktop's {' '.join(map(hexof, theirs))}")
    return failures


def focus_ring(path):
    """The colours across the edge of the button that shows the focus ring (the bluest), along
    the row through its middle, from just outside it inwards."""
    w, h, px = load(path)
    _, boxes = alert_boxes(path)
    buttons = [box for box in boxes if box[1] == boxes[-1][1]]
    profiles = [px[y + bh // 2][max(x - 2, 0):x + EDGE_DEPTH - 2] for x, y, bw, bh in buttons]
    return max(profiles, key=lambda profile: profile[2][2] - profile[2][0])


def compare_focus(reference, plorvik):
    theirs, ours = focus_ring(reference), focus_ring(plorvik)
    print(f"focus ring: {' '.join(map(hexof, theirs))} (the desktop's), "
          f"{' '.join(map(hexof, ours))} (plorvik's)")
    if any(diff(a, b) > COLOUR_TOLERANCE for a, b in zip(ours, theirs)):
        return [f"the focused button's edge drawn {' '.join(map(hexof, ours))} from outside in, "
                f"the desktop's {' '.join(map(hexof, theirs))}"]
    return []


def compare_alerts(reference, plorvik):
    failures = []
    (rsize, rboxes), (psize, pboxes) = alert_boxes(reference), alert_boxes(plorvik)
    print(f"desktop's alert {rsize[0]}x{rsize[1]}: {rboxes}")
    print(f"plorvik's alert {psize[0]}x{psize[1]}: {pboxes}")
    if any(abs(p - q) > BOX_TOLERANCE for p, q in zip(rsize, psize)):
        failures.append(f"dialog {psize[0]}x{psize[1]} px, the desktop's {rsize[0]}x{rsize[1]}")
    if len(rboxes) != len(pboxes):
        failures.append(f"{len(pboxes)} boxes (heading, icon, text, buttons), the desktop's "
                        f"{len(rboxes)}")
    else:
        for number, (r, p) in enumerate(zip(rboxes, pboxes), 1):
            if any(abs(u - v) > BOX_TOLERANCE for u, v in zip(r, p)):
                failures.append(f"box {number} from the top at {p}, the desktop's at {r} (x, y, "
                                f"width, height; at most {BOX_TOLERANCE} px apart)")
    failures += compare_edges(reference, rboxes, plorvik, pboxes)
    similarity = ssim(grey(reference), grey(plorvik))
    print(f"structural similarity {similarity:.3f}")
    if similarity < SSIM_MIN:
        failures.append(f"structural similarity {similarity:.3f} to the desktop's, under "
                        f"{SSIM_MIN}")
    return failures


def boxes_in(px, left, top):
    """The boxes of what is drawn on the commonest colour of the pixels PX, band by band from
    the top and left to right in each band, as (x, y, width, height) from LEFT, TOP."""
    if not px or not px[0]:
        return []
    bg = Counter(c for row in px for c in row).most_common(1)[0][0]
    marked = [[diff(c, bg) > 6 for c in row] for row in px]
    boxes = []
    for y0, y1 in runs([any(row) for row in marked], 0):
        for x0, x1 in runs([any(marked[y][x] for y in range(y0, y1)) for x in range(len(px[0]))], 7):
            rows = [y for y in range(y0, y1) if any(marked[y][x0:x1])]
            boxes.append((x0 + left, rows[0] + top, x1 - x0, rows[-1] + 1 - rows[0]))
    return boxes


def framed_pixels(path, corners=0, like=None):
    """The framed window's pixels; with CORNERS, those of the frame's two top corners, CORNERS
    by CORNERS, taken from the picture LIKE."""
    w, h, px = load(path)
    if corners and like:
        lw, lh, other = load(like)
        if (lw, lh) == (w, h):
            for y in range(min(corners, h)):
                for x in list(range(min(corners, w))) + list(range(max(w - corners, 0), w)):
                    px[y][x] = other[y][x]
    return w, h, px


def framed_parts(w, h, px, extents):
    """The framed window's frame's extents, the boxes in its title bar (the frame's above the
    client area) and in its client area, in the whole picture."""
    left, right, top, bottom = map(int, extents.split())
    title = [row[left:w - right] for row in px[:top]]
    client = [row[left:w - right] for row in px[top:h - bottom]]
    return (left, right, top, bottom), boxes_in(title, left, 0), boxes_in(client, left, top)


def ssim_of(a, b):
    grey_a = [[(299 * r + 587 * g + 114 * bl) / 1000 for r, g, bl in row] for row in a[2]]
    grey_b = [[(299 * r + 587 * g + 114 * bl) / 1000 for r, g, bl in row] for row in b[2]]
    return ssim((a[0], a[1], grey_a), (b[0], b[1], grey_b))


def compare_framed(reference, plorvik, rextents, pextents, corners=0):
    failures = []
    ours = framed_pixels(plorvik, corners, reference)
    theirs = framed_pixels(reference)
    rsize, psize = theirs[:2], ours[:2]
    rframe, rtitle, rclient = framed_parts(*theirs, rextents)
    pframe, ptitle, pclient = framed_parts(*ours, pextents)
    if corners:
        print(f"the frame's top corners ({corners}x{corners} px) left out")
    print(f"desktop's window {rsize[0]}x{rsize[1]}, frame {rframe}; title bar {rtitle}; "
          f"client area {rclient}")
    print(f"plorvik's window {psize[0]}x{psize[1]}, frame {pframe}; title bar {ptitle}; "
          f"client area {pclient}")
    if rsize != psize or rframe != pframe:
        failures.append(f"window in its frame {psize[0]}x{psize[1]} px, frame (left, right, top, "
                        f"bottom) {pframe}; the desktop's {rsize[0]}x{rsize[1]}, {rframe}")
    for where, rboxes, pboxes in (("title bar", rtitle, ptitle), ("client area", rclient, pclient)):
        if len(rboxes) != len(pboxes):
            failures.append(f"{len(pboxes)} boxes in the {where}, the desktop's {len(rboxes)}: "
                            f"{pboxes}, the desktop's {rboxes}")
            continue
        for number, (r, p) in enumerate(zip(rboxes, pboxes), 1):
            if any(abs(u - v) > FRAMED_BOX_TOLERANCE for u, v in zip(r, p)):
                failures.append(f"box {number} of the {where} at {p}, the desktop's at {r} (x, y, "
                                f"width, height; at most {FRAMED_BOX_TOLERANCE} px apart)")
    if rsize == psize:
        apart = [diff(p, q) for ra, rb in zip(theirs[2], ours[2]) for p, q in zip(ra, rb)]
        print(f"pixels apart: {sum(d > 0 for d in apart)} of {len(apart)}, by at most "
              f"{max(apart)}/255")
    similarity = ssim_of(theirs, ours)
    print(f"structural similarity {similarity:.4f}")
    if similarity < FRAMED_SSIM_MIN:
        failures.append(f"structural similarity {similarity:.4f} to the desktop's, under "
                        f"{FRAMED_SSIM_MIN}")
    return failures


def background(path):
    w, h, px = load(path)
    return Counter(c for row in px[MARGIN:h - MARGIN] for c in row[MARGIN:w - MARGIN]).most_common(1)[0][0]


def main():
    if sys.argv[1] == "--focus":
        failures = compare_focus(sys.argv[2], sys.argv[3])
        for failure in failures:
            print("FAIL: " + failure, file=sys.stderr)
        sys.exit(1 if failures else 0)
    if sys.argv[1] == "--framed":
        corners = int(sys.argv[7]) if sys.argv[6:7] == ["--corners"] else 0
        failures = compare_framed(*sys.argv[2:6], corners)
        for failure in failures:
            print("FAIL: " + failure, file=sys.stderr)
        sys.exit(1 if failures else 0)
    if sys.argv[1] == "--same-background":
        window, reference = background(sys.argv[2]), background(sys.argv[3])
        print(f"background {hexof(window)}, the desktop's {hexof(reference)}")
        sys.exit(0 if diff(window, reference) <= COLOUR_TOLERANCE else 1)
    reference, plorvik = Message(sys.argv[1], "desktop's"), Message(sys.argv[2], "plorvik's")
    print(reference.describe())
    print(plorvik.describe())
    failures = []
    for what in ("bg", "text"):
        a, b = getattr(reference, what), getattr(plorvik, what)
        if diff(a, b) > COLOUR_TOLERANCE:
            name = "background" if what == "bg" else "text colour"
            failures.append(f"{name} {hexof(b)}, the desktop's {hexof(a)} "
                            f"(differs by {diff(a, b)}/255, at most {COLOUR_TOLERANCE})")
    rw, rh = reference.text_box[2:]
    pw, ph = plorvik.text_box[2:]
    if abs(rw - pw) > 2 or abs(rh - ph) > 1:
        failures.append(f"text drawn {pw}x{ph} px, the desktop's {rw}x{rh} px: another font or "
                        f"size (at most 2 px wider or narrower, 1 px taller or shorter)")
    elif "--same-rasteriser" in sys.argv:
        a, b = reference.coverage(), plorvik.coverage()
        w, h = min(rw, pw), min(rh, ph)
        mean = sum(abs(a[j][i] - b[j][i]) for j in range(h) for i in range(w)) / (w * h)
        print(f"text coverage differs by {mean:.3f} on average")
        if mean > FONT_TOLERANCE:
            failures.append(f"text's glyphs differ from the desktop's by {mean:.3f} in coverage "
                            f"(at most {FONT_TOLERANCE}): another font")
    if reference.icon and not plorvik.icon:
        failures.append("no icon beside the text")
    elif reference.icon:
        (rw, rh), (pw, ph) = reference.icon[2:], plorvik.icon[2:]
        if abs(rw - pw) > ICON_SIZE_TOLERANCE or abs(rh - ph) > ICON_SIZE_TOLERANCE:
            failures.append(f"icon drawn {pw}x{ph} px, the desktop's {rw}x{rh} px (at most "
                            f"{ICON_SIZE_TOLERANCE} px larger or smaller)")
        a, b = reference.icon_pixels(), plorvik.icon_pixels()
        squares = [(p - q) ** 2 for ra, rb in zip(a, b) for ca, cb in zip(ra, rb)
                   for p, q in zip(ca, cb)]
        rms = (sum(squares) / len(squares)) ** 0.5
        print(f"icon differs by {rms:.1f}/255 (root mean square at 32x32)")
        if rms > ICON_TOLERANCE:
            failures.append(f"icon differs from the desktop's by {rms:.1f}/255 at 32x32 "
                            f"(at most {ICON_TOLERANCE}): another icon or theme")
    if "--buttons" in sys.argv:
        for face in reference.faces:
            if not any(diff(face, other) <= COLOUR_TOLERANCE for other in plorvik.faces):
                failures.append(f"no button face of the desktop's {hexof(face)}; plorvik's: "
                                f"{' '.join(map(hexof, plorvik.faces)) or 'none'}")
        if reference.button_icons and all(reference.button_icons) and not (
                plorvik.button_icons and all(plorvik.button_icons)):
            failures.append(f"{sum(plorvik.button_icons)} of {len(plorvik.button_icons)} "
                            f"buttons with an icon; the desktop's all")
        # the same icon on each button: Breeze's differ in colour (a dark tick, a red bar, a
        # dark crossed circle), where the ink of one icon drawn twice is the same
        for number, (ours, theirs) in enumerate(zip(plorvik.button_inks,
                                                    reference.button_inks), 1):
            if ours and theirs and diff(ours, theirs) > ICON_TOLERANCE:
                failures.append(f"button {number}'s icon drawn in {hexof(ours)}, the desktop's "
                                f"in {hexof(theirs)}: another icon")
    if "--alert" in sys.argv:
        failures += compare_alerts(sys.argv[1], sys.argv[2])
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


main()
