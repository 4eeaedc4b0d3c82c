# SPDX-License-Identifier: MIT
# Shared pieces of the end-to-end tests: a private X server with a window manager, a plorvik
# process with its own HOME, and ways to drive and read them from outside.
set -Eeuo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

: "${PLORVIK:?path of the plorvik binary}"
: "${ARTIFACTS:=$PWD/e2e-artifacts}"
mkdir -p "$ARTIFACTS"

session_network=private
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
workdir=$session_dir
plorvik_env=()
plorvik_args=() # the command line start_main gives plorvik
# How long one step may take before it counts as failed: long enough for a sanitizer build on
# a busy two-core machine (laying out a megabyte of message text is the slowest step), and
# waited out only when something is wrong.
deadline=60

# Client positions on the main window, from its layout: the middle of a control, or of a radio
# button's indicator, where a click always lands.
: "${LAYOUT:?the layout file the build writes}"
source "$LAYOUT"
centre() {
    local x y w h
    read -r x y w h <<<"${!1}"
    echo "$((x + w / 2)) $((y + h / 2))"
}
indicator() {
    local x y w h
    read -r x y w h <<<"${!1}"
    echo "$((x + 6)) $((y + h / 2))"
}
CREATE=$(centre Button1) HELP=$(centre Button3) EXIT=$(centre Button2) MEMO=$(centre Memo1)
read -ra type_radios <<<"$TypeGroup" # Warning, Error, Information, Confirmation, Custom
WARNING=$(indicator "${type_radios[0]}") CUSTOM=$(indicator "${type_radios[4]}")
CAPTION_FIELD=$(centre Edit1)
CLIENT_SIZE=$(read -r _ _ w h <<<"$ClientArea" && echo "$w $h")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# xwininfo and xprop given an empty window id ask the user to click a window, and wait for ever:
# a step whose window was not found fails instead, and the case with it.
refuse_empty_id() {
    local previous=
    for argument; do
        [ "$previous" != -id ] || [ -n "$argument" ] || { echo "no window id given" >&2; return 1; }
        previous=$argument
    done
}
xwininfo() { refuse_empty_id "$@" && command xwininfo "$@"; }
xprop() { refuse_empty_id "$@" && command xprop "$@"; }

# Ends a case that cannot run here; CTest counts it as skipped, not passed.
skip() {
    echo "SKIPPED: $*"
    exit 77
}

# How long a check watches for something that must not happen (a key closing the message, a
# window on the taskbar), in seconds from what would set it off. plorvik acts on a key, and a
# window manager on a window that is mapped or changed, within a few turns of their event
# loops. On a sanitizer build on a two-core machine with both cores busy, Return closes the
# message within 60 ms and Create brings up a whole new one within 400 ms (openbox), so a whole
# second sees what either would do. Unlike $deadline it is waited out on every pass, which is
# why it is not longer.
watch_span=1

# True if the command stays false for the whole span, in seconds: for things that must not
# happen. It is waiting for them to happen, on the same clock, and not seeing them.
stays_false() {
    ! wait_for "$@" 2>/dev/null
}

# An X server, with openbox unless told --no-wm.
start_x() {
    start_xvfb || fail "no X server"
    window_manager=no
    if [ "${1:-}" != "--no-wm" ]; then
        window_manager=yes
        start_openbox || fail "no window manager"
    fi
}

# The environment of a home of its own, in HOME_DIR, with its XDG folders in it (the runtime
# folder made, private): sets the array home_env to its assignments, for `env "${home_env[@]}"`.
# Every program of a session that reads a user's settings or runtime folder runs in one.
make_home() {
    mkdir -p "$1/.config" "$1/.cache" "$1/.local/share" "$1/runtime"
    chmod 700 "$1/runtime"
    home_env=(HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_CACHE_HOME="$1/.cache"
        XDG_DATA_HOME="$1/.local/share" XDG_RUNTIME_DIR="$1/runtime")
}

