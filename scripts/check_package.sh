#!/usr/bin/env bash
# CI's package step: builds the .deb (scripts/package.sh) and checks what it holds with
# dpkg-deb: the files a desktop and man(1) look for, where they look, and the dependencies.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$("$root/scripts/package.sh" | tail -n 1)
id=io.github.tarnwick.Tarnwick
version=$(head -n 1 "$root/VERSION")

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
dpkg-deb -I "$deb" >/dev/null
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
holds() { grep -qxF "./usr/$1" <<<"$contents"; }
field() { dpkg-deb -f "$deb" "$1"; }

for path in bin/tarnwick bin/tarnwick-ndx \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/scalable/apps/$id.svg \
            share/man/man1/tarnwick.1.gz share/man/man1/tarnwick-ndx.1.gz \
            share/doc/tarnwick/copyright share/doc/tarnwick/changelog.Debian.gz; do
    expect "holds /usr/$path" holds "$path"
done
for size in 16 22 24 32 48 64 128 256; do
    expect "holds the ${size}px icon" holds "share/icons/hicolor/${size}x${size}/apps/$id.png"
done
expect "nothing outside /usr" test -z "$(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents")"
expect "package name" test "$(field Package)" = tarnwick
expect "version $version-1" test "$(field Version)" = "$version-1"
depends=$(field Depends)
depends_on() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 qt6-qpa-plugins; do
    expect "depends on $library" depends_on "$library"
done

# Debian's own package checker, less the one tag that speaks of uploads to Debian's archive
# (which close an "intent to package" bug). Running as root draws a note of its own.
lint=$(lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs "$deb" 2>&1 |
       { grep -v 'running with root privileges' || true; }) &&
    passed=$((passed + 1)) ||
    { failed=$((failed + 1)); echo "package check failed: lintian" >&2; }
[ -z "$lint" ] || echo "$lint"

dpkg-deb -f "$deb" Package Version Depends Installed-Size
echo "package: $deb"
echo "package check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
