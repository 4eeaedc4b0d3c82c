#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plorvik on one desktop of the matrix, used by keyboard as far as a keyboard goes.
# Usage: desktop.sh desktops DESKTOP   (PLORVIK names the binary, ARTIFACTS the folder for
# screenshots). Exits 77 when the desktop cannot run on this machine.
source "$(dirname "$0")/lib.sh"

# How many messages in a row come and go by the keyboard.
cycles=10

# The matrix's checks: the window has the focus at start and after every message, on the control
# that had it; it is centred by its frame in the work area; it stays above another application
# that was just activated; neither it, the message nor the hint is on the taskbar; the message is
# modal, focused and closed by Return; the window is back in its place after the messages; the
# hint stands above the window; the message and the hint are framed as the desktop frames a
# message box of its own.
case_desktops() { # case_desktops DESKTOP
    local desktop=$1 plorvik main placed listed=no unsaid=no framing
    start_desktop_or_skip "$desktop"
    echo "desktop: $desktop, window manager $(wm_name), work area $(work_area)"
    [ "$desktop" != enlightenment ] || park_pointer
    # i3 keeps no taskbar (its bar shows workspaces) and offers no skip-taskbar state: there the
    # windows are off the taskbar because there is none, which is checked rather than assumed.
    if [ "$desktop" = i3 ] && wm_supports _NET_WM_STATE_SKIP_TASKBAR; then
        fail "i3 offers skip-taskbar now: check it as under the others"
    fi
    ! listed_anyway "$desktop" || listed=yes
    ! states_unsaid "$desktop" || unsaid=yes
    framing=$(message_box_framing "$desktop" "$unsaid")
    start_plorvik
    plorvik=$!
    main=$(await_main)
    await_focus "$main" "no focus at start"
    expect_centred "main window" "$main"
    stays_off_taskbar "$listed" "$main" || fail "main window on the taskbar"
    placed=$(client_geometry "$main")
    screenshot "$main" "$desktop-main-window"
    messages_in_a_row "$desktop" "$listed" "$main" "$placed" "$framing"
    hint_above "$listed" "$main" "$framing"
    over_other_application "$desktop" "$listed" "$unsaid" "$main" "$placed"
    exit_by_click "$main" "$plorvik"
}

# Off the taskbar for a while, where the desktop offers it.
stays_off_taskbar() { # stays_off_taskbar LISTED ID
    [ "$1" = yes ] || stays_false "$watch_span" on_taskbar "$2"
}

# Create by keyboard, then the same control again and again: each message focused, closed by
# Return, the main window back in its place with the focus; the first framed as a message box.
messages_in_a_row() { # messages_in_a_row DESKTOP LISTED MAIN PLACED FRAMING
    local desktop=$1 main=$3 placed=$4 keys="Tab space" cycle dialog
    for ((cycle = 1; cycle <= cycles; cycle++)); do
        echo "cycle $cycle"
        dialog=$(create_by_key "$main" "$keys" Confirm)
        keys=space
        await_focus "$dialog" "cycle $cycle: message not focused"
        if [ "$cycle" = 1 ]; then
            expect_centred message "$dialog"
            stays_off_taskbar "$2" "$dialog" || fail "message on the taskbar"
            check_framed_as_message "$dialog" "$main" message "$5"
            screenshot "$dialog" "$desktop-message"
        fi
        xdotool key Return
        await_gone "$dialog" "cycle $cycle: Return left the message open"
        await_back "$main" "cycle $cycle"
        wait_for "$deadline_window" stands_at "$main" "$placed" ||
            fail "cycle $cycle: main window at $(client_geometry "$main"), was $placed"
        await_focus "$main" "cycle $cycle: no focus after the message"
    done
}