# Starts plorvik with the session's home ($workdir/home) and $plorvik_env; extra arguments are
# passed on. Its process id is in $plorvik_pid.
start_plorvik() {
    make_home "$workdir/home"
    env -u QT_QPA_PLATFORM "${home_env[@]}" "${plorvik_env[@]}" "$PLORVIK" "$@" \
        >"$workdir/plorvik.log" 2>&1 &
    plorvik_pid=$!
    session_track "$plorvik_pid"
}

# Waits for plorvik's main window to be on the screen and prints its id.
await_main() {
    local id
    id=$(await_window plorvik)
    wait_for "$deadline" is_viewable "$id" || fail "main window not viewable"
    echo "$id"
}

# Creates a message by the mouse (Create clicked in the main window) or by the keyboard (the keys
# given, pressed once the main window has the focus, wherever in it that is), waits for the main
# window to leave and the message titled TITLE to come, and prints the message's id.
create_by_click() {
    local main=$1 title=$2
    click "$main" $CREATE
    await_message "$main" "$title"
}

create_by_key() {
    local main=$1 keys=$2 title=$3
    wait_for "$deadline" has_focus "$main" || fail "no focus on the main window for $keys"
    xdotool key --clearmodifiers $keys
    await_message "$main" "$title"
}

await_message() {
    wait_for "$deadline" is_gone "$1" || fail "main window stayed on the screen"
    await_window "$2"
}

