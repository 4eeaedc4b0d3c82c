#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A test session cannot meet another one on the same machine, whatever /tmp each has. Another
# session's X server (as one in another root file system or container would) holds a display
# number in the machine's network namespace, with a /tmp of its own, so that only its abstract
# socket shows here; this session then takes the very same number for its own X server and must
# get a server of its own there, which plorvik runs on, while the other server stays as it was.
# Usage: isolation.sh isolation. Exits 77 where the session cannot have a network namespace of
# its own here.
set -euo pipefail

source "$(dirname "$0")/../../scripts/wait.sh"

abstract_display() {
    grep -q "@/tmp/.X11-unix/X$1\$" /proc/net/unix
}

alive() {
    kill -0 "$1" 2>/dev/null
}

# Up, or gone: the server has its abstract socket, or has ended (its number was taken meanwhile).
settled() {
    abstract_display "$1" || ! alive "$2"
}

# Outside the session yet: another X server on a number that neither this /tmp nor the machine's
# abstract sockets hold. Once it is up, its lock file and its socket file go from this /tmp, so
# that here it looks as a server with a /tmp of its own does, in another root file system or
# container: its abstract socket is all that shows. Exports its number and its process id, for
# the session to find.
hold_display_outside() {
    local other other_pid other_log
    other_log=$(mktemp)
    for ((other = 50; other < 100; other++)); do
        [ ! -e "/tmp/.X$other-lock" ] && ! abstract_display "$other" || continue
        Xvfb ":$other" -screen 0 640x480x24 -nolisten tcp >"$other_log" 2>&1 &
        other_pid=$!
        wait_for "$deadline_server" settled "$other" "$other_pid" || { cat "$other_log" >&2; exit 1; }
        alive "$other_pid" && break
    done
    alive "${other_pid:-0}" || { cat "$other_log" >&2; echo "no display number for another server" >&2; exit 1; }
    rm -f "$other_log" "/tmp/.X$other-lock" "/tmp/.X11-unix/X$other"
    export OTHER_DISPLAY=$other OTHER_PID=$other_pid
}

[ -n "${PLORVIK_SESSION_NETWORK:-}" ] || hold_display_outside
source "$(dirname "$0")/lib.sh"

# The other server answers in the machine's namespace, at its own size.
other_size() {
    nsenter --net="/proc/$OTHER_PID/ns/net" xdpyinfo -display ":$OTHER_DISPLAY" |
        sed -n 's/^  dimensions: *\([0-9x]*\) .*/\1/p'
}

# The session's own server, on the number the other one holds outside, takes plorvik, and the
# other server stays as it was.
case_isolation() {
    local size plorvik main
    session_track "$OTHER_PID"
    [ "$PLORVIK_SESSION_NETWORK" = private ] || skip "no network namespace of the session's own here"
    [ "$(other_size)" = 640x480 ] || fail "the other server does not answer: $(other_size)"
    session_display=$OTHER_DISPLAY start_x
    [ "$DISPLAY" = ":$OTHER_DISPLAY" ] || fail "the session's server is on $DISPLAY, not :$OTHER_DISPLAY"
    size=$(xdpyinfo | sed -n 's/^  dimensions: *\([0-9x]*\) .*/\1/p')
    [ "$size" = "${screen_width}x${screen_height}" ] ||
        fail "the session reached another server: $size, its own is ${screen_width}x${screen_height}"
    start_plorvik
    plorvik=$!
    main=$(await_main)
    await_focus "$main" "no focus at start"
    [ "$(other_size)" = 640x480 ] || fail "the other server is gone: $(other_size)"
    exit_by_click "$main" "$plorvik"
    echo "a session of its own on display :$OTHER_DISPLAY, which another server holds outside"
}

run_case "$@"
