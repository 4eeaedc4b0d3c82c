#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# plorvik on a screen of two monitors side by side, with a monitor unplugged, changed or gone
# while the message is up or before it is asked for. On X11, Xvfb's RandR monitors stand in for
# them; under mutter on Wayland, they are mutter's own, changed as GNOME's display settings
# change them.
# Usage: monitors.sh monitors DESKTOP   (none: no window manager; or a desktop of the matrix)
# Exits 77 when the desktop cannot run on this machine, or cannot run on such a screen.
source "$(dirname "$0")/lib.sh"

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

# mutter's display configuration, on the session bus, as GNOME's settings use it.
display_config() {
    gdbus call --session --dest org.gnome.Mutter.DisplayConfig \
        --object-path /org/gnome/Mutter/DisplayConfig \
        --method "org.gnome.Mutter.DisplayConfig.$1" "${@:2}"
}

# mutter's monitors laid out anew, as its display settings apply a layout: the left one as it
# was, and the right one plugged, turned upright (narrower than before: a virtual monitor has
# one mode, and no smaller one) or unplugged (left out), each in its own mode at scale 1.
mutter_right() {
    local state serial left left_mode right right_mode transform
    state=$(display_config GetCurrentState)
    serial=$(sed -n 's/^(uint32 \([0-9]*\),.*/\1/p' <<<"$state")
    # each monitor's connector and its first mode
    read -r left left_mode right right_mode < <(
        grep -o "(('[^']*', '[^']*', '[^']*', '[^']*'), \[('[^']*'" <<<"$state" |
            sed "s/^(('\([^']*\)'.*\[('\([^']*\)'$/\1 \2/" | tr '\n' ' '
        echo)
    local monitors="(0, 0, 1.0, uint32 0, true, [('$left', '$left_mode', @a{sv} {})])"
    case $1 in
    plugged) transform=0 ;;
    turned) transform=1 ;;
    unplugged) transform= ;;
    esac
    [ -z "$transform" ] || monitors+=", ($monitor_width, 0, 1.0, uint32 $transform, false,
        [('$right', '$right_mode', @a{sv} {})])"
    display_config ApplyMonitorsConfig "$serial" 1 "[$monitors]" "@a{sv} {}" >/dev/null
}

# kwin's outputs set as Plasma's display settings set them, through kwin's output management
# (kscreen-doctor): the right one enabled or disabled, and turned upright or not, as for mutter.
kwin_right() {
    local output=Virtual-1 settings=()
    case $1 in
    plugged) settings=("output.$output.enable" "output.$output.rotation.none"
        "output.$output.position.$monitor_width,0") ;;
    turned) settings=("output.$output.rotation.left" "output.$output.position.$monitor_width,0") ;;
    unplugged) settings=("output.$output.disable") ;;
    esac
    HOME="$session_dir/desktop-home" WAYLAND_DISPLAY=$wayland_socket QT_QPA_PLATFORM=wayland \
        timeout "$deadline_monitors" kscreen-doctor "${settings[@]}" \
        >"$session_dir/kscreen-doctor.log" 2>&1 ||
        fail "kscreen-doctor did not set the outputs: $(tail -n 3 "$session_dir/kscreen-doctor.log")"
}

# The right monitor plugged in as at first, made smaller, or unplugged; it returns once the
# screen's monitors are so.
right_monitor() { # right_monitor DESKTOP plugged|smaller|unplugged
    local desktop=$1 right turned="$monitor_width 0 $monitor_height $monitor_width"
    shift
    if [ "$desktop" = mutter-wayland ] || [ "$desktop" = kwin-wayland ]; then
        case $1 in
        plugged) right=$RIGHT ;;
        smaller) right=$turned ;;
        unplugged) right= ;;
        esac
        "${desktop%-wayland}_right" "${1/smaller/turned}"
    else
        case $1 in
        plugged) right=$RIGHT ;;
        smaller) right="$monitor_width 0 800 600" ;;
        unplugged) right= ;;
        esac
        if [ -n "$right" ]; then set_monitor right "$right"; else xrandr --delmonitor right >/dev/null; fi
    fi
    wait_for "$deadline_monitors" monitors_are "$LEFT" ${right:+"$right"} ||
        fail "the right monitor not $1: monitors $(monitors | tr '\n' ';')"
}

