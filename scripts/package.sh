#!/usr/bin/env bash
# Builds the Debian package: a Release build without the tests in build-release/ (or
# $TARNWICK_BUILD_DIR), then CPack's DEB generator, with the dependencies that dpkg-shlibdeps
# finds. Prints the path of the .deb on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build-release}
"$root/scripts/setup.sh"
mkdir -p "$build"
TARNWICK_BUILD_DIR="$build" "$root/scripts/build.sh" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    >"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >"$build/cpack.log" 2>&1) ||
    { cat "$build/cpack.log" >&2; exit 1; }
deb=$(find "$build/package" -maxdepth 1 -name '*.deb' -print -quit)
[ -n "$deb" ] || { echo "package.sh: cpack made no .deb" >&2; exit 1; }
echo "$deb"
