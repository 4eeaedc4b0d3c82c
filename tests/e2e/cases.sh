#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end cases: the real plorvik in a real X session, driven and read from outside.
# Usage: cases.sh CASE, one of the functions case_CASE below   (PLORVIK names the binary,
# ARTIFACTS the folder for screenshots)
source "$(dirname "$0")/lib.sh"

case_startup() {
    start_main
    local plorvik=$! main x y w h
    main=$(await_main)
    read -r x y w h < <(client_geometry "$main")
    [ "$w $h" = "$CLIENT_SIZE" ] || fail "client area $w x $h"
    has_state "$main" _NET_WM_STATE_ABOVE || fail "not kept above"
    has_state "$main" _NET_WM_STATE_SKIP_TASKBAR || fail "has a taskbar button"
    # Qt writes it when it makes the window; a window manager takes a later one as well
    wait_for "$deadline_window" bash -c "xprop -id $main _NET_WM_ICON | grep -qF 'Icon (64 x 63)'" ||
        fail "no window icon"
    read -r x y w h < <(frame_geometry "$main")
    local cx=$((2 * x + w)) cy=$((2 * y + h))
    [ $((cx - screen_width)) -ge -2 ] && [ $((cx - screen_width)) -le 2 ] ||
        fail "not centred across: $cx/2"
    [ $((cy - screen_height)) -ge -2 ] && [ $((cy - screen_height)) -le 2 ] ||
        fail "not centred down: $cy/2"
    screenshot "$main" main-window
    key "$main" alt+F4
    expect_exit "$plorvik" 0
}

