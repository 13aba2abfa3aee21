#!/usr/bin/env bash
# Sets up, builds with warnings as errors, and runs every test.
#   scripts/test.sh              the everyday build, in build/ (or $TARNWICK_BUILD_DIR)
#   scripts/test.sh --sanitize   the same tests, GUI ones included, built by clang 14 with
#                                AddressSanitizer, UBSan and LeakSanitizer, in build-sanitize/
#                                (or $TARNWICK_SANITIZE_BUILD_DIR)
# Each build has a variable of its own, so that one given for the everyday build never points
# a build of other flags at the same folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen

if [ "${1:-}" = --sanitize ]; then
    TARNWICK_CLANG_TOOLS=1 "$root/scripts/setup.sh"
    build=${TARNWICK_SANITIZE_BUILD_DIR:-$root/build-sanitize}
    (cd "$root" && cmake --preset sanitize -B "$build" >/dev/null)
    cmake --build "$build" --parallel "$(nproc)"
    # A sanitized GUI test runs several times slower than a plain one: the longer timeout is for
    # that. Every test waits on the state it needs, so one run is the verdict.
    exec ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
fi

"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
build=${TARNWICK_BUILD_DIR:-$root/build}
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 120
