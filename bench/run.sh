#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures plorvik against its floors and peers on a private X server with openbox and prints
# the table (Markdown) on standard output.
#   bench/run.sh                    builds a release plorvik into build-bench, 1 warm-up, 15 rounds
#   bench/run.sh --machine fonts    on a machine with a full desktop's fonts, or busy (see
#                                   machine.sh); lean, the machine as it is, by default
#   bench/run.sh --desktop XFCE     plorvik also as it starts on that desktop (XDG_CURRENT_DESKTOP),
#                                   measured alongside: on XFCE, X-Cinnamon, MATE or Budgie its
#                                   messages are drawn by GTK 3
#   bench/run.sh --rounds 3 ...     other options go to the probe (see plorvik-bench's usage)
#   bench/run.sh --smoke --plorvik BIN --tools DIR
#                                   one short round with programs already built (CTest)
# PLORVIK_BENCH_TRACE=1 makes the probe print every X event it sees, for a run that fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

smoke=0
machine=lean
desktop=
plorvik=
tools=
probe_args=()
while [ $# -gt 0 ]; do
    case $1 in
    --smoke) smoke=1 ;;
    --plorvik) plorvik=$2; shift ;;
    --tools) tools=$2; shift ;;
    --machine) machine=$2; shift ;;
    --desktop) desktop=$2; shift ;;
    *) probe_args+=("$1") ;;
    esac
    shift
done

if [ -z "$plorvik" ]; then
    "$root/scripts/setup.sh" >&2
    build=${PLORVIK_BENCH_BUILD:-$root/build-bench}
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
    cmake --build "$build" --parallel 1 --target bench_tools >&2
    plorvik=$build/app/plorvik
    tools=$build/bench
fi
[ -n "$tools" ] || tools=$(dirname "$plorvik")/../bench

work_cache=${PLORVIK_BENCH_CACHE:-${PLORVIK_BENCH_BUILD:-$root/build-bench}}
source "$root/bench/machine.sh"
machine_start "$machine"

if [ -n "$desktop" ]; then
    # env adds its own exec, well under a millisecond.
    probe_args+=(--extra "plorvik-${desktop,,}=env XDG_CURRENT_DESKTOP=$desktop $plorvik")
fi
if [ "$smoke" -eq 1 ]; then
    probe_args=(--rounds 1 --warmup 0 --cycles 3 --leak-at 5,20 "${probe_args[@]}")
fi

status=0
"$tools/plorvik-bench" --plorvik "$plorvik" --qt-window "$tools/bench_qt_window" \
    --qt-layout "$tools/bench_qt_layout" --qt-box "$tools/bench_qt_box" --xlib "$tools/bench_xlib" --log "$work/programs.log" \
    "${probe_args[@]}" >"$work/table.md" &
session_track $!
wait $! || status=$?
echo "Machine: $(machine_describe "$machine")"
echo
cat "$work/table.md"
if [ "$status" -ne 0 ]; then
    echo "--- output of the programs measured (last lines)" >&2
    tail -n 40 "$work/programs.log" >&2 || true
    exit "$status"
fi

if [ "$smoke" -eq 1 ]; then
    # Every program must have a row: a table with holes means a measurement went missing.
    # A peer this system lacks has its row too, saying so.
    for name in plorvik qt-window qt-layout xlib-window qt-box xlib-box zenity yad gxmessage kdialog; do
        grep -q "^| launch: mapped (ms) | $name |" "$work/table.md" ||
            { echo "no launch figure for $name" >&2; exit 1; }
    done
    for name in plorvik qt-window qt-layout xlib-window; do
        grep -q "^| Create: warm (ms) | $name |" "$work/table.md" ||
            { echo "no Create figure for $name" >&2; exit 1; }
    done
    grep -q "^| RSS growth" "$work/table.md" || { echo "no memory growth figure" >&2; exit 1; }
    # plorvik's start against both Qt floors and the raw Xlib window, read off the same run
    grep -Eq "^\| launch: drawn \(ms\) \| plorvik \|( [0-9.]+ \|){3} [0-9.]+× \| [0-9.]+× \| \+-?[0-9.]+ ms \|" \
        "$work/table.md" || { echo "no launch ratios for plorvik" >&2; exit 1; }
    # and round by round, with the spread of the rounds
    grep -Eq "^\| plorvik \|( [0-9.]+× \| [0-9.]+–[0-9.]+× \|){2}" "$work/table.md" ||
        { echo "no round-by-round ratio for plorvik" >&2; exit 1; }
    [ "$machine_font_count" -gt 0 ] || { echo "no fonts counted" >&2; exit 1; }
fi
