#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pasting and dropping into plorvik while the clipboard is held by an owner that behaves as told.
# Usage: paste.sh MODE   (none text refuse empty image slow vanish; PLORVIK names the binary,
# SELECTION_OWNER the fixture that owns the clipboard)
source "$(dirname "$0")/lib.sh"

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
            middle) point_at "$main" ${!field} && xdotool click 2 ;;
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
    dialog=$(await_window_of_class plorvik message)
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
    await_back "$main"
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

paste_with_owner "$1"
echo "PASS: paste_$1"
