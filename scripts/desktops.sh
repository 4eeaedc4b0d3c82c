# SPDX-License-Identifier: MIT
# The desktops of the end-to-end matrix, each an X11 window manager on Xvfb with the panel that
# shows its taskbar, or a Wayland compositor whose XWayland server plorvik talks to: which there
# are, what each needs, how each is started and how to tell that it runs. Source it after
# scripts/xsession.sh, in whose session the desktop runs.
#
# start_desktop NAME exports DISPLAY; when the desktop cannot run on this machine it returns 1
# and says why in $desktop_unavailable. The names: openbox xfwm4 metacity mutter kwin fluxbox
# icewm i3 awesome enlightenment marco muffin cinnamon budgie-wm lxqt kwin-wayland mutter-wayland labwc sway.

[ -n "${session_dir:-}" ] || { echo "desktops.sh: source scripts/xsession.sh first" >&2; return 1; }

# The window manager's name once it has announced itself (EWMH), so it manages windows.
wm_name() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$check" ] &&
        xprop -id "$check" _NET_WM_NAME 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p' | grep .
}

panel_reserved() {
    [ "$(work_area)" != "0 0 $screen_width $screen_height" ]
}

# A session bus, a runtime folder and a home for the desktop's own settings.
start_desktop_session() {
    mkdir -p "$session_dir/desktop-home" "$session_dir/desktop-runtime"
    chmod 700 "$session_dir/desktop-runtime"
    export XDG_RUNTIME_DIR="$session_dir/desktop-runtime"
    start_session_bus || { desktop_unavailable="no session bus"; return 1; }
}

# Runs a program of the desktop in the background with the desktop's home; its output goes to
# $session_dir/NAME.log.
desktop_run() {
    local name=$1
    shift
    HOME="$session_dir/desktop-home" "$@" >"$session_dir/$name.log" 2>&1 &
    session_track $!
}

# Runs a program of the desktop as its session manager keeps it: started again whenever it
# crashes (ends by a signal it did not get from the session), as an Xfce session restarts its
# panel. Each restart is said on standard error.
desktop_run_restarted() {
    local name=$1
    shift
    (
        child=
        # asked to end, it ends the program, killed outright within the time the session gives
        # itself to end (session_stop)
        trap '[ -z "$child" ] || { kill "$child" 2>/dev/null
            wait_for "$((deadline_process_ends - 2))" session_ended "$child" 2>/dev/null ||
                kill -KILL "$child" 2>/dev/null; }
            exit 0' TERM
        while :; do
            HOME="$session_dir/desktop-home" "$@" >>"$session_dir/$name.log" 2>&1 &
            child=$!
            status=0
            wait "$child" || status=$?
            [ "$status" -gt 128 ] || exit "$status"
            echo "$name crashed (signal $((status - 128))) and was started again, as its session does" >&2
        done
    ) &
    session_track $!
}

desktop_missing() {
    local program
    for program in "$@"; do
        command -v "$program" >/dev/null && continue
        desktop_unavailable="$program is not installed (scripts/setup.sh installs it)"
        return 0
    done
    return 1
}

# Waits for the window manager of NAME to manage windows.
await_wm() {
    wait_for "$deadline_desktop" wm_name && return 0
    desktop_unavailable="$1 did not start: $(tail -n 3 "$session_dir/$1.log" | tr '\n' ' ')"
    return 1
}

# True once kwin composites, or has said it cannot.
kwin_compositor_settled() {
    local state
    state=$(gdbus call --session --dest org.kde.KWin --object-path /Compositor \
        --method org.freedesktop.DBus.Properties.GetAll org.kde.kwin.Compositing) || return 1
    echo "$state"
    grep -q -e "'active': <true>" -e "'compositingPossible': <false>" <<<"$state"
}

awesome_bar() {
    local id
    for id in $(xdotool search --class awesome 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DOCK && return 0
    done
    return 1
}

enlightenment_acpi_error() {
    wmctrl -l 2>/dev/null | grep -q ' ACPI Error$'
}

enlightenment_acpi_error_focused() {
    [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "ACPI Error" ]
}

enlightenment_acpi_error_closed() {
    ! enlightenment_acpi_error
}

screen_is() {
    [ "$(xdpyinfo 2>/dev/null | sed -n 's/.*dimensions: *\([0-9]*x[0-9]*\) pixels.*/\1/p')" = "$1x$2" ]
}

sway_socket() {
    ls "$sway_runtime_dir"/sway-ipc.*.sock 2>/dev/null | head -n 1 | grep .
}

# Focuses the X11 window ID as sway's own keys and commands do; false while sway has no such
# window in its tree.
sway_focus() {
    swaymsg -s "$(sway_socket)" "[id=$(($1))] focus" >/dev/null 2>&1
}

# True if sway shows the X11 window ID floating.
sway_floats() {
    local socket
    socket=$(sway_socket) || return 1
    swaymsg -s "$socket" -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node, floating):
    if node.get("window") == int(sys.argv[1]):
        sys.exit(0 if floating else 1)
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(sys.stdin), False)
sys.exit(1)' "$(($1))"
}

