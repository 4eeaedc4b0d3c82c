#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds plorvik and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
scripts/build.sh build -DBUILD_TESTING=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "plorvik is built as build/app/plorvik; there is no graphical session here to start it" \
        "in (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    exit 0
fi
exec build/app/plorvik
