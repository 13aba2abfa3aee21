#!/usr/bin/env bash
# Fails when clang-format would change a C++ file of the tree; with --fix, rewrites them.
#   scripts/check_format.sh          list the files clang-format would change, exit 1 if any
#   scripts/check_format.sh --fix    format them in place
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-$(command -v clang-format-14 || echo clang-format)}
if ! command -v "$format" >/dev/null; then
    echo "check_format.sh: $format not found (apt-get install clang-format)" >&2
    exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    "$format" -i "${files[@]}"
    exit 0
fi
bad=0
for f in "${files[@]}"; do
    if ! "$format" --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "needs formatting: $f" >&2
        bad=1
    fi
done
if [ "$bad" = 1 ]; then
    echo "run scripts/check_format.sh --fix" >&2
fi
exit "$bad"