# Waits for plorvik to end and checks its exit status.
expect_exit() {
    local expected=$1 status=0
    wait_for "$deadline" bash -c "! kill -0 $plorvik_pid" || {
        tail -n 20 "$session_dir"/*.log >&2 2>/dev/null # plorvik's own log among them
        # whether it never had the request to close or is stuck on its way out
        grep -H . /proc/"$plorvik_pid"/task/*/comm /proc/"$plorvik_pid"/task/*/wchan >&2 2>/dev/null
        # and which window the window manager takes for the active one: a key binding such as
        # Alt+F4 acts on that one
        fail "plorvik did not end; the focus is on $(focused_window);" \
            "$({ xprop -root _NET_ACTIVE_WINDOW 2>&1 || true; } | tr -d '\n');" \
            "mapped: $({ wmctrl -l 2>&1 || true; } | tr '\n' ';')"
    }
    wait "$plorvik_pid" || status=$?
    cat "$workdir/plorvik.log" >&2
    [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
}

# Presses Exit by the mouse and checks that plorvik ends well. mutter 48 can lose a click that
# comes at once after the pointer moved onto the window: a user clicks again, and so does this,
# until plorvik has ended.
exit_by_click() {
    local x y
    read -r x y <<<"$EXIT"
    point_at "$main" "$x" "$y"
    wait_for "$deadline" gone_after_click || fail "Exit did not end plorvik"
    expect_exit 0
}

gone_after_click() {
    kill -0 "$plorvik_pid" 2>/dev/null || return 0
    xdotool click 1
    ! kill -0 "$plorvik_pid" 2>/dev/null
}

# The ids of mapped top-level client windows with exactly this title, one a line. A frame that
# carries its client's title (mutter 48 draws frames in a client of its own, whose frame
# windows do) is left out: it holds another window of that title, mapped or, for a moment
# after the frame is mapped, not yet.
windows_titled() {
    local pattern ids all id other tree
    pattern="^$(printf '%s' "$1" | sed 's/[]\/$*.^[]/\\&/g')\$"
    ids=$(xdotool search --all --onlyvisible --name "$pattern" 2>/dev/null) || true
    all=$(xdotool search --all --name "$pattern" 2>/dev/null) || true
    for id in $ids; do
        # the window's descendants, each on a line that starts with its id
        tree=$(xwininfo -tree -id "$id" 2>/dev/null) || continue
        for other in $all; do
            [[ $other != "$id" && $tree == *$'\n'*( )$(printf '0x%x' "$other")' '* ]] && continue 2
        done
        printf '%s\n' "$id"
    done
}

# True if exactly N mapped windows have the title.
titled_count() {
    [ "$(windows_titled "$1" | wc -l)" -eq "$2" ]
}

window_titled() {
    local ids
    ids=$(windows_titled "$1")
    [ -n "$ids" ] && [ "$(printf '%s\n' "$ids" | wc -l)" -eq 1 ] && printf '%s\n' "$ids"
}

# Waits until exactly one mapped window has the title, and prints its id: the one the poll saw,
# not a second look, which a window manager busy mapping windows may answer otherwise.
await_window() {
    local seen
    seen=$(mktemp -p "$workdir")
    wait_for "${2:-$deadline}" window_titled_into "$seen" "$1" || fail "no window titled '$1'"
    cat "$seen"
}

# Waits until a mapped window of the class (its instance name) is there, and prints the id of
# the first the poll saw.
await_window_of_class() { # await_window_of_class CLASS WHAT
    local seen
    seen=$(mktemp -p "$workdir")
    wait_for "$deadline" window_of_class_into "$seen" "$1" || fail "no $2"
    cat "$seen"
}

window_of_class_into() {
    local id
    id=$(xdotool search --onlyvisible --classname "^$2\$" 2>/dev/null | head -n 1) &&
        [ -n "$id" ] && printf '%s\n' "$id" >"$1"
}

# Waits for the usage hint beside the main window ID (both titled plorvik), and prints its id.
await_hint() { # await_hint MAIN
    wait_for "$deadline" titled_count plorvik 2 || fail "no hint"
    windows_titled plorvik | grep -vx "$1"
}

window_titled_into() {
    local id
    id=$(window_titled "$2") && printf '%s\n' "$id" >"$1"
}

is_viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

is_gone() {
    ! is_viewable "$1"
}

# The window's title; fails when it has none at all.
title_of() {
    local property
    property=$(xprop -id "$1" _NET_WM_NAME)
    [[ $property == '_NET_WM_NAME(UTF8_STRING) ='* ]] || return 1
    # xprop quotes a title, except an empty one
    printf '%s\n' "$property" | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# The window holding the keyboard focus, with its title, for a failure's message.
focused_window() {
    local id
    id=$(xdotool getwindowfocus 2>/dev/null) || { echo "no window"; return; }
    printf '0x%x "%s" (geometry %s)\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" \
        "$(client_geometry "$id" 2>/dev/null)"
}

# True if the window holds the keyboard focus.
has_focus() {
    [ "$(xdotool getwindowfocus)" = "$(($1))" ]
}

has_state() {
    xprop -id "$1" _NET_WM_STATE | grep -q "$2"
}

# Client area as "X Y W H" in root coordinates.
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /^  Width/{w=$2} /^  Height/{h=$2} END{print x, y, w, h}'
}

# True if the window's client area is exactly "X Y W H".
stands_at() {
    [ "$(client_geometry "$1")" = "$2" ]
}

# Frame extents as "LEFT RIGHT TOP BOTTOM".
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = \(.*\)$/\1/p' | tr -d ','
}

# The window's top-level ancestor: its frame, where the window manager made one.
frame_of() {
    local id=$(($1)) tree root parent
    while tree=$(xwininfo -id "$id" -tree); do
        root=$(printf '%s\n' "$tree" | sed -n 's/^  Root window id: \(0x[0-9a-f]*\).*/\1/p')
        parent=$(printf '%s\n' "$tree" | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        [ $((parent)) -ne $((root)) ] || break
        id=$((parent))
    done
    echo "$id"
}

# The frame around the window as "LEFT RIGHT TOP BOTTOM": as the window manager declares it,
# or, where it declares none (i3), as the window's top-level ancestor encloses it.
frame_around() {
    local extents fx fy fw fh x y w h
    extents=$(frame_extents "$1")
    if [ -n "$extents" ]; then
        echo "$extents"
        return
    fi
    read -r fx fy fw fh < <(client_geometry "$(frame_of "$1")")
    read -r x y w h < <(client_geometry "$1")
    echo $((x - fx)) $((fx + fw - x - w)) $((y - fy)) $((fy + fh - y - h))
}

# The frame's place and size as "X Y W H".
frame_geometry() {
    local x y w h left right top bottom
    read -r x y w h < <(client_geometry "$1")
    read -r left right top bottom < <(frame_around "$1")
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# Moves the pointer to a point of a window's client area as a mouse would (see pointer.cpp).
point_at() { # point_at WINDOW X Y
    : "${POINTER:?the pointer tool the build makes}"
    local x y
    read -r x y _ < <(client_geometry "$1")
    "$POINTER" $((x + $2)) $((y + $3))
}

click() {
    point_at "$1" "$2" "$3"
    xdotool click 1
}

# Presses keys in a window, giving it the focus first if it does not have it. A window that has
# it is not activated again, as a user would not: keys pressed while openbox activates the
# window it has already focused can miss its key bindings and reach the window instead (seen
# with Alt+F4, which then did nothing).
key() {
    if ! has_focus "$1"; then
        if [ "$window_manager" = yes ]; then
            xdotool windowactivate --sync "$1"
        else
            xdotool windowfocus --sync "$1"
        fi
        wait_for "$deadline" has_focus "$1" || fail "no focus for $2"
    fi
    xdotool key --clearmodifiers "$2"
}

screenshot() {
    local id=$1 name=$2 x y w h left right top bottom
    read -r x y w h < <(client_geometry "$id")
    read -r left right top bottom < <(frame_extents "$id") || read -r left right top bottom <<<"0 0 0 0"
    # a rootless XWayland server has no root image to cut from: then the window alone
    import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
        "$ARTIFACTS/$name.png" 2>/dev/null || import -window "$id" "$ARTIFACTS/$name.png"
}

# The taskbar shows the windows that the window manager lists and does not mark to be skipped:
# the panels read exactly these two properties, which the window manager keeps.
on_taskbar() {
    xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")" &&
        ! has_state "$1" _NET_WM_STATE_SKIP_TASKBAR
}

# How far the window's frame stands from the middle of the work area, or of the area "X Y W H"
# given, as "ACROSS DOWN" in half pixels.
off_centre() {
    local x y w h ax ay aw ah
    read -r x y w h < <(frame_geometry "$1")
    read -r ax ay aw ah < <(if [ -n "${2:-}" ]; then echo "$2"; else work_area; fi)
    echo $((2 * x + w - 2 * ax - aw)) $((2 * y + h - 2 * ay - ah))
}

centred() { # centred ID ["X Y W H"]
    local across down
    read -r across down < <(off_centre "$@")
    [ "${across#-}" -le 4 ] && [ "${down#-}" -le 4 ]
}

# --- what the cases share: the main window's controls, creating and dismissing a message

column() { # column() COLUMN ROW, rows 0 (OK) to 10 (Help), top to bottom as the layout has them
    local group="Column$1Group" radios
    read -ra radios <<<"${!group}"
    indicator "${radios[$2]}"
}
# A position or size at a scale factor.
scaled() {
    echo "$(($1 * $2)) $(($1 * $3))"
}

start_main() {
    start_x "$@"
    start_plorvik "${plorvik_args[@]}"
    main=$(await_main)
}

# Presses Create, waits for the main window to leave and the dialog to come, off the taskbar, and
# prints its id.
create() {
    local id
    id=$(create_by_click "$main" "$1")
    wait_for "$deadline" has_state "$id" _NET_WM_STATE_SKIP_TASKBAR || fail "dialog on the taskbar"
    echo "$id"
}

# Waits for the main window ID to be on the screen again; CONTEXT, if given, opens the failure.
await_back() { # await_back ID [CONTEXT]
    wait_for "$deadline" is_viewable "$1" || fail "${2:+$2: }main window did not come back"
}

# Waits for the dialog to close and the main window to stand where it stood.
main_back_at() {
    wait_for "$deadline" is_gone "$dialog" || fail "dialog stayed open"
    await_back "$main"
    wait_for "$deadline" stands_at "$main" "$1" ||
        fail "main window moved: $(client_geometry "$main"), was $1"
}

# sway, and labwc up to 0.8 (Debian 13's), offer X11 windows neither stay-on-top nor
# skip-taskbar, any program's: there every window is listed and one brought to the front stands
# above plorvik's. Sets listed_anyway to yes where the desktop offers neither state, as found
# rather than assumed (labwc 0.20, Debian testing's, offers both); the rest holds as everywhere.
check_listed_anyway() {
    listed_anyway=no
    [ "$desktop" = labwc ] || [ "$desktop" = sway ] || return 0
    local offered
    offered=$(xprop -root _NET_SUPPORTED |
        { grep -o -e _NET_WM_STATE_SKIP_TASKBAR -e _NET_WM_STATE_ABOVE || true; } | sort -u | wc -l)
    case $offered in
    0) listed_anyway=yes ;;
    1) fail "$desktop offers one of skip-taskbar and stay-on-top: $(xprop -root _NET_SUPPORTED)" ;;
    esac
}

# enlightenment (0.25, 0.27) writes a window's _NET_WM_STATE from its own idea of it, which keeps
# no stay-on-top and no modality once the window is off the taskbar, any program's: it still
# stacks such a window above others. Sets states_unsaid to yes where a plain X11 window, asked to
# stay on top and then to stay off the taskbar, is left without the first in its state, as found
# rather than assumed; there the cases check the stacking and leave out the state.
check_states_unsaid() {
    states_unsaid=no
    [ "$desktop" = enlightenment ] || return 0
    local plain pid
    xmessage -title "a plain window" -geometry 200x100+0+0 plain >/dev/null 2>&1 &
    pid=$!
    session_track "$pid"
    plain=$(await_window "a plain window")
    wmctrl -i -r "$plain" -b add,above
    wait_for "$deadline" has_state "$plain" _NET_WM_STATE_ABOVE ||
        fail "$desktop kept no plain window on top"
    wmctrl -i -r "$plain" -b add,skip_taskbar
    wait_for "$deadline" has_state "$plain" _NET_WM_STATE_SKIP_TASKBAR ||
        fail "$desktop kept no plain window off the taskbar"
    has_state "$plain" _NET_WM_STATE_ABOVE ||
        states_unsaid=yes
    kill "$pid"
    wait_for "$deadline" is_gone "$plain" || fail "the plain window stayed"
    [ "$states_unsaid" = yes ] || fail "$desktop says the states now: check them as elsewhere"
}

# A session bus and the accessibility bus, as a desktop starts them for assistive technology,
# and plorvik set to talk to it.
start_accessibility_bus() {
    start_session_bus || fail "no session bus"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$workdir/atspi.log" 2>&1 &
    session_track $!
    plorvik_env=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
}

# --- plorvik's message framed as the desktop frames a message box of its own

# Whether the window manager lists a dialog that stands over no window of its program on the
# taskbar though the dialog asks to be skipped (mutter's family does, any program's): found with
# a plain X11 window, made a dialog once it is off the taskbar. Sets dialogs_listed to yes there,
# where plorvik's message stays a normal window. Where the window manager offers no skip-taskbar
# or stay-on-top state, or says neither (enlightenment), there is nothing to find.
check_dialogs_listed() {
    dialogs_listed=no
    local supported plain pid
    supported=$(xprop -root _NET_SUPPORTED)
    [[ $supported == *_NET_WM_STATE_SKIP_TASKBAR* && $supported == *_NET_WM_STATE_ABOVE* ]] ||
        return 0
    [ "${states_unsaid:-no}" = no ] || return 0
    xmessage -title "a plain dialog" -geometry 200x100+0+0 plain >/dev/null 2>&1 &
    pid=$!
    session_track "$pid"
    plain=$(await_window "a plain dialog")
    wmctrl -i -r "$plain" -b add,skip_taskbar
    wait_for "$deadline" has_state "$plain" _NET_WM_STATE_SKIP_TASKBAR ||
        fail "$desktop kept no plain window off the taskbar"
    xprop -id "$plain" -f _NET_WM_WINDOW_TYPE 32a -set _NET_WM_WINDOW_TYPE \
        _NET_WM_WINDOW_TYPE_DIALOG
    # The window manager takes its requests in turn: once it has put the window on top, it has
    # read its new type.
    wmctrl -i -r "$plain" -b add,above
    wait_for "$deadline" has_state "$plain" _NET_WM_STATE_ABOVE ||
        fail "$desktop kept no plain dialog on top"
    has_state "$plain" _NET_WM_STATE_SKIP_TASKBAR || dialogs_listed=yes
    echo "a dialog of no parent asking to be off the taskbar is listed there: $dialogs_listed"
    kill "$pid"
    wait_for "$deadline" is_gone "$plain" || fail "the plain dialog stayed"
}

# Which of minimising, maximising and full screen the window manager offers the window, one a line.
sizing_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS |
        { grep -o -e _NET_WM_ACTION_MINIMIZE -e _NET_WM_ACTION_MAXIMIZE_HORZ \
            -e _NET_WM_ACTION_MAXIMIZE_VERT -e _NET_WM_ACTION_FULLSCREEN || true; } | sort -u
}

