#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the window manager's own window states do to plorvik's windows on one desktop of the
# matrix: minimised, kept below and sent to another workspace, the main window and the message
# each leave a way back, and back they stand where they stood, on top, off the taskbar and
# focused. Each state is asked for as the window manager's title bar, menu, shortcut or pager
# asks for it (the ICCCM and EWMH requests to the root window); where the window manager does
# not take the request, the window must stay as it was.
# Usage: minimise.sh minimise DESKTOP   (PLORVIK names the binary, ARTIFACTS the folder for
# screenshots). Exits 77 when the desktop cannot run on this machine.
source "$(dirname "$0")/lib.sh"

case_minimise() { # case_minimise DESKTOP
    local desktop=$1 plorvik main placed
    start_desktop_or_skip "$desktop"
    echo "desktop: $desktop, window manager $(wm_name)"
    if states_unsaid "$desktop"; then
        # on top is found by the stacking, above another application's window
        start_other_application
        reference=$other_application
    fi
    [ "$desktop" != enlightenment ] || park_pointer
    start_plorvik
    plorvik=$!
    main=$(await_main)
    await_focus "$main" "no focus at start"
    listed_anyway "$desktop" || wait_for "$deadline_window" unlisted "$main" ||
        fail "main window on the taskbar or the pager at start"
    # the window manager may frame the window a moment after mapping it, and plorvik centres it
    # again
    expect_centred "main window" "$main"
    placed=$(client_geometry "$main")
    main_minimised "$desktop" "$main" "$placed"
    keep_below_and_back "main window" "$main" "$placed" "$desktop"
    to_another_workspace "$desktop" "$main" "$placed"
    message_minimised "$desktop" "$main" "$placed"
    exit_by_click "$main" "$plorvik"
}

# Where the window manager keeps no skip-pager state (fluxbox), its pager cannot be asked.
skips_pager() {
    wm_supports _NET_WM_STATE_SKIP_PAGER && has_state "$1" _NET_WM_STATE_SKIP_PAGER
}

listed() {
    on_taskbar "$1" && ! skips_pager "$1"
}

unlisted() {
    ! on_taskbar "$1" && { skips_pager "$1" || ! wm_supports _NET_WM_STATE_SKIP_PAGER; }
}

# Another application's window where the window manager writes no stay-on-top state
# (states_unsaid), to stand above.
reference=

# Above other windows: by its state, or where the window manager writes none, by the stacking.
on_top() {
    if [ -n "$reference" ]; then
        in_front "$1" "$reference"
    else
        has_state "$1" _NET_WM_STATE_ABOVE
    fi
}

# ICCCM's state: Iconic while minimised.
iconic() {
    xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'
}
not_iconic() {
    ! iconic "$1"
}

# The window manager's iconify, as its title-bar button and its shortcut send it (ICCCM 4.1.4).
minimise() {
    xdotool windowminimize "$1"
}

on_workspace() {
    xprop -id "$1" _NET_WM_DESKTOP | grep -q "= $2\$"
}

# A taskbar's click, or a pager's: the window activated by the EWMH request, which shows the
# workspace the window is on.
activate() {
    wmctrl -i -a "$1"
}

# Back as after a message: in its place, viewable, focused, above, and off taskbar and pager.
expect_back() { # expect_back WHAT ID PLACED DESKTOP
    local what=$1 id=$2 placed=$3
    wait_for "$deadline_window" is_viewable "$id" || fail "$what: not viewable again"
    wait_for "$deadline_window" stands_at "$id" "$placed" ||
        fail "$what: at $(client_geometry "$id"), was $placed;" \
            "the work area: $(xprop -root _NET_WORKAREA 2>&1)"
    await_focus "$id" "$what: no focus"
    ! listed_anyway "$4" || return 0
    wait_for "$deadline_window" unlisted "$id" || fail "$what: still on the taskbar or the pager"
    [ "$4" = i3 ] || wait_for "$deadline_window" on_top "$id" || fail "$what: no longer on top"
}

# Kept below every other window (as the window menu's "keep below" asks), then no longer: listed
# while so, and on top again after, before anything else is done to it.
keep_below_and_back() { # keep_below_and_back WHAT ID PLACED DESKTOP
    local what=$1 id=$2 placed=$3
    wm_supports _NET_WM_STATE_BELOW || return 0
    wmctrl -i -r "$id" -b add,below
    wait_for "$span_request_taken" has_state "$id" _NET_WM_STATE_BELOW || return 0
    echo "$what: kept below"
    wait_for "$deadline_window" listed "$id" || fail "$what kept below but not listed"
    wmctrl -i -r "$id" -b remove,below
    wait_for "$deadline_window" on_top "$id" || fail "$what no longer kept below, but not on top again"
    activate "$id"
    expect_back "$what after keep-below" "$id" "$placed" "$4"
}

