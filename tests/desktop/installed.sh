#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks what `cmake --install` puts into a fresh prefix: installed.sh entry|metainfo|icons|manual
set -euo pipefail

: "${BUILD_DIR:?the build folder}" "${SOURCE_DIR:?the source folder}" "${APP_ID:?the desktop id}"
: "${CMAKE:?cmake}" "${ICON_SIZES:?the rendered icon sizes}"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Passes only when the command says nothing at all: hints are faults too.
quiet() {
    local out
    out=$("$@" 2>&1) || fail "$* failed: $out"
    [ -z "$out" ] || fail "$* reported: $out"
}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$CMAKE" --install "$BUILD_DIR" --prefix "$prefix" >/dev/null
share=$prefix/share
entry=$share/applications/$APP_ID.desktop
metainfo=$share/metainfo/$APP_ID.metainfo.xml
[ -f "$entry" ] || fail "no desktop entry at $entry"
[ -f "$metainfo" ] || fail "no AppStream data at $metainfo"

key() { sed -n "s/^$1=//p" "$entry"; }
xpath() { xmllint --xpath "string($1)" "$metainfo"; }
installed_program() { [ -n "$1" ] && [ -f "$prefix/bin/$1" ] && [ -x "$prefix/bin/$1" ]; }

case $1 in
entry)
    quiet desktop-file-validate "$entry"
    exec=$(key Exec)
    # plorvik takes no arguments; a field code would hand it files or URLs it ignores.
    [[ $exec != *%* ]] || fail "Exec has field codes: $exec"
    installed_program "$exec" || fail "Exec=$exec is not an installed program"
    [ "$(key TryExec)" = "$exec" ] || fail "TryExec differs from Exec"
    [ "$(key Name)" = plorvik ] || fail "Name=$(key Name)"
    [ -n "$(key Comment)" ] || fail "no Comment"
    [[ $(key Categories) == *Utility\;* ]] || fail "Categories=$(key Categories)"
    icon=$(key Icon)
    [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon is not installed"
    ;;
metainfo)
    # Warnings already fail it; its notes (such as a TLD it does not know) are shown, not fatal.
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects $metainfo"
    [ "$(xpath /component/id)" = "$APP_ID" ] || fail "component id $(xpath /component/id)"
    launchable=$(xpath '/component/launchable[@type="desktop-id"]')
    [ "$launchable" = "$(basename "$entry")" ] || fail "launchable $launchable"
    binary=$(xpath '/component/provides/binary')
    installed_program "$binary" || fail "provided binary $binary is not installed"
    [ "$binary" = "$(key Exec)" ] || fail "provided binary $binary is not Exec=$(key Exec)"
    [ "$(xpath '/component/icon[@type="stock"]')" = "$(key Icon)" ] || fail "icon name"
    [ "$(xpath /component/summary)" = "$(key Comment)" ] || fail "summary and Comment differ"
    ;;
icons)
    dir=$share/icons/hicolor
    cmp -s "$dir/scalable/apps/plorvik.svg" "$SOURCE_DIR/resources/plorvik.svg" ||
        fail "scalable icon is not resources/plorvik.svg"
    read -ra sizes <<<"$ICON_SIZES"
    for size in 16 24 32 48 64 128 256; do
        [[ " ${sizes[*]} " == *" $size "* ]] || fail "no ${size}x$size icon is rendered"
    done
    for size in "${sizes[@]}"; do
        png=$dir/${size}x$size/apps/plorvik.png
        [ -f "$png" ] || fail "missing $png"
        # Theme icons sit on any background, so they keep their transparent corners.
        got=$(identify -format '%m %w %h %[opaque]' "$png")
        # ImageMagick 6 says false, ImageMagick 7 False
        [ "${got,,}" = "png $size $size false" ] || fail "${size}x$size icon is '$got'"
    done
    # The window icon built into the program is a fixed 64 x 63 picture in 24-bit colour: PNG
    # colour type 2 (RGB, no alpha, no palette) at 8 bits a channel.
    got=$(identify -format '%m %w %h %[png:IHDR.color-type-orig] %[png:IHDR.bit-depth-orig]' \
        "$SOURCE_DIR/resources/plorvik.png")
    [ "$got" = "PNG 64 63 2 8" ] || fail "resources/plorvik.png is '$got'"
    ;;
manual)
    page=$share/man/man1/plorvik.1.gz
    [ "$(MANPATH=$share/man man -w plorvik)" = "$page" ] || fail "man -w does not find $page"
    # groff's warnings, which lintian reports too, and placeholders left unfilled
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
        2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the manual page has faults: $warnings"
    ! zgrep -n '@[A-Za-z_]*@' "$page" || fail "the manual page has unfilled placeholders"
    # whatis and apropos read the NAME line
    [[ $(lexgrog "$page") == *'"plorvik - '* ]] || fail "NAME line: $(lexgrog "$page" 2>&1)"
    ;;
*)
    fail "unknown case $1"
    ;;
esac
echo "ok: $1"