start_tint2() {
    desktop_run tint2 tint2
    wait_for "$deadline_desktop" panel_reserved || { desktop_unavailable="tint2 reserved no room"; return 1; }
}

start_desktop() {
    local name=$1
    desktop_unavailable=
    ! desktop_lacking "$name" || return 1
    # the session bus starts what it activates (kglobalaccel for kwin) on the X server it knows
    case $name in
    *-wayland | labwc | sway) start_desktop_session && start_wayland_desktop "$name" ;;
    *)
        start_xvfb || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
        start_desktop_session || return 1
        case $name in
        metacity | mutter | kwin | marco | muffin | budgie-wm) launch_with_tint2 "$name" ;;
        *) "launch_$name" ;;
        esac
        ;;
    esac
}

# True if the desktop cannot run on this machine, which it says in $desktop_unavailable.
desktop_lacking() { # desktop_lacking NAME
    case $1 in
    openbox | metacity | mutter | kwin | marco | muffin | budgie-wm)
        desktop_missing Xvfb "${1/kwin/kwin_x11}" tint2 ;;
    xfwm4) desktop_missing Xvfb xfwm4 xfce4-panel ;;
    lxqt) desktop_missing Xvfb xfwm4 lxqt-panel ;;
    fluxbox | icewm | i3 | awesome) desktop_missing Xvfb "$1" ;;
    enlightenment) desktop_missing Xvfb enlightenment_start ;;
    cinnamon) desktop_missing Xvfb cinnamon ;;
    kwin-wayland) desktop_missing kwin_wayland Xwayland ;;
    mutter-wayland) desktop_missing mutter Xwayland ;;
    sway)
        desktop_missing sway Xwayland xhost setpriv ||
            # like labwc, on wlroots 0.20
            case $(sway --version 2>/dev/null | sed -n 's/^sway version \([0-9]*\.[0-9]*\).*/\1/p') in
            1.[0-9] | 1.10) ;;
            *) desktop_unavailable="this sway ($(sway --version)), headless, hands X11 windows no XTEST key (xdotool's), only clicks" ;;
            esac
        ;;
    labwc)
        desktop_missing labwc wlr-randr Xwayland ||
            # Debian testing's labwc 0.20, headless, hands XTEST's clicks (xdotool's) to X11
            # windows but none of its keys: the cases drive by the keyboard
            case $(labwc --version 2>/dev/null | sed -n 's/^labwc \([0-9]*\.[0-9]*\).*/\1/p') in
            0.[0-8]) ;;
            *) desktop_unavailable="this labwc ($(labwc --version | head -n 1)), headless, hands X11 windows no XTEST key (xdotool's), only clicks" ;;
            esac
        ;;
    *) desktop_unavailable="no desktop named $1" ;;
    esac
    # mutter 50 (Debian testing's) has no X11 backend left: GNOME runs on Wayland only, and
    # mutter-wayland stands for it there.
    if [ "$1" = mutter ] && [ -z "$desktop_unavailable" ] &&
        ! mutter --help 2>&1 | grep -q -- --x11; then
        desktop_unavailable="this mutter runs as a Wayland compositor only (see mutter-wayland)"
    fi
    [ -n "$desktop_unavailable" ]
}

# The X11 desktops, each started on the session's Xvfb as its session starts it.

launch_openbox() {
    start_openbox || { desktop_unavailable="openbox did not start"; return 1; }
    start_tint2
}

launch_xfwm4() {
    desktop_run xfwm4 xfwm4 --compositor=off
    await_wm xfwm4 || return 1
    # the default panel, laid out without asking: its first start would otherwise ask
    local settings="$session_dir/desktop-home/.config/xfce4/xfconf/xfce-perchannel-xml"
    mkdir -p "$settings"
    cp /etc/xdg/xfce4/panel/default.xml "$settings/xfce4-panel.xml"
    # xfce4-panel 4.20's task list crashes now and then when a window that has been moved to
    # another workspace changes its skip-taskbar state, as plorvik's do while out of sight (see
    # the README); an Xfce session starts its panel again at once.
    desktop_run_restarted xfce4-panel xfce4-panel
    wait_for "$deadline_desktop" panel_reserved ||
        { desktop_unavailable="xfce4-panel reserved no room"; return 1; }
}

