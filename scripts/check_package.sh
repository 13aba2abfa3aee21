#!/usr/bin/env bash
# CI's package step: builds the two .debs (scripts/package.sh) and checks what they hold with
# dpkg-deb: the files a desktop and man(1) look for, where they look, which package has them,
# the dependencies (the tool's without Qt), the hardening of both programs, the copyright file
# and lintian. It installs its own tools (TARNWICK_PACKAGE_TOOLS): the test command needs none
# of them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
TARNWICK_PACKAGE_TOOLS=1 "$root/scripts/setup.sh"
mapfile -t debs < <("$root/scripts/package.sh" | tail -n 2)
id=io.github.tarnwick.Tarnwick
version=$(head -n 1 "$root/VERSION")
build=${TARNWICK_PACKAGE_BUILD_DIR:-$root/build-deb}

passed=0
failed=0
expect() {  # expect DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "package check failed: $what" >&2
    fi
}
ndx= viewer=
for deb in "${debs[@]}"; do
    case $(dpkg-deb -f "$deb" Package) in
        tarnwick-ndx) ndx=$deb ;;
        tarnwick) viewer=$deb ;;
    esac
done
[ -n "$ndx" ] && [ -n "$viewer" ] || { echo "package check: no tarnwick-ndx and tarnwick .debs" >&2; exit 1; }

contents() { dpkg-deb -c "$1" | awk '{print $NF}'; }
holds() { grep -qxF "./usr/$2" <<<"$(contents "$1")"; }
field() { dpkg-deb -f "$1" "$2"; }
depends_on() {  # depends_on DEB PACKAGE
    local depends
    depends=$(field "$1" Depends)
    [[ ", $depends," == *", $2 "* || ", $depends," == *", $2,"* ]]
}

for path in bin/tarnwick-ndx share/man/man1/tarnwick-ndx.1.gz share/doc/tarnwick-ndx/copyright \
            share/doc/tarnwick-ndx/changelog.Debian.gz; do
    expect "tarnwick-ndx holds /usr/$path" holds "$ndx" "$path"
done
for path in bin/tarnwick share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/mime/packages/$id.xml share/icons/hicolor/scalable/apps/$id.svg \
            share/man/man1/tarnwick.1.gz share/doc/tarnwick/copyright \
            share/doc/tarnwick/changelog.Debian.gz; do
    expect "tarnwick holds /usr/$path" holds "$viewer" "$path"
done
for size in 16 22 24 32 48 64 128 256; do
    expect "tarnwick holds the ${size}px icon" \
        holds "$viewer" "share/icons/hicolor/${size}x${size}/apps/$id.png"
done
# No file in both: the two install side by side.
both=$(comm -12 <(contents "$ndx" | grep -v '/$' | sort) <(contents "$viewer" | grep -v '/$' | sort))
expect "no file in both packages" test -z "$both"
for deb in "$ndx" "$viewer"; do
    name=$(field "$deb" Package)
    expect "$name: nothing outside /usr" \
        test -z "$(contents "$deb" | grep -v -e '^\./$' -e '^\./usr/')"
    expect "$name: version $version-2" test "$(field "$deb" Version)" = "$version-2"
    expect "$name: machine-readable copyright" \
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        <(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$name/copyright")
done
for library in libc6 libstdc++6 libre2-9; do
    expect "tarnwick-ndx depends on $library" depends_on "$ndx" "$library"
done
expect "tarnwick-ndx needs no Qt" test -z "$(field "$ndx" Depends | grep -i qt || true)"
expect "tarnwick-ndx takes the tool over from the one package before it" \
    test "$(field "$ndx" Replaces)" = "tarnwick (<< 0.1.0-2)"
for library in libc6 libstdc++6 libre2-9 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 \
    qt6-qpa-plugins; do
    expect "tarnwick depends on $library" depends_on "$viewer" "$library"
done
expect "tarnwick recommends tarnwick-ndx" test "$(field "$viewer" Recommends)" = tarnwick-ndx

# Both programs as installed: stripped, and hardened as dpkg-buildflags asks (PIE, stack
# protector, relro, bind-now). hardening-check's fortify test needs a call whose buffer size
# the compiler knows, and neither program has one (their copies go through the standard
# containers): that the flag was given is read from the build instead. Control-flow
# protection is not among Debian 12's flags.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$ndx" "$unpacked"
dpkg-deb -x "$viewer" "$unpacked"
for program in tarnwick tarnwick-ndx; do
    binary=$unpacked/usr/bin/$program
    expect "$program is stripped" test -z "$(readelf -S "$binary" | grep -F .symtab || true)"
    expect "$program passes hardening-check" \
        hardening-check --quiet --nofortify --nocfprotection "$binary"
done
expect "the package build compiled with -D_FORTIFY_SOURCE=2" \
    grep -q '^CMAKE_CXX_FLAGS:STRING=.*-D_FORTIFY_SOURCE=2' "$build/CMakeCache.txt"

# Debian's own package checker. Running as root draws a note of its own.
for deb in "$ndx" "$viewer"; do
    lint=$(lintian --fail-on error,warning "$deb" 2>&1 |
           { grep -v 'running with root privileges' || true; }) &&
        passed=$((passed + 1)) ||
        { failed=$((failed + 1)); echo "package check failed: lintian $(basename "$deb")" >&2; }
    [ -z "$lint" ] || echo "$lint"
done

for deb in "$ndx" "$viewer"; do
    dpkg-deb -f "$deb" Package Version Depends Recommends Installed-Size
    echo "package: $deb"
done
echo "package check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
