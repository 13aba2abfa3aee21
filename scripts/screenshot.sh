#!/usr/bin/env bash
# Regenerates the README's pictures from the sample collection, rendered offscreen:
# docs/screenshot.png (the main window after start-up), docs/screenshot-view.png (QSORT3.C
# opened from the Files list), docs/screenshot-find.png (the Find text dialog over the first
# match of "pivot") and docs/screenshot-marked.png and docs/screenshot-marked-dark.png (that
# match's window, marked and coloured, on a light palette and on qt6ct's stock "darker" scheme),
# docs/screenshot-findbar.png and docs/screenshot-findbar-dark.png (QSORT3.C indented by tabs,
# as most C on Linux is, in a collection of its own, with the find bar open on "pivot"). Extra arguments are
# further shots, SHOT=FILE.png with SHOT one of about, badindex (see
# tools/screenshot/screenshot.cpp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${TARNWICK_BUILD_DIR:-$root/build}
mkdir -p "$build"
{ "$root/scripts/build.sh" && cmake --build "$build" --target tarnwick-screenshot; } \
    >"$build/screenshot-build.log" 2>&1 || { cat "$build/screenshot-build.log" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$build/tools/screenshot/tarnwick-screenshot" "$root/sample" \
    main="$root/docs/screenshot.png" \
    --member QSORT3.C view="$root/docs/screenshot-view.png" \
    --find pivot find="$root/docs/screenshot-find.png" marked="$root/docs/screenshot-marked.png" \
    "$@" 2> >(grep -v -e propagateSizeHints -e 'does not support raise' -e XDG_RUNTIME_DIR >&2)
QT_QPA_PLATFORM=offscreen "$build/tools/screenshot/tarnwick-screenshot" "$root/sample" \
    --scheme "$root/tests/data/viewer/palettes/qt6ct_darker.conf" \
    --find pivot marked="$root/docs/screenshot-marked-dark.png" \
    2> >(grep -v -e propagateSizeHints -e 'does not support raise' -e XDG_RUNTIME_DIR >&2)
# A tab-indented copy of QSORT3.C (each four leading blanks a tab) in a collection indexed by
# tarnwick-ndx new.
tabbed=$(mktemp -d)
trap 'rm -rf "$tabbed"' EXIT
unexpand --first-only -t 4 "$root/sample/QSORT3.C" >"$tabbed/QSORT3.C"
cmake --build "$build" --target tarnwick-ndx >>"$build/screenshot-build.log" 2>&1
"$build/tools/tarnwick-ndx" new "$tabbed" >"$tabbed/Pellicor.ndx"
for scheme in light dark; do
    picture=$root/docs/screenshot-findbar.png
    options=()
    if [ "$scheme" = dark ]; then
        picture=$root/docs/screenshot-findbar-dark.png
        options=(--scheme "$root/tests/data/viewer/palettes/qt6ct_darker.conf")
    fi
    QT_QPA_PLATFORM=offscreen "$build/tools/screenshot/tarnwick-screenshot" "$tabbed" \
        "${options[@]}" --member QSORT3.C --find pivot findbar="$picture" \
        2> >(grep -v -e propagateSizeHints -e 'does not support raise' -e XDG_RUNTIME_DIR >&2)
done
echo "wrote docs/screenshot.png, docs/screenshot-view.png, docs/screenshot-find.png," \
    "docs/screenshot-marked.png, docs/screenshot-marked-dark.png," \
    "docs/screenshot-findbar.png and docs/screenshot-findbar-dark.png"
