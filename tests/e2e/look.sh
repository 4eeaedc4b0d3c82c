#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The message looks like the desktop's own: for a warning, an error and a confirmation, the
# desktop's message tool (kdialog on Plasma, zenity on GNOME) and plorvik show the same caption,
# text and buttons in one session with the desktop's settings written the way the desktop writes
# them, and the two screenshots must agree in background, text colour, font, icon and the
# buttons' faces; on Plasma in the buttons' icons and the text's pixels, on GNOME in the alert's
# layout box by box and in the whole dialog's pixels. The user then switches the desktop between
# light and dark while plorvik runs: a message made after it and the main window take the new
# scheme, as the desktop's tool started then does. On GNOME the same under Large Text and High
# Contrast, which the user then turns off while plorvik runs. The main window keeps its fixed
# layout with every caption inside its control.
# Usage: look.sh look DESKTOP[_SETTING]_SCHEME: plasma_light, plasma_dark, gnome_light,
#   gnome_dark, and on GNOME with the setting largetext or contrast: gnome_largetext_light, ...;
#   the desktops whose messages GTK 3 draws (look_gtk3.sh): xfce_light, xfce_dark,
#   xfce_greybird, cinnamon_light, cinnamon_dark, mate_light, mate_dark, budgie_light,
#   budgie_dark
# The screenshot pairs are left in $ARTIFACTS/look-LOOK-KIND-{desktop,plorvik}.png, KIND being
# warning, error, confirmation, three-buttons (GNOME only) and switched (after the switch).
source "$(dirname "$0")/lib.sh"

here=$(dirname "$0")
text="The disk is almost full."
config=$workdir/home/.config # the settings folder of the home plorvik and the desktop's tool share
plasma_fonts="font=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1
menuFont=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1
smallestReadableFont=Noto Sans,8,-1,5,400,0,0,0,0,0,0,0,0,0,0,1
toolBarFont=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"

case_look() { # case_look LOOK
    local look=$1 desktop scheme setting session plorvik main failures=$workdir/look-failures
    read -r desktop setting scheme < <(look_parts "$look") || { echo "no look named $look" >&2 && exit 2; }
    require_look "$look"
    if gtk3_desktop "$desktop"; then
        case_gtk3_look "$look"
        return
    fi
    make_icon_theme "$look"
    write_settings "$desktop" "$scheme" "$setting" "$(icon_theme "$look")"
    start_x
    start_look_session "$look"
    : >"$failures"
    # The desktop's messages first: plorvik's main window stays above the others, and a window
    # under it is not there to be photographed.
    local kinds=(warning error confirmation) kind
    [ "$desktop" = gnome ] && kinds+=(three-buttons)
    for kind in "${kinds[@]}"; do
        reference "$look" "$kind"
    done
    mapfile -t session < <(look_env "$desktop")
    start_plorvik "${session[@]}" "$accessibility_on" GTK_A11Y=atspi
    plorvik=$!
    main=$(await_main)
    main_window_fixed "$look" "$main"
    own_messages "$look" "$main" "$failures"
    switched "$look" "$main" "$failures"
    click "$main" $EXIT
    expect_exit "$plorvik" 0
    [ ! -s "$failures" ] ||
        fail "$look: plorvik's message looks unlike the desktop's:"$'\n'"$(sed 's/^/  /' "$failures")"
}

# The look's desktop, setting and scheme, as "DESKTOP SETTING SCHEME"; nothing for no look.
look_parts() { # look_parts LOOK
    local desktop=${1%%_*} scheme=${1##*_} setting=normal
    case $1 in
    *_*_*) setting=${1#*_} setting=${setting%_*} ;;
    esac
    case $desktop:$setting:$scheme in
    plasma:normal:light | plasma:normal:dark | gnome:normal:light | gnome:normal:dark) ;;
    gnome:largetext:light | gnome:largetext:dark | gnome:contrast:light | gnome:contrast:dark) ;;
    xfce:normal:light | xfce:normal:dark | xfce:normal:greybird) ;;
    cinnamon:normal:light | cinnamon:normal:dark | mate:normal:light | mate:normal:dark) ;;
    budgie:normal:light | budgie:normal:dark) ;;
    *) return 0 ;;
    esac
    echo "$desktop $setting $scheme"
}

