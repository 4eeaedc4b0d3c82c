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
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/desktops.sh"
workdir=$session_dir

# The deadlines the cases wait on, each named for what it waits for. One step of plorvik, of
# the window manager or of a program beside them may take a minute: long enough for a sanitizer
# build on a busy two-core machine (laying out a megabyte of message text is the slowest step),
# and waited out only when something is wrong.
deadline_step=60
deadline_window=$deadline_step    # a window appears, goes, moves, takes a state or the focus
deadline_exit=$deadline_step      # plorvik ends once asked to
deadline_clipboard=$deadline_step # a selection holds what was copied or selected
deadline_helper=$deadline_step    # a program beside plorvik (a bus, a fixture) starts or ends
deadline_monitors=$deadline_step  # the screen's monitors are as they were just set
deadline_drawn=$deadline_step     # a window is drawn and settles to one picture
# Another program's answer to the clipboard's owner, which gives up by itself on one that does
# not answer (xclip asking plorvik's copy for a target it does not offer).
deadline_clipboard_answer=10
# Orca speaks what it hears within a few of its events; it takes a signal only between two.
deadline_speech=20
deadline_orca_ends=10
# Reading the font off the screen (look_font.py) runs a font search of its own.
deadline_font_read=90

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
# second sees what either would do. Unlike a deadline it is waited out on every pass, which is
# why it is not longer.
watch_span=1
# How long a request that the window manager may refuse (keep below, another workspace) is given
# to take effect before the window counts as left as it was.
span_request_taken=5
# How long a menu is given to close by the key that picks an entry: a greyed-out entry leaves it
# open, and it is closed by Escape instead.
span_menu_closes=2

# True if the command stays false for the whole span, in seconds: for things that must not
# happen. It is waiting for them to happen, on the same clock, and not seeing them.
stays_false() {
    ! wait_for "$@" 2>/dev/null
}

# An X server, with openbox unless told --no-wm.
start_x() {
    start_xvfb || fail "no X server"
    [ "${1:-}" = "--no-wm" ] || start_openbox || fail "no window manager"
}

# A desktop of the matrix (scripts/desktops.sh); the case is skipped where it cannot run here.
# plorvik is then told the desktop as that desktop's session tells its programs, where its look
# depends on it: on the desktops whose dialogs are GTK 3's, GTK draws its messages.
desktop_session=()
start_desktop_or_skip() { # start_desktop_or_skip DESKTOP
    start_desktop "$1" || skip "$1: $desktop_unavailable"
    case $1 in
    xfwm4) desktop_session=(XDG_CURRENT_DESKTOP=XFCE) ;;
    marco) desktop_session=(XDG_CURRENT_DESKTOP=MATE) ;;
    muffin | cinnamon) desktop_session=(XDG_CURRENT_DESKTOP=X-Cinnamon) ;;
    budgie-wm) desktop_session=(XDG_CURRENT_DESKTOP=Budgie:GNOME) ;;
    *) desktop_session=() ;;
    esac
}

# True if a window manager manages the windows: it has announced itself (EWMH).
has_window_manager() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# A home of its own in DIR, with its XDG folders in it (the runtime folder made, private):
# prints its environment's assignments, one a line, for `env`. Every program of a session that
# reads a user's settings or runtime folder runs in one.
make_home() { # mapfile -t home < <(make_home DIR)
    mkdir -p "$1/.config" "$1/.cache" "$1/.local/share" "$1/runtime"
    chmod 700 "$1/runtime"
    printf '%s\n' HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_CACHE_HOME="$1/.cache" \
        XDG_DATA_HOME="$1/.local/share" XDG_RUNTIME_DIR="$1/runtime"
}