# LXQt as Debian sets it up: its session takes xfwm4 for the window manager (themed as Breeze
# there, which changes no behaviour), and lxqt-panel, with LXQt's default panel, for the taskbar
launch_lxqt() {
    desktop_run xfwm4 xfwm4 --compositor=off
    await_wm xfwm4 || return 1
    desktop_run lxqt-panel lxqt-panel
    wait_for "$deadline_desktop" panel_reserved ||
        { desktop_unavailable="lxqt-panel reserved no room"; return 1; }
}

# A window manager with tint2 for its taskbar: metacity, mutter, kwin, marco, muffin, budgie-wm.
launch_with_tint2() { # launch_with_tint2 NAME
    case $1 in
    # Budgie's window manager, on X11, with the overlay key its session sets (it will not start
    # without one) and its session type said; and a background of one colour in place of its
    # picture, so that what a translucent window's shadow shows does not depend on where it stands
    budgie-wm)
        mkdir -p "$session_dir/desktop-home/.config/glib-2.0/settings"
        printf "%s\n" "[org/gnome/mutter]" "overlay-key='Super_L'" \
            "[org/gnome/desktop/background]" "picture-options='none'" \
            "primary-color='#3465a4'" "color-shading-type='solid'" \
            >"$session_dir/desktop-home/.config/glib-2.0/settings/keyfile"
        desktop_run budgie-wm env XDG_CONFIG_HOME="$session_dir/desktop-home/.config" \
            GSETTINGS_BACKEND=keyfile XDG_SESSION_TYPE=x11 budgie-wm --replace
        ;;
    metacity) desktop_run metacity metacity ;;
    # Cinnamon's window manager, as a Cinnamon session on X11 starts it (its session type said,
    # which it will not start without)
    muffin) desktop_run muffin env XDG_SESSION_TYPE=x11 muffin --replace ;;
    # without its compositor, as xfwm4 runs: tint2 starts itself again when a compositor comes
    # up, which marco's does a while after marco manages windows (see kwin below)
    marco) desktop_run marco marco --no-composite ;;
    mutter) desktop_run mutter mutter --x11 --replace ;;
    kwin) desktop_run kwin kwin_x11 ;;
    esac
    await_wm "$1" || return 1
    # kwin manages windows a while before its compositor runs, and tint2 starts itself again
    # when a compositor comes: its panel gone for a moment names the whole screen as the work
    # area, which under load came in the middle of a case
    if [ "$1" = kwin ]; then
        wait_for "$deadline_desktop" kwin_compositor_settled ||
            { desktop_unavailable="kwin's compositor did not start"; return 1; }
    fi
    start_tint2
}

# Cinnamon's shell: muffin and Cinnamon's panel in one process, as a Cinnamon session on X11
# starts it (its session type said). From 6.6 on (Debian testing), for a user with no keyboard
# layouts of their own yet it asks the system's localed for them, over a system bus that this
# headless session lacks, and stops before its panel: it is given the layout a first session
# writes (its settings in a key file of the desktop's home).
launch_cinnamon() {
    mkdir -p "$session_dir/desktop-home/.config/glib-2.0/settings"
    printf "[org/cinnamon/desktop/input-sources]\nsources=[('xkb', 'us')]\n" \
        >"$session_dir/desktop-home/.config/glib-2.0/settings/keyfile"
    desktop_run cinnamon env XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=X-Cinnamon \
        GSETTINGS_BACKEND=keyfile cinnamon --replace
    await_wm cinnamon || return 1
    wait_for "$deadline_desktop" panel_reserved ||
        { desktop_unavailable="Cinnamon's panel reserved no room"; return 1; }
}

launch_fluxbox() {
    # the background left alone: setting it would ask for a wallpaper in a window of its own
    mkdir -p "$session_dir/desktop-home/.fluxbox"
    printf 'background: none\n' >"$session_dir/desktop-home/.fluxbox/overlay"
    printf 'session.styleOverlay: %s\n' "$session_dir/desktop-home/.fluxbox/overlay" \
        >"$session_dir/desktop-home/.fluxbox/init"
    desktop_run fluxbox fluxbox
    await_wm fluxbox
}