# What each desktop's look needs; Debian 12 has no Qt 6 Breeze, so there the Plasma cases skip.
require_look() { # require_look LOOK
    local look=$1 release qt_plugins
    release=$(. /etc/os-release && echo "${VERSION_ID:-}")
    if gtk3_desktop "${look%%_*}"; then
        # scripts/setup.sh installs the desktops' themes, icon themes and fonts from Debian 13 on
        [ "$release" != 12 ] || skip "$look: the GTK 3 look cases run from Debian 13 on"
        # Budgie's window manager runs on X11 up to Budgie 10.9 (Debian 12 and 13) only
        [ "${look%%_*}" != budgie ] || command -v budgie-wm >/dev/null ||
            skip "$look: no budgie-wm here (Budgie 10.10, Debian testing's, runs on Wayland only)"
        return 0
    fi
    [ "$release" != 12 ] || skip "$look: Debian 12 has no Qt 6 Breeze style nor zenity 4 (from Debian 13 on)"
    qt_plugins=/usr/lib/$(gcc -print-multiarch)/qt6/plugins
    case ${look%%_*} in
    plasma)
        requires "$look" /usr/bin/kdialog /usr/share/color-schemes/BreezeLight.colors \
            "$qt_plugins/styles/breeze6.so" "$qt_plugins/platformthemes/KDEPlasmaPlatformTheme6.so" \
            "$qt_plugins/iconengines/libqsvgicon.so" /usr/share/icons/breeze/index.theme
        [[ $(fc-list : family) == *"Noto Sans"* ]] || skip "$look needs Noto Sans (fonts-noto-core)"
        ;;
    gnome)
        requires "$look" /usr/bin/zenity /usr/bin/gdbus /usr/libexec/xdg-desktop-portal \
            /usr/libexec/xdg-desktop-portal-gtk /usr/libexec/gsd-xsettings \
            /usr/share/icons/Adwaita/index.theme \
            /usr/share/icons/breeze/status/64/dialog-warning.svg
        [[ $(fc-list : family) == *Cantarell* ]] || skip "$look needs Cantarell (fonts-cantarell)"
        [[ $(zenity --version) == 4.* ]] || skip "$look compares with zenity 4 (GTK 4), not $(zenity --version)"
        ;;
    esac
    requires "$look" /usr/libexec/at-spi-bus-launcher
    # The dark GNOME case runs under a compositing manager (see start_look_session).
    [ "${look%%_*}:${look##*_}" != gnome:dark ] || requires "$look" /usr/bin/xcompmgr
}

requires() { # requires LOOK FILE...
    local file
    for file in "${@:2}"; do
        [ -e "$file" ] || skip "$1 needs $file (scripts/setup.sh installs it on Debian 13)"
    done
}

# The environment of the desktop's session, one assignment a line, and the font it names.
look_env() { # look_env DESKTOP
    if [ "$1" = plasma ]; then
        printf '%s\n' XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=6 KDE_FULL_SESSION=true
    else
        printf '%s\n' XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile
    fi
}
expected_font() { # expected_font DESKTOP
    [ "$1" = plasma ] && echo "Noto Sans" || echo Cantarell
}

# The environment of the home and session that plorvik and the desktop's tool share, one
# assignment a line.
look_home_env() { # look_home_env DESKTOP
    make_home "$workdir/home"
    look_env "$1"
}

# Adwaita has a message's icons in their symbolic form only. The dark GNOME case takes an icon
# theme of the user's own, Colour, with Breeze's full-colour icons, inheriting Adwaita, as a
# GNOME desktop with other icon themes may have: GNOME names it to plorvik through the portal,
# and to GTK as GNOME's settings daemon would (here through GTK's settings file, there being no
# such daemon). GTK then takes its full-colour icons.
icon_theme() { # icon_theme LOOK
    [ "${1%%_*}:${1##*_}" = gnome:dark ] && echo Colour || echo Adwaita
}
make_icon_theme() { # make_icon_theme LOOK
    [ "$(icon_theme "$1")" = Colour ] || return 0
    local colour=$workdir/home/.local/share/icons/Colour icon
    mkdir -p "$colour/status/64" "$config/gtk-4.0"
    printf '[Icon Theme]\nName=Colour\nInherits=Adwaita,hicolor\nDirectories=status/64\n\n[status/64]\nSize=64\nType=Scalable\nMinSize=16\nMaxSize=512\nContext=Status\n' \
        >"$colour/index.theme"
    for icon in dialog-warning dialog-error dialog-question; do
        ln -s "/usr/share/icons/breeze/status/64/$icon.svg" "$colour/status/64/"
    done
    printf '[Settings]\ngtk-icon-theme-name=Colour\n' >"$config/gtk-4.0/settings.ini"
}

