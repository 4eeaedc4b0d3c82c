#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end cases: the real plorvik in a real X session, driven and read from outside.
# Usage: cases.sh CASE   (PLORVIK names the binary, ARTIFACTS the folder for screenshots)
source "$(dirname "$0")/lib.sh"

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

# Waits for the dialog to close and the main window to stand where it stood.
main_back_at() {
    wait_for "$deadline" is_gone "$dialog" || fail "dialog stayed open"
    wait_for "$deadline" is_viewable "$main" || fail "main window did not come back"
    wait_for "$deadline" stands_at "$main" "$1" ||
        fail "main window moved: $(client_geometry "$main"), was $1"
}

case_startup() {
    start_main
    local x y w h
    read -r x y w h < <(client_geometry "$main")
    [ "$w $h" = "$CLIENT_SIZE" ] || fail "client area $w x $h"
    has_state "$main" _NET_WM_STATE_ABOVE || fail "not kept above"
    has_state "$main" _NET_WM_STATE_SKIP_TASKBAR || fail "has a taskbar button"
    # Qt writes it when it makes the window; a window manager takes a later one as well
    wait_for "$deadline" bash -c "xprop -id $main _NET_WM_ICON | grep -qF 'Icon (64 x 63)'" ||
        fail "no window icon"
    read -r x y w h < <(frame_geometry "$main")
    local cx=$((2 * x + w)) cy=$((2 * y + h))
    [ $((cx - screen_width)) -ge -2 ] && [ $((cx - screen_width)) -le 2 ] ||
        fail "not centred across: $cx/2"
    [ $((cy - screen_height)) -ge -2 ] && [ $((cy - screen_height)) -le 2 ] ||
        fail "not centred down: $cy/2"
    screenshot "$main" main-window
    key "$main" alt+F4
    expect_exit 0
}

case_create_confirm() {
    start_main
    local placed
    placed=$(client_geometry "$main")
    dialog=$(create Confirm)
    screenshot "$dialog" dialog-confirm
    key "$dialog" Return
    main_back_at "$placed"
    dialog=$(create Confirm)
    key "$dialog" Escape
    main_back_at "$placed"
    has_state "$main" _NET_WM_STATE_SKIP_TASKBAR || fail "taskbar button after a message"
    has_state "$main" _NET_WM_STATE_ABOVE || fail "not above after a message"
    click "$main" $EXIT
    expect_exit 0
}

# Checks the rows of the three columns, opens the message and types the keys: the message must
# stay open, and its close box must close it.
stays_open_until_closed() {
    local rows=("$1" "$2" "$3") placed number
    shift 3
    start_main
    placed=$(client_geometry "$main")
    for number in 1 2 3; do
        click "$main" $(column "$number" "${rows[number - 1]}")
    done
    dialog=$(create Confirm)
    for combo in "$@"; do
        key "$dialog" "$combo"
    done
    stays_false "$watch_span" is_gone "$dialog" || fail "the keys $* closed the message"
    wmctrl -ic "$dialog"
    main_back_at "$placed"
    wmctrl -ic "$main"
    expect_exit 0
}

