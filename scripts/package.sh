#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building the Debian package takes, and builds the source package and the binary
# packages the Debian way (dpkg-buildpackage) from a copy of this checkout's files:
#   scripts/package.sh [OUT]          OUT defaults to build/debian
# The copy holds the files git knows of (or, outside a git checkout, every file but the build
# folders), so that nothing built here ends up in the source package; OUT gets the .dsc, the
# source tarball, the .debs, the .buildinfo and the .changes. Options for dpkg-buildpackage may
# follow OUT (-b, say, for the binary packages alone).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/debian}
shift || true
scripts/setup.sh run

name=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$out/$name-$version
rm -rf "$tree"
mkdir "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # tracked files as they stand in the work tree, and new ones not ignored
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"
        done |
        tar --create --no-recursion --null --files-from=- | tar --extract --directory="$tree"
else
    tar --create --exclude='./build*' --exclude=./out --exclude='./obj-*' . |
        tar --extract --directory="$tree"
fi
# what an earlier build left, of this version or another
find "$out" -maxdepth 1 -type f \( -name "${name}_*" -o -name "${name}-*_*" \) -delete
(cd "$tree" && dpkg-buildpackage -us -uc "$@")
ls "$out"/*.changes
