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
# Usage: look.sh DESKTOP[_SETTING]_SCHEME: plasma_light, plasma_dark, gnome_light, gnome_dark,
#   and on GNOME with the setting largetext or contrast: gnome_largetext_light, ...
# The screenshot pairs are left in $ARTIFACTS/look-LOOK-KIND-{desktop,plorvik}.png, KIND being
# warning, error, confirmation, three-buttons (GNOME only) and switched (after the switch).
source "$(dirname "$0")/lib.sh"

look=${1:?plasma_light, plasma_dark, gnome_light, gnome_dark, gnome_largetext_light, ...}
desktop=${look%%_*} scheme=${look##*_} setting=normal
case $look in
*_*_*) setting=${look#*_} setting=${setting%_*} ;;
esac
case $desktop:$setting:$scheme in
plasma:normal:light | plasma:normal:dark | gnome:normal:light | gnome:normal:dark) ;;
gnome:largetext:light | gnome:largetext:dark | gnome:contrast:light | gnome:contrast:dark) ;;
*) echo "no look named $look" >&2 && exit 2 ;;
esac
here=$(dirname "$0")
text="The disk is almost full."
config=$workdir/home/.config

# What each desktop's look needs; Debian 12 has no Qt 6 Breeze, so there the Plasma cases skip.
release=$(. /etc/os-release && echo "${VERSION_ID:-}")
[ "$release" != 12 ] || skip "$look: Debian 12 has no Qt 6 Breeze style nor zenity 4 (from Debian 13 on)"
requires() {
    local file
    for file in "$@"; do
        [ -e "$file" ] || skip "$look needs $file (scripts/setup.sh installs it on Debian 13)"
    done
}
qt_plugins=/usr/lib/$(gcc -print-multiarch)/qt6/plugins
case $desktop in
plasma)
    requires /usr/bin/kdialog /usr/share/color-schemes/BreezeLight.colors \
        "$qt_plugins/styles/breeze6.so" "$qt_plugins/platformthemes/KDEPlasmaPlatformTheme6.so" \
        "$qt_plugins/iconengines/libqsvgicon.so" /usr/share/icons/breeze/index.theme
    [[ $(fc-list : family) == *"Noto Sans"* ]] || skip "$look needs Noto Sans (fonts-noto-core)"
    ;;
gnome)
    requires /usr/bin/zenity /usr/bin/gdbus /usr/libexec/xdg-desktop-portal \
        /usr/libexec/xdg-desktop-portal-gtk /usr/libexec/gsd-xsettings \
        /usr/share/icons/Adwaita/index.theme \
        /usr/share/icons/breeze/status/64/dialog-warning.svg
    [[ $(fc-list : family) == *Cantarell* ]] || skip "$look needs Cantarell (fonts-cantarell)"
    [[ $(zenity --version) == 4.* ]] || skip "$look compares with zenity 4 (GTK 4), not $(zenity --version)"
    ;;
*) fail "no look named $look" ;;
esac
requires /usr/libexec/at-spi-bus-launcher

# The desktop's settings for a scheme (light or dark), and on GNOME a setting of its
# accessibility (normal, largetext or contrast), in the home that plorvik and the desktop's tool
# share, written as the desktop writes them.
mkdir -p "$config"
write_settings() {
    local colors icons color_scheme factor=1.0 contrast=false
    case ${2:-normal} in
    largetext) factor=1.25 ;;
    contrast) contrast=true ;;
    esac
    case $desktop:$1 in
    plasma:light) colors=BreezeLight icons=breeze ;;
    plasma:dark) colors=BreezeDark icons=breeze-dark ;;
    gnome:light) color_scheme=default ;;
    gnome:dark) color_scheme=prefer-dark ;;
    esac
    if [ "$desktop" = plasma ]; then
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
            "$color_scheme" "$icon_theme" "$factor" "$contrast" >"$config/glib-2.0/settings/keyfile.new"
        mv "$config/glib-2.0/settings/keyfile.new" "$config/glib-2.0/settings/keyfile"
    fi
}
if [ "$desktop" = plasma ]; then
    plasma_fonts="font=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1
menuFont=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1
smallestReadableFont=Noto Sans,8,-1,5,400,0,0,0,0,0,0,0,0,0,0,1
toolBarFont=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
    session_env=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=6 KDE_FULL_SESSION=true)
    expected_font="Noto Sans"
