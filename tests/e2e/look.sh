#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The message looks like the desktop's own: for a warning, an error and a confirmation, the
# desktop's message tool (kdialog on Plasma, zenity on GNOME) and plorvik show the same text in
# one session with the desktop's settings written the way the desktop writes them, and the two
# screenshots must agree in background, text colour, font and icon, and on Plasma in the
# buttons' faces and their icons. The main window keeps its fixed layout with every caption
# inside its control.
# Usage: look.sh plasma_light|plasma_dark|gnome_light|gnome_dark
# The screenshot pairs are left in $ARTIFACTS/look-DESKTOP-KIND-{desktop,plorvik}.png.
source "$(dirname "$0")/lib.sh"

look=${1:?plasma_light, plasma_dark, gnome_light or gnome_dark}
desktop=${look%_*} scheme=${look#*_}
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
        /usr/libexec/xdg-desktop-portal-gtk /usr/share/icons/Adwaita/index.theme
    [[ $(fc-list : family) == *Cantarell* ]] || skip "$look needs Cantarell (fonts-cantarell)"
    [[ $(zenity --version) == 4.* ]] || skip "$look compares with zenity 4 (GTK 4), not $(zenity --version)"
    ;;
*) fail "no look named $look" ;;
esac
requires /usr/libexec/at-spi-bus-launcher

# The desktop's settings, in the home that plorvik and the desktop's tool share.
mkdir -p "$config"
case $look in
plasma_light) colors=BreezeLight icons=breeze ;;
plasma_dark) colors=BreezeDark icons=breeze-dark ;;
gnome_light) color_scheme=default ;;
gnome_dark) color_scheme=prefer-dark ;;
esac
if [ "$desktop" = plasma ]; then
    # As System Settings applies a colour scheme: every group of the scheme's file copied into
    # kdeglobals, [General] naming the scheme, with Plasma's default fonts and the icon theme
    # that goes with the scheme.
    fonts="font=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1
menuFont=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1
smallestReadableFont=Noto Sans,8,-1,5,400,0,0,0,0,0,0,0,0,0,0,1
toolBarFont=Noto Sans,10,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
    awk -v scheme="$colors" -v fonts="$fonts" '
        /^\[/ { general = ($0 == "[General]") }
        general && /^\[General\]$/ { print; print "ColorScheme=" scheme; print fonts; next }
        general { next }
        { print }' "/usr/share/color-schemes/$colors.colors" >"$config/kdeglobals"
    printf '\n[Icons]\nTheme=%s\n\n[KDE]\nwidgetStyle=Breeze\n' "$icons" >>"$config/kdeglobals"
    session_env=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=6 KDE_FULL_SESSION=true)
    expected_font="Noto Sans"
else
    # As gsettings writes them with its keyfile backend; the desktop portal hands them on.
    mkdir -p "$config/glib-2.0/settings"
    printf "[org/gnome/desktop/interface]\ncolor-scheme='%s'\nfont-name='Cantarell 11'\nicon-theme='Adwaita'\n" \
        "$color_scheme" >"$config/glib-2.0/settings/keyfile"
    session_env=(XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile)
    expected_font="Cantarell"
fi

start_x
# A session bus with the accessibility bus on it, and on GNOME the desktop portal, all with the
# home and the settings that plorvik gets.
start_session_bus || fail "no session bus"
make_home "$workdir/home" # its settings folder is $config
in_home=(env "${home_env[@]}" "${session_env[@]}")
"${in_home[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >"$workdir/atspi.log" 2>&1 &
session_track $!
if [ "$desktop" = gnome ]; then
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
    portal_says() {
        gdbus call --session --dest org.freedesktop.portal.Desktop \
            --object-path /org/freedesktop/portal/desktop \
            --method org.freedesktop.portal.Settings.ReadOne "$1" "$2" 2>/dev/null | grep -qF "$3"
    }
    [ "$scheme" = dark ] && appearance="uint32 1" || appearance="uint32 0"
    wait_for "$deadline" portal_says org.freedesktop.appearance color-scheme "$appearance" ||
        fail "the desktop portal does not answer color-scheme with $appearance: $(tail -n 3 "$workdir/portal.log")"
    wait_for "$deadline" portal_says org.gnome.desktop.interface font-name "Cantarell 11" ||
        fail "the desktop portal does not answer font-name with 'Cantarell 11'"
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

