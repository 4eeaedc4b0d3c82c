#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test program in a private X session with openbox, on Qt's X11 platform.
# Usage: x11session.sh PROGRAM [ARGUMENTS]
set -euo pipefail
source "$(dirname "$0")/../scripts/xsession.sh"
start_xvfb
start_openbox
mkdir -p "$session_dir/runtime"
chmod 700 "$session_dir/runtime"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$session_dir/runtime" "$@"