# True if the monitors are those given, "X Y W H" each, in any order.
monitors_are() {
    [ "$(monitors | sort)" = "$(printf '%s\n' "$@" | sort)" ]
}

# True if the window's frame lies wholly within "X Y W H".
within() {
    local x y w h ax ay aw ah
    read -r x y w h < <(frame_geometry "$1")
    read -r ax ay aw ah <<<"$2"
    [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] &&
        [ $((y + h)) -le $((ay + ah)) ]
}

# The monitors there are, as "X Y W H" a line (XWayland under kwin says their size in
# millimetres is -1).
monitors() {
    xrandr --listmonitors | sed -n 's|^ *[0-9]*: [^ ]* \([0-9]*\)/-*[0-9]*x\([0-9]*\)/-*[0-9]*+\([0-9]*\)+\([0-9]*\).*|\3 \4 \1 \2|p'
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
        wait_for "$deadline_window" on_a_monitor "$2" && return 0
    else
        wait_for "$deadline_window" within "$2" "$3" && return 0
    fi
    fail "$1 not wholly on $3: frame $(frame_geometry "$2"), monitors $(monitors | tr '\n' ';')"
}

# press ID KEY STEP: types the key once the window has the focus, as a user who waits to see it
# there; nothing gives it the focus.
press() {
    await_focus "$1" "$3: no focus on window $1 for $2"
    xdotool key --clearmodifiers "$2"
}

# A step begins: Create by keyboard in the main window MAIN (the focus stays on Create), and the
# message comes up; prints its id.
step_create() { # step_create STEP MAIN
    echo "$1" >&2
    create_by_key "$2" space Confirm
}

# Return closes the message; the main window comes back, with the focus, wholly on WHERE.
dismiss() { # dismiss STEP DIALOG MAIN WHERE
    local main=$3
    press "$2" Return "$1"
    await_gone "$2" "$1: Return left the message open"
    await_back "$main" "$1"
    expect_within "$1: main window" "$main" "$4"
    await_focus "$main" "$1: no focus on the main window"
}

# Puts the main window on the right monitor, as a user drags it there, and waits until it
# stands there.
onto_right() { # onto_right MAIN
    local x y w h rx ry rw rh
    read -r x y w h < <(frame_geometry "$1")
    read -r rx ry rw rh <<<"$RIGHT"
    xdotool windowmove "$1" $((rx + rw - w - 60)) $((ry + rh - h - 80))
    expect_within "dragged main window" "$1" "$RIGHT"
}

# The desktop on a screen of two monitors, or no window manager at all (none); skipped where the
# desktop cannot run so.
start_on_two_monitors() { # start_on_two_monitors DESKTOP
    local desktop=$1 geometry kscreen_doctor
    case $desktop in
    none)
        start_x --no-wm
        ;;
    kwin-wayland)
        # Plasma 6's kscreen-doctor, on Qt 6; Plasma 5.27's (Debian 12) timed out connecting to
        # a kwin_wayland of a session of its own
        kscreen_doctor=$(command -v kscreen-doctor) ||
            skip "$desktop: kscreen-doctor is not installed (scripts/setup.sh installs it)"
        ldd "$kscreen_doctor" | grep -q libQt6Core ||
            skip "$desktop: this kscreen-doctor is Plasma 5's, which does not reach kwin_wayland here"
        start_desktop_or_skip "$desktop"
        ;;
    mutter-wayland)
        start_desktop_or_skip "$desktop"
        ;;
    *)
        start_desktop_or_skip "$desktop"
        # Xvfb has one output, which only the left monitor can hold. A window manager that
        # counts only monitors with an output (xfwm4, through GTK) takes the screen for half its
        # size and keeps windows off the right monitor: such a screen is not one it can run on.
        geometry=$(xprop -root _NET_DESKTOP_GEOMETRY | sed -n 's/.* = //p' | tr -d ' ')
        [ -z "$geometry" ] || [ "$geometry" = "$screen_width,$screen_height" ] ||
            skip "$desktop declares a desktop of $geometry on a screen of" \
                "${screen_width}x$screen_height: it sees only the monitor that holds Xvfb's one output"
        ;;
    esac
}