# The message stands over the application that was in front, and over plorvik's own window.
case_over_other_application() {
    start_x
    xmessage -geometry 900x700+190+160 "another application" >/dev/null 2>&1 &
    session_track $!
    local other
    other=$(await_window xmessage)
    start_plorvik
    main=$(await_main)
    on_top() { [ "$(($(xprop -root _NET_CLIENT_LIST_STACKING | awk '{print $NF}')))" = "$1" ]; }
    wait_for "$deadline" on_top "$main" || fail "plorvik's window is not in front"
    dialog=$(create Confirm)
    wait_for "$deadline" on_top "$dialog" || fail "the message is not in front"
    key "$dialog" Return
    wait_for "$deadline" is_viewable "$main" || fail "main window did not come back"
    click "$main" $HELP
    wait_for "$deadline" titled_count plorvik 2 || fail "no hint"
    local hint
    hint=$(windows_titled plorvik | grep -vx "$main")
    wait_for "$deadline" on_top "$hint" || fail "the hint is under plorvik's window"
    key "$hint" Return
    wait_for "$deadline" is_gone "$hint" || fail "hint stayed open"
    click "$main" $EXIT
    expect_exit 0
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
    local placed hint
    placed=$(client_geometry "$main")
    click "$main" $CUSTOM
    click "$main" $CAPTION_FIELD
    xdotool type X
    dialog=$(create X)
    [ "$(title_of "$dialog")" = X ] || fail "custom title '$(title_of "$dialog")'"
    screenshot "$dialog" dialog-custom
    key "$dialog" Return
    main_back_at "$placed"
    click "$main" $HELP
    hint=$(await_window X)
    is_viewable "$main" || fail "main window left for the hint"
    key "$hint" Return
    wait_for "$deadline" is_gone "$hint" || fail "hint stayed open"
    click "$main" $WARNING
    dialog=$(create Warning)
    [ "$(title_of "$dialog")" = Warning ] || fail "warning title '$(title_of "$dialog")'"
    key "$dialog" Return
    main_back_at "$placed"
    click "$main" $EXIT
    expect_exit 0
}

# The caption reaches the window manager exactly as typed: empty, or holding what toolkits
# like to interpret.
case_exact_titles() {
    start_main
    local placed caption shown
    placed=$(client_geometry "$main")
    click "$main" $CUSTOM
    for caption in '' 'draft [*]' '<b>R&D</b> %1'; do
        click "$main" $CAPTION_FIELD
        key "$main" ctrl+a
        key "$main" BackSpace
        [ -z "$caption" ] || xdotool type "$caption"
        click "$main" $CREATE
        wait_for "$deadline" is_gone "$main" || fail "main window stayed on the screen"
        wait_for "$deadline" bash -c "xdotool search --onlyvisible --classname '^plorvik\$' | grep -q ." ||
            fail "no message for '$caption'"
        dialog=$(xdotool search --onlyvisible --classname '^plorvik$' | head -n1)
        shown=$(title_of "$dialog")
        [ "$shown" = "$caption" ] || fail "title '$shown', typed '$caption'"
        key "$dialog" Return
        main_back_at "$placed"
    done
    click "$main" $EXIT
    expect_exit 0
}

case_usage_hint() {
    start_main
    click "$main" $HELP
    wait_for "$deadline" titled_count plorvik 2 || fail "no hint"
    local hint
    hint=$(windows_titled plorvik | grep -vx "$main")
    is_viewable "$main" || fail "main window left for the hint"
    has_state "$hint" _NET_WM_STATE_SKIP_TASKBAR || fail "hint on the taskbar"
    screenshot "$hint" usage-hint
    key "$hint" Escape
    wait_for "$deadline" is_gone "$hint" || fail "Esc left the hint open"
    is_viewable "$main" || fail "main window gone after the hint"
    click "$main" $EXIT
    expect_exit 0
}

# A button's letter, alone or with Alt, presses it; Ctrl+C copies the message as text.
case_keyboard() {
    start_main
    local placed combo
    placed=$(client_geometry "$main")
    for combo in n alt+i y; do
        dialog=$(create Confirm)
        key "$dialog" "$combo"
        main_back_at "$placed"
    done
    printf 'stale' | xclip -selection clipboard
    dialog=$(create Confirm)
    key "$dialog" ctrl+c
    wait_for "$deadline" bash -c 'xclip -o -selection clipboard | grep -qx "Yes   No   Ignore   "' ||
        fail "clipboard holds: $(xclip -o -selection clipboard)"
    [ "$(xclip -o -selection clipboard | sed -n 2p)" = Confirm ] || fail "caption not copied"
    is_viewable "$dialog" || fail "Ctrl+C closed the dialog"
    # Other programs may ask plorvik's copy for anything, including what it does not offer.
    local target
    for target in TARGETS image/png application/x-bogus text/html; do
        timeout 10 xclip -o -selection clipboard -t "$target" >/dev/null 2>&1 || true
    done
    kill -0 "$plorvik_pid" 2>/dev/null || fail "plorvik died serving its copy"
    key "$dialog" Escape
    main_back_at "$placed"
    click "$main" $EXIT
    expect_exit 0
}