# The desktop's settings for a scheme (light or dark), and on GNOME a setting of its
# accessibility (normal, largetext or contrast), in the home that plorvik and the desktop's tool
# share, written as the desktop writes them.
write_settings() { # write_settings DESKTOP SCHEME SETTING ICON_THEME
    local colors icons color_scheme factor=1.0 contrast=false
    mkdir -p "$config"
    case $3 in
    largetext) factor=1.25 ;;
    contrast) contrast=true ;;
    esac
    case $1:$2 in
    plasma:light) colors=BreezeLight icons=breeze ;;
    plasma:dark) colors=BreezeDark icons=breeze-dark ;;
    gnome:light) color_scheme=default ;;
    gnome:dark) color_scheme=prefer-dark ;;
    esac
    if [ "$1" = plasma ]; then
        # As System Settings applies a colour scheme: every group of the scheme's file copied
        # into kdeglobals, [General] naming the scheme, with Plasma's default fonts and the icon
        # theme that goes with the scheme; written whole, then put in place.
        awk -v scheme="$colors" -v fonts="$plasma_fonts" '
            /^\[/ { general = ($0 == "[General]") }
            general && /^\[General\]$/ { print; print "ColorScheme=" scheme; print fonts; next }
            general { next }
            { print }' "/usr/share/color-schemes/$colors.colors" >"$config/kdeglobals.new"
        printf '\n[Icons]\nTheme=%s\n\n[KDE]\nwidgetStyle=Breeze\n' "$icons" >>"$config/kdeglobals.new"
        mv "$config/kdeglobals.new" "$config/kdeglobals"
    else
        # As gsettings writes them with its keyfile backend; the desktop portal and GNOME's
        # settings daemon hand them on. Large Text is the text scaling factor 1.25, as GNOME's
        # accessibility settings set it.
        mkdir -p "$config/glib-2.0/settings"
        printf "[org/gnome/desktop/interface]\ncolor-scheme='%s'\nfont-name='Cantarell 11'\nicon-theme='%s'\ntext-scaling-factor=%s\n\n[org/gnome/desktop/a11y/interface]\nhigh-contrast=%s\n" \
            "$color_scheme" "$4" "$factor" "$contrast" >"$config/glib-2.0/settings/keyfile.new"
        mv "$config/glib-2.0/settings/keyfile.new" "$config/glib-2.0/settings/keyfile"
    fi
}

