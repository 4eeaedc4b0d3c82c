#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the time from exec to the first painted frame goes, for plorvik beside the bare Qt
# window, plorvik's layout in plain Qt and the bare QMessageBox: each is started RUNS times under `perf record` (sampling
# at 5 kHz with DWARF call stacks), and bench/profile.py puts every sample of the main thread
# into a phase by its call stack. Prints the table (Markdown) on standard output.
#   bench/profile.sh [--machine lean|fonts|busy] [--runs N]
# perf slows the programs down (it copies every sampled stack), so the phases' shares count,
# not their sum: the benchmark measures the time itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
machine=lean
runs=7
hz=5000
while [ $# -gt 0 ]; do
    case $1 in
    --machine) machine=$2; shift ;;
    --runs) runs=$2; shift ;;
    *) echo "usage: $0 [--machine lean|fonts|busy] [--runs N]" >&2; exit 2 ;;
    esac
    shift
done

"$root/scripts/setup.sh" profile >&2
build=${PLORVIK_BENCH_BUILD:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --parallel 1 --target bench_tools >&2

work_cache=${PLORVIK_BENCH_CACHE:-$build}
source "$root/bench/machine.sh"
machine_start "$machine"

# Runs one program under perf until its window has been drawn, then ends it.
profile_one() {
    local title=$1 out=$2 perf_pid child
    shift 2
    perf record -q -F "$hz" --call-graph dwarf,32768 -o "$out.data" -- "$@" >/dev/null 2>&1 &
    perf_pid=$!
    xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null
    # drawing follows mapping at once; this leaves it time to, under perf's slow-down
    sleep 0.5
    child=$(pgrep -P "$perf_pid" | head -n1)
    kill "$child"
    wait "$perf_pid" || true
    perf script -i "$out.data" --show-task-events -F comm,tid,time,event,ip,sym >"$out.txt" \
        2>/dev/null
    rm -f "$out.data"
}

mkdir -p "$work/plorvik" "$work/qt-window" "$work/qt-layout" "$work/qt-box"
for run in $(seq "$runs"); do
    profile_one plorvik "$work/plorvik/$run" "$build/app/plorvik"
    profile_one plorvik "$work/qt-window/$run" "$build/bench/bench_qt_window"
    profile_one plorvik "$work/qt-layout/$run" "$build/bench/bench_qt_layout"
    profile_one Confirm "$work/qt-box/$run" "$build/bench/bench_qt_box"
    echo "run $run of $runs done" >&2
done

echo "Machine: $(machine_describe "$machine")"
echo
python3 "$root/bench/profile.py" "$hz" plorvik="$work/plorvik" qt-window="$work/qt-window" \
    qt-layout="$work/qt-layout" qt-box="$work/qt-box"