else
    session_env=(XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile)
    expected_font="Cantarell"
    # Adwaita has a message's icons in their symbolic form only. The dark case takes an icon
    # theme of the user's own, Colour, with Breeze's full-colour icons, inheriting Adwaita, as a
    # GNOME desktop with other icon themes may have: GNOME names it to plorvik through the portal,
    # and to GTK as GNOME's settings daemon would (here through GTK's settings file, there being
    # no such daemon). GTK then takes its full-colour icons.
    icon_theme=Adwaita
    if [ "$scheme" = dark ]; then
        icon_theme=Colour
        colour=$workdir/home/.local/share/icons/Colour
        mkdir -p "$colour/status/64" "$config/gtk-4.0"
        printf '[Icon Theme]\nName=Colour\nInherits=Adwaita,hicolor\nDirectories=status/64\n\n[status/64]\nSize=64\nType=Scalable\nMinSize=16\nMaxSize=512\nContext=Status\n' \
            >"$colour/index.theme"
        for icon in dialog-warning dialog-error dialog-question; do
            ln -s "/usr/share/icons/breeze/status/64/$icon.svg" "$colour/status/64/"
        done
        printf '[Settings]\ngtk-icon-theme-name=Colour\n' >"$config/gtk-4.0/settings.ini"
    fi
fi
write_settings "$scheme" "$setting"

start_x
# The dark GNOME case runs under a compositing manager: GTK then leaves the corners outside its
# round edge transparent and draws no edge of its own around the dialog, and so does plorvik.
if [ "$desktop:$scheme" = gnome:dark ]; then
    requires /usr/bin/xcompmgr
    xcompmgr >"$workdir/xcompmgr.log" 2>&1 &
    session_track $!
    wait_for "$deadline" bash -c "xwininfo -root -children | grep -qF '\"xcompmgr\"'" ||
        fail "xcompmgr did not start: $(cat "$workdir/xcompmgr.log")"
fi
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
gnome_says() {
    portal_says org.freedesktop.appearance color-scheme "$(appearance "$1")" &&
        portal_says org.gnome.desktop.interface text-scaling-factor "<$(factor_of "$2")>" &&
        portal_says org.freedesktop.appearance contrast "$(contrast_of "$2")" &&
        xft_dpi "$(dpi_of "$2")"
}

# A session bus with the accessibility bus on it, and on GNOME the desktop portal, all with the
# home and the settings that plorvik gets.
start_session_bus || fail "no session bus"
make_home "$workdir/home" # its settings folder is $config
in_home=(env "${home_env[@]}" "${session_env[@]}")
"${in_home[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >"$workdir/atspi.log" 2>&1 &
session_track $!
if [ "$desktop" = gnome ]; then
    # GNOME's settings daemon hands X11 programs their settings (XSETTINGS, and Xft.dpi among the
    # X resources) as a GNOME session does: GTK then lays text out at its exact size, and Large
    # Text reaches Qt as a resolution of 120.
    "${in_home[@]}" /usr/libexec/gsd-xsettings >"$workdir/gsd-xsettings.log" 2>&1 &
    session_track $!
    # The gtk backend on the bus before the portal starts: else the portal, not finding it, has
    # the bus start another one, without the session's settings, which answers "no preference".
    "${in_home[@]}" /usr/libexec/xdg-desktop-portal-gtk >"$workdir/portal-gtk.log" 2>&1 &
    session_track $!
    on_bus() {
        gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -qF true
    }
    wait_for "$deadline" on_bus org.freedesktop.impl.portal.desktop.gtk ||
        fail "the portal's gtk backend did not come on the bus: $(tail -n 3 "$workdir/portal-gtk.log")"
    "${in_home[@]}" /usr/libexec/xdg-desktop-portal >"$workdir/portal.log" 2>&1 &
    session_track $!
    wait_for "$deadline" portal_says org.freedesktop.appearance color-scheme "$(appearance "$scheme")" ||
        fail "the desktop portal does not answer color-scheme with $(appearance "$scheme"): $(tail -n 3 "$workdir/portal.log")"
    wait_for "$deadline" portal_says org.gnome.desktop.interface font-name "Cantarell 11" ||
        fail "the desktop portal does not answer font-name with 'Cantarell 11'"
    wait_for "$deadline" gnome_says "$scheme" "$setting" ||
        fail "GNOME does not say $setting: the portal's text-scaling-factor, contrast, and $(xrdb -query | grep Xft.dpi); $(tail -n 3 "$workdir/gsd-xsettings.log")"
