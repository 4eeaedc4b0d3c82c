# SPDX-License-Identifier: MIT
# Waiting on a condition, for every script that runs a session: one clock, the shell's own in
# microseconds ($EPOCHREALTIME), so that a span of one second is one second and not whatever is
# left of the current one. Source it.

# The deadlines of a session on that clock, each named for what it waits for, in seconds; the
# cases' own are in tests/e2e/lib.sh.
deadline_server=30      # an X server, or openbox on it, takes clients
deadline_desktop=60     # a desktop's window manager, compositor or panel comes up
deadline_process_ends=5 # a process asked to end has ended (else it is killed outright)

# Polls a command until it succeeds, or fails once the span (whole seconds) has passed since the
# first look; the last look is taken at the end of the span. On failure it says on standard error
# what it waited for and what the command said at its last look.
wait_for() {
    local span=$1 start now seen
    shift
    seen="${TMPDIR:-/tmp}/plorvik-wait.$BASHPID"
    start=${EPOCHREALTIME//[.,]/}
    while :; do
        now=${EPOCHREALTIME//[.,]/} # taken before the look, so that the last look is at the end
        if "$@" >"$seen" 2>&1; then
            rm -f "$seen"
            return 0
        fi
        [ $((now - start)) -lt $((span * 1000000)) ] || break
        sleep 0.02
    done
    {
        echo "waited ${span}s for: $*"
        [ ! -s "$seen" ] || tail -n 5 "$seen" | sed 's/^/    it said last: /'
    } >&2
    rm -f "$seen"
    return 1
}
