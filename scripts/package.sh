#!/usr/bin/env bash
# Builds the Debian packages, tarnwick-ndx and tarnwick: a Release build of what is installed,
# with Debian's hardening flags from dpkg-buildflags (stack protector, fortify, relro and
# bind-now), in build-deb/ (or $TARNWICK_PACKAGE_BUILD_DIR: a directory of its own, so that
# the benchmarks' Release build keeps plain flags), then CPack's DEB generator, which strips
# the programs and finds their dependencies with dpkg-shlibdeps. Prints the two .debs' paths
# last, the tool's first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_PACKAGE_BUILD_DIR:-$root/build-deb}
TARNWICK_PACKAGE_TOOLS=1 "$root/scripts/setup.sh"
mkdir -p "$build"
generator=()
[ -f "$build/CMakeCache.txt" ] || { command -v ninja >/dev/null && generator=(-G Ninja); }
flag() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
compile() { echo "$(flag CPPFLAGS) $(flag "$1")"; }
# cpack installs without building "all" first: only the installed targets are built here.
# Without precompiled headers, as a distribution builds it: a source that forgets an include,
# which the force-included header of the other builds hides, fails here. Warnings are errors
# as in the test build: -O2 with these flags warns where the test build does not, and the log
# is read only when the build fails. The project has no C, so no CFLAGS.
{
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
        -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        "-DCMAKE_CXX_FLAGS=$(compile CXXFLAGS)" \
        "-DCMAKE_EXE_LINKER_FLAGS=$(flag LDFLAGS)" &&
        cmake --build "$build" --parallel "${TARNWICK_JOBS:-$(nproc)}" --target tarnwick_installed
} >"$build/build.log" 2>&1 || { cat "$build/build.log" >&2; exit 1; }
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >"$build/cpack.log" 2>&1) ||
    { cat "$build/cpack.log" >&2; exit 1; }
found=0
for name in tarnwick-ndx tarnwick; do
    deb=$(find "$build/package" -maxdepth 1 -name "${name}_*.deb" -print -quit)
    [ -n "$deb" ] || continue
    echo "$deb"
    found=$((found + 1))
done
[ "$found" -gt 0 ] || { echo "package.sh: cpack made no .deb" >&2; exit 1; }