# Keyboard only, nothing clicked or activated from outside: the window has the focus at start,
# and after each message it has it back on the control that had it, so Create follows Create.
case_focus() {
    start_main
    local placed round
    placed=$(client_geometry "$main")
    wait_for "$deadline" has_focus "$main" || fail "no focus at start"
    local keys="Tab space" # from the checked type to Create
    for round in 1 2; do
        echo "round $round"
        dialog=$(create_by_key "$main" "$keys" Confirm)
        keys=space
        wait_for "$deadline" has_focus "$dialog" || fail "round $round: message not focused"
        xdotool key Return
        main_back_at "$placed"
        wait_for "$deadline" has_focus "$main" || fail "round $round: no focus after the message"
    done
    xdotool key alt+F4
    expect_exit 0
}

# A megabyte pasted into the memo still makes a message, no larger than the screen, that the
# keyboard dismisses.
case_huge_text() {
    start_main
    local placed text="$workdir/text" x y w h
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
        dialog=$(create Confirm)
        read -r x y w h < <(frame_geometry "$dialog")
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] &&
            [ $((x + w)) -le "$screen_width" ] && [ $((y + h)) -le "$screen_height" ] ||
            fail "$kind: dialog's frame at $x $y $w $h leaves the screen"
        screenshot "$dialog" "dialog-huge-$kind"
        key "$dialog" Escape
        main_back_at "$placed"
    done
    click "$main" $EXIT
    expect_exit 0
}

# At twice the scale the window is the same layout at twice the size.
case_high_dpi() {
    local how
    for how in scale-factor xft-dpi; do
        if [ "$how" = scale-factor ]; then
            plorvik_env=(QT_SCALE_FACTOR=2)
            start_x
        else
            plorvik_env=()
            start_x
            echo 'Xft.dpi: 192' | xrdb -merge
        fi
        start_plorvik
        main=$(await_main)
        local x y w h
        read -r x y w h < <(client_geometry "$main")
        [ "$w $h" = "$(scaled 2 $CLIENT_SIZE)" ] || fail "$how: client area $w x $h"
        screenshot "$main" "main-window-2x-$how"
        xdotool mousemove --window "$main" $(scaled 2 $CREATE) click 1
        wait_for "$deadline" is_gone "$main" || fail "Create did not hide the window"
        dialog=$(await_window Confirm)
        screenshot "$dialog" "dialog-2x-$how"
        key "$dialog" Return
        wait_for "$deadline" is_viewable "$main" || fail "main window did not come back"
        xdotool mousemove --window "$main" $(scaled 2 $EXIT) click 1
        expect_exit 0
        session_stop
    done
}

# A session bus and the accessibility bus, as a desktop starts them for assistive technology,
# and plorvik set to talk to it.
start_accessibility_bus() {
    start_session_bus || fail "no session bus"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$workdir/atspi.log" 2>&1 &
    session_track $!
    plorvik_env=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
}

# A screen reader meets named controls in the main window and a dialog for the message.
case_accessibility() {
    start_x
    start_accessibility_bus
    start_plorvik
    main=$(await_main)
    /usr/bin/python3 "$(dirname "$0")/atspi_tree.py" main
    dialog=$(create Confirm)
    /usr/bin/python3 "$(dirname "$0")/atspi_tree.py" dialog
    key "$dialog" Return
    wait_for "$deadline" is_viewable "$main" || fail "main window did not come back"
    click "$main" $EXIT
    expect_exit 0
}