# A session bus with the accessibility bus on it, and on GNOME the desktop portal and GNOME's
# settings daemon, all with the home and the settings that plorvik gets. The dark GNOME case
# runs under a compositing manager: GTK then leaves the corners outside its round edge
# transparent and draws no edge of its own around the dialog, and so does plorvik.
start_look_session() { # start_look_session LOOK
    local desktop=${1%%_*} scheme=${1##*_} environment
    if [ "$desktop:$scheme" = gnome:dark ]; then
        xcompmgr >"$workdir/xcompmgr.log" 2>&1 &
        session_track $!
        wait_for "$deadline_helper" bash -c "xwininfo -root -children | grep -qF '\"xcompmgr\"'" ||
            fail "xcompmgr did not start: $(cat "$workdir/xcompmgr.log")"
    fi
    start_session_bus || fail "no session bus"
    mapfile -t environment < <(look_home_env "$desktop")
    env "${environment[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately \
        >"$workdir/atspi.log" 2>&1 &
    session_track $!
    [ "$desktop" != gnome ] || start_gnome_settings "$1"
}

# GNOME's settings daemon hands X11 programs their settings (XSETTINGS, and Xft.dpi among the X
# resources) as a GNOME session does: GTK then lays text out at its exact size, and Large Text
# reaches Qt as a resolution of 120. The desktop portal hands them to plorvik.
start_gnome_settings() { # start_gnome_settings LOOK
    local scheme setting environment
    read -r _ setting scheme < <(look_parts "$1")
    mapfile -t environment < <(look_home_env gnome)
    env "${environment[@]}" /usr/libexec/gsd-xsettings >"$workdir/gsd-xsettings.log" 2>&1 &
    session_track $!
    # The gtk backend on the bus before the portal starts: else the portal, not finding it, has
    # the bus start another one, without the session's settings, which answers "no preference".
    env "${environment[@]}" /usr/libexec/xdg-desktop-portal-gtk >"$workdir/portal-gtk.log" 2>&1 &
    session_track $!
    wait_for "$deadline_helper" on_bus org.freedesktop.impl.portal.desktop.gtk ||
        fail "the portal's gtk backend did not come on the bus: $(tail -n 3 "$workdir/portal-gtk.log")"
    env "${environment[@]}" /usr/libexec/xdg-desktop-portal >"$workdir/portal.log" 2>&1 &
    session_track $!
    wait_for "$deadline_helper" portal_says org.freedesktop.appearance color-scheme "$(appearance "$scheme")" ||
        fail "the desktop portal does not answer color-scheme with $(appearance "$scheme"): $(tail -n 3 "$workdir/portal.log")"
    wait_for "$deadline_helper" portal_says org.gnome.desktop.interface font-name "Cantarell 11" ||
        fail "the desktop portal does not answer font-name with 'Cantarell 11'"
    wait_for "$deadline_helper" gnome_says "$scheme" "$setting" ||
        fail "GNOME does not say $setting: the portal's text-scaling-factor, contrast, and $(xrdb -query | grep Xft.dpi); $(tail -n 3 "$workdir/gsd-xsettings.log")"
}

on_bus() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -qF true
}
portal_says() {
    gdbus call --session --dest org.freedesktop.portal.Desktop \
        --object-path /org/freedesktop/portal/desktop \
        --method org.freedesktop.portal.Settings.ReadOne "$1" "$2" 2>/dev/null | grep -qF "$3"
}
appearance() {
    [ "$1" = dark ] && echo "uint32 1" || echo "uint32 0"
}
# What the portal and GNOME's settings daemon say under a setting of accessibility: the text
# scaling factor, the contrast, and the resolution X11 programs are handed (96 times the factor).
factor_of() { [ "$1" = largetext ] && echo 1.25 || echo 1.0; }
contrast_of() { [ "$1" = contrast ] && echo "uint32 1" || echo "uint32 0"; }
dpi_of() { [ "$1" = largetext ] && echo 120 || echo 96; }
xft_dpi() {
    [ "$(xrdb -query 2>/dev/null | awk '$1 == "Xft.dpi:" { print $2 }')" = "$1" ]
}
# The portal and the settings daemon say the setting SETTING (and the scheme SCHEME).
gnome_says() { # gnome_says SCHEME SETTING
    portal_says org.freedesktop.appearance color-scheme "$(appearance "$1")" &&
        portal_says org.gnome.desktop.interface text-scaling-factor "<$(factor_of "$2")>" &&
        portal_says org.freedesktop.appearance contrast "$(contrast_of "$2")" &&
        xft_dpi "$(dpi_of "$2")"
}

# True once the window ID has been drawn (a window mapped but not yet drawn is one colour, black
# under Xvfb) and two looks in a row see the same picture, which is then in FILE: its client
# area, or with "framed" the window in its frame, cut from the screen, the frame's extents going
# to FILE.extents.
settled() { # settled ID FILE [framed]
    local id=$1 file=$2 framed=${3:-} x y w h
    if [ -n "$framed" ]; then
        read -r x y w h < <(frame_geometry "$id") || return 1
        import -window root -crop "${w}x$h+$x+$y" +repage "png:$file.new" 2>/dev/null || return 1
    else
        import -window "$id" "png:$file.new" 2>/dev/null || return 1
    fi
    [ "$(identify -format %k "$file.new")" -gt 8 ] || { sleep 0.1; return 1; }
    if [ -f "$file" ] && cmp -s "$file" "$file.new"; then
        rm -f "$file.new"
        [ -z "$framed" ] || frame_around "$id" >"$file.extents"
        return 0
    fi
    mv "$file.new" "$file"
    sleep 0.2
    return 1
}