# Help is two steps back from Create, which has the focus again: the hint stands above the main
# window, focused, off the taskbar, framed as a message box, and Return closes it.
hint_above() { # hint_above LISTED MAIN FRAMING
    local main=$2 hint
    xdotool key shift+Tab shift+Tab space
    hint=$(await_hint "$main")
    await_focus "$hint" "hint not focused"
    wait_for "$deadline_window" in_front "$hint" "$main" || fail "hint under the main window"
    stays_off_taskbar "$1" "$hint" || fail "hint on the taskbar"
    check_framed_as_message "$hint" "$main" hint "$3"
    xdotool key Return
    await_gone "$hint" "Return left the hint open"
    await_focus "$main" "no focus after the hint"
}

# Another application comes to the front; plorvik's window stays above it, and so does a message
# made then, which is modal.
over_other_application() { # over_other_application DESKTOP LISTED UNSAID MAIN PLACED
    local desktop=$1 main=$4 other dialog
    start_other_application
    other=$other_application
    bring_to_front "$desktop" "$other"
    main_above "$desktop" "$2" "$main" "$other"
    if [ "$desktop" = sway ]; then
        # A click lands where the X server stacks windows, which sway does not keep: focused as
        # sway's keys focus a window, then by the keyboard, from Help, where the focus stood, to
        # Create.
        wait_for "$deadline_window" sway_focus "$main" || fail "sway did not focus the main window"
        dialog=$(create_by_key "$main" "Tab Tab space" Confirm)
    elif [ "$desktop" = enlightenment ]; then
        # the pointer kept off the windows (park_pointer): activated as its window list activates
        # a window, then by the keyboard as under sway
        wait_for "$deadline_window" activated "$main" ||
            fail "enlightenment did not activate the main window"
        dialog=$(create_by_key "$main" "Tab Tab space" Confirm)
    else
        dialog=$(create_by_click "$main" Confirm)
    fi
    await_focus "$dialog" "message over the other application not focused"
    wait_for "$deadline_window" in_front "$dialog" "$other" || fail "message under the other application"
    # wlroots' window manager (labwc's, sway's) writes the window's state itself as it focuses the
    # window, from what it has read of it by then: the state as it settles (seen once without the
    # modal state just after the focus came, Debian 13, sanitizer build)
    [ "$3" = yes ] ||
        wait_for "$deadline_window" has_state "$dialog" _NET_WM_STATE_MODAL || fail "message not modal"
    xdotool key Return
    # back in its place after the message over the other application, before Exit is clicked there
    main_back_at "$main" "$dialog" "$5"
}

# The other application activated as the desktop's user activates it, and focused.
bring_to_front() { # bring_to_front DESKTOP OTHER
    # sway takes no activation an X11 program asks for (it marks the window urgent): there the
    # user focuses the other application as sway's keys do
    if [ "$1" = sway ]; then
        # once sway has the window in its tree
        wait_for "$deadline_window" sway_focus "$2" || fail "sway did not focus the other application"
    elif [ "$1" = enlightenment ]; then
        # enlightenment takes no activation of a window it has only just mapped (any program's)
        # until it shows it: asked until it takes it, as a user clicks again
        wait_for "$deadline_window" activated "$2" ||
            fail "enlightenment did not activate the other application"
    else
        xdotool windowactivate --sync "$2"
    fi
    await_focus "$2" "the other application did not take the focus"
}

# plorvik's main window above the other application that has the focus, as the desktop stacks it.
main_above() { # main_above DESKTOP LISTED MAIN OTHER
    local main=$3 other=$4
    if [ "$1" = sway ]; then
        # sway stacks floating windows above tiled ones and tells the X server nothing of it:
        # plorvik's window floats, the other application is tiled
        wait_for "$deadline_window" sway_floats "$main" || fail "main window does not float"
        ! sway_floats "$other" || fail "the other application floats: it could stand above"
    elif [ "$2" = yes ]; then
        # under the other application now: the user brings plorvik's window back to the front first
        wait_for "$deadline_window" in_front "$other" "$main" ||
            fail "labwc kept the main window above the other application: check it as elsewhere"
        xdotool windowactivate --sync "$main"
        wait_for "$deadline_window" in_front "$main" "$other" || fail "main window not brought to the front"
    else
        wait_for "$deadline_window" in_front "$main" "$other" ||
            fail "main window under the other application"
    fi
}

run_case "$@"