launch_icewm() {
    desktop_run icewm icewm
    await_wm icewm || return 1
    wait_for "$deadline_desktop" panel_reserved ||
        { desktop_unavailable="icewm's taskbar reserved no room"; return 1; }
}

# its default configuration, with its own taskbar (a task list in the bar at the top), which
# reserves its room by a strut; awesome names no work area
launch_awesome() {
    desktop_run awesome awesome
    await_wm awesome || return 1
    wait_for "$deadline_desktop" awesome_bar || { desktop_unavailable="awesome's bar did not appear"; return 1; }
}

# its standard profile, as its first-start wizard sets it up, with its shelf (a task list at the
# bottom, drawn by enlightenment itself); enlightenment names no work area
launch_enlightenment() {
    mkdir -p "$session_dir/desktop-home/.e/e/config"
    cp -r /usr/share/enlightenment/data/config/standard "$session_dir/desktop-home/.e/e/config/"
    desktop_run enlightenment env E_CONF_PROFILE=standard enlightenment_start
    await_wm enlightenment || return 1
    # Where the kernel offers ACPI and no acpid runs, as on this headless machine, enlightenment
    # 0.25 (Debian 12's; 0.27 no longer has it) says so at start in a window of its own, which
    # the user closes
    if [ -e /proc/acpi ] && grep -q "ACPI Error" "$(command -v enlightenment)"; then
        wait_for "$deadline_desktop" enlightenment_acpi_error ||
            { desktop_unavailable="enlightenment said nothing of acpid"; return 1; }
        # enlightenment's own window, which takes no close request: its OK, by the keyboard
        wmctrl -a "ACPI Error" && wait_for "$deadline_desktop" enlightenment_acpi_error_focused &&
            xdotool key Return
        wait_for "$deadline_desktop" enlightenment_acpi_error_closed ||
            { desktop_unavailable="enlightenment's ACPI Error did not close"; return 1; }
    fi
}

# no bar: i3bar shows workspaces, not windows
launch_i3() {
    printf 'font pango:monospace 8\n' >"$session_dir/i3.conf"
    desktop_run i3 i3 -c "$session_dir/i3.conf"
    await_wm i3
}

# The user sway runs as where the session is root's, which sway refuses: one of the system's own,
# made the first time, with no home and no login.
sway_user=plorvik-sway
# sway's runtime folder, where it keeps its IPC socket.
sway_runtime_dir=$session_dir/sway-runtime
# The Wayland socket kwin_wayland and mutter are given, in the desktop's runtime folder, for
# their Wayland clients (labwc names its own).
wayland_socket=plorvik-$$

# sway, headless, with XWayland, its outputs at the session's size side by side; once started it
# says its X display, its X authority and its Wayland socket in HANDED, as the other compositors'
# reporter does. As root's session it runs as $sway_user, in a runtime folder of that user's, and
# lets root's programs (plorvik, the tests' tools) use its X server.
start_sway() {
    local outputs=$1 width=$2 handed=$3 runtime=$sway_runtime_dir count as=() allow=
    local config="$session_dir/sway.conf" reporter="$session_dir/sway-report.sh"
    mkdir -p "$runtime" && chmod 700 "$runtime"
    if [ "$(id -u)" = 0 ]; then
        id "$sway_user" >/dev/null 2>&1 ||
            useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
                "$sway_user" ||
            { desktop_unavailable="no user $sway_user for sway, which refuses to run as root"; return 1; }
        chown "$sway_user" "$runtime"
        # the session's folder open to walk through, not to list
        chmod o+x "$session_dir"
        as=(setpriv --reuid="$sway_user" --regid="$(id -g "$sway_user")" --clear-groups)
        allow="xhost +si:localuser:root >/dev/null"
    fi
    cat >"$reporter" <<REPORT
$allow
echo "\$DISPLAY \$XAUTHORITY" >"$runtime/xwayland.new"
echo "\$WAYLAND_DISPLAY" >>"$runtime/xwayland.new"
mv "$runtime/xwayland.new" "$runtime/xwayland"
exec sleep 100000
REPORT
    ln -sf "$runtime/xwayland" "$handed"
    {
        echo "xwayland enable"
        for ((count = 1; count <= outputs; count++)); do
            echo "output HEADLESS-$count mode ${width}x$screen_height position $(((count - 1) * width)) 0"
        done
        echo "exec sh $reporter"
    } >"$config"
    chmod 644 "$config" "$reporter"
    desktop_run sway "${as[@]}" env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" HOME="$runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        WLR_HEADLESS_OUTPUTS="$outputs" sway -c "$config"
}

