#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the source package and the binary packages the Debian way (scripts/package.sh), twice:
# from two paths, at two times, in two environments, and checks that the binary packages are the
# same byte for byte. Checks them as a distribution would (lintian on the .changes, source and
# binary; hardening-check), their files and dependencies, and runs the package's own tests
# (debian/tests) on them: through autopkgtest against the installed package (as root), else on
# the unpacked copy. The machine is left as it was: the package is purged and every process this
# started is ended, also on failure.
set -euo pipefail

: "${SOURCE_DIR:?the source folder}" "${APP_ID:?the desktop id}" "${ICON_SIZES:?icon sizes}"
: "${PACKAGE_VERSION:?}" "${PRODUCT_VERSION:?}" "${FILE_VERSION:?}" "${PRERELEASE:?0 or 1}"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The package's tests start X servers of their own: in a network namespace of the session's own,
# no other session on the machine meets them.
session_network=private
source "$SOURCE_DIR/scripts/xsession.sh"
work=$session_dir
chmod 755 "$work" # apt reads the package as its own unprivileged user
installed=0
# Another apt may hold the dpkg lock for a while on a busy machine: wait for it, on the way in
# (below) as on the way out.
lock_wait=240
purge() {
    if [ "$installed" = 1 ] && ! DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq \
        -o DPkg::Lock::Timeout=$lock_wait plorvik >"$work/purge.log" 2>&1; then
        cat "$work/purge.log" >&2
        echo "FAIL: could not purge plorvik" >&2
        return 1
    fi
}
session_cleanups+=(purge)

# --- build, twice ------------------------------------------------------------------------------
build() {
    local out=$1
    shift
    "$@" "$SOURCE_DIR/scripts/package.sh" "$out" >"$out.log" 2>&1 ||
        { tail -n 40 "$out.log" >&2; fail "scripts/package.sh $out failed"; }
}
build "$work/first"
# The second build: elsewhere, with the clock 400 days on, in another time zone and locale, with
# another umask, on one job, and, where a namespace can be made, under another host name.
elsewhere=$work/elsewhere/at/a/deeper/path
mkdir -p "$elsewhere"
# (libfaketime's own file times stay off: they would show every file written by the build before
# the ones it was written from, which Ninja would rebuild for ever.)
other=(env NO_FAKE_STAT=1 faketime -f +400d
    env TZ=Pacific/Kiritimati LANG=C LC_ALL=C DEB_BUILD_OPTIONS=parallel=1)
if [ "$(id -u)" -eq 0 ] && unshare --uts true 2>/dev/null; then
    other=(unshare --uts -- bash -c 'hostname another-builder && exec "$@"' - "${other[@]}")
fi
(umask 0002 && build "$elsewhere/second" "${other[@]}")