case_create_confirm() {
    start_main
    local plorvik=$! main placed dialog
    main=$(await_main)
    placed=$(client_geometry "$main")
    dialog=$(create "$main" Confirm)
    screenshot "$dialog" dialog-confirm
    key "$dialog" Return
    main_back_at "$main" "$dialog" "$placed"
    dialog=$(create "$main" Confirm)
    key "$dialog" Escape
    main_back_at "$main" "$dialog" "$placed"
    has_state "$main" _NET_WM_STATE_SKIP_TASKBAR || fail "taskbar button after a message"
    has_state "$main" _NET_WM_STATE_ABOVE || fail "not above after a message"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

# Checks the rows of the three columns, opens the message and types the keys: the message must
# stay open, and its close box must close it.
stays_open_until_closed() {
    local rows=("$1" "$2" "$3") placed number combo plorvik main dialog
    shift 3
    start_main
    plorvik=$!
    main=$(await_main)
    placed=$(client_geometry "$main")
    for number in 1 2 3; do
        click "$main" $(column "$number" "${rows[number - 1]}")
    done
    dialog=$(create "$main" Confirm)
    for combo in "$@"; do
        key "$dialog" "$combo"
    done
    stays_false "$watch_span" is_gone "$dialog" || fail "the keys $* closed the message"
    wmctrl -ic "$dialog"
    main_back_at "$main" "$dialog" "$placed"
    wmctrl -ic "$main"
    expect_exit "$plorvik" 0
}

# The message stands over the application that was in front, and over plorvik's own window.
case_over_other_application() {
    start_x
    local other plorvik main dialog hint
    start_other_application
    other=$other_application
    start_plorvik
    plorvik=$!
    main=$(await_main)
    wait_for "$deadline_window" in_front "$main" "$other" || fail "plorvik's window is not in front"
    dialog=$(create "$main" Confirm)
    wait_for "$deadline_window" in_front "$dialog" "$other" || fail "the message is not in front"
    key "$dialog" Return
    await_back "$main"
    click "$main" $HELP
    hint=$(await_hint "$main")
    wait_for "$deadline_window" in_front "$hint" "$main" "$other" ||
        fail "the hint is under plorvik's window"
    key "$hint" Return
    await_gone "$hint" "hint stayed open"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

# A panel that goes while the window is up and comes back while a message is (xfce4-panel
# crashing and started again by its session): the window, which its user has not moved, stands in
# the middle of the free area each time, after the message in the middle of the one there is then.
case_work_area_while_hidden() {
    start_x
    xmessage -geometry 300x40+0+0 "a panel" >/dev/null 2>&1 &
    session_track $!
    local panel plorvik main placed dialog full
    panel=$(await_window xmessage)
    full=$(work_area)
    reserve_bottom "$panel" 100
    wait_for "$deadline_window" area_is_not "$full" || fail "the panel reserved no room"
    start_plorvik
    plorvik=$!
    main=$(await_main)
    expect_centred "main window" "$main"
    placed=$(client_geometry "$main")
    xprop -id "$panel" -remove _NET_WM_STRUT_PARTIAL
    wait_for "$deadline_window" area_is "$full" || fail "the panel's room stayed reserved"
    expect_centred "main window with the panel gone" "$main"
    dialog=$(create "$main" Confirm)
    reserve_bottom "$panel" 100
    wait_for "$deadline_window" area_is_not "$full" || fail "the panel reserved no room again"
    key "$dialog" Return
    await_back "$main"
    wait_for "$deadline_window" stands_at "$main" "$placed" ||
        fail "main window at $(client_geometry "$main") with the panel back, was $placed"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

# The room at the bottom of the screen that a panel reserves, as a panel says it.
reserve_bottom() { # reserve_bottom ID HEIGHT
    xprop -id "$1" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL \
        "0, 0, 0, $2, 0, 0, 0, 0, 0, 0, 0, $((screen_width - 1))"
}

area_is() {
    [ "$(work_area)" = "$1" ]
}
area_is_not() {
    ! area_is "$1"
}

# Abort, Ignore, All: no button answers Esc.
case_no_cancel() {
    stays_open_until_closed 4 6 7 Escape
}

# Help everywhere: its only button leaves the message open, by Enter or by its letter.
case_help_button() {
    stays_open_until_closed 10 10 10 Return alt+h h
}

# A custom caption becomes the title of the message and of the usage hint; Warning keeps its own.
case_custom_caption() {
    start_main
    local plorvik=$! main placed hint dialog
    main=$(await_main)
    placed=$(client_geometry "$main")
    click "$main" $CUSTOM
    click "$main" $CAPTION_FIELD
    xdotool type X
    dialog=$(create "$main" X)
    [ "$(title_of "$dialog")" = X ] || fail "custom title '$(title_of "$dialog")'"
    screenshot "$dialog" dialog-custom
    key "$dialog" Return
    main_back_at "$main" "$dialog" "$placed"
    click "$main" $HELP
    hint=$(await_window X)
    is_viewable "$main" || fail "main window left for the hint"
    key "$hint" Return
    await_gone "$hint" "hint stayed open"
    click "$main" $WARNING
    dialog=$(create "$main" Warning)
    [ "$(title_of "$dialog")" = Warning ] || fail "warning title '$(title_of "$dialog")'"
    key "$dialog" Return
    main_back_at "$main" "$dialog" "$placed"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

# The caption reaches the window manager exactly as typed: empty, or holding what toolkits
# like to interpret.
case_exact_titles() {
    start_main
    local plorvik=$! main placed caption shown dialog
    main=$(await_main)
    placed=$(client_geometry "$main")
    click "$main" $CUSTOM
    for caption in '' 'draft [*]' '<b>R&D</b> %1'; do
        click "$main" $CAPTION_FIELD
        key "$main" ctrl+a
        key "$main" BackSpace
        [ -z "$caption" ] || xdotool type "$caption"
        click "$main" $CREATE
        await_gone "$main" "main window stayed on the screen"
        dialog=$(await_window_of_class plorvik "message for '$caption'")
        shown=$(title_of "$dialog")
        [ "$shown" = "$caption" ] || fail "title '$shown', typed '$caption'"
        key "$dialog" Return
        main_back_at "$main" "$dialog" "$placed"
    done
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

case_usage_hint() {
    start_main
    local plorvik=$! main hint
    main=$(await_main)
    click "$main" $HELP
    hint=$(await_hint "$main")
    is_viewable "$main" || fail "main window left for the hint"
    has_state "$hint" _NET_WM_STATE_SKIP_TASKBAR || fail "hint on the taskbar"
    screenshot "$hint" usage-hint
    key "$hint" Escape
    await_gone "$hint" "Esc left the hint open"
    is_viewable "$main" || fail "main window gone after the hint"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

# A button's letter, alone or with Alt, presses it; Ctrl+C copies the message as text.
case_keyboard() {
    start_main
    local plorvik=$! main placed combo dialog target
    main=$(await_main)
    placed=$(client_geometry "$main")
    for combo in n alt+i y; do
        dialog=$(create "$main" Confirm)
        key "$dialog" "$combo"
        main_back_at "$main" "$dialog" "$placed"
    done
    printf 'stale' | xclip -selection clipboard
    dialog=$(create "$main" Confirm)
    key "$dialog" ctrl+c
    wait_for "$deadline_clipboard" bash -c 'xclip -o -selection clipboard | grep -qx "Yes   No   Ignore   "' ||
        fail "clipboard holds: $(xclip -o -selection clipboard)"
    [ "$(xclip -o -selection clipboard | sed -n 2p)" = Confirm ] || fail "caption not copied"
    is_viewable "$dialog" || fail "Ctrl+C closed the dialog"
    # Other programs may ask plorvik's copy for anything, including what it does not offer.
    for target in TARGETS image/png application/x-bogus text/html; do
        timeout "$deadline_clipboard_answer" xclip -o -selection clipboard -t "$target" >/dev/null 2>&1 || true
    done
    running "$plorvik" || fail "plorvik died serving its copy"
    key "$dialog" Escape
    main_back_at "$main" "$dialog" "$placed"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

# Keyboard only, nothing clicked or activated from outside: the window has the focus at start,
# and after each message it has it back on the control that had it, so Create follows Create.
case_focus() {
    start_main
    local plorvik=$! main placed round dialog
    main=$(await_main)
    placed=$(client_geometry "$main")
    await_focus "$main" "no focus at start"
    local keys="Tab space" # from the checked type to Create
    for round in 1 2; do
        echo "round $round"
        dialog=$(create_by_key "$main" "$keys" Confirm)
        keys=space
        await_focus "$dialog" "round $round: message not focused"
        xdotool key Return
        main_back_at "$main" "$dialog" "$placed"
        await_focus "$main" "round $round: no focus after the message"
    done
    xdotool key alt+F4
    expect_exit "$plorvik" 0
}

# A megabyte pasted into the memo still makes a message, no larger than the screen, that the
# keyboard dismisses.
case_huge_text() {
    start_main
    local plorvik=$! main placed text="$workdir/text" x y w h dialog kind
    main=$(await_main)
    placed=$(client_geometry "$main")
    local -A texts=(
        [words]="yes 'lorem ipsum dolor sit amet, consectetur adipiscing elit' | head -c 1048576"
        [lines]="yes short | head -n 100000"
        [unbroken]="head -c 1048576 /dev/zero | tr '\\0' x"
    )
    for kind in words lines unbroken; do
        bash -c "${texts[$kind]}" >"$text"
        xclip -selection clipboard -i "$text"
        click "$main" $MEMO
        key "$main" ctrl+a
        key "$main" ctrl+v
        dialog=$(create "$main" Confirm)
        read -r x y w h < <(frame_geometry "$dialog")
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] &&
            [ $((x + w)) -le "$screen_width" ] && [ $((y + h)) -le "$screen_height" ] ||
            fail "$kind: dialog's frame at $x $y $w $h leaves the screen"
        screenshot "$dialog" "dialog-huge-$kind"
        key "$dialog" Escape
        main_back_at "$main" "$dialog" "$placed"
    done
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

# At twice the scale the window is the same layout at twice the size.
case_high_dpi() {
    local how scaling plorvik main dialog x y w h
    for how in scale-factor xft-dpi; do
        start_x
        if [ "$how" = scale-factor ]; then
            scaling=(QT_SCALE_FACTOR=2)
        else
            scaling=()
            echo 'Xft.dpi: 192' | xrdb -merge
        fi
        start_plorvik "${scaling[@]}"
        plorvik=$!
        main=$(await_main)
        read -r x y w h < <(client_geometry "$main")
        [ "$w $h" = "$(scaled 2 $CLIENT_SIZE)" ] || fail "$how: client area $w x $h"
        screenshot "$main" "main-window-2x-$how"
        click "$main" $(scaled 2 $CREATE)
        await_gone "$main" "Create did not hide the window"
        dialog=$(await_window Confirm)
        screenshot "$dialog" "dialog-2x-$how"
        key "$dialog" Return
        await_back "$main"
        click "$main" $(scaled 2 $EXIT)
        expect_exit "$plorvik" 0
        session_stop
    done
}

# A screen reader meets named controls in the main window and a dialog for the message.
case_accessibility() {
    local plorvik main dialog
    start_x
    start_accessibility_bus
    start_plorvik "$accessibility_on"
    plorvik=$!
    main=$(await_main)
    /usr/bin/python3 "$(dirname "$0")/atspi_tree.py" main
    dialog=$(create "$main" Confirm)
    /usr/bin/python3 "$(dirname "$0")/atspi_tree.py" dialog
    key "$dialog" Return
    await_back "$main"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

case_close_box() {
    start_main
    local plorvik=$! main
    main=$(await_main)
    wmctrl -ic "$main"
    expect_exit "$plorvik" 0
}

# Arguments, Qt's own included, change nothing.
case_arguments() {
    start_main -- --help -platform offscreen -display :4242 -style windows -reverse file.txt
    local plorvik=$! main x y w h
    main=$(await_main)
    read -r x y w h < <(client_geometry "$main")
    [ "$w $h" = "$CLIENT_SIZE" ] || fail "client area $w x $h"
    has_state "$main" _NET_WM_STATE_ABOVE || fail "not kept above"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

# Without a window manager the commands still work.
case_no_window_manager() {
    start_main --no-wm
    local plorvik=$! main placed dialog
    main=$(await_main)
    placed=$(client_geometry "$main")
    dialog=$(create "$main" Confirm)
    key "$dialog" Return
    main_back_at "$main" "$dialog" "$placed"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

run_case "$@"