# Orca with a home of its own. It speaks through speech-dispatcher's silent module and writes
# what it says and shows in braille to its debug file, $orca_log.
start_orca() {
    local home=$workdir/orca
    make_home "$home"
    mkdir -p "$home/.config/speech-dispatcher" "$home/.local/share/orca"
    # The silent module gives up without an audio output to hand its sound to: ALSA's null device.
    cat >"$home/.config/speech-dispatcher/speechd.conf" <<'END'
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
Timeout 5
END
    # Orca buffers its debug file until it exits; its customisation file, which it runs at
    # start, has every line written at once, so that the file can be read while Orca runs.
    cat >"$home/.local/share/orca/orca-customizations.py" <<'END'
import orca.debug
orca.debug.debugFile.reconfigure(line_buffering=True)
END
    orca_log=$workdir/orca.out
    env "${home_env[@]}" GSETTINGS_BACKEND=memory orca --debug-file "$orca_log" \
        >"$workdir/orca.log" 2>&1 &
    orca_pid=$!
    # Orca starts speech-dispatcher, which would end by itself a few seconds after Orca.
    local speechd_pid=$home/runtime/speech-dispatcher/pid/speech-dispatcher.pid
    session_cleanups+=(stop_orca "[ ! -s '$speechd_pid' ] || kill \$(cat '$speechd_pid') 2>/dev/null || true"
        "cp '$orca_log' '$ARTIFACTS/orca-debug.out'")
    # Orca 43 logs the first, Orca 48 only the second
    wait_for "$deadline" grep -qE 'ORCA: (Startup complete|Starting Atspi main event loop)' \
        "$orca_log" ||
        skip "Orca did not start: $(tail -n 5 "$workdir/orca.log")"
}

# Orca takes a signal only between two events it hears: a key pressed in a window it follows
# lets it end cleanly.
stop_orca() {
    kill -0 "$orca_pid" 2>/dev/null || return 0
    kill "$orca_pid"
    xdotool key shift 2>/dev/null || true
    wait_for 10 bash -c "! kill -0 $orca_pid" || kill -KILL "$orca_pid" 2>/dev/null || true
    wait "$orca_pid" 2>/dev/null || true
}

orca_mark() {
    python3 "$(dirname "$0")/orca_heard.py" "$orca_log" count
}

# Waits until Orca, since the mark, has said each EXPECTED in this order (braille:TEXT for a
# braille line, in order among those) and none of those marked with a leading '!'.
heard_since() {
    local mark=$1 status end=$((SECONDS + 20))
    shift
    while :; do
        status=0
        python3 "$(dirname "$0")/orca_heard.py" "$orca_log" "$mark" "$@" || status=$?
        [ "$status" -eq 1 ] && [ "$SECONDS" -lt "$end" ] || break
        sleep 0.1
    done
    [ "$status" -eq 0 ] && return
    echo "Orca said and showed:" >&2
    python3 "$(dirname "$0")/orca_heard.py" "$orca_log" "$mark" | sed 's/^/    /' >&2
    return 1
}

# Presses a key (keyboard only: nothing is clicked or activated) and checks what Orca says.
hear() {
    local key=$1 mark
    shift
    mark=$(orca_mark)
    xdotool key "$key"
    heard_since "$mark" "$@" || fail "after $key Orca did not say: ${*//$'\n'/ / }"
}

# Orca 48 presents the same, in its own words ("button" where Orca 43 says "push button"), with
# two differences that no Qt program can avoid there: Orca 48 says a radio button's group from
# the named panel it stands in unless the button is a member of the group that the previous one
# was in, and Qt's AT-SPI bridge has no way to say so (it knows no member-of relation), so the
# group's name comes again after the panel's on entering and on every arrow key; and it presents
# a dialog's description twice, as the dialog's text and again as its description (always on
# the braille line, in speech now and then), so the braille line is not checked here.
orca_48_hears() {
    heard_since "$mark" "plorvik frame" "Type panel" "Confirmation selected radio button." ||
        fail "at start-up Orca did not speak the window and its focused control" \
            "$(has_focus "$main" && echo "(the window has the focus)" || echo "(no focus)")"
    hear Tab "Create button."
    hear space "Confirm dialog $text" "Yes button."
    hear Escape "Create button."
    # Return presses the focused button.
    hear Return "Yes button."
    # the window, as the focus comes back to it, by its name alone or with its role
    hear Escape "Create button."
    hear Tab "Exit button."
    hear Tab "Button 1 panel" "Yes selected radio button." "!Button 2 panel"
    hear Down "No selected radio button." "!Button 1 panel"
    hear Tab "Button 2 panel" "No selected radio button."
    hear Tab "Button 3 panel" "Ignore selected radio button."
}

