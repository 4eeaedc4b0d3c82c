# SPDX-License-Identifier: MIT
# The looks of the desktops whose messages GTK 3 draws (Xfce, Cinnamon, MATE, Budgie), for
# look.sh, which sources this: each desktop set up as its session sets itself up, its window
# manager and its settings daemon, whose XSETTINGS hand GTK the theme, the icon theme and the
# font; the desktop's own message (gtk-message, on Xfce as Xfce's own library makes it) and
# plorvik's are photographed whole, in the window manager's frame, and must agree box by box and
# in their structural similarity. Then the theme is switched through the desktop's own setting
# while plorvik runs, and the next message is compared with gtk-message started then.
: "${GTK_MESSAGE:?the path of gtk-message, which the build makes}"

# The desktops whose messages GTK 3 draws.
gtk3_desktop() { # gtk3_desktop DESKTOP
    case $1 in
    xfce | cinnamon | mate | budgie) return 0 ;;
    esac
    return 1
}

# The window manager of the desktop, as scripts/desktops.sh starts it.
gtk3_wm() { # gtk3_wm DESKTOP
    case $1 in
    xfce) echo xfwm4 ;;
    cinnamon) echo muffin ;;
    mate) echo marco ;;
    budgie) echo budgie-wm ;;
    esac
}

# The theme, icon theme and font of a look, as "THEME|ICONS|FONT"; with SWITCHED, those the user
# switches to while plorvik runs (the dark theme from the light one, and back).
gtk3_settings() { # gtk3_settings LOOK [switched]
    local look=$1
    if [ "${2:-}" = switched ]; then
        case $look in
        *_light) look=${look%_light}_dark ;;
        *_dark) look=${look%_dark}_light ;;
        xfce_greybird) look=xfce_greybird-dark ;;
        esac
    fi
    case $look in
    xfce_light) echo "Adwaita|Tango|Sans 10" ;;
    xfce_dark) echo "Adwaita-dark|Tango|Sans 10" ;;
    xfce_greybird) echo "Greybird|Tango|Sans 10" ;;
    xfce_greybird-dark) echo "Greybird-dark|Tango|Sans 10" ;;
    cinnamon_light) echo "Adwaita|Adwaita|Sans 9" ;;
    cinnamon_dark) echo "Adwaita-dark|Adwaita|Sans 9" ;;
    mate_light) echo "Menta|menta|Sans 10" ;;
    mate_dark) echo "BlackMATE|menta|Sans 10" ;;
    budgie_light) echo "Arc|Papirus|Noto Sans 11" ;;
    budgie_dark) echo "Arc-Dark|Papirus|Noto Sans 11" ;;
    esac
}

# The GSettings schema the desktop's settings daemon reads the theme from (none on Xfce, whose
# settings are in xfconf).
gtk3_schema() { # gtk3_schema DESKTOP
    case $1 in
    cinnamon) echo org.cinnamon.desktop.interface ;;
    mate) echo org.mate.interface ;;
    budgie) echo org.gnome.desktop.interface ;;
    esac
}

gtk3_env() { # gtk3_env DESKTOP
    case $1 in
    xfce) echo XDG_CURRENT_DESKTOP=XFCE ;;
    cinnamon) printf '%s\n' XDG_CURRENT_DESKTOP=X-Cinnamon GSETTINGS_BACKEND=keyfile ;;
    mate) printf '%s\n' XDG_CURRENT_DESKTOP=MATE GSETTINGS_BACKEND=keyfile ;;
    budgie) printf '%s\n' XDG_CURRENT_DESKTOP=Budgie:GNOME GSETTINGS_BACKEND=keyfile ;;
    esac
}

gtk3_require() { # gtk3_require LOOK
    local look=$1 theme icons font
    IFS='|' read -r theme icons _ < <(gtk3_settings "$look")
    case ${look%%_*} in
    xfce) requires "$look" /usr/bin/xfsettingsd /usr/bin/xfconf-query /usr/share/icons/Tango/index.theme ;;
    cinnamon) requires "$look" "$(csd_xsettings)" ;;
    mate) requires "$look" /usr/libexec/mate-settings-daemon ;;
    budgie) requires "$look" /usr/libexec/gsd-xsettings ;;
    esac
    gtk3_theme_here "$look" "$theme"
    requires "$look" "/usr/share/icons/$icons/index.theme" /usr/bin/gsettings
    IFS='|' read -r theme _ font < <(gtk3_settings "$look" switched)
    gtk3_theme_here "$look" "$theme"
    font=${font% *}
    [ "$font" = Sans ] || [[ $(fc-list : family) == *"$font"* ]] || skip "$look needs the font $font"
}

# GTK 3 holds Adwaita and its dark variant itself; another theme is installed.
gtk3_theme_here() { # gtk3_theme_here LOOK THEME
    case $2 in
    Adwaita | Adwaita-dark) ;;
    *) requires "$1" "/usr/share/themes/$2/gtk-3.0" ;;
    esac
}

