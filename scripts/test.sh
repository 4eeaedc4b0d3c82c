#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds plorvik twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds. Exits 3 if what it needs could
# not be installed: then nothing was built or tested.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test || { echo "test.sh: the packages could not be installed" >&2; exit 3; }

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
scripts/build.sh build -DBUILD_TESTING=ON -DPLORVIK_WERROR=ON
(cd build && ctest --output-on-failure --timeout 300 -j2) || status=1
# The look cases compare pictures, which a sanitizer does not change: they run in the plain build
# alone.
scripts/build.sh build-sanitize -DBUILD_TESTING=ON -DPLORVIK_SANITIZE=ON -DPLORVIK_WERROR=ON
(cd build-sanitize && ctest --output-on-failure --timeout 600 -j2 -LE '^look$') || status=1
exit $status
