#!/usr/bin/env bash
# Builds the Debian package: a Release build of what is installed, in build-release/ (or
# $TARNWICK_BUILD_DIR; the benchmarks' Release directory, so it is reused), then CPack's DEB
# generator, with the dependencies that dpkg-shlibdeps finds. Prints the .deb's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build-release}
"$root/scripts/setup.sh"
mkdir -p "$build"
generator=()
[ -f "$build/CMakeCache.txt" ] || { command -v ninja >/dev/null && generator=(-G Ninja); }
# cpack installs without building "all" first: only the installed targets are built here.
{
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON &&
        cmake --build "$build" --parallel "${TARNWICK_JOBS:-$(nproc)}" --target tarnwick_installed
} >"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >"$build/cpack.log" 2>&1) ||
    { cat "$build/cpack.log" >&2; exit 1; }
deb=$(find "$build/package" -maxdepth 1 -name '*.deb' -print -quit)
[ -n "$deb" ] || { echo "package.sh: cpack made no .deb" >&2; exit 1; }
echo "$deb"