# What the window manager offers the desktop's own message box of these (kdialog's: a dialog
# over no window, as a Qt message box of the desktop's own is), in message_box_actions; unset
# where kdialog is not installed, said so.
read_message_box_actions() {
    unset message_box_actions
    command -v kdialog >/dev/null ||
        { echo "kdialog is not installed: the message's actions are not compared"; return 0; }
    local box pid
    make_home "$workdir/kdialog-home"
    env "${home_env[@]}" QT_QPA_PLATFORM=xcb kdialog --title "the desktop's message box" \
        --sorry "a message" >"$workdir/kdialog.log" 2>&1 &
    pid=$!
    session_track "$pid"
    box=$(await_window "the desktop's message box")
    # written as the window manager takes the window on, where it writes them at all (i3 does not)
    if xprop -root _NET_SUPPORTED | grep -q _NET_WM_ALLOWED_ACTIONS; then
        wait_for "$deadline" offers_actions "$box" ||
            fail "$desktop offered the desktop's message box no actions"
    fi
    message_box_actions=$(sizing_actions "$box")
    echo "the desktop's message box is offered: $(echo $message_box_actions)"
    kill "$pid"
    wait_for "$deadline" is_gone "$box" || fail "the desktop's message box stayed"
}

offers_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q ' = '
}

