#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian package plorvik needs to build, run and be tested. Safe to run again.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libxcb1-dev
    # run: the Qt X11 platform and the window's font
    qt6-qpa-plugins fonts-liberation
    # real-window tests: X server, window manager and the tools that drive them
    xvfb xauth openbox xdotool wmctrl x11-utils x11-xserver-utils xclip imagemagick procps
    # reading the accessibility tree as a screen reader does, and the screen reader Orca itself
    dbus at-spi2-core python3-pyatspi orca speech-dispatcher
    # desktop integration and packaging
    librsvg2-bin desktop-file-utils appstream libxml2-utils dpkg-dev file
    # benchmark: peers and X extensions
    zenity yad gxmessage libxdamage-dev libxtst-dev
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
