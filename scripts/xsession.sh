# SPDX-License-Identifier: MIT
# A private X session for the scripts that need one: the end-to-end tests, the package test and
# the benchmark. Source it. It makes a scratch folder, $session_dir, and when the script exits it
# ends every process handed to session_track, runs the commands in session_cleanups and removes
# the folder. It starts Xvfb and openbox; the other desktops the tests run on are in
# scripts/desktops.sh.

# A session that sets session_network=private before sourcing this runs in a network namespace of
# its own, so that no other session on the machine can reach its servers, nor it theirs. An X
# server on Linux listens on an abstract socket (@/tmp/.X11-unix/X<n>) beside its file in /tmp,
# and X clients try the abstract one first; a session bus or an accessibility bus listening on
# "unix:tmpdir" is abstract too. Abstract sockets belong to the network namespace, not to /tmp:
# a session in another root file system or container, with a /tmp of its own, still meets them.
# The sourcing script is run again inside the namespace, with its arguments; the session needs
# no network. Where no namespace can be made (not root, and no user namespaces), it runs as it
# is, and says so.
if [ "${session_network:-}" = private ] && [ -z "${PLORVIK_SESSION_NETWORK:-}" ]; then
    export PLORVIK_SESSION_NETWORK=private
    if [ "$(id -u)" -eq 0 ]; then
        session_unshare=(unshare --net --)
    else
        session_unshare=(unshare --user --map-current-user --net --)
    fi
    if "${session_unshare[@]}" true 2>/dev/null; then
        exec "${session_unshare[@]}" "$BASH" "$0" "$@"
    fi
    echo "xsession.sh: no network namespace of its own; the session shares the machine's" >&2
    PLORVIK_SESSION_NETWORK=shared
fi

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
session_dir=$(mktemp -d)
session_pids=()
session_cleanups=()

session_track() {
    session_pids+=("$1")
}

# True once the process has ended: gone, or a zombie that only waits to be reaped.
session_ended() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$(echo "${stat##*) }" | cut -d' ' -f1)" = Z ]
}

# Ends every tracked process: asked to end, and killed outright where it has not within a few
# seconds. A program may hang on its way out once the X server it drew on is gone (xfce4-panel
# 4.20 on Debian 13 does, now and then): waited on for ever, it would hold the session, and the
# test, until CTest's time limit.
session_stop() {
    local pid
    for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${session_pids[@]}"; do
        wait_for "$deadline_process_ends" session_ended "$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    session_pids=()
}

# Lets go of what the session's programs mounted in its folder: the desktop portal's document
# store, a FUSE file system that the session bus may start in the runtime folder.
session_unmount() {
    local mount
    while read -r mount; do
        fusermount3 -uz "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
    done < <(awk -v dir="$session_dir/" 'index($2, dir) == 1 { print $2 }' /proc/self/mounts)
}

session_end() {
    local status=$? cleanup
    session_stop
    for cleanup in "${session_cleanups[@]}"; do eval "$cleanup" || status=1; done
    session_unmount
    rm -rf "$session_dir"
    exit "$status"
}
trap session_end EXIT
trap 'exit 143' TERM INT HUP

# A session bus of the session's own, as a desktop starts one, in DBUS_SESSION_BUS_ADDRESS; it
# ends with the session.
start_session_bus() {
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
    export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
    session_cleanups+=("kill ${bus##*$'\n'} 2>/dev/null")
}

# One monitor, in pixels, of a size common on desktops. Every session's screen is one such
# monitor, unless a script sets screen_width and screen_height before it starts one.
monitor_width=1280 monitor_height=1024
: "${screen_width:=$monitor_width}" "${screen_height:=$monitor_height}"

