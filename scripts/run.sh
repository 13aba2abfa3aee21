#!/usr/bin/env bash
# Sets up, builds and opens the viewer on the bundled sample collection.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DBUILD_TESTING=OFF
build=${TARNWICK_BUILD_DIR:-$root/build}
# The viewer loads Pellicor.ndx from the directory it starts in.
cd "$root/sample"
exec "$build/src/app/tarnwick"
