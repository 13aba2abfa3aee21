#!/usr/bin/env bash
# Regenerates the README's pictures from the sample collection, rendered offscreen:
# docs/screenshot.png (the main window after start-up) and docs/screenshot-view.png (QSORT3.C
# opened from the Files list). Extra arguments are further shots, SHOT=FILE.png with SHOT one
# of about, badindex (see tools/screenshot/screenshot.cpp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
build=${TARNWICK_BUILD_DIR:-$root/build}
cmake --build "$build" --target tarnwick-screenshot >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tools/screenshot/tarnwick-screenshot" "$root/sample" \
    main="$root/docs/screenshot.png" \
    --member QSORT3.C view="$root/docs/screenshot-view.png" \
    "$@" 2> >(grep -v -e propagateSizeHints -e 'does not support raise' -e XDG_RUNTIME_DIR >&2)
echo "wrote $root/docs/screenshot.png and $root/docs/screenshot-view.png"
