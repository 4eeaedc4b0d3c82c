#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Where a Qt program's start-up time goes, from `perf script` output of perf record runs.

Each sample of the main thread between exec and the end of the first paint is put in the first
phase whose pattern matches a frame of its call stack; the time the main thread was not running
(waiting on the X server, the window manager, the disk) is what remains of the wall time.

usage: profile.py HZ NAME=DIR ...   (each DIR holds one `perf script` text per run, sampled
                                   at HZ)
Prints a Markdown table: milliseconds per phase, the median over the runs, per program.
"""
import os
import re
import statistics
import sys

# Everything before main() is the dynamic loader's: mapping and relocating the libraries and
# running their constructors. The rest is checked in this order; the first that matches any frame of a sample takes it. Lazy work (the
# font database is filled on the first text laid out) is named for what it is, not for who
# happened to ask first.
PHASES = [
    ("font database (fontconfig scan)", r"populateFontDatabase|^FcInit|FcConfigBuildFonts"),
    ("font matching and loading", r"QFontDatabasePrivate::(load|findFont)|fallbacksForFamily|"
     r"QFontEngineFT::init|^FT_|QFontconfigDatabase::fontEngine"),
    ("text shaping and glyphs", r"^hb_|QTextEngine::shape|QFontEngineFT::(loadGlyph|recalc)|"
     r"QFontEngine::.*Glyph"),
    ("platform plugin (xcb)", r"createPlatformIntegration|QXcbIntegration::QXcbIntegration|"
     r"QXcbConnection::QXcbConnection|QFactoryLoader"),
    ("accessibility", r"QAccessible|QSpiAccessible|AtSpi|setAccessible"),
    ("icons", r"^QIcon|QIconLoader|QImageReader|QPixmap::load|QSvg"),
    ("style", r"QStyleFactory|QApplication::setStyle|QStyle::polish|QProxyStyle::polish|"
     r"QFusionStyle::polish"),
    ("first paint", r"paintAndFlush|QWidgetRepaintManager::sync|QBackingStore::flush"),
    ("building the window", r"setupUi|Tplorvik::Tplorvik|^Window::Window|QWidget::QWidget|"
     r"QWidget::show|QWidget::setVisible|centreOnScreen|QWidget::create"),
    ("application object", r"QApplication::QApplication|QGuiApplication::QGuiApplication|"
     r"Application::Application"),
    ("events (expose, window manager)", r"QEventLoop::exec|processEvents"),
]
BEFORE_MAIN = "dynamic loading and library set-up"
OTHER = "other (and stacks perf could not unwind)"
IDLE_MS = 2.0  # no sample for this long: the thread waits
END_OF_FIRST_PAINT = re.compile(r"paintAndFlush")


def samples(path):
    """(time, tid, [frames outermost first]) of each sample, then (exec time, None, None)."""
    exec_time = None
    current = None
    header = re.compile(r"\S.*?\s(\d+)\s+([\d.]+):\s+(.*)")
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if not line.strip():
                continue
            if not line[0].isspace():
                if current:
                    yield current
                    current = None
                head = header.match(line)
                if not head:
                    continue
                tid, time, rest = int(head.group(1)), float(head.group(2)) * 1000.0, head.group(3)
                if "PERF_RECORD_COMM exec" in rest:
                    exec_time = time
                elif "PERF_RECORD" not in rest:
                    current = (time, tid, [])
            elif current:
                parts = line.split(None, 1)
                if len(parts) == 2:
                    name = re.sub(r"\s+\(.*\)$", "", parts[1].strip())
                    current[2].insert(0, re.sub(r"\+0x[0-9a-f]+$", "", name))
    if current:
        yield current
    yield exec_time, None, None


def paints(frames):
    return any(END_OF_FIRST_PAINT.search(f) for f in frames)


def profile(path, period_ms):
    """Milliseconds per phase of one run, and its wall time to the end of the first paint."""
    main = []
    exec_time = None
    pid = None
    for time, tid, frames in samples(path):
        if tid is None:
            exec_time = time
            continue
        if pid is None:
            pid = tid  # the first sample is the main thread's, right after exec
        if tid == pid:
            main.append((time, frames))
    if exec_time is None or not main:
        raise SystemExit(f"{path}: no exec or no samples")
    # The first frame is painted when the first paint ends: at the first sample after it that
    # perf unwound up to main() and that is not painting (a stack cut short says nothing), or
    # where the main thread went idle.
    first = next((i for i, (_, frames) in enumerate(main) if paints(frames)), None)
    if first is None:
        raise SystemExit(f"{path}: no paint seen")
    end = main[-1][0] + period_ms
    for (before, _), (time, frames) in zip(main[first:], main[first + 1:]):
        if time - before > IDLE_MS:
            end = before + period_ms
            break
        if "main" in frames and not paints(frames):
            end = time
            break
    # main() starts at its first sample; perf cannot always unwind a stack up to main(), so
    # later samples without it are not taken for the loader's.
    in_main = [time for time, frames in main if "main" in frames]
    started = in_main[0] if in_main else end
    spent = {BEFORE_MAIN: 0.0}
    spent.update({name: 0.0 for name, _ in PHASES})
    spent[OTHER] = 0.0
    for time, frames in main:
        if time >= end:
            break
        if time < started:
            spent[BEFORE_MAIN] += period_ms
            continue
        for name, pattern in PHASES:
            if any(re.search(pattern, f) for f in frames):
                spent[name] += period_ms
                break
        else:
            spent[OTHER] += period_ms
    wall = end - exec_time
    spent["not running (waiting)"] = max(0.0, wall - sum(spent.values()))
    spent["total (exec to first frame)"] = wall
    return spent


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    period_ms = 1000.0 / float(sys.argv[1])
    programs = []
    for arg in sys.argv[2:]:
        name, folder = arg.split("=", 1)
        runs = [profile(os.path.join(folder, f), period_ms) for f in sorted(os.listdir(folder))]
        programs.append((name, runs))
    keys = [BEFORE_MAIN] + [name for name, _ in PHASES] + [OTHER, "not running (waiting)",
                                           "total (exec to first frame)"]
    print("| phase (ms, median of %d runs) | %s |" % (len(programs[0][1]),
                                                      " | ".join(n for n, _ in programs)))
    print("|---|" + "---:|" * len(programs))
    for key in keys:
        cells = [statistics.median(run[key] for run in runs) for _, runs in programs]
        print("| %s | %s |" % (key, " | ".join("%.1f" % c for c in cells)))


if __name__ == "__main__":
    main()