# The environment plorvik takes to talk to the accessibility bus.
accessibility_on=QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Starts plorvik with the session's home ($workdir/home), in the background: $! is its process
# id. The assignments NAME=VALUE given are added to its environment, and the arguments after --
# are its command line.
start_plorvik() { # start_plorvik [NAME=VALUE...] [-- ARGUMENT...]; plorvik=$!
    local assignments=() home
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        assignments+=("$1")
        shift
    done
    [ $# -eq 0 ] || shift
    mapfile -t home < <(make_home "$workdir/home")
    env -u QT_QPA_PLATFORM "${home[@]}" "${desktop_session[@]}" "${assignments[@]}" "$PLORVIK" "$@" \
        >"$workdir/plorvik.log" 2>&1 &
    session_track $!
}

# Waits for plorvik's main window to be on the screen and prints its id.
await_main() {
    local id
    id=$(await_window plorvik)
    wait_for "$deadline_window" is_viewable "$id" || fail "main window not viewable"
    echo "$id"
}

# Creates a message by the mouse (Create clicked in the main window) or by the keyboard (the keys
# given, pressed once the main window has the focus, wherever in it that is), waits for the main
# window to leave and the message titled TITLE to come, and prints the message's id.
create_by_click() {
    local main=$1 title=$2
    click "$main" $CREATE
    wait_for "$deadline_window" is_gone "$main" || {
        click_missed "$main"
        fail "main window stayed on the screen after Create was clicked"
    }
    await_window "$title"
}

# What stood where a click on Create went that did nothing, on the case's output: where the X
# server has the pointer and the window under it, the active window, the stacking of the
# windows, plorvik's own last words, and a picture of the screen (click-missed.png).
click_missed() { # click_missed MAIN
    local x y dx dy
    read -r x y _ < <(client_geometry "$1")
    read -r dx dy <<<"$CREATE"
    {
        echo "the click on Create at $((x + dx)),$((y + dy)) did nothing;" \
            "the pointer: $(xdotool getmouselocation 2>&1)"
        echo "main window $(printf "0x%x" "$1"); $(xprop -root _NET_ACTIVE_WINDOW 2>&1)"
        echo "the windows as the window manager stacks them, the bottom first:" \
            "$(xprop -root _NET_CLIENT_LIST_STACKING 2>&1)"
        echo "plorvik's output:"
        tail -n 20 "$workdir/plorvik.log" 2>&1
    } >&2
    import -window root "$ARTIFACTS/click-missed.png" 2>/dev/null || true
}

create_by_key() {
    local main=$1 keys=$2 title=$3
    await_focus "$main" "no focus on the main window for $keys"
    xdotool key --clearmodifiers $keys
    await_message "$main" "$title"
}

await_message() { # await_message MAIN TITLE
    await_gone "$1" "main window stayed on the screen"
    await_window "$2"
}

# Waits for plorvik, process PID, to end and checks its exit status.
expect_exit() { # expect_exit PID STATUS
    local pid=$1 expected=$2 status=0
    wait_for "$deadline_exit" session_ended "$pid" || {
        tail -n 20 "$session_dir"/*.log >&2 2>/dev/null # plorvik's own log among them
        # whether it never had the request to close or is stuck on its way out
        grep -H . /proc/"$pid"/task/*/comm /proc/"$pid"/task/*/wchan >&2 2>/dev/null
        # and which window the window manager takes for the active one: a key binding such as
        # Alt+F4 acts on that one
        fail "plorvik did not end; the focus is on $(focused_window);" \
            "$({ xprop -root _NET_ACTIVE_WINDOW 2>&1 || true; } | tr -d '\n');" \
            "mapped: $({ wmctrl -l 2>&1 || true; } | tr '\n' ';')"
    }
    wait "$pid" || status=$?
    cat "$workdir/plorvik.log" >&2
    [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
}

# Presses Exit by the mouse and checks that plorvik ends well. mutter 48 can lose a click that
# comes at once after the pointer moved onto the window: a user clicks again, and so does this,
# until plorvik has ended.
exit_by_click() { # exit_by_click MAIN PID
    local x y
    read -r x y <<<"$EXIT"
    point_at "$1" "$x" "$y"
    wait_for "$deadline_exit" gone_after_click "$2" || fail "Exit did not end plorvik"
    expect_exit "$2" 0
}

gone_after_click() {
    session_ended "$1" && return 0
    xdotool click 1
    session_ended "$1"
}

# True while plorvik, process PID, runs.
running() {
    ! session_ended "$1"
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
    wait_for "${2:-$deadline_window}" window_titled_into "$seen" "$1" || fail "no window titled '$1'"
    cat "$seen"
}

# Waits until a mapped window of the class (its instance name) is there, and prints the id of
# the first the poll saw.
await_window_of_class() { # await_window_of_class CLASS WHAT
    local seen
    seen=$(mktemp -p "$workdir")
    wait_for "$deadline_window" window_of_class_into "$seen" "$1" || fail "no $2"
    cat "$seen"
}

window_of_class_into() {
    local id
    id=$(xdotool search --onlyvisible --classname "^$2\$" 2>/dev/null | head -n 1) &&
        [ -n "$id" ] && printf '%s\n' "$id" >"$1"
}

# Waits for the usage hint beside the main window ID (both titled plorvik), and prints its id.
await_hint() { # await_hint MAIN
    wait_for "$deadline_window" titled_count plorvik 2 || fail "no hint"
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

# enlightenment's standard profile (and its first-start wizard, unless told otherwise) has the
# focus follow the pointer: whenever the focus changes hands twice in a moment, or a window goes
# from under the pointer, it gives the focus to the window under the pointer, whatever was just
# mapped and focused. The cases there keep the pointer off every window, where it gives the focus
# to nobody, as a user's pointer resting on a window would take it.
park_pointer() {
    xdotool mousemove 40 40
}

# True once the window has the focus, asked for as a taskbar or a window list asks (again at each
# look, as a user clicks again).
activated() {
    xdotool windowactivate "$1" 2>/dev/null
    has_focus "$1"
}

# Another application's large window, for plorvik's windows to stand above: its process is
# tracked, its window is other_application.
start_other_application() {
    xmessage -geometry 900x700+190+160 "another application" >/dev/null 2>&1 &
    session_track $!
    other_application=$(await_window xmessage)
}

# True if the window holds the keyboard focus.
has_focus() {
    [ "$(xdotool getwindowfocus)" = "$(($1))" ]
}

# Waits for the window to hold the keyboard focus; else fails, saying WHAT and where the focus is.
await_focus() { # await_focus ID WHAT
    wait_for "$deadline_window" has_focus "$1" || fail "$2; the focus is on $(focused_window)"
}

# Waits for the window to leave the screen; else fails, saying WHAT.
await_gone() { # await_gone ID WHAT
    wait_for "$deadline_window" is_gone "$1" || fail "$2"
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
key() { # key ID KEYS
    if ! has_focus "$1"; then
        if has_window_manager; then
            xdotool windowactivate --sync "$1"
        else
            xdotool windowfocus --sync "$1"
        fi
        await_focus "$1" "no focus for $2"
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

# Waits for the window to be centred by its frame within 2 px (the window manager may frame it a
# moment after mapping it, and plorvik centres it again); else fails, saying how far off it is.
expect_centred() { # expect_centred WHAT ID
    local across down
    wait_for "$deadline_window" centred "$2" && return 0
    read -r across down < <(off_centre "$2")
    fail "$1 not centred: $((across / 2)) px across, $((down / 2)) px down," \
        "frame $(frame_around "$2")"
}

# True if the window manager says it supports the EWMH hint or state (in _NET_SUPPORTED).
wm_supports() { # wm_supports ATOM
    xprop -root _NET_SUPPORTED | grep -q "$1"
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

# Starts an X server with openbox (with none if told --no-wm) and plorvik on it: $! is
# plorvik's process id. The arguments after -- are plorvik's command line.
start_main() { # start_main [--no-wm] [-- ARGUMENT...]; plorvik=$!
    if [ "${1:-}" = --no-wm ]; then
        start_x --no-wm
        shift
    else
        start_x
    fi
    start_plorvik "$@"
}

# Presses Create in the main window MAIN, waits for it to leave and the dialog titled TITLE to
# come, off the taskbar, and prints the dialog's id.
create() { # create MAIN TITLE
    local id
    id=$(create_by_click "$1" "$2")
    wait_for "$deadline_window" has_state "$id" _NET_WM_STATE_SKIP_TASKBAR ||
        fail "dialog on the taskbar"
    echo "$id"
}

# Waits for the main window ID to be on the screen again; CONTEXT, if given, opens the failure.
await_back() { # await_back ID [CONTEXT]
    wait_for "$deadline_window" is_viewable "$1" || fail "${2:+$2: }main window did not come back"
}

# Waits for the dialog to close and the main window to stand where it stood, "X Y W H".
main_back_at() { # main_back_at MAIN DIALOG PLACED
    await_gone "$2" "dialog stayed open"
    await_back "$1"
    wait_for "$deadline_window" stands_at "$1" "$3" ||
        fail "main window moved: $(client_geometry "$1"), was $3"
}

# True if the window UPPER stands in front of each window OTHER in the X server's stacking
# order, by their frames.
in_front() { # in_front UPPER OTHER...
    local upper order other position id
    upper=$(frame_of "$1")
    order=$(xwininfo -root -children | sed -n 's/^     \(0x[0-9a-f]*\) .*/\1/p' |
        while read -r id; do echo $((id)); done)
    # xwininfo lists the top first
    position=$(printf '%s\n' "$order" | grep -nx "$upper" | cut -d: -f1)
    for other in "${@:2}"; do
        [ "$position" -lt "$(printf '%s\n' "$order" | grep -nx "$(frame_of "$other")" | cut -d: -f1)" ] ||
            return 1
    done
}

# Asks the window manager for a state of the window, by wmctrl's name of it (above,
# skip_taskbar), and waits until the window manager has written it; fails saying WHY where not.
ask_state() { # ask_state ID STATE WHY
    wmctrl -i -r "$1" -b add,"$2"
    wait_for "$deadline_window" has_state "$1" "_NET_WM_STATE_${2^^}" || fail "$3"
}

# A plain X11 window of this title, in the background: $! is its process id.
start_plain_window() { # start_plain_window TITLE
    xmessage -title "$1" -geometry 200x100+0+0 plain >/dev/null 2>&1 &
    session_track $!
}

# Where the desktop offers X11 windows neither stay-on-top nor skip-taskbar, any program's
# (sway, and labwc up to 0.8, Debian 13's), every window is listed and one brought to the front
# stands above plorvik's. True there, as found rather than assumed (labwc 0.20, Debian
# testing's, offers both); the rest holds as everywhere.
listed_anyway() { # listed_anyway DESKTOP
    [ "$1" = labwc ] || [ "$1" = sway ] || return 1
    local offered
    offered=$(xprop -root _NET_SUPPORTED |
        { grep -o -e _NET_WM_STATE_SKIP_TASKBAR -e _NET_WM_STATE_ABOVE || true; } | sort -u | wc -l)
    case $offered in
    0) return 0 ;;
    1) fail "$1 offers one of skip-taskbar and stay-on-top: $(xprop -root _NET_SUPPORTED)" ;;
    esac
    return 1
}

