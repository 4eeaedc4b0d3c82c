#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real plorvik on one desktop of the matrix, used by keyboard as far as a keyboard goes.
# Usage: desktop.sh DESKTOP   (PLORVIK names the binary, ARTIFACTS the folder for screenshots)
# Exits 77 when the desktop cannot run on this machine.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../../scripts/desktops.sh"

desktop=$1
CYCLES=10

# True if the first window stands in front of the second in the X server's stacking order.
stacked_above() {
    local upper lower order
    upper=$(frame_of "$1") lower=$(frame_of "$2")
    order=$(xwininfo -root -children | sed -n 's/^     \(0x[0-9a-f]*\) .*/\1/p' |
        while read -r id; do echo $((id)); done)
    # xwininfo lists the top first
    [ "$(printf '%s\n' "$order" | grep -nx "$upper" | cut -d: -f1)" -lt \
        "$(printf '%s\n' "$order" | grep -nx "$lower" | cut -d: -f1)" ]
}

activated() {
    xdotool windowactivate "$1" 2>/dev/null
    has_focus "$1"
}

# Centred by the frame within 2 px; the window manager may frame the window a moment after
# mapping it.
expect_centred() {
    local across down
    wait_for "$deadline" centred "$2" && return 0
    read -r across down < <(off_centre "$2")
    fail "$1 not centred: $((across / 2)) px across, $((down / 2)) px down," \
        "frame $(frame_around "$2")"
}

start_desktop "$desktop" || { echo "SKIPPED: $desktop: $desktop_unavailable"; exit 77; }
window_manager=yes
echo "desktop: $desktop, window manager $(wm_name), work area $(work_area)"
# i3 keeps no taskbar (its bar shows workspaces) and offers no skip-taskbar state: there the
# windows are off the taskbar because there is none, which is checked rather than assumed.
if [ "$desktop" = i3 ]; then
    ! xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
        fail "i3 offers skip-taskbar now: check it as under the others"
fi
check_listed_anyway
check_states_unsaid
check_dialogs_listed
read_message_box_actions
# Off the taskbar for a while, where the desktop offers it.
stays_off_taskbar() {
    [ "$listed_anyway" = yes ] || stays_false "$watch_span" on_taskbar "$1"
}

start_plorvik
main=$(await_main)
wait_for "$deadline" has_focus "$main" || fail "no focus at start"
expect_centred "main window" "$main"
stays_off_taskbar "$main" || fail "main window on the taskbar"
placed=$(client_geometry "$main")
screenshot "$main" "$desktop-main-window"

# Create by keyboard, then the same control again and again.
keys="Tab space"
for ((cycle = 1; cycle <= CYCLES; cycle++)); do
    echo "cycle $cycle"
    dialog=$(create_by_key "$main" "$keys" Confirm)
    keys=space
    wait_for "$deadline" has_focus "$dialog" ||
        fail "cycle $cycle: message not focused; the focus is on $(focused_window)"
    if [ "$cycle" = 1 ]; then
        expect_centred message "$dialog"
        stays_off_taskbar "$dialog" || fail "message on the taskbar"
        check_framed_as_message "$dialog" "$main" message
        screenshot "$dialog" "$desktop-message"
    fi
    xdotool key Return
    wait_for "$deadline" is_gone "$dialog" || fail "cycle $cycle: Return left the message open"
    await_back "$main" "cycle $cycle"
    wait_for "$deadline" stands_at "$main" "$placed" ||
        fail "cycle $cycle: main window at $(client_geometry "$main"), was $placed"
    wait_for "$deadline" has_focus "$main" || fail "cycle $cycle: no focus after the message"
done

# Help is two steps back from Create, which has the focus again.
xdotool key shift+Tab shift+Tab space
hint=$(await_hint "$main")
wait_for "$deadline" has_focus "$hint" || fail "hint not focused"
wait_for "$deadline" stacked_above "$hint" "$main" || fail "hint under the main window"
stays_off_taskbar "$hint" || fail "hint on the taskbar"
check_framed_as_message "$hint" "$main" hint
xdotool key Return
wait_for "$deadline" is_gone "$hint" || fail "Return left the hint open"
wait_for "$deadline" has_focus "$main" || fail "no focus after the hint"

# Another application comes to the front; plorvik's window stays above it.
xmessage -geometry 900x700+190+160 "another application" >/dev/null 2>&1 &
session_track $!
other=$(await_window xmessage)
# sway takes no activation an X11 program asks for (it marks the window urgent): there the
# user focuses the other application as sway's keys do
if [ "$desktop" = sway ]; then
    # once sway has the window in its tree
    wait_for "$deadline" sway_focus "$other" || fail "sway did not focus the other application"
elif [ "$desktop" = enlightenment ]; then
    # enlightenment takes no activation of a window it has only just mapped (any program's) until
    # it shows it: asked until it takes it, as a user clicks again
    wait_for "$deadline" activated "$other" ||
        fail "enlightenment did not activate the other application"
else
    xdotool windowactivate --sync "$other"
fi
wait_for "$deadline" has_focus "$other" ||
    fail "the other application did not take the focus; it is on $(focused_window)"
if [ "$desktop" = sway ]; then
    # sway stacks floating windows above tiled ones and tells the X server nothing of it:
    # plorvik's window floats, the other application is tiled
    wait_for "$deadline" sway_floats "$main" || fail "main window does not float"
    ! sway_floats "$other" || fail "the other application floats: it could stand above"
elif [ "$listed_anyway" = yes ]; then
    # under the other application now: the user brings plorvik's window back to the front first
    wait_for "$deadline" stacked_above "$other" "$main" ||
        fail "labwc kept the main window above the other application: check it as elsewhere"
    xdotool windowactivate --sync "$main"
    wait_for "$deadline" stacked_above "$main" "$other" || fail "main window not brought to the front"
else
    wait_for "$deadline" stacked_above "$main" "$other" ||
        fail "main window under the other application"
fi
if [ "$desktop" = sway ]; then
    # A click lands where the X server stacks windows, which sway does not keep: focused as
    # sway's keys focus a window, then by the keyboard, from Help, where the focus stood, to
    # Create.
    wait_for "$deadline" sway_focus "$main" || fail "sway did not focus the main window"
    dialog=$(create_by_key "$main" "Tab Tab space" Confirm)
else
    dialog=$(create_by_click "$main" Confirm)
fi
wait_for "$deadline" has_focus "$dialog" || fail "message over the other application not focused"
wait_for "$deadline" stacked_above "$dialog" "$other" || fail "message under the other application"
# wlroots' window manager (labwc's, sway's) writes the window's state itself as it focuses the
# window, from what it has read of it by then: the state as it settles (seen once without the
# modal state just after the focus came, Debian 13, sanitizer build)
[ "$states_unsaid" = yes ] ||
    wait_for "$deadline" has_state "$dialog" _NET_WM_STATE_MODAL || fail "message not modal"
xdotool key Return
# back in its place after the message over the other application, before Exit is clicked there
main_back_at "$placed"

exit_by_click
echo "PASS: $desktop"