# The window's client area once it has settled to one picture.
shoot() { # shoot ID NAME
    local file=$ARTIFACTS/$2.png
    rm -f "$file"
    wait_for "$deadline_drawn" settled "$1" "$file" || fail "$2: the window did not settle to one picture"
}

# On GNOME, the confirmation once Tab has moved the focus between its buttons, which shows the
# focus ring: kept as look-LOOK-focus-{desktop,plorvik}.png.
focus_moved() { # focus_moved LOOK ID KIND desktop|plorvik
    [ "${1%%_*}:$3" = gnome:confirmation ] || return 0
    key "$2" Tab
    shoot "$2" "look-$1-focus-$4"
}

# What each kind of message shows, as "TITLE RADIO ROW ROW ROW": plorvik's caption of the kind,
# its radio button, and its buttons as rows of the three columns (0 OK, 2 Yes, 3 No, 6 Ignore),
# which the desktop's tool is asked for in its own terms.
kind_of() { # kind_of KIND
    case $1 in
    warning) echo Warning "${type_radios[0]}" 0 0 0 ;;
    error) echo Error "${type_radios[1]}" 0 0 0 ;;
    confirmation | switched) echo Confirm "${type_radios[3]}" 2 3 3 ;;
    three-buttons) echo Confirm "${type_radios[3]}" 2 3 6 ;;
    esac
}

# The desktop's tool's command line for a kind of message. zenity stands its cancel button on the
# left: asked for "Yes" there and "No" as its OK, it reads as plorvik's Yes, No. With a third
# button zenity stacks the three, which plorvik does not (see the README); that pair is kept and
# shown, not compared.
tool_command() { # tool_command DESKTOP KIND TITLE: one argument a line
    case $1:$2 in
    plasma:warning) printf '%s\n' kdialog --title "$3" --sorry "$text" ;;
    plasma:error) printf '%s\n' kdialog --title "$3" --error "$text" ;;
    plasma:confirmation | plasma:switched) printf '%s\n' kdialog --title "$3" --yesno "$text" ;;
    gnome:warning) printf '%s\n' zenity --title "$3" --warning --text "$text" ;;
    gnome:error) printf '%s\n' zenity --title "$3" --error --text "$text" ;;
    gnome:confirmation | gnome:switched)
        printf '%s\n' zenity --title "$3" --question --cancel-label _Yes --ok-label _No --text "$text" ;;
    gnome:three-buttons)
        printf '%s\n' zenity --title "$3" --question --cancel-label _Yes --ok-label _No \
            --extra-button _Ignore --text "$text" ;;
    esac
}

# The desktop's own message of the kind, as its tool shows it.
reference() { # reference LOOK KIND
    local look=$1 kind=$2 title command environment
    read -r title _ < <(kind_of "$kind")
    mapfile -t command < <(tool_command "${look%%_*}" "$kind" "$title")
    mapfile -t environment < <(look_home_env "${look%%_*}")
    open_reference "$title" "${environment[@]}" -- "${command[@]}"
    shoot "$reference_id" "look-$look-$kind-desktop"
    focus_moved "$look" "$reference_id" "$kind" desktop
    close_reference "$title"
}

# Starts the desktop's own message, titled TITLE, as COMMAND with the environment's
# assignments, and waits until it is viewable: its process is reference_pid, its window
# reference_id. close_reference ends it.
open_reference() { # open_reference TITLE [NAME=VALUE...] -- COMMAND...
    local title=$1 environment=()
    shift
    while [ "$1" != -- ]; do
        environment+=("$1")
        shift
    done
    shift
    env "${environment[@]}" "$@" >"$workdir/reference.log" 2>&1 &
    reference_pid=$!
    session_track "$reference_pid"
    reference_id=$(await_window "$title")
    wait_for "$deadline_window" is_viewable "$reference_id" || fail "$title: not viewable"
}

close_reference() { # close_reference TITLE
    kill "$reference_pid"
    await_gone "$reference_id" "$1 stayed open"
}