# Starts Xvfb (the screen above, 24 bits, no TCP) and exports DISPLAY. Then it runs $xvfb_ready,
# if set: before any window manager starts. Its display number is one that no other X server
# here holds, in any network namespace: each server compiles its keyboard map into a file named
# by its number (/var/lib/xkb/server-N.xkm), and two of one number starting at once, each in a
# namespace of its own where the number looks free, would write that file together and one
# would fail to start; and a client whose own server is not up yet falls back from the abstract
# socket to the one in /tmp/.X11-unix, another server's where the number is shared. The session
# holds its number by the lock file an X server takes (Xvfb takes none when it says its number
# by -displayfd, as it does here, to say that it takes clients). A script that sets
# session_display gets that number, as a server started by a compositor is given one.
start_xvfb() {
    local file="$session_dir/display" fd number pid
    for number in ${session_display:-$(seq 20 199)}; do
        lock_display "$number" || [ -n "${session_display:-}" ] || continue
        exec {fd}>"$file"
        # -noreset: clients come and go, and a server that resets whenever its last client
        # leaves would turn the next one away while it connects.
        Xvfb ":$number" -displayfd "$fd" -screen 0 "${screen_width}x${screen_height}x24" \
            -nolisten tcp -noreset >"$session_dir/xvfb.log" 2>&1 &
        pid=$!
        session_track "$pid"
        exec {fd}>&-
        wait_for "$deadline_server" xvfb_settled "$file" "$pid" || break
        [ ! -s "$file" ] || break
        # its sockets are another server's, one that holds no lock file here
        grep -q 'already' "$session_dir/xvfb.log" || break
    done
    [ -s "$file" ] || { cat "$session_dir/xvfb.log" >&2; echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$file")"
    wait_for "$deadline_server" xdpyinfo || { echo "Xvfb on $DISPLAY takes no clients" >&2; return 1; }
    # The first key typed through XTEST switches the server's keyboard to XTEST's own, which the
    # server announces as a new keyboard map; openbox then drops and takes again every key grab,
    # and a key that comes in between reaches the focused window instead of its binding (a
    # case's first Alt+F4 did nothing, 1 time in 150 under load). Typed here, before any window
    # manager takes grabs, that switch is over.
    xdotool key shift || { echo "no key could be typed on $DISPLAY" >&2; return 1; }
    [ -z "${xvfb_ready:-}" ] || $xvfb_ready
}

# Holds display number N for the session, by an X server's lock file naming the session's
# process, unless a live process holds it already; a lock left by one that has ended is taken
# over. The lock goes with the session.
lock_display() {
    local lock="/tmp/.X$1-lock" holder
    for _ in 1 2; do
        if (set -o noclobber && printf '%10d\n' "$$" >"$lock") 2>/dev/null; then
            session_cleanups+=("rm -f '$lock'")
            return 0
        fi
        holder=$(tr -d ' ' <"$lock" 2>/dev/null) || holder=
        # a lock being written, or one whose process lives, holds the number
        case $holder in '' | *[!0-9]*) return 1 ;; esac
        ! kill -0 "$holder" 2>/dev/null || return 1
        rm -f "$lock"
    done
    return 1
}

# True once an Xvfb has said it takes clients (its display file written), or has ended.
xvfb_settled() {
    [ -s "$1" ] || session_ended "$2"
}

# The work area as "X Y W H": the whole screen where the window manager names none.
work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA | sed -n 's/.* = //p' | tr -d , | awk '{print $1, $2, $3, $4}')
    [ -n "$area" ] ||
        area="0 0 $(xdpyinfo | sed -n 's/^  dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p')"
    echo "$area"
}

# Starts openbox with a home of its own and waits until it manages windows.
start_openbox() {
    mkdir -p "$session_dir/openbox"
    HOME="$session_dir/openbox" openbox >"$session_dir/openbox.log" 2>&1 &
    session_track $!
    # openbox names its theme once it has loaded it and is about to manage windows
    wait_for "$deadline_server" bash -c 'xprop -root _OB_THEME | grep -q =' ||
        { echo "openbox did not start" >&2; return 1; }
}