debs=("$work"/first/plorvik_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one plorvik_*.deb, got: ${debs[*]}"
deb=${debs[0]}
changes=$(echo "$work"/first/plorvik_*.changes)
[ -f "$changes" ] || fail "no .changes"
echo "built $(cd "$work/first" && echo *.dsc *.deb)"

# --- reproducible --------------------------------------------------------------------------------
names() { (cd "$1" && ls -- *.deb); }
[ "$(names "$work/first")" = "$(names "$elsewhere/second")" ] ||
    fail "the two builds made different packages:" \
        "$(names "$work/first") and $(names "$elsewhere/second")"
for built in "$work"/first/*.deb; do
    again=$elsewhere/second/$(basename "$built")
    cmp -s "$built" "$again" && continue
    diffoscope --text - "$built" "$again" 2>&1 | head -n 200 >&2 || true
    fail "$(basename "$built") differs between the two builds"
done
echo "the two builds made the same packages, byte for byte"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = plorvik ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "Architecture: $(field Architecture)"
[[ $(basename "$deb") == "plorvik_$(field Version)_$(field Architecture).deb" ]] ||
    fail "file name $(basename "$deb") does not follow the control fields"

# --- version ---------------------------------------------------------------------------------
version=$(field Version)
# The package's version is debian/changelog's (CHANGELOG), the program's is the build's.
[ "$version" = "$PACKAGE_VERSION" ] ||
    fail "the package is $version, the program $PACKAGE_VERSION: CHANGELOG needs an entry for it"
[[ $version == *"$FILE_VERSION"* ]] || fail "Version $version does not carry the file version"
if [ "$PRERELEASE" = 1 ]; then
    # Upgrading to the finished product must replace the pre-release.
    dpkg --compare-versions "$version" lt "$PRODUCT_VERSION" ||
        fail "pre-release $version does not sort before $PRODUCT_VERSION"
    release_type=development
else
    [ "$version" = "$PRODUCT_VERSION" ] || fail "Version $version is not $PRODUCT_VERSION"
    release_type=stable
fi

# --- files -----------------------------------------------------------------------------------
listing=$(dpkg-deb -c "$deb")
# GTK 3's look, a module loaded at run time
module=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/plorvik/plorvik-gtk3.so
expected=(
    "-rwxr-xr-x root/root ./usr/bin/plorvik"
    "-rw-r--r-- root/root ./$module"
    "-rw-r--r-- root/root ./usr/share/applications/$APP_ID.desktop"
    "-rw-r--r-- root/root ./usr/share/metainfo/$APP_ID.metainfo.xml"
    "-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/plorvik.svg"
    "-rw-r--r-- root/root ./usr/share/man/man1/plorvik.1.gz"
    "-rw-r--r-- root/root ./usr/share/doc/plorvik/copyright"
    "-rw-r--r-- root/root ./usr/share/doc/plorvik/changelog.gz"
)
read -ra sizes <<<"$ICON_SIZES"
for size in "${sizes[@]}"; do
    expected+=("-rw-r--r-- root/root ./usr/share/icons/hicolor/${size}x$size/apps/plorvik.png")
done
got=$(awk '$1 ~ /^-/ { print $1, $2, $6 }' <<<"$listing" | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
[ "$got" = "$want" ] || fail "package files differ from the expected ones:
$(diff <(echo "$want") <(echo "$got") || true)"

dpkg-deb -x "$deb" "$work/root"
grep -q "version=\"$version\" type=\"$release_type\"" \
    "$work/root/usr/share/metainfo/$APP_ID.metainfo.xml" ||
    fail "the AppStream release is not $version ($release_type)"
# The release notes are the package's changelog.
zcat "$work/root/usr/share/doc/plorvik/changelog.gz" >"$work/changelog"
notes_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version) ||
    fail "the changelog does not parse"
[ "$notes_version" = "$version" ] || fail "the changelog's latest entry is $notes_version"

# --- as a distribution checks it ---------------------------------------------------------------
# The source package and the binary ones, as an upload has them. Every tag at warning or error
# level fails, but for those named here, each with the reason: only tags that concern uploads to
# Debian's own archive, not the package. None is needed today; the one tag the package overrides
# is explained in debian/source/lintian-overrides.
lintian_exempt=()
lintian --pedantic --display-info --display-experimental --fail-on none "$changes" \
    >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian did not run"; }
grep -v '^running with root privileges' "$work/lintian.log" || true
while read -r level tag; do
    [[ " ${lintian_exempt[*]} " == *" $tag "* ]] || fail "lintian: $level $tag"
done < <(sed -nE 's/^([EW]): plorvik[^:]*: ([^ ]+).*/\1 \2/p' "$work/lintian.log")

# Debian's hardening, as hardening-check sees it in the packaged binary. Every line must say yes,
# but for these, where it cannot:
#  - Fortify Source: hardening-check finds memcpy and memmove calls that are not the checked
#    __memcpy_chk kind and says "no". They are the copies inside Qt's containers and the C++
#    library, into heap buffers whose size the compiler cannot know; FORTIFY leaves such calls
#    unchecked by design (hardening-check's manual calls this a false alarm). So the check is
#    made on what it would prove instead: every file of the program is compiled with
#    _FORTIFY_SOURCE and optimisation, which FORTIFY needs.
#  - Stack clash protection: hardening-check says yes only where it finds a stack probe, which
#    only frames over a page get, and "unknown" otherwise; it never says no.
#  - Control flow integrity: the linker marks a program IBT/SHSTK only when every object in it
#    is, and this system's C start files (Scrt1.o, crti.o, crtn.o) are not, so no program linked
#    here can be. The exemption holds only while that is so.
#  - Branch protection (BTI and PAC) is an AArch64 feature; hardening-check looks for it from
#    devscripts 2.25 (Debian 13) on, on every architecture.
skip=(--nofortify --nocfprotection)
branch_protection=$([ "$(dpkg --print-architecture)" = arm64 ] && echo required || echo none)
if [ "$branch_protection" = none ] && grep -q nobranchprotection "$(command -v hardening-check)"; then
    skip+=(--nobranchprotection)
fi
for hardened in usr/bin/plorvik "$module"; do
hardening=$(hardening-check "${skip[@]}" "$work/root/$hardened") ||
    fail "hardening-check: $hardening"
echo "$hardening"
while IFS=: read -r name verdict; do
    verdict=${verdict# }
    case $name in
    *"Fortify Source functions")
        [[ $verdict == yes* || $verdict == "no, only unprotected functions found! (ignored)" ]] ||
            fail "hardening-check: $name: $verdict" ;;
    *"Stack clash protection")
        [[ $verdict == yes* || $verdict == "unknown, no -fstack-clash-protection"* ]] ||
            fail "hardening-check: $name: $verdict" ;;
    *"Branch Protection")
        [[ $verdict == yes* ]] ||
            { [ "$branch_protection" = none ] && [[ $verdict == "no, not found! (ignored)" ]]; } ||
            fail "hardening-check: $name: $verdict" ;;
    *"Position Independent Executable")
        # A shared library is position independent by its nature.
        [[ $verdict == yes* ]] ||
            { [ "$hardened" = "$module" ] && [[ $verdict == "no, regular shared library (ignored)" ]]; } ||
            fail "hardening-check: $name: $verdict" ;;
    *"Control flow integrity")
        [[ $verdict == yes* ]] && continue
        start_files=$(gcc -print-file-name=Scrt1.o)
        ! readelf -n "$start_files" | grep -q 'x86 feature: IBT, SHSTK' ||
            fail "hardening-check: $name: $verdict, yet $start_files is marked for it" ;;
    *)
        [[ $verdict == yes* ]] || fail "hardening-check: $name: $verdict" ;;
    esac