# plorvik's message of the kind, with the same text, dismissed by Return or as given: by Alt+F4
# or by the window manager's close (what a title bar's close box asks). What looks unlike the
# desktop's message is added to the file FAILURES, a line each.
own() { # own LOOK MAIN KIND DISMISS FAILURES
    local look=$1 main=$2 kind=$3 dismiss=$4 failures=$5 title dialog
    read -r title _ < <(kind_of "$kind")
    dialog=$(create_kind "$main" "$kind")
    shoot "$dialog" "look-$look-$kind-plorvik"
    focus_moved "$look" "$dialog" "$kind" plorvik
    same_message "${look%%_*}" "$dialog" "$kind" "$title" >>"$failures"
    dismiss_message "$main" "$dialog" "$title" "$dismiss"
}

# plorvik's message of the kind, with the case's text, composed in the main window MAIN and
# created: prints its id once it is viewable.
create_kind() { # create_kind MAIN KIND
    local main=$1 kind=$2 title radio rows column dialog
    read -r title radio rows < <(kind_of "$kind")
    read -ra rows <<<"$rows"
    click "$main" $(indicator "$radio")
    for column in 1 2 3; do
        click "$main" $(column "$column" "${rows[column - 1]}")
    done
    click "$main" $MEMO
    key "$main" ctrl+a
    xdotool type --delay 5 "$text"
    dialog=$(create_by_click "$main" "$title")
    wait_for "$deadline_window" is_viewable "$dialog" || fail "$title: not viewable"
    echo "$dialog"
}

# Closes the message DIALOG, titled TITLE, by HOW: Return, alt+F4 or the window manager's close
# (what a title bar's close box asks); then the main window MAIN is back.
dismiss_message() { # dismiss_message MAIN DIALOG TITLE HOW
    case $4 in
    Return | alt+F4) key "$2" "$4" ;;
    close) wmctrl -i -c "$2" ;;
    esac
    await_gone "$2" "$3 stayed open after $4"
    await_back "$1"
}

# Whatever it looks like, it is the same message: titled exactly, modal, on top, off the
# taskbar, centred, with the focus; on GNOME without the window manager's title bar. Says what
# is not so, a line each.
same_message() { # same_message DESKTOP DIALOG KIND TITLE
    local desktop=$1 dialog=$2 kind=$3 state font
    [ "$(title_of "$dialog")" = "$4" ] || echo "$kind: titled '$(title_of "$dialog")'"
    for state in MODAL ABOVE SKIP_TASKBAR; do
        has_state "$dialog" "_NET_WM_STATE_$state" || echo "$kind: not $state"
    done
    wait_for "$deadline_window" centred "$dialog" ||
        echo "$kind: not centred ($(off_centre "$dialog") half pixels off)"
    wait_for "$deadline_window" has_focus "$dialog" || echo "$kind: no focus, on $(focused_window)"
    # GTK 3's dialogs are framed by the window manager, which the pair of pictures compares
    gtk3_desktop "$desktop" && return 0
    [ "$desktop" = plasma ] || [ "$(frame_extents "$dialog")" = "0 0 0 0" ] ||
        echo "$kind: framed by the window manager ($(frame_extents "$dialog"); $(xprop -id "$dialog" _MOTIF_WM_HINTS))"
    font=$(timeout "$deadline_font_read" /usr/bin/python3 "$here/look_font.py" "$text") ||
        fail "$kind: $font"
    echo "$kind: plorvik's message text is in $font" >&2
    [[ $font == "$(expected_font "$desktop")" ]] ||
        echo "$kind: message text in '$font', the desktop's in '$(expected_font "$desktop")'"
}

# plorvik's message of the kind against the desktop's, with the comparisons given; what differs
# is added to FAILURES. The kind focus compares the two with the focus moved.
measure() { # measure LOOK KIND FAILURES COMPARISON...
    local look=$1 kind=$2 failures=$3
    echo "$kind:"
    if [ "$kind" = focus ]; then
        set -- --focus "$ARTIFACTS/look-$look-focus-desktop.png" "$ARTIFACTS/look-$look-focus-plorvik.png"
    else
        set -- "$ARTIFACTS/look-$look-$kind-desktop.png" "$ARTIFACTS/look-$look-$kind-plorvik.png" "${@:4}"
    fi
    /usr/bin/python3 "$here/look_measure.py" "$@" 2>"$workdir/measure.err" ||
        sed "s/^FAIL: /$kind: /" "$workdir/measure.err" >>"$failures"
}

