#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pasting and dropping into plorvik while the clipboard is held by an owner that behaves as told.
# Usage: paste.sh paste MODE   (none text refuse empty image slow vanish; PLORVIK names the
# binary, SELECTION_OWNER the fixture that owns the clipboard)
source "$(dirname "$0")/lib.sh"

# Pasting into the caption field and the memo in every way a user can, and dropping onto them,
# while the clipboard, the primary selection and the drag are held by an owner that behaves as
# told (none: nothing copied yet; see selection_owner.cpp).
# A paste that brings text adds it; any other adds nothing, and plorvik goes on working.
case_paste() { # case_paste MODE
    local mode=$1 plorvik main field pasted=""
    start_main
    plorvik=$!
    main=$(await_main)
    click "$main" $CUSTOM
    click "$main" $CAPTION_FIELD
    xdotool type C
    click "$main" $MEMO
    key "$main" ctrl+a
    # Selecting makes plorvik the primary selection's owner, once it has handled the key: the
    # fixture below must come after that to take the selection over.
    wait_for "$deadline_clipboard" bash -c 'xclip -o -selection primary 2>/dev/null | grep -q "Love Me"' ||
        fail "selecting the memo's text did not make it the primary selection"
    xdotool type M
    take_selections "$mode"
    for field in CAPTION_FIELD MEMO; do
        paste_every_way "$main" "$plorvik" "$field"
        # The same owner's data dragged in from another program and dropped on the field.
        [ "$mode" = none ] || drop_onto "$main" "$plorvik" "$field" "$mode"
    done
    # What the fields hold, in any order: a paste lands wherever the cursor or the click was.
    case $mode in text | slow) pasted=xxxxx ;; esac
    expect_message_holds "$main" "C$pasted" "M$pasted"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
}

# Setting the memo selected text, which plorvik now owns: the fixture takes that over, and for
# "none" leaves at once, so that the selections have no owner at all.
take_selections() { # take_selections MODE
    local owner
    "$SELECTION_OWNER" "${1/none/refuse}" x >"$workdir/owner" 2>&1 &
    owner=$!
    session_track $owner
    wait_for "$deadline_helper" grep -qx ready "$workdir/owner" ||
        fail "the selection owner did not start"
    if [ "$1" = none ]; then
        kill $owner
        wait $owner || true
    fi
}

# Pastes into the field (CAPTION_FIELD or MEMO) by each way a user has: the keys, the middle
# button and the context menu.
paste_every_way() { # paste_every_way MAIN PID FIELD
    local main=$1 field=$3 way
    # Clicked once: clicks in quick succession would select words, which a paste replaces.
    click "$main" ${!field}
    for way in ctrl+v shift+Insert middle menu; do
        case $way in
        middle) point_at "$main" ${!field} && xdotool click 2 ;;
        menu)
            key "$main" Menu
            wait_for "$deadline_window" popup_open || fail "$field: no context menu"
            xdotool key --clearmodifiers p
            # Paste is greyed out when there is nothing to paste: the menu stays open then
            wait_for "$span_menu_closes" popup_closed || xdotool key --clearmodifiers Escape
            ;;
        *) key "$main" "$way" ;;
        esac
        running "$2" || fail "$field: plorvik died on $way"
    done
}

# The owner's data of MODE dragged from another program and dropped on the field.
drop_onto() { # drop_onto MAIN PID FIELD MODE
    local x y fx fy
    read -r x y _ < <(client_geometry "$1")
    read -r fx fy <<<"${!3}"
    timeout "$deadline_helper" "$SELECTION_OWNER" "$4" x --drop "$1" $((x + fx)) $((y + fy)) \
        >"$workdir/drop" 2>&1 || fail "$3: the drop did not end: $(cat "$workdir/drop")"
    running "$2" || fail "$3: plorvik died on a drop"
}

# Creates the message and checks, by its copy, that its caption and text hold the letters given,
# in any order.
expect_message_holds() { # expect_message_holds MAIN CAPTION TEXT
    local main=$1 dialog copied caption text
    click "$main" $CREATE
    await_gone "$main" "main window stayed on the screen"
    dialog=$(await_window_of_class plorvik message)
    key "$dialog" ctrl+c
    wait_for "$deadline_clipboard" bash -c 'xclip -o -selection clipboard 2>/dev/null | sed -n 2p | grep -q .' ||
        fail "the message was not copied"
    copied=$(xclip -o -selection clipboard)
    caption=$(sorted_letters "$(printf '%s\n' "$copied" | sed -n 2p)")
    text=$(sorted_letters "$(printf '%s\n' "$copied" | sed -n 4p)")
    [ "$caption" = "$(sorted_letters "$2")" ] || fail "caption holds '$caption'"
    [ "$text" = "$(sorted_letters "$3")" ] || fail "memo holds '$text'"
    key "$dialog" Escape
    await_back "$main"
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

run_case "$@"