fi
plorvik_env=("${session_env[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 GTK_A11Y=atspi)

# True once the window ID has been drawn (a window mapped but not yet drawn is one colour, black
# under Xvfb) and two looks in a row see the same picture, which is then in FILE.
settled() {
    local id=$1 file=$2
    import -window "$id" "png:$file.new" 2>/dev/null || return 1
    [ "$(identify -format %k "$file.new")" -gt 8 ] || { sleep 0.1; return 1; }
    if [ -f "$file" ] && cmp -s "$file" "$file.new"; then
        rm -f "$file.new"
        return 0
    fi
    mv "$file.new" "$file"
    sleep 0.2
    return 1
}

# The window's client area once it has settled to one picture.
shoot() {
    local file=$ARTIFACTS/$2.png
    rm -f "$file"
    wait_for "$deadline" settled "$1" "$file" || fail "$2: the window did not settle to one picture"
}

# On GNOME, the confirmation once Tab has moved the focus between its buttons, which shows the
# focus ring: kept as look-LOOK-focus-{desktop,plorvik}.png.
focus_moved() {
    [ "$desktop:$2" = gnome:confirmation ] || return 0
    key "$1" Tab
    shoot "$1" "look-$look-focus-$3"
}

# What each case shows: plorvik's caption of the kind, and its buttons as rows of the three
# columns (0 OK, 2 Yes, 3 No, 6 Ignore), which the desktop's tool is asked for in its own terms.
# zenity stands its cancel button on the left: asked for "Yes" there and "No" as its OK, it reads
# as plorvik's Yes, No. With a third button zenity stacks the three, which plorvik does not (see
# the README); that pair is kept and shown, not compared.
case_of() {
    case $1 in
    warning) title=Warning radio=${type_radios[0]} rows=(0 0 0) ;;
    error) title=Error radio=${type_radios[1]} rows=(0 0 0) ;;
    confirmation | switched) title=Confirm radio=${type_radios[3]} rows=(2 3 3) ;;
    three-buttons) title=Confirm radio=${type_radios[3]} rows=(2 3 6) ;;
    esac
}

# The desktop's own message of the case, as its tool shows it.
reference() {
    local name=$1 title radio rows pid id
    case_of "$name"
    case $desktop:$name in
    plasma:warning) command=(kdialog --title "$title" --sorry "$text") ;;
    plasma:error) command=(kdialog --title "$title" --error "$text") ;;
    plasma:confirmation | plasma:switched) command=(kdialog --title "$title" --yesno "$text") ;;
    gnome:warning) command=(zenity --title "$title" --warning --text "$text") ;;
    gnome:error) command=(zenity --title "$title" --error --text "$text") ;;
    gnome:confirmation | gnome:switched)
        command=(zenity --title "$title" --question --cancel-label _Yes --ok-label _No --text "$text") ;;
    gnome:three-buttons)
        command=(zenity --title "$title" --question --cancel-label _Yes --ok-label _No
            --extra-button _Ignore --text "$text") ;;
    esac
    "${in_home[@]}" "${command[@]}" >"$workdir/reference.log" 2>&1 &
    pid=$!
    session_track "$pid"
    id=$(await_window "$title")
    wait_for "$deadline" is_viewable "$id" || fail "$title: not viewable"
    shoot "$id" "look-$look-$name-desktop"
    focus_moved "$id" "$name" desktop
    kill "$pid"
    wait_for "$deadline" is_gone "$id" || fail "$title stayed open"
}

# plorvik's message of the case, with the same text, dismissed by Return or as given: by Alt+F4 or
# by the window manager's close (what a title bar's close box asks).
own() {
    local name=$1 dismiss=${2:-Return} title radio rows column state
    case_of "$name"
    click "$main" $(indicator "$radio")
    for column in 1 2 3; do
        click "$main" $(column "$column" "${rows[column - 1]}")
    done
    click "$main" $MEMO
    key "$main" ctrl+a
    xdotool type --delay 5 "$text"
    dialog=$(create_by_click "$main" "$title")
    wait_for "$deadline" is_viewable "$dialog" || fail "$title: not viewable"
    shoot "$dialog" "look-$look-$name-plorvik"
    focus_moved "$dialog" "$name" plorvik
    # Whatever it looks like, it is the same message: titled exactly, modal, on top, off the
    # taskbar, centred, with the focus; on GNOME without the window manager's title bar.
    [ "$(title_of "$dialog")" = "$title" ] || failures+=("$name: titled '$(title_of "$dialog")'")
    for state in MODAL ABOVE SKIP_TASKBAR; do
        has_state "$dialog" "_NET_WM_STATE_$state" || failures+=("$name: not $state")
    done
    wait_for "$deadline" centred "$dialog" ||
        failures+=("$name: not centred ($(off_centre "$dialog") half pixels off)")
    wait_for "$deadline" has_focus "$dialog" || failures+=("$name: no focus, on $(focused_window)")
    [ "$desktop" = plasma ] || [ "$(frame_extents "$dialog")" = "0 0 0 0" ] ||
        failures+=("$name: framed by the window manager ($(frame_extents "$dialog"); $(xprop -id "$dialog" _MOTIF_WM_HINTS))")
    font=$(timeout 90 /usr/bin/python3 "$here/look_font.py" "$text") || fail "$name: $font"
    echo "$name: plorvik's message text is in $font"
    [[ $font == "$expected_font" ]] || failures+=("$name: message text in '$font', the desktop's in '$expected_font'")
    case $dismiss in
    Return | alt+F4) key "$dialog" "$dismiss" ;;
    close) wmctrl -i -c "$dialog" ;;
    esac
    wait_for "$deadline" is_gone "$dialog" || fail "$title stayed open after $dismiss"
    await_back "$main"
}

