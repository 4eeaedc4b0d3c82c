# SPDX-License-Identifier: MIT
# The machine the benchmark and the profile measure on, sourced by both: a private X server with
# openbox, one fresh home for every program, no session bus, and the machine's condition:
#   lean   the fonts the system has (the default)
#   fonts  a full desktop's fonts as well: the Noto families, CJK, emoji, DejaVu, FreeFont, URW
#          and TeX Gyre (some 2,600 faces), unpacked from Debian's packages into a private
#          folder that only the measured programs' fontconfig sees; nothing is installed
#   busy   lean, with as many busy loops as the machine has cores running throughout
# Needs $root (the source tree) and $work_cache (where downloads and unpacked fonts are kept).

machine_fonts_packages=(fonts-noto-core fonts-noto-extra fonts-noto-ui-core fonts-noto-ui-extra
    fonts-noto-cjk fonts-noto-color-emoji fonts-dejavu-extra fonts-freefont-ttf fonts-urw-base35
    fonts-texgyre)

# Unpacks the full desktop's fonts once per release into $work_cache and points fontconfig at
# them on top of the system's own configuration.
machine_full_fonts() {
    local release folder
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-unknown}")
    folder=$work_cache/fonts-$release
    if [ ! -f "$folder/done" ]; then
        rm -rf "$folder"
        mkdir -p "$folder/debs" "$folder/tree"
        (cd "$folder/debs" && apt-get download "${machine_fonts_packages[@]}" >&2)
        for deb in "$folder"/debs/*.deb; do
            dpkg-deb -x "$deb" "$folder/tree"
        done
        rm -rf "$folder/debs"
        touch "$folder/done"
    fi
    cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$folder/tree/usr/share/fonts</dir>
</fontconfig>
EOF
    export FONTCONFIG_FILE=$work/fonts.conf
    # a desktop's font cache is warm: build it before anything is measured
    fc-cache >/dev/null 2>&1 || true
}

machine_busy() {
    local core
    for core in $(seq "$(nproc)"); do
        bash -c 'while :; do :; done' &
        session_track $!
    done
}

# Starts the session for condition $1 and exports what the measured programs see.
machine_start() {
    source "$root/scripts/xsession.sh"
    work=$session_dir
    start_xvfb
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config \
        XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share NO_AT_BRIDGE=1
    unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
    start_openbox
    case $1 in
    lean) ;;
    fonts) machine_full_fonts ;;
    busy) machine_busy ;;
    *) echo "unknown machine condition: $1 (lean, fonts or busy)" >&2; return 2 ;;
    esac
    machine_font_count=$(fc-list | wc -l)
}

# One line that says what was measured on: release, Qt, cores, fonts, load.
machine_describe() {
    printf 'Debian %s, Qt %s, %s cores; condition %s: %s fonts; load %s\n' \
        "$(cat /etc/debian_version)" \
        "$(dpkg-query -W -f='${db:Status-Abbrev}${Version}\n' 'libqt6core6*' 2>/dev/null |
            sed -n 's/^ii *//p' | head -n1)" \
        "$(nproc)" "$1" "$machine_font_count" "$(cut -d' ' -f1-3 /proc/loadavg)"
}
