#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test program in a private X session on Qt's X11 platform, with openbox or with one of
# the desktops of scripts/desktops.sh; a desktop this machine cannot run is a skip (77).
# Usage: x11session.sh [--desktop NAME] PROGRAM [ARGUMENTS]
set -euo pipefail
session_network=private
source "$(dirname "$0")/../scripts/xsession.sh"
if [ "${1:-}" = --desktop ]; then
    desktop=$2
    shift 2
    source "$(dirname "$0")/../scripts/desktops.sh"
    # The desktop's programs, and the services its session bus starts, write to a log of their
    # own: none of them may hold the test's output open after the test has ended.
    start_desktop "$desktop" >"$session_dir/desktop.log" 2>&1 ||
        { echo "SKIPPED: $desktop: $desktop_unavailable"; exit 77; }
else
    start_xvfb
    start_openbox
fi
mkdir -p "$session_dir/runtime"
chmod 700 "$session_dir/runtime"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$session_dir/runtime" "$@"