# Orca, the screen reader, presents the window, the message and the groups by itself: the
# window and its focused control at start and after a message; the message's title, text and
# focused button, its text in braille as well; a group's name once, as Tab enters it.
case_orca() {
    command -v orca >/dev/null || skip "Orca is not installed"
    # Orca runs once per user and will not start beside another.
    wait_for 60 bash -c "! pgrep -u $(id -u) -x orca" || skip "another Orca of this user is running"
    start_x
    start_accessibility_bus
    start_orca
    local mark text=$'I Love You !!!\n\nDo You Love Me ?'
    mark=$(orca_mark)
    start_plorvik
    main=$(await_main)
    if [ "$(orca --version | grep -oE '[0-9]+' | head -n1)" -ge 48 ]; then
        orca_48_hears
    else
        heard_since "$mark" "plorvik frame." "Type panel." "Confirmation." "selected radio button" \
            "!Type." || fail "at start-up Orca did not speak the window and its focused control" \
            "$(has_focus "$main" && echo "(the window has the focus)" || echo "(the window has no focus)")"
        hear Tab "Create push button."
        hear space "Confirm dialog $text" "Yes push button." \
            "braille:plorvik application Confirm dialog $text Yes push button"
        hear Escape "plorvik frame." "Create push button."
        # Return presses the focused button.
        hear Return "Confirm dialog $text" "Yes push button."
        hear Escape "plorvik frame." "Create push button."
        hear Tab "Exit push button."
        hear Tab "Button 1 panel." "Yes." "selected radio button" "!Button 1."
        hear Down "No." "selected radio button" "!Button 1 panel." "!Button 1."
        hear Tab "Button 2 panel." "No." "selected radio button" "!Button 2."
        hear Tab "Button 3 panel." "Ignore." "selected radio button" "!Button 3."
    fi
    hear Tab "Message text."
    stop_orca
    xdotool key alt+F4
    expect_exit 0
}

case_close_box() {
    start_main
    wmctrl -ic "$main"
    expect_exit 0
}

# Arguments, Qt's own included, change nothing.
case_arguments() {
    plorvik_args=(--help -platform offscreen -display :4242 -style windows -reverse file.txt)
    start_main
    local x y w h
    read -r x y w h < <(client_geometry "$main")
    [ "$w $h" = "$CLIENT_SIZE" ] || fail "client area $w x $h"
    has_state "$main" _NET_WM_STATE_ABOVE || fail "not kept above"
    click "$main" $EXIT
    expect_exit 0
}

# Without a window manager the commands still work.
case_no_window_manager() {
    start_main --no-wm
    local placed
    placed=$(client_geometry "$main")
    dialog=$(create Confirm)
    key "$dialog" Return
    main_back_at "$placed"
    click "$main" $EXIT
    expect_exit 0
}

