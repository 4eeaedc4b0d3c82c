#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds plorvik and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build -DBUILD_TESTING=OFF
exec build/app/plorvik