# True if the window manager offers the window none of these that it does not offer the
# desktop's own message box.
offers_no_more() {
    [ -z "$(comm -23 <(sizing_actions "$1") <(printf '%s\n' $message_box_actions | sort -u))" ]
}

# The first window type the window asks for.
window_type() {
    xprop -id "$1" _NET_WM_WINDOW_TYPE | sed -n 's/^[^=]* = \([A-Z_]*\).*/\1/p'
}

# True if the window carries the other window's icon (_NET_WM_ICON).
same_icon() {
    local icon
    icon=$(xprop -id "$1" _NET_WM_ICON)
    [[ $icon == _NET_WM_ICON\(* ]] && [ "$icon" = "$(xprop -id "$2" _NET_WM_ICON)" ]
}

# plorvik's message (or hint) ID is framed as a message box: a dialog to the window manager, or
# a normal window where the window manager lists dialogs anyway (check_dialogs_listed); with no
# icon of the main window MAIN (the program's); and offered no minimising, maximising or full
# screen that the desktop's own message box is not (read_message_box_actions).
check_framed_as_message() { # check_framed_as_message ID MAIN WHAT
    local id=$1 main=$2 what=$3 type=_NET_WM_WINDOW_TYPE_DIALOG
    [ "$dialogs_listed" = no ] || type=_NET_WM_WINDOW_TYPE_NORMAL
    [ "$(window_type "$id")" = "$type" ] || fail "$what is typed $(window_type "$id"), not $type"
    ! same_icon "$id" "$main" || fail "$what carries the program's icon"
    [ -z "${message_box_actions+set}" ] || wait_for "$deadline" offers_no_more "$id" ||
        fail "$what is offered $(echo $(sizing_actions "$id")), the desktop's message box" \
            "${message_box_actions:-none of them}"
}