csd_xsettings() {
    local daemon
    for daemon in /usr/libexec/csd-xsettings /usr/lib/*/cinnamon-settings-daemon/csd-xsettings; do
        [ ! -x "$daemon" ] || { echo "$daemon" && return; }
    done
    echo /usr/libexec/csd-xsettings
}

# The environment of the home that plorvik and the desktop's own message share, one assignment
# a line.
gtk3_home_env() { # gtk3_home_env DESKTOP
    make_home "$workdir/home"
    gtk3_env "$1"
}

# The desktop's setting of the theme, icon theme and font, as its own settings tools write it:
# xfconf-query on Xfce, gsettings elsewhere (through its keyfile backend, which the settings
# daemon watches).
gtk3_set() { # gtk3_set DESKTOP "THEME|ICONS|FONT"
    local theme icons font environment schema
    IFS='|' read -r theme icons font <<<"$2"
    mapfile -t environment < <(gtk3_home_env "$1")
    if [ "$1" = xfce ]; then
        env "${environment[@]}" xfconf-query -c xsettings -p /Net/ThemeName -n -t string -s "$theme"
        env "${environment[@]}" xfconf-query -c xsettings -p /Net/IconThemeName -n -t string -s "$icons"
        env "${environment[@]}" xfconf-query -c xsettings -p /Gtk/FontName -n -t string -s "$font"
    else
        schema=$(gtk3_schema "$1")
        env "${environment[@]}" gsettings set "$schema" gtk-theme "$theme"
        env "${environment[@]}" gsettings set "$schema" icon-theme "$icons"
        env "${environment[@]}" gsettings set "$schema" font-name "$font"
    fi
}

# The desktop's settings daemon, which hands GTK the settings through XSETTINGS.
gtk3_start_settings() { # gtk3_start_settings DESKTOP
    local environment daemon
    mapfile -t environment < <(gtk3_home_env "$1")
    case $1 in
    xfce) daemon=(xfsettingsd --no-daemon) ;;
    cinnamon) daemon=("$(csd_xsettings)") ;;
    mate) daemon=(/usr/libexec/mate-settings-daemon) ;;
    budgie) daemon=(/usr/libexec/gsd-xsettings) ;;
    esac
    env "${environment[@]}" "${daemon[@]}" >"$workdir/settings-daemon.log" 2>&1 &
    session_track $!
}

# True once GTK is handed the settings "THEME|ICONS|FONT" by a settings daemon.
gtk3_says() { # gtk3_says DESKTOP "THEME|ICONS|FONT"
    local environment said
    mapfile -t environment < <(gtk3_home_env "$1")
    said=$(env "${environment[@]}" "$GTK_MESSAGE" --settings 2>/dev/null) || return 1
    [ "$(tr '\n' '|' <<<"$said")" = "$2|" ]
}

# The window in its frame once it has settled to one picture, the pointer out of its way.
shoot_framed() { # shoot_framed ID NAME
    local file=$ARTIFACTS/$2.png
    rm -f "$file"
    "$POINTER" 1 1
    wait_for "$deadline_drawn" settled "$1" "$file" framed ||
        fail "$2: the window in its frame did not settle to one picture"
}

# The desktop's own message of the kind: gtk-message with the same caption, text and buttons
# (on Xfce as Xfce's own library makes it, with the kind's icon), the default button marked as
# plorvik's is.
gtk3_reference() { # gtk3_reference LOOK KIND
    local look=$1 kind=$2 title icon buttons environment xfce=()
    read -r title _ < <(kind_of "$kind")
    case $kind in
    warning) icon=dialog-warning buttons=("*OK") ;;
    error) icon=dialog-error buttons=("*OK") ;;
    *) icon=dialog-question buttons=("*_Yes" _No) ;;
    esac
    [ "${look%%_*}" != xfce ] || xfce=(--xfce)
    mapfile -t environment < <(gtk3_home_env "${look%%_*}")
    open_reference "$title" "${environment[@]}" -- \
        "$GTK_MESSAGE" "${xfce[@]}" "$title" "$icon" "$text" "${buttons[@]}"
    wait_for "$deadline_window" has_focus "$reference_id" ||
        fail "$title: the desktop's message has no focus"
    shoot_framed "$reference_id" "look-$look-$kind-desktop"
    close_reference "$title"
}

# plorvik's message of the kind beside the desktop's: the same message as on every desktop
# (titled exactly, modal, on top, off the taskbar, centred, focused), closed by DISMISS (Return,
# alt+F4 or the window manager's close), photographed in its frame and compared with the
# desktop's. What differs goes to FAILURES, a line each.
gtk3_own() { # gtk3_own LOOK MAIN KIND DISMISS FAILURES
    local look=$1 main=$2 kind=$3 dismiss=$4 failures=$5 title dialog
    read -r title _ < <(kind_of "$kind")
    dialog=$(create_kind "$main" "$kind")
    same_message "${look%%_*}" "$dialog" "$kind" "$title" >>"$failures"
    shoot_framed "$dialog" "look-$look-$kind-plorvik"
    dismiss_message "$main" "$dialog" "$title" "$dismiss"
    [ "$kind" = switched ] || gtk3_compare "$look" "$kind" "$failures"
}

# True once the window's frame stands in the screen's top left quarter.
in_top_left() { # in_top_left ID
    local x y w h
    read -r x y w h < <(frame_geometry "$1")
    [ $((x + w)) -le $((screen_width / 2 + w / 2)) ] && [ $((y + h)) -le $((screen_height / 3)) ]
}

# What the comparison leaves out of the frame. Under mutter's family (muffin) plorvik's message
# is a normal window, not a dialog, so that it stays off the taskbar (mutter lists every dialog
# that stands over no window of its program, the desktop's own message too): muffin rounds a
# normal window's top corners otherwise than a dialog's, which those 8 by 8 pixels show.
gtk3_corners() { # gtk3_corners LOOK
    [ "${1%%_*}" != cinnamon ] || echo --corners 8
}

# The pair of a kind compared; what differs goes to FAILURES.
gtk3_compare() { # gtk3_compare LOOK KIND FAILURES
    local look=$1 kind=$2 failures=$3
    echo "$kind:"
    /usr/bin/python3 "$here/look_measure.py" --framed \
        "$ARTIFACTS/look-$look-$kind-desktop.png" "$ARTIFACTS/look-$look-$kind-plorvik.png" \
        "$(cat "$ARTIFACTS/look-$look-$kind-desktop.png.extents")" \
        "$(cat "$ARTIFACTS/look-$look-$kind-plorvik.png.extents")" $(gtk3_corners "$look") \
        2>"$workdir/measure.err" ||
        sed "s/^FAIL: /$kind: /" "$workdir/measure.err" >>"$failures"
    local side
    for side in desktop plorvik; do
        rm -f "$ARTIFACTS/look-$look-$kind-$side.png.extents"
    done
}

case_gtk3_look() { # case_gtk3_look LOOK
    local look=$1 desktop=${1%%_*} session plorvik main kind failures=$workdir/look-failures
    gtk3_require "$look"
    start_desktop_or_skip "$(gtk3_wm "$desktop")"
    gtk3_set "$desktop" "$(gtk3_settings "$look")"
    if [ "$desktop" = mate ]; then
        # MATE reckons the screen's resolution from the size the X server says its screen has
        # unless the user sets it (Appearance, Fonts, Details): set to the 96 dpi the cases'
        # clicks on plorvik's main window are laid out at.
        mapfile -t session < <(gtk3_home_env mate)
        env "${session[@]}" gsettings set org.mate.font-rendering dpi 96.0
    fi
    gtk3_start_settings "$desktop"
    wait_for "$deadline_helper" gtk3_says "$desktop" "$(gtk3_settings "$look")" ||
        fail "the settings daemon does not hand GTK $(gtk3_settings "$look"): $(tail -n 3 "$workdir/settings-daemon.log")"
    : >"$failures"
    # The desktop's messages first: plorvik's main window stays above the others, and a window
    # under it is not there to be photographed.
    for kind in warning error confirmation; do
        gtk3_reference "$look" "$kind"
    done
    mapfile -t session < <(gtk3_env "$desktop")
    start_plorvik "${session[@]}"
    plorvik=$!
    main=$(await_main)
    main_window_fixed "$look" "$main"
    # The main window moved by its user to the screen's top left corner, out from under the
    # messages, which stand in the middle of the screen: each message, the desktop's and
    # plorvik's, then stands over the bare screen, which a compositing window manager's round
    # frame corners (muffin's) show.
    wmctrl -i -r "$main" -e 0,0,0,-1,-1
    wait_for "$deadline_window" in_top_left "$main" ||
        fail "the main window did not move to the top left corner: $(frame_geometry "$main")"
    gtk3_own "$look" "$main" warning Return "$failures"
    gtk3_own "$look" "$main" error alt+F4 "$failures"
    gtk3_own "$look" "$main" confirmation Return "$failures"
    # The user switches the theme through the desktop's own setting while plorvik runs; plorvik's
    # next message takes it, and so does the desktop's own started then, which is photographed
    # once plorvik has ended (its main window stays above the others, and not every window
    # manager minimises it).
    gtk3_set "$desktop" "$(gtk3_settings "$look" switched)"
    wait_for "$deadline_helper" gtk3_says "$desktop" "$(gtk3_settings "$look" switched)" ||
        fail "the settings daemon did not hand GTK $(gtk3_settings "$look" switched) after the switch"
    gtk3_own "$look" "$main" switched close "$failures"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
    gtk3_reference "$look" switched
    gtk3_compare "$look" switched "$failures"
    [ ! -s "$failures" ] ||
        fail "$look: plorvik's message looks unlike the desktop's:"$'\n'"$(sed 's/^/  /' "$failures")"
}