done < <(tail -n +2 <<<"$hardening")
done
# debian/rules builds with Ninja, which lists the commands it ran.
build_dir=$work/first/plorvik-$version/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
compiles=$(ninja -C "$build_dir" -t commands plorvik | grep -F -- ' -c ')
[ -n "$compiles" ] || fail "no compile commands for plorvik"
# The last -O decides the optimisation.
unfortified=$(awk '{ level = ""; for (i = 1; i <= NF; i++) if ($i ~ /^-O/) level = $i }
    !/ -D_FORTIFY_SOURCE=[1-3]( |$)/ || level !~ /^-O[1-3s]$/' <<<"$compiles")
[ -z "$unfortified" ] || fail "compiled without FORTIFY or optimisation: $unfortified"

# --- dependencies ----------------------------------------------------------------------------
depends=$(field Depends)
echo "Depends: $depends"
depend_names=" $(sed -E 's/\([^)]*\)//g; s/[|,]/ /g' <<<"$depends" | xargs) "

# The package owning a file, whichever side of the /usr merge dpkg knows it by.
owner() {
    local path candidate
    path=$1
    for candidate in "$path" "$(realpath "$path")" "/usr$path" "${path#/usr}"; do
        dpkg -S "$candidate" 2>/dev/null | sed -n '1s/:.*//p' | grep . && return 0
    done
    return 1
}

binary=$work/root/usr/bin/plorvik
for linked in "$binary" "$work/root/$module"; do
    declare -A resolved=()
    while read -r soname _ path _; do
        resolved[$soname]=$path
    done < <(ldd "$linked" | grep '=> /')
    ! readelf -d "$linked" | grep -E '\((RPATH|RUNPATH)\)' || fail "$linked has a run path"
    needed=$(readelf -d "$linked" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [ -n "$needed" ] || fail "$linked needs no libraries?"
    for soname in $needed; do
        path=${resolved[$soname]:-}
        [ -n "$path" ] || fail "$soname is not found on this machine"
        package=$(owner "$path") || fail "no package owns $path"
        [[ $depend_names == *" $package "* ]] || fail "Depends lacks $package, which provides $soname"
    done
done

# The window asks for its fonts by name; the packages that hold them must come along.
while read -r family; do
    [ -n "$family" ] || continue
    match=$(fc-match -f '%{family}\n%{file}' "$family")
    [[ $(head -n1 <<<"$match") == *"$family"* ]] || fail "font '$family' is not installed here"
    package=$(owner "$(tail -n1 <<<"$match")") || fail "no package owns font '$family'"
    [[ $depend_names == *" $package "* ]] || fail "Depends lacks $package, which holds '$family'"
done < <(sed -n 's:.*<family>\(.*\)</family>.*:\1:p' "$SOURCE_DIR"/ui/*.ui | sort -u)

# --- install ---------------------------------------------------------------------------------
# The dpkg path-exclude rule that keeps a path from being installed, if one does and no
# path-include takes it back.
excluded_by_dpkg() {
    local path=$1 option pattern excluded=
    while read -r option pattern; do
        # shellcheck disable=SC2053 # the pattern is a glob, as dpkg reads it
        case $option in
        path-exclude) [[ $path == $pattern ]] && excluded="path-exclude $pattern" ;;
        path-include) [[ $path == $pattern ]] && excluded= ;;
        esac
    done < <(cat /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* 2>/dev/null |
        sed -nE 's/^(path-(ex|in)clude)[ =]+/\1 /p')
    echo "$excluded"
}

# Only as root, and never over a plorvik someone installed: then the unpacked copy runs instead.
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${db:Status-Status}' plorvik 2>/dev/null |
    grep -qx installed; then
    # Two test runs on one machine take turns.
    exec {lock}>/var/lock/plorvik-package-test.lock
    flock -w "$lock_wait" "$lock" || fail "another package test holds the lock"
    installed=1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=$lock_wait \
        --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
        { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
    [ "$(dpkg-query -W -f='${db:Status-Status} ${Version}' plorvik)" = "installed $version" ] ||
        fail "plorvik $version is not installed"
    echo "installed $version"

    # `man plorvik` finds the page. Some minimal systems tell dpkg to leave manual pages out
    # (path-exclude in /etc/dpkg/dpkg.cfg.d/); there the page is rightly missing, and that is said.
    page=/usr/share/man/man1/plorvik.1.gz
    excluded=$(excluded_by_dpkg "$page")
    if [ -n "$excluded" ]; then
        echo "not looking for the manual page: this system's dpkg leaves it out ($excluded)"
    else
        [ "$(man -w plorvik)" = "$page" ] || fail "man -w plorvik: '$(man -w plorvik 2>&1)'"
    fi
else
    echo "not installing (not root, or plorvik is already installed): running the unpacked copy"
fi

# --- the package's own tests -------------------------------------------------------------------
if [ "$installed" = 1 ]; then
    # against the installed package, from the source package as it was built. autopkgtest adds
    # an apt source (and a pin) of its own, its built binaries, while it runs: kept to a private
    # view of apt's settings, so that nothing else on the machine that reads them meanwhile (a
    # second run, a harness copying them) finds a source that is gone a moment later
    for folder in sources.list.d preferences.d; do
        mkdir -p "$work/apt/$folder"
        cp -a "/etc/apt/$folder/." "$work/apt/$folder/" 2>/dev/null || true
    done
    # In a root file system that is no mount point of its own (a chroot) the new namespace's
    # mounts cannot be made private; there they stay within that root file system's own view.
    private_apt() {
        local propagation=private
        unshare --mount --propagation private true 2>/dev/null || propagation=unchanged
        unshare --mount --propagation "$propagation" -- sh -c '
            mount --bind "$1/sources.list.d" /etc/apt/sources.list.d &&
                mount --bind "$1/preferences.d" /etc/apt/preferences.d && shift && exec "$@"' \
            _ "$work/apt" "$@"
    }
    private_apt autopkgtest "$changes" -- null >"$work/autopkgtest.log" 2>&1 ||
        { cat "$work/autopkgtest.log" >&2; fail "autopkgtest failed"; }
    sed -n '/@@@@ summary/,/^autopkgtest/p' "$work/autopkgtest.log"
else
    PATH=$work/root/usr/bin:$PATH "$work/first/plorvik-$version/debian/tests/smoke" ||
        fail "debian/tests/smoke failed on the unpacked copy"
fi
echo "ok"