# A headless Wayland compositor with XWayland; DISPLAY (and XAUTHORITY) are what it hands to
# the programs it starts.
start_wayland_desktop() {
    local name=$1 handed="$session_dir/xwayland" said_socket
    unset DISPLAY WAYLAND_DISPLAY
    # the screen as outputs of the usual size side by side, where it is wider than one
    local outputs=$((screen_width / monitor_width)) width=$monitor_width
    [ "$outputs" -gt 1 ] || outputs=1 width=$screen_width
    # Both compositors put XWayland's socket in the usual folder and will not make the folder
    # themselves, which a fresh /tmp (a container's) has not yet.
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
    launch_compositor "$name" "$handed" "$outputs" "$width" || return 1
    if ! wait_for "$deadline_desktop" test -s "$handed"; then
        desktop_unavailable="$name did not start: $(tail -n 3 "$session_dir/$name.log" | tr '\n' ' ')"
        return 1
    fi
    { read -r DISPLAY XAUTHORITY && read -r said_socket; } <"$handed"
    export DISPLAY
    [ -z "$XAUTHORITY" ] || export XAUTHORITY
    [ "$name" != labwc ] || size_labwc_outputs "$said_socket" "$width" || return 1
    await_wm "$name"
}

# Starts the compositor NAME headless with OUTPUTS outputs of WIDTH side by side; the program it
# starts says its X display, its X authority and its Wayland socket in the file HANDED.
launch_compositor() { # launch_compositor NAME HANDED OUTPUTS WIDTH
    local name=$1 handed=$2 outputs=$3 width=$4 reporter count monitors=()
    reporter="echo \"\$DISPLAY \$XAUTHORITY\" >'$handed.new'; echo \"\$WAYLAND_DISPLAY\" >>'$handed.new'; mv '$handed.new' '$handed'; exec sleep 100000"
    case $name in
    kwin-wayland)
        # The installed binary carries a file capability that a container may not grant; a
        # copy carries none.
        cp /usr/bin/kwin_wayland "$session_dir/kwin_wayland"
        # From Plasma 6.1 on, an X11 program's XTEST input (xdotool's) reaches the windows only
        # where the user allows it ("Legacy X11 App Support"): kwin would ask through a portal
        # the session lacks, and drop it meanwhile.
        mkdir -p "$session_dir/desktop-home/.config"
        printf '[Xwayland]\nXwaylandEisNoPrompt=true\n' >"$session_dir/desktop-home/.config/kwinrc"
        desktop_run kwin-wayland "$session_dir/kwin_wayland" --virtual --xwayland --no-lockscreen \
            --output-count "$outputs" --width "$width" --height "$screen_height" \
            --socket "$wayland_socket" "sh -c '$reporter'"
        ;;
    mutter-wayland)
        for ((count = 0; count < outputs; count++)); do
            monitors+=(--virtual-monitor "${width}x$screen_height")
        done
        desktop_run mutter-wayland mutter --headless --wayland "${monitors[@]}" \
            --wayland-display "$wayland_socket" -- sh -c "$reporter"
        ;;
    labwc)
        # wlroots' headless backend, its outputs of 1280x720 until set otherwise, drawn without
        # a GPU; labwc names its own socket
        desktop_run labwc env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
            WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS="$outputs" labwc -s "sh -c '$reporter'"
        ;;
    sway) start_sway "$outputs" "$width" "$handed" || return 1 ;;
    esac
}

# labwc's outputs, reached on its Wayland socket SOCKET, at the session's size, WIDTH each, side
# by side, as the display settings set them.
size_labwc_outputs() { # size_labwc_outputs SOCKET WIDTH
    local output x=0
    for output in $(WAYLAND_DISPLAY=$1 wlr-randr | sed -n 's/^\(HEADLESS-[0-9]*\) .*/\1/p'); do
        WAYLAND_DISPLAY=$1 wlr-randr --output "$output" \
            --custom-mode "${2}x$screen_height" --pos "$x,0" ||
            { desktop_unavailable="wlr-randr could not size $output"; return 1; }
        x=$((x + $2))
    done
    wait_for "$deadline_desktop" screen_is "$screen_width" "$screen_height" ||
        { desktop_unavailable="labwc's outputs did not take ${screen_width}x$screen_height"; return 1; }
}