# enlightenment (0.25, 0.27) writes a window's _NET_WM_STATE from its own idea of it, which keeps
# no stay-on-top and no modality once the window is off the taskbar, any program's: it still
# stacks such a window above others. True where a plain X11 window, asked to stay on top and then
# to stay off the taskbar, is left without the first in its state, as found rather than assumed;
# there the cases check the stacking and leave out the state.
states_unsaid() { # states_unsaid DESKTOP
    [ "$1" = enlightenment ] || return 1
    local plain pid unsaid=no
    start_plain_window "a plain window"
    pid=$!
    plain=$(await_window "a plain window")
    ask_state "$plain" above "$1 kept no plain window on top"
    ask_state "$plain" skip_taskbar "$1 kept no plain window off the taskbar"
    has_state "$plain" _NET_WM_STATE_ABOVE || unsaid=yes
    kill "$pid"
    await_gone "$plain" "the plain window stayed"
    [ "$unsaid" = yes ] || fail "$1 says the states now: check them as elsewhere"
}

# A session bus and the accessibility bus, as a desktop starts them for assistive technology;
# plorvik talks to it when started with $accessibility_on.
start_accessibility_bus() {
    start_session_bus || fail "no session bus"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$workdir/atspi.log" 2>&1 &
    session_track $!
}