# plorvik's message of the case against the desktop's, with the comparisons given.
measure() {
    local name=$1
    shift
    echo "$name:"
    /usr/bin/python3 "$here/look_measure.py" "$ARTIFACTS/look-$look-$name-desktop.png" \
        "$ARTIFACTS/look-$look-$name-plorvik.png" "$@" 2>"$workdir/measure.err" ||
        mapfile -t -O "${#failures[@]}" failures < <(sed "s/^FAIL: /$name: /" "$workdir/measure.err")
}

# The desktop's messages first: plorvik's main window stays above the others, and a window
# under it is not there to be photographed.
cases=(warning error confirmation)
[ "$desktop" = gnome ] && cases+=(three-buttons)
for name in "${cases[@]}"; do
    reference "$name"
done

start_plorvik
main=$(await_main)

# The main window keeps its fixed size and its layout: every caption ends inside its control, so
# no control's right edge has ink of its caption on it.
read -r _ _ w h < <(client_geometry "$main")
[ "$w $h" = "$CLIENT_SIZE" ] || fail "main window's client area is $w x $h, not $CLIENT_SIZE"
shoot "$main" "look-$look-main-window"
/usr/bin/python3 "$here/look_bounds.py" "$ARTIFACTS/look-$look-main-window.png" "$LAYOUT" ||
    fail "a caption of the main window runs out of its control"

failures=()
# The text's very pixels only on Plasma, whose messages Qt draws too: GTK 4 rasterises text its
# own way (see look_measure.py), so on GNOME the text is judged by its family and its drawn box,
# and the alert by its boxes and its structural similarity.
[ "$desktop" = plasma ] && compare=(--buttons --same-rasteriser) || compare=(--buttons --alert)
for name in warning error confirmation; do
    own "$name"
    measure "$name" "${compare[@]}"
done
if [ "$desktop" = gnome ]; then
    echo "focus:"
    /usr/bin/python3 "$here/look_measure.py" --focus "$ARTIFACTS/look-$look-focus-desktop.png" \
        "$ARTIFACTS/look-$look-focus-plorvik.png" 2>"$workdir/measure.err" ||
        mapfile -t -O "${#failures[@]}" failures < <(sed "s/^FAIL: /focus: /" "$workdir/measure.err")
fi
# Kept and shown beside zenity's stacked buttons; not compared.
[ "$desktop" = gnome ] && own three-buttons alt+F4

# The user switches the desktop to the other scheme while plorvik runs, or turns Large Text or
# High Contrast off, as the desktop's settings do it: GNOME's through gsettings, which the portal
# and the settings daemon announce; Plasma's by writing kdeglobals and telling every program that
# the palette changed.
if [ "$setting" = normal ]; then
    [ "$scheme" = dark ] && other=light || other=dark
else
    other=$scheme
fi
write_settings "$other" normal
if [ "$desktop" = gnome ]; then
    wait_for "$deadline" gnome_says "$other" normal ||
        fail "GNOME did not announce the switch to $other, with Large Text and High Contrast off"
else
    dbus-send --session --type=signal /KGlobalSettings org.kde.KGlobalSettings.notifyChange \
        int32:0 int32:0
fi
# The main window follows: its background becomes the new scheme's.
# plorvik's main window stays above the desktop's message: it is minimised while that is
# photographed, and brought back as from the taskbar.
xdotool windowminimize "$main"
wait_for "$deadline" is_gone "$main" || fail "main window not minimised"
reference switched
wmctrl -i -a "$main"
await_back "$main" "from the taskbar"
main_switched() {
    import -window "$main" "png:$workdir/main-switched.png" 2>/dev/null &&
        /usr/bin/python3 "$here/look_measure.py" --same-background "$workdir/main-switched.png" \
            "$ARTIFACTS/look-$look-switched-desktop.png"
}
wait_for "$deadline" main_switched ||
    failures+=("after the switch to $other, the main window kept its background")
read -r _ _ w h < <(client_geometry "$main")
[ "$w $h" = "$CLIENT_SIZE" ] ||
    failures+=("after the switch, the main window's client area is $w x $h, not $CLIENT_SIZE")
own switched close
measure switched "${compare[@]}"

click "$main" $EXIT
expect_exit 0
[ ${#failures[@]} -eq 0 ] || fail "$look: plorvik's message looks unlike the desktop's:$(printf '\n  %s' "${failures[@]}")"
echo "PASS: $look"