# Pasting into the caption field and the memo in every way a user can, and dropping onto them,
# while the clipboard, the primary selection and the drag are held by an owner that behaves as
# told (none: nothing copied yet).
# A paste that brings text adds it; any other adds nothing, and plorvik goes on working.
paste_with_owner() {
    local mode=$1 ways=(ctrl+v shift+Insert middle menu) field way pasted
    start_main
    click "$main" $CUSTOM
    click "$main" $CAPTION_FIELD
    xdotool type C
    click "$main" $MEMO
    key "$main" ctrl+a
    # Selecting makes plorvik the primary selection's owner, once it has handled the key: the
    # fixture below must come after that to take the selection over.
    wait_for "$deadline" bash -c 'xclip -o -selection primary 2>/dev/null | grep -q "Love Me"' ||
        fail "selecting the memo's text did not make it the primary selection"
    xdotool type M
    # Setting the memo selected text, which plorvik now owns: the fixture takes that over, and
    # for "none" leaves at once, so that the selections have no owner at all.
    "$SELECTION_OWNER" "${mode/none/refuse}" x >"$workdir/owner" 2>&1 &
    local owner=$!
    session_track $owner
    wait_for "$deadline" grep -qx ready "$workdir/owner" || fail "the selection owner did not start"
    if [ "$mode" = none ]; then
        kill $owner
        wait $owner || true
    fi
    for field in CAPTION_FIELD MEMO; do
        # Clicked once: clicks in quick succession would select words, which a paste replaces.
        click "$main" ${!field}
        for way in "${ways[@]}"; do
            case $way in
            middle) xdotool mousemove --window "$main" ${!field} click 2 ;;
            menu)
                key "$main" Menu
                wait_for "$deadline" popup_open || fail "$field: no context menu"
                xdotool key --clearmodifiers p
                # Paste is greyed out when there is nothing to paste: the menu stays open then
                wait_for 2 popup_closed || xdotool key --clearmodifiers Escape
                ;;
            *) key "$main" "$way" ;;
            esac
            kill -0 "$plorvik_pid" 2>/dev/null || fail "$field: plorvik died on $way"
        done
        # The same owner's data dragged in from another program and dropped on the field.
        if [ "$mode" != none ]; then
            local x y fx fy
            read -r x y _ < <(client_geometry "$main")
            read -r fx fy <<<"${!field}"
            timeout "$deadline" "$SELECTION_OWNER" "$mode" x --drop "$main" $((x + fx)) $((y + fy)) \
                >"$workdir/drop" 2>&1 || fail "$field: the drop did not end: $(cat "$workdir/drop")"
            kill -0 "$plorvik_pid" 2>/dev/null || fail "$field: plorvik died on a drop"
        fi
    done
    # What the fields hold, in any order: a paste lands wherever the cursor or the click was.
    pasted=""
    case $mode in text | slow) pasted=xxxxx ;; esac
    click "$main" $CREATE
    wait_for "$deadline" is_gone "$main" || fail "main window stayed on the screen"
    wait_for "$deadline" bash -c "xdotool search --onlyvisible --classname '^plorvik\$' | grep -q ." ||
        fail "no message"
    dialog=$(xdotool search --onlyvisible --classname '^plorvik$' | head -n1)
    key "$dialog" ctrl+c
    wait_for "$deadline" bash -c 'xclip -o -selection clipboard 2>/dev/null | sed -n 2p | grep -q .' ||
        fail "the message was not copied"
    local copied caption text
    copied=$(xclip -o -selection clipboard)
    caption=$(sorted_letters "$(printf '%s\n' "$copied" | sed -n 2p)")
    text=$(sorted_letters "$(printf '%s\n' "$copied" | sed -n 4p)")
    [ "$caption" = "$(sorted_letters "C$pasted")" ] || fail "caption holds '$caption'"
    [ "$text" = "$(sorted_letters "M$pasted")" ] || fail "memo holds '$text'"
    key "$dialog" Escape
    wait_for "$deadline" is_viewable "$main" || fail "main window did not come back"
    click "$main" $EXIT
    expect_exit 0
}

# The letters of a word in a fixed order.
sorted_letters() {
    printf '%s' "$1" | fold -w1 | LC_ALL=C sort | tr -d '\n'
}

# True while one of plorvik's popup menus is on the screen.
popup_open() {
    local id
    for id in $(xdotool search --onlyvisible --classname '^plorvik$' 2>/dev/null); do
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}
popup_closed() {
    ! popup_open
}

# The paste cases, one for each way the clipboard's owner behaves (see selection_owner.cpp).
case_paste_none() { paste_with_owner none; }
case_paste_text() { paste_with_owner text; }
case_paste_refuse() { paste_with_owner refuse; }
case_paste_empty() { paste_with_owner empty; }
case_paste_image() { paste_with_owner image; }
case_paste_slow() { paste_with_owner slow; }
case_paste_vanish() { paste_with_owner vanish; }

plorvik_args=()
"case_$1"
echo "PASS: $1"
