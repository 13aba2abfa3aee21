#!/usr/bin/env bash
# Types words into a view window's find bar over a generated member of 2,000,000 lines
# (about 100 MB), each run in a fresh process, against `wc -l` on the same file: the longest
# stall of the window while typing (a keystroke's own work, and any gap between event-loop
# turns) and the time from the last key to the count. Also `grep -o WORD | wc -l` for scale.
#   bench/viewer/find_bar.sh   (Release build in $TARNWICK_BENCH_BUILD_DIR or build-release/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/common.sh"
bench_build make_member_file find_bar
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/BIG.TXT
"$build/bench/viewer/make_member_file" "$file" 2000000
bench_warm "$file"
echo "member: 2,000,000 lines, $(stat -c %s "$file") bytes"
for word in pivot swap 'e'; do
    echo "typing \"$word\":"
    bench_inner_pairs "$file" 6 count_ms -- "$build/bench/viewer/find_bar" "$file" "$word" \
        >"$work/report"
    sed 's/^subject_ms/count after the last key ms/; s/^/  /' "$work/report"
    start=$(date +%s.%N)
    grep -o -- "$word" "$file" | wc -l >/dev/null
    echo "  grep -o | wc -l: $(python3 -c "import sys; print(f'{(float(sys.argv[2]) - float(sys.argv[1])) * 1000:.0f}')" "$start" "$(date +%s.%N)") ms"
done