# Runs the case CASE of the script, a function case_CASE, with the arguments given, in the
# session, and reports it: passed, failed (status 1, the failure said), or skipped (status 77,
# the reason said).
run_case() { # run_case CASE [ARGUMENT...]
    local name=${1:?the case to run}
    declare -F "case_$name" >/dev/null || { echo "no case named $name in $0" >&2; exit 2; }
    "case_$name" "${@:2}"
    echo "PASS: $name${2:+ $2}"
}

# --- plorvik's message framed as the desktop frames a message box of its own

# How the desktop frames a message box of its own, as words for a case to hand on to
# check_framed_as_message: the type plorvik's message takes ("dialog", or "normal" where the
# window manager lists a dialog of no parent on the taskbar though it asks to be skipped, as
# mutter's family does any program's), then what the window manager offers the desktop's own
# message box of minimising, maximising and full screen (kdialog's: a dialog over no window, as a
# Qt message box of the desktop's own is), or "any" where kdialog is not installed to tell.
message_box_framing() { # message_box_framing DESKTOP UNSAID
    local type=dialog actions=any
    ! dialogs_listed "$1" "$2" || type=normal
    echo "a dialog of no parent asking to be off the taskbar is typed: $type" >&2
    if command -v kdialog >/dev/null; then
        actions=$(message_box_actions "$1")
        echo "the desktop's message box is offered: ${actions:-none of them}" >&2
    else
        echo "kdialog is not installed: the message's actions are not compared" >&2
    fi
    echo "$type" $actions
}