# The comparisons for the desktop: the text's very pixels only on Plasma, whose messages Qt draws
# too: GTK 4 rasterises text its own way (see look_measure.py), so on GNOME the text is judged by
# its family and its drawn box, and the alert by its boxes and its structural similarity.
comparisons() { # comparisons DESKTOP
    [ "$1" = plasma ] && echo --buttons --same-rasteriser || echo --buttons --alert
}

# The main window keeps its fixed size and its layout: every caption ends inside its control, so
# no control's right edge has ink of its caption on it.
main_window_fixed() { # main_window_fixed LOOK MAIN
    local w h
    read -r _ _ w h < <(client_geometry "$2")
    [ "$w $h" = "$CLIENT_SIZE" ] || fail "main window's client area is $w x $h, not $CLIENT_SIZE"
    shoot "$2" "look-$1-main-window"
    /usr/bin/python3 "$here/look_bounds.py" "$ARTIFACTS/look-$1-main-window.png" "$LAYOUT" ||
        fail "a caption of the main window runs out of its control"
}

# plorvik's messages of each kind against the desktop's.
own_messages() { # own_messages LOOK MAIN FAILURES
    local look=$1 kind
    for kind in warning error confirmation; do
        own "$look" "$2" "$kind" Return "$3"
        measure "$look" "$kind" "$3" $(comparisons "${look%%_*}")
    done
    if [ "${look%%_*}" = gnome ]; then
        measure "$look" focus "$3"
        # Kept and shown beside zenity's stacked buttons; not compared.
        own "$look" "$2" three-buttons alt+F4 "$3"
    fi
}

# The user switches the desktop to the other scheme while plorvik runs, or turns Large Text or
# High Contrast off, as the desktop's settings do it: GNOME's through gsettings, which the portal
# and the settings daemon announce; Plasma's by writing kdeglobals and telling every program that
# the palette changed. The main window follows, and so does a message made then.
switched() { # switched LOOK MAIN FAILURES
    local look=$1 main=$2 desktop setting scheme other w h
    read -r desktop setting scheme < <(look_parts "$look")
    if [ "$setting" = normal ]; then
        [ "$scheme" = dark ] && other=light || other=dark
    else
        other=$scheme
    fi
    write_settings "$desktop" "$other" normal "$(icon_theme "$look")"
    if [ "$desktop" = gnome ]; then
        wait_for "$deadline_helper" gnome_says "$other" normal ||
            fail "GNOME did not announce the switch to $other, with Large Text and High Contrast off"
    else
        dbus-send --session --type=signal /KGlobalSettings org.kde.KGlobalSettings.notifyChange \
            int32:0 int32:0
    fi
    # plorvik's main window stays above the desktop's message: it is minimised while that is
    # photographed, and brought back as from the taskbar.
    xdotool windowminimize "$main"
    await_gone "$main" "main window not minimised"
    reference "$look" switched
    wmctrl -i -a "$main"
    await_back "$main" "from the taskbar"
    # The main window's background becomes the new scheme's.
    wait_for "$deadline_drawn" main_switched "$look" "$main" ||
        echo "after the switch to $other, the main window kept its background" >>"$3"
    read -r _ _ w h < <(client_geometry "$main")
    [ "$w $h" = "$CLIENT_SIZE" ] ||
        echo "after the switch, the main window's client area is $w x $h, not $CLIENT_SIZE" >>"$3"
    own "$look" "$main" switched close "$3"
    measure "$look" switched "$3" $(comparisons "$desktop")
}

main_switched() { # main_switched LOOK MAIN
    import -window "$2" "png:$workdir/main-switched.png" 2>/dev/null &&
        /usr/bin/python3 "$here/look_measure.py" --same-background "$workdir/main-switched.png" \
            "$ARTIFACTS/look-$1-switched-desktop.png"
}

source "$here/look_gtk3.sh"
run_case "$@"
