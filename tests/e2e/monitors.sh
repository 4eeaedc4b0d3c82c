#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# plorvik on a screen of two monitors side by side, with a monitor unplugged, changed or gone
# while the message is up or before it is asked for. Xvfb's RandR monitors stand in for them.
# Usage: monitors.sh DESKTOP   (none: no window manager; or a desktop of the matrix)
# Exits 77 when the desktop cannot run on this machine, or cannot run on such a screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../../scripts/desktops.sh"

desktop=$1
# two monitors of the usual size side by side
screen_width=$((2 * monitor_width)) screen_height=$monitor_height
LEFT="0 0 $monitor_width $monitor_height" RIGHT="$monitor_width 0 $monitor_width $monitor_height"

# Sets a monitor: NAME "X Y W H" [OUTPUT]. The left one holds the screen's one output, so that
# no monitor of the output's own stands beside the two.
set_monitor() {
    local x y w h
    read -r x y w h <<<"$2"
    xrandr --delmonitor "$1" >/dev/null 2>&1 || true
    xrandr --setmonitor "$1" "$w/338x$h/270+$x+$y" "${3:-none}" >/dev/null
}
two_monitors() {
    set_monitor left "$LEFT" screen
    set_monitor right "$RIGHT"
}
xvfb_ready=two_monitors

# True if the window's frame lies wholly within "X Y W H".
within() {
    local x y w h ax ay aw ah
    read -r x y w h < <(frame_geometry "$1")
    read -r ax ay aw ah <<<"$2"
    [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] &&
        [ $((y + h)) -le $((ay + ah)) ]
}

# The monitors there are, as "X Y W H" a line.
monitors() {
    xrandr --listmonitors | sed -n 's|^ *[0-9]*: [^ ]* \([0-9]*\)/[0-9]*x\([0-9]*\)/[0-9]*+\([0-9]*\)+\([0-9]*\).*|\3 \4 \1 \2|p'
}

on_a_monitor() {
    local monitor
    while read -r monitor; do
        within "$1" "$monitor" && return 0
    done < <(monitors)
    return 1
}

expect_within() { # expect_within WHAT ID "X Y W H" or "a monitor"
    if [ "$3" = "a monitor" ]; then
        wait_for "$deadline" on_a_monitor "$2" && return 0
    else
        wait_for "$deadline" within "$2" "$3" && return 0
    fi
    fail "$1 not wholly on $3: frame $(frame_geometry "$2"), monitors $(monitors | tr '\n' ';')"
}

# press ID KEY STEP: types the key once the window has the focus, as a user who waits to see it
# there; nothing gives it the focus.
press() {
    wait_for "$deadline" has_focus "$1" || fail "$3: no focus on window $1 for $2"
    xdotool key --clearmodifiers "$2"
}

# Create by keyboard (the focus stays on Create); the message comes up.
create() {
    echo "$1"
    dialog=$(create_by_key "$main" space Confirm)
}

# Return closes the message; the main window comes back, with the focus, wholly on $2.
dismiss() {
    press "$dialog" Return "$1"
    wait_for "$deadline" is_gone "$dialog" || fail "$1: Return left the message open"
    wait_for "$deadline" is_viewable "$main" || fail "$1: main window did not come back"
    expect_within "$1: main window" "$main" "$2"
    wait_for "$deadline" has_focus "$main" || fail "$1: no focus on the main window"
}

# Puts the main window on the right monitor, as a user drags it there, and waits until it
# stands there.
onto_right() {
    local x y w h rx ry rw rh
    read -r x y w h < <(frame_geometry "$main")
    read -r rx ry rw rh <<<"$RIGHT"
    xdotool windowmove "$main" $((rx + rw - w - 60)) $((ry + rh - h - 80))
    expect_within "dragged main window" "$main" "$RIGHT"
}

case $desktop in
none)
    start_x --no-wm
    ;;
*-wayland)
    skip "$desktop: a Wayland compositor's monitors are its own, not to be unplugged from outside"
    ;;
*)
    start_desktop "$desktop" || skip "$desktop: $desktop_unavailable"
    window_manager=yes
    # Xvfb has one output, which only the left monitor can hold. A window manager that counts
    # only monitors with an output (xfwm4, through GTK) takes the screen for half its size and
    # keeps windows off the right monitor: such a screen is not one it can run on.
    geometry=$(xprop -root _NET_DESKTOP_GEOMETRY | sed -n 's/.* = //p' | tr -d ' ')
    [ -z "$geometry" ] || [ "$geometry" = "$screen_width,$screen_height" ] ||
        skip "$desktop declares a desktop of $geometry on a screen of" \
            "${screen_width}x$screen_height: it sees only the monitor that holds Xvfb's one output"
    ;;
esac
echo "desktop: $desktop, window manager $(wm_name || echo none), monitors: $(monitors | tr '\n' ';')"

start_plorvik
main=$(await_main)
expect_within "main window at start" "$main" "a monitor"
press "$main" Tab start # onto Create

# Nothing changes: the message stands on the window's monitor, the window comes back in place.
onto_right
placed=$(client_geometry "$main")
create "two monitors"
expect_within "message" "$dialog" "$RIGHT"
press "$dialog" Return "two monitors"
wait_for "$deadline" is_viewable "$main" || fail "main window did not come back"
wait_for "$deadline" stands_at "$main" "$placed" ||
    fail "main window at $(client_geometry "$main"), was $placed"

# The window's monitor unplugged while the message is up.
create "unplugged"
xrandr --delmonitor right >/dev/null
expect_within "message, its monitor unplugged" "$dialog" "$LEFT"
dismiss "unplugged" "$LEFT"
screenshot "$main" "monitors-$desktop-unplugged"

# The window's monitor made smaller while the message is up.
set_monitor right "$RIGHT"
onto_right
create "smaller"
set_monitor right "$monitor_width 0 800 600"
dismiss "smaller" "a monitor"

# The window's monitor gone before Create: the message stands on one that is there.
set_monitor right "$RIGHT"
onto_right
xrandr --delmonitor right >/dev/null
create "gone before"
expect_within "message" "$dialog" "$LEFT"
dismiss "gone before" "$LEFT"

exit_by_click
echo "PASS: $desktop"