# True where the window manager lists a dialog that stands over no window of its program on the
# taskbar though it asks to be skipped: found with a plain X11 window, made a dialog once it is
# off the taskbar. Where the window manager offers no skip-taskbar or stay-on-top state, or says
# neither (UNSAID: enlightenment), there is nothing to find.
dialogs_listed() { # dialogs_listed DESKTOP UNSAID
    wm_supports _NET_WM_STATE_SKIP_TASKBAR && wm_supports _NET_WM_STATE_ABOVE || return 1
    [ "$2" = no ] || return 1
    local plain pid listed=1
    start_plain_window "a plain dialog"
    pid=$!
    plain=$(await_window "a plain dialog")
    ask_state "$plain" skip_taskbar "$1 kept no plain window off the taskbar"
    xprop -id "$plain" -f _NET_WM_WINDOW_TYPE 32a -set _NET_WM_WINDOW_TYPE \
        _NET_WM_WINDOW_TYPE_DIALOG
    # The window manager takes its requests in turn: once it has put the window on top, it has
    # read its new type.
    ask_state "$plain" above "$1 kept no plain dialog on top"
    has_state "$plain" _NET_WM_STATE_SKIP_TASKBAR || listed=0
    kill "$pid"
    await_gone "$plain" "the plain dialog stayed"
    return $listed
}

# Which of minimising, maximising and full screen the window manager offers the window, one a line.
sizing_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS |
        { grep -o -e _NET_WM_ACTION_MINIMIZE -e _NET_WM_ACTION_MAXIMIZE_HORZ \
            -e _NET_WM_ACTION_MAXIMIZE_VERT -e _NET_WM_ACTION_FULLSCREEN || true; } | sort -u
}

# What the window manager offers kdialog's message box of those, one a line.
message_box_actions() { # message_box_actions DESKTOP
    local box pid home
    mapfile -t home < <(make_home "$workdir/kdialog-home")
    env "${home[@]}" QT_QPA_PLATFORM=xcb kdialog --title "the desktop's message box" \
        --sorry "a message" >"$workdir/kdialog.log" 2>&1 &
    pid=$!
    session_track "$pid"
    box=$(await_window "the desktop's message box")
    # written as the window manager takes the window on, where it writes them at all (i3 does not)
    if wm_supports _NET_WM_ALLOWED_ACTIONS; then
        wait_for "$deadline_window" offers_actions "$box" ||
            fail "$1 offered the desktop's message box no actions"
    fi
    sizing_actions "$box"
    kill "$pid"
    await_gone "$box" "the desktop's message box stayed"
}

offers_actions() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q ' = '
}

# True if the window manager offers the window none of those that it does not offer the
# desktop's own message box (the actions given).
offers_no_more() { # offers_no_more ID [ACTION...]
    [ -z "$(comm -23 <(sizing_actions "$1") <(printf '%s\n' "${@:2}" | sort -u))" ]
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

# plorvik's message (or hint) ID is framed as the desktop frames a message box (FRAMING, from
# message_box_framing): a dialog to the window manager, or a normal window where the window
# manager lists dialogs anyway; with no icon of the main window MAIN (the program's); and offered
# no minimising, maximising or full screen that the desktop's own message box is not.
check_framed_as_message() { # check_framed_as_message ID MAIN WHAT FRAMING
    local id=$1 main=$2 what=$3 type actions
    read -r type actions <<<"$4"
    type=_NET_WM_WINDOW_TYPE_${type^^}
    [ "$(window_type "$id")" = "$type" ] || fail "$what is typed $(window_type "$id"), not $type"
    ! same_icon "$id" "$main" || fail "$what carries the program's icon"
    [ "$actions" = any ] || wait_for "$deadline_window" offers_no_more "$id" $actions ||
        fail "$what is offered $(echo $(sizing_actions "$id")), the desktop's message box" \
            "${actions:-none of them}"
}