# The main window, minimised: listed while away, and back from the taskbar as it was. Where the
# window manager says it allows minimising the window, it must do it; where it does not say so,
# it may still take the request (xfwm4, metacity) or not (i3), and is given a moment.
offers_minimise() {
    wm_supports _NET_WM_ALLOWED_ACTIONS &&
        xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE
}

main_minimised() { # main_minimised DESKTOP MAIN PLACED
    local desktop=$1 main=$2 placed=$3 offered=no span=$watch_span
    ! offers_minimise "$main" || offered=yes span=$deadline_window
    minimise "$main"
    if wait_for "$span" iconic "$main"; then
        echo "main window: minimised (offered: $offered)"
        wait_for "$deadline_window" listed "$main" ||
            fail "minimised main window on neither taskbar nor pager"
        activate "$main"
        expect_back "main window after minimising" "$main" "$placed" "$desktop"
    else
        [ "$offered" = no ] || fail "main window not minimised, though offered"
        echo "main window: $desktop does not minimise it"
        left_unminimised "$desktop" "$main"
        expect_back "main window not minimised" "$main" "$placed" "$desktop"
    fi
}

# enlightenment minimises a window kept off the taskbar, any program's, only every other time it
# is asked (an xmessage off the taskbar, minimised and activated again, ten times: five stayed),
# and gives the focus away all the same, to the window last focused before it: the window stays
# in sight, and the user clicks it. Elsewhere a window manager that does not minimise it leaves
# it the focus.
left_unminimised() { # left_unminimised DESKTOP ID
    [ "$1" = enlightenment ] && ! has_focus "$2" || return 0
    echo "enlightenment did not minimise it and took the focus: clicked back"
    wait_for "$deadline_window" activated "$2" || fail "enlightenment did not activate it again"
}

# On another workspace: listed there, and back on this one as it was.
to_another_workspace() { # to_another_workspace DESKTOP MAIN PLACED
    local main=$2 here there
    wm_supports _NET_WM_DESKTOP || return 0
    [ "$(xprop -root _NET_NUMBER_OF_DESKTOPS | sed -n 's/.* = //p')" -ge 2 ] 2>/dev/null || return 0
    here=$(xprop -root _NET_CURRENT_DESKTOP | sed -n 's/.* = //p')
    # mutter on Wayland tells X clients no workspace shown: it starts on its first
    [ -n "$here" ] || here=0
    there=$(((here + 1) % 2))
    wmctrl -i -r "$main" -t "$there"
    wait_for "$span_request_taken" on_workspace "$main" "$there" || return 0
    echo "main window: sent to workspace $there"
    wait_for "$deadline_window" listed "$main" || fail "main window on another workspace but not listed"
    wmctrl -i -r "$main" -t "$here"
    # The pager's activation shows the workspace the window is on as it reads it then: asked
    # before the window manager has moved the window back, it would show the other one.
    wait_for "$deadline_window" on_workspace "$main" "$here" ||
        fail "main window not moved back to workspace $here"
    activate "$main"
    expect_back "main window back from another workspace" "$main" "$3" "$1"
}

# The message, minimised: it comes straight back, and Return still answers it.
message_minimised() { # message_minimised DESKTOP MAIN PLACED
    local desktop=$1 main=$2 dialog message_at
    dialog=$(create_by_key "$main" "Tab space" Confirm)
    await_focus "$dialog" "message not focused"
    message_at=$(client_geometry "$dialog")
    if xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE; then
        echo "message: $desktop offers minimising it"
    fi
    # every state it passes through, which it may leave again at once
    xprop -spy -id "$dialog" WM_STATE >"$workdir/message-states" 2>/dev/null &
    session_track $!
    wait_for "$deadline_window" grep -q "window state" "$workdir/message-states" ||
        fail "no word of the message's state"
    minimise "$dialog"
    wait_for "$span_request_taken" grep -q Iconic "$workdir/message-states" 2>/dev/null ||
        left_unminimised "$desktop" "$dialog"
    # It is back at once where the window manager takes the request; where it does not, it never
    # left. Either way it stands in its place with the focus and off the taskbar.
    expect_back "message after minimising" "$dialog" "$message_at" "$desktop"
    # the window manager says it is no longer minimised a moment after it shows it again (muffin)
    wait_for "$deadline_window" not_iconic "$dialog" || fail "message still minimised"
    keep_below_and_back message "$dialog" "$message_at" "$desktop"
    xdotool key Return
    await_gone "$dialog" "Return left the message open"
    await_back "$main"
    expect_back "main window after the message" "$main" "$3" "$desktop"
}

run_case "$@"
