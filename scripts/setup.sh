#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages plorvik needs. Safe to run again.
#   scripts/setup.sh run    what building, running and packaging plorvik needs
#   scripts/setup.sh test   that and what the tests and the benchmark need (the default)
#   scripts/setup.sh profile  that and perf, for the benchmark's start-up profile
set -euo pipefail

# What building takes is debian/control's Build-Depends (installed by apt-get build-dep below),
# on top of Debian's build-essential; running takes Qt's X11 platform.
run_packages=(build-essential qt6-qpa-plugins)
# The window's font, Liberation Sans Narrow: part of fonts-liberation up to Debian 12, a package
# of its own from Debian 13 on.
if [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" = 12 ]; then
    run_packages+=(fonts-liberation)
else
    run_packages+=(fonts-liberation-sans-narrow)
fi

test_packages=(
    # real-window tests: X server, window manager and the tools that drive them
    xvfb xauth openbox xdotool wmctrl x11-utils x11-xserver-utils xclip imagemagick procps
    # the desktop matrix: window managers, their panels, and Wayland compositors with XWayland
    xfwm4 xfce4-panel metacity mutter kwin-x11 kwin-wayland fluxbox icewm i3-wm awesome tint2
    xwayland sway
    # MATE's window manager, which will not start without the settings schemas of MATE's
    # settings daemon
    marco mate-settings-daemon-common
    # Cinnamon's window manager, which will not start without the settings schemas of
    # Cinnamon's settings daemon
    muffin cinnamon-settings-daemon
    # Cinnamon's shell: muffin and Cinnamon's panel in one process
    cinnamon
    # Budgie's window manager (Debian 12 and 13; Budgie 10.10, Debian testing's, runs on Wayland)
    budgie-core
    # the settings daemons of Xfce and MATE, whose XSETTINGS hand GTK the desktop's theme, icon
    # theme and font, and Xfce's own library, whose message dialogs are Xfce's own messages
    xfce4-settings mate-settings-daemon libxfce4ui-2-0
    # LXQt's panel, beside xfwm4 as Debian's LXQt session runs it
    lxqt-panel
    # enlightenment, with its shelf
    enlightenment
    # mutter's monitors changed through its display configuration, and kwin's compositor asked
    # after, on the session bus (gdbus)
    libglib2.0-bin
    # a compositing manager, under which a window's transparent pixels show what is under it
    xcompmgr
    # the layout the tests and the benchmark click, read from the window's layout file
    python3
    # reading the accessibility tree as a screen reader does, and the screen reader Orca itself
    dbus at-spi2-core python3-pyatspi orca speech-dispatcher
    # desktop integration checks
    desktop-file-utils appstream libxml2-utils
    # packaging checks: lintian, hardening-check (devscripts), manual pages, licence information
    lintian devscripts man-db reuse
    # the package test: a second build with the clock moved on (faketime), what differs between
    # two builds shown (diffoscope), and the installed package checked by its own tests
    # (autopkgtest)
    faketime diffoscope-minimal autopkgtest
    # the formatting check
    clang-format
    # benchmark: X extensions
    libxdamage-dev libxtst-dev
)
# GTK itself asked which icon it shows (tests/gtk_icons.py), through its bindings for Python: GTK
# 3's on Debian 12, whose GNOME messages (zenity 3) are GTK 3's, GTK 4's from Debian 13 on.
test_packages+=(python3-gi)
if [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" = 12 ]; then
    test_packages+=(gir1.2-gtk-3.0)
else
    test_packages+=(gir1.2-gtk-4.0)
fi
# The message in the desktop's look, beside the desktop's own message (tests/e2e/look.sh), from
# Debian 13 on, the first with Plasma's Qt 6 Breeze style: Breeze, Plasma's Qt integration, the
# SVG icon engine that draws Breeze's icons, Plasma's and GNOME's fonts, kdialog and zenity 4,
# and the desktop portal that hands GNOME's settings on, read through gdbus.
if [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" != 12 ]; then
    test_packages+=(kde-style-breeze plasma-integration breeze-icon-theme qt6-svg-plugins
        fonts-noto-core fonts-cantarell adwaita-icon-theme librsvg2-common kdialog zenity
        xdg-desktop-portal xdg-desktop-portal-gtk
        # GNOME's settings daemon, whose XSETTINGS hand X11 programs the font's rendering and
        # Large Text's resolution, as in a GNOME session
        gnome-settings-daemon
        # kwin_wayland's outputs changed as Plasma's display settings change them, by
        # kscreen-doctor, a Qt program that talks to kwin as a Wayland client
        kscreen qt6-wayland
        # labwc (Raspberry Pi OS's desktop) through XWayland, its outputs sized by wlr-randr;
        # Debian 12 has no labwc
        labwc wlr-randr
        # the GTK themes, icon themes and fonts of Xfce (Adwaita, Greybird, Tango, DejaVu),
        # MATE (Menta, BlackMATE) and Budgie (Arc, Papirus, Noto)
        greybird-gtk-theme tango-icon-theme fonts-dejavu-core mate-themes mate-icon-theme arc-theme
        papirus-icon-theme)
fi
# The benchmark's peers, installed where the release has them (Debian testing has no gxmessage);
# the benchmark reports the others as absent.
optional_test_packages=(zenity yad gxmessage kdialog)

optional=()
case ${1:-test} in
profile)
    packages=("${run_packages[@]}" "${test_packages[@]}" linux-perf)
    optional=("${optional_test_packages[@]}")
    ;;
run) packages=("${run_packages[@]}") ;;
test)
    packages=("${run_packages[@]}" "${test_packages[@]}")
    optional=("${optional_test_packages[@]}")
    ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

checkout=$(cd "$(dirname "$0")/.." && pwd)
build_deps_met() {
    command -v dpkg-checkbuilddeps >/dev/null &&
        dpkg-checkbuilddeps "$checkout/debian/control" 2>/dev/null
}

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
missing=() missing_optional=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
for package in "${optional[@]}"; do
    installed "$package" || missing_optional+=("$package")
done
build_deps=1
build_deps_met && build_deps=0
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && [ $build_deps = 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
for package in "${missing_optional[@]}"; do
    if [ -n "$(apt-cache show --no-all-versions "$package" 2>/dev/null)" ]; then
        missing+=("$package")
    else
        echo "Not in this release, left out: $package"
    fi
done
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 -y -qq
    --no-install-recommends)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${apt[@]}" install "${missing[@]}"
fi
if [ $build_deps = 1 ]; then
    echo "Installing the build dependencies in debian/control"
    "${apt[@]}" build-dep "$checkout"
fi
