#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screen reader Orca beside plorvik, keyboard only: what Orca says and shows in braille, read
# from its debug output. Skipped (77) where Orca cannot run.
# Usage: orca.sh orca   (PLORVIK names the binary, ARTIFACTS the folder for Orca's debug output)
source "$(dirname "$0")/lib.sh"

# Orca's debug file, where it writes what it says and shows in braille.
orca_log=$workdir/orca.out

# Orca with a home of its own, in the background: $! is its process id. It speaks through
# speech-dispatcher's silent module and writes what it says and shows in braille to $orca_log.
start_orca() { # start_orca; orca=$!
    local home=$workdir/orca environment pid
    mapfile -t environment < <(make_home "$home")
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
    env "${environment[@]}" GSETTINGS_BACKEND=memory orca --debug-file "$orca_log" \
        >"$workdir/orca.log" 2>&1 &
    pid=$!
    # Orca starts speech-dispatcher, which would end by itself a few seconds after Orca.
    local speechd_pid=$home/runtime/speech-dispatcher/pid/speech-dispatcher.pid
    session_cleanups+=("stop_orca $pid"
        "[ ! -s '$speechd_pid' ] || kill \$(cat '$speechd_pid') 2>/dev/null || true"
        "cp '$orca_log' '$ARTIFACTS/orca-debug.out'")
    # Orca 43 logs the first, Orca 48 only the second
    wait_for "$deadline_helper" grep -qE 'ORCA: (Startup complete|Starting Atspi main event loop)' \
        "$orca_log" ||
        skip "Orca did not start: $(tail -n 5 "$workdir/orca.log")"
}

# Orca takes a signal only between two events it hears: a key pressed in a window it follows
# lets it end cleanly.
stop_orca() { # stop_orca PID
    session_ended "$1" && return 0
    kill "$1"
    xdotool key shift 2>/dev/null || true
    wait_for "$deadline_orca_ends" session_ended "$1" || kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

orca_mark() {
    python3 "$(dirname "$0")/orca_heard.py" "$orca_log" count
}

# Waits until Orca, since the mark, has said each EXPECTED in this order (braille:TEXT for a
# braille line, in order among those) and none of those marked with a leading '!'.
heard_since() {
    local mark=$1
    shift
    wait_for "$deadline_speech" python3 "$(dirname "$0")/orca_heard.py" "$orca_log" "$mark" "$@" 2>/dev/null && return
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

# Orca, the screen reader, presents the window, the message and the groups by itself: the
# window and its focused control at start and after a message; the message's title, text and
# focused button, its text in braille as well; a group's name as Tab enters it, not as an arrow
# moves within it. Given a desktop (XFCE), plorvik runs as on it: there GTK draws its message, and
# what Orca is told of it stays the same.
case_orca() { # case_orca [DESKTOP]
    local desktop=${1:-}
    command -v orca >/dev/null || skip "Orca is not installed"
    # Orca runs once per user and will not start beside another.
    wait_for "$deadline_helper" bash -c "! pgrep -u $(id -u) -x orca" ||
        skip "another Orca of this user is running"
    start_x
    start_accessibility_bus
    start_orca
    local orca=$! mark text=$'I Love You !!!\n\nDo You Love Me ?' plorvik main
    mark=$(orca_mark)
    start_plorvik "$accessibility_on" ${desktop:+XDG_CURRENT_DESKTOP=$desktop}
    plorvik=$!
    main=$(await_main)
    # What is said is checked, not one release's wording: Orca 43 says "push button" where later
    # ones say "button", and Orca 51 names the window without its role. Orca 48 and 51 say a
    # radio button's group again after the named panel it stands in, on entering it and on
    # every arrow key, unless the button is a member of the group the previous one was in; Qt's
    # AT-SPI bridge has no way to say so (it knows no member-of relation). Orca 48 now and then
    # says the message's text twice, taking the dialog's description both as its text and as
    # its description, as it always does on the braille line.
    heard_since "$mark" "plorvik" "Type panel" "Confirmation selected radio button" ||
        fail "at start-up Orca did not speak the window and its focused control" \
            "$(has_focus "$main" && echo "(the window has the focus)" || echo "(no focus)")"
    hear Tab "Create [push] button"
    hear space "Confirm [dialog] $text" "Yes [push] button" \
        "braille:Confirm dialog $text" "braille:Yes [push] button"
    hear Escape "Create [push] button"
    # Return presses the focused button.
    hear Return "Confirm [dialog] $text" "Yes [push] button"
    hear Escape "Create [push] button"
    hear Tab "Exit [push] button"
    hear Tab "Button 1 panel" "Yes selected radio button" "!Button 2 panel"
    hear Down "No selected radio button" "!Button 1 panel"
    hear Tab "Button 2 panel" "No selected radio button"
    hear Tab "Button 3 panel" "Ignore selected radio button"
    hear Tab "Message text"
    # Closed as its user would close it, with Orca listening.
    xdotool key alt+F4
    expect_exit "$plorvik" 0
    stop_orca "$orca"
}

run_case "$@"