# The desktop's own message of the kind, as its tool shows it.
reference() {
    local kind=$1 title="Desktop's $1" pid id
    case $desktop:$kind in
    plasma:warning) command=(kdialog --title "$title" --sorry "$text") ;;
    plasma:error) command=(kdialog --title "$title" --error "$text") ;;
    plasma:confirmation) command=(kdialog --title "$title" --yesno "$text") ;;
    gnome:warning) command=(zenity --title "$title" --warning --text "$text") ;;
    gnome:error) command=(zenity --title "$title" --error --text "$text") ;;
    gnome:confirmation) command=(zenity --title "$title" --question --text "$text") ;;
    esac
    "${in_home[@]}" "${command[@]}" >"$workdir/reference.log" 2>&1 &
    pid=$!
    session_track "$pid"
    id=$(await_window "$title")
    wait_for "$deadline" is_viewable "$id" || fail "$title: not viewable"
    shoot "$id" "look-$look-$kind-desktop"
    kill "$pid"
    wait_for "$deadline" is_gone "$id" || fail "$title stayed open"
}

# plorvik's message of the kind with the same text, by the type radio of the kind.
own() {
    local kind=$1 radio title
    case $kind in
    warning) radio=${type_radios[0]} title=Warning ;;
    error) radio=${type_radios[1]} title=Error ;;
    confirmation) radio=${type_radios[3]} title=Confirm ;;
    esac
    click "$main" $(indicator "$radio")
    click "$main" $MEMO
    key "$main" ctrl+a
    xdotool type --delay 5 "$text"
    dialog=$(create_by_click "$main" "$title")
    wait_for "$deadline" is_viewable "$dialog" || fail "$title: not viewable"
    shoot "$dialog" "look-$look-$kind-plorvik"
    font=$(timeout 90 /usr/bin/python3 "$here/look_font.py" "$text") || fail "$kind: $font"
    echo "$kind: plorvik's message text is in $font"
    [[ $font == "$expected_font" ]] || failures+=("$kind: message text in '$font', the desktop's in '$expected_font'")
    key "$dialog" Return
    wait_for "$deadline" is_gone "$dialog" || fail "$title stayed open"
    wait_for "$deadline" is_viewable "$main" || fail "main window did not come back"
}

# The desktop's messages first: plorvik's main window stays above the others, and a window
# under it is not there to be photographed.
for kind in warning error confirmation; do
    reference "$kind"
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
# The buttons' faces and the text's pixels only on Plasma, whose messages Qt draws too: GNOME's
# wide flat buttons are libadwaita's own drawing, which no Qt style on Debian 13 gives, and GTK 4
# rasterises text its own way (see look_measure.py); there they are measured and shown, not
# compared, and the text is judged by its family and its drawn box.
[ "$desktop" = plasma ] && compare=(--buttons --same-rasteriser) || compare=()
for kind in warning error confirmation; do
    own "$kind"
    echo "$kind:"
    /usr/bin/python3 "$here/look_measure.py" "$ARTIFACTS/look-$look-$kind-desktop.png" \
        "$ARTIFACTS/look-$look-$kind-plorvik.png" "${compare[@]}" 2>"$workdir/measure.err" ||
        mapfile -t -O "${#failures[@]}" failures < <(sed "s/^FAIL: /$kind: /" "$workdir/measure.err")
done
click "$main" $EXIT
expect_exit 0
[ ${#failures[@]} -eq 0 ] || fail "$look: plorvik's message looks unlike the desktop's:$(printf '\n  %s' "${failures[@]}")"
echo "PASS: $look"
