#!/usr/bin/env bash
# Regenerates docs/screenshot.png: the viewer on the sample collection, rendered offscreen.
# Extra arguments name further PNGs for the About box and the "Invalid index file" box.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
build=${TARNWICK_BUILD_DIR:-$root/build}
cmake --build "$build" --target tarnwick-screenshot >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tools/screenshot/tarnwick-screenshot" \
    "$root/sample" "$root/docs/screenshot.png" "$@"
echo "wrote $root/docs/screenshot.png"