# True once the window stands in the middle of a monitor's free area by its frame, as plorvik
# centres it at start once the window manager has framed it.
centred_on_a_monitor() {
    local ax ay aw ah mx my mw mh left top right bottom monitor
    read -r ax ay aw ah < <(work_area)
    while read -r monitor; do
        read -r mx my mw mh <<<"$monitor"
        # the work area within the monitor
        left=$((ax > mx ? ax : mx)) top=$((ay > my ? ay : my))
        right=$((ax + aw < mx + mw ? ax + aw : mx + mw))
        bottom=$((ay + ah < my + mh ? ay + ah : my + mh))
        centred "$1" "$left $top $((right - left)) $((bottom - top))" && return 0
    done < <(monitors)
    return 1
}

# The window's monitor unplugged while the message is up, made smaller while it is up, and gone
# before Create: the message stands on a monitor that is there, and the main window comes back
# whole on one, in its place where that is still there.
case_monitors() { # case_monitors DESKTOP
    local desktop=$1 plorvik main placed dialog
    start_on_two_monitors "$desktop"
    echo "desktop: $desktop, window manager $(wm_name || echo none), monitors: $(monitors | tr '\n' ';')"
    start_plorvik
    plorvik=$!
    main=$(await_main)
    expect_within "main window at start" "$main" "a monitor"
    # Framed and centred before the user drags it: plorvik centres the window again when the
    # window manager declares its frame, which under load may come a while after the window is
    # mapped. With no window manager there is no frame to wait for, and i3 declares none and
    # places a floating window itself.
    [ "$desktop" = none ] || [ "$desktop" = i3 ] ||
        wait_for "$deadline_window" centred_on_a_monitor "$main" ||
        fail "main window not centred on a monitor: frame $(frame_geometry "$main"), work area" \
            "$(work_area), monitors $(monitors | tr '\n' ';')"
    press "$main" Tab start # onto Create

    # Nothing changes: the message stands on the window's monitor, the window comes back in place.
    onto_right "$main"
    placed=$(client_geometry "$main")
    dialog=$(step_create "two monitors" "$main")
    expect_within "message" "$dialog" "$RIGHT"
    press "$dialog" Return "two monitors"
    await_back "$main"
    wait_for "$deadline_window" stands_at "$main" "$placed" ||
        fail "main window at $(client_geometry "$main"), was $placed"

    unplugged_while_up "$desktop" "$main"
    smaller_while_up "$desktop" "$main"
    gone_before "$desktop" "$main"
    exit_by_click "$main" "$plorvik"
}

# The window's monitor unplugged while the message is up.
unplugged_while_up() { # unplugged_while_up DESKTOP MAIN
    local dialog
    dialog=$(step_create "unplugged" "$2")
    right_monitor "$1" unplugged
    expect_within "message, its monitor unplugged" "$dialog" "$LEFT"
    dismiss "unplugged" "$dialog" "$2" "$LEFT"
    screenshot "$2" "monitors-$1-unplugged"
}

# The window's monitor made smaller while the message is up.
smaller_while_up() { # smaller_while_up DESKTOP MAIN
    local dialog
    right_monitor "$1" plugged
    onto_right "$2"
    dialog=$(step_create "smaller" "$2")
    right_monitor "$1" smaller
    dismiss "smaller" "$dialog" "$2" "a monitor"
}

# The window's monitor gone before Create: the message stands on one that is there.
gone_before() { # gone_before DESKTOP MAIN
    local dialog
    right_monitor "$1" plugged
    onto_right "$2"
    right_monitor "$1" unplugged
    dialog=$(step_create "gone before" "$2")
    expect_within "message" "$dialog" "$LEFT"
    dismiss "gone before" "$dialog" "$2" "$LEFT"
}

run_case "$@"
