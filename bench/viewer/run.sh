#!/usr/bin/env bash
# Opens generated member files in a view window, each time in a fresh process, against `wc -l`
# on the same file: 100 MB / 2,000,000 lines and 400 MB / 8,000,000 lines (opening time,
# memory growth, select and bring to top line 1,500,000, End), then 200 MB of line feeds
# (200,000,000 lines) under a 4.5 GB address-space limit. Also the in-process timings of
# viewer_bench for the 100 MB file (open, select and bring to top, select all and copy, a
# screen of 200-column C painted coloured against plain).
#   bench/viewer/run.sh      (Release build in $TARNWICK_BENCH_BUILD_DIR or build-release/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/common.sh"
bench_build make_member_file open_member viewer_bench
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

budget() {  # memory growth against 1.1 x the file + 8 bytes a line
    python3 -c 'import sys
growth, peak, size, lines = map(float, sys.argv[1:])
print(f"  memory growth {growth:.1f} MB = {growth * 1e6 / size:.2f} x file (peak {peak:.1f} MB); "
      f"budget 1.1 x file + 8 B a line = {(1.1 * size + 8 * lines) / 1e6:.1f} MB: "
      + ("within" if peak * 1e6 <= 1.1 * size + 8 * lines else "OVER"))' "$@"
}

for lines in 2000000 8000000; do
    file=$work/BIG-$lines.TXT
    "$build/bench/viewer/make_member_file" "$file" "$lines"
    bench_warm "$file"
    echo "member: $lines lines, $(stat -c %s "$file") bytes"
    bench_inner_pairs "$file" 8 open_ms -- "$build/bench/viewer/open_member" "$file" 1500000 \
        >"$work/report"
    sed 's/^subject_ms/open in a view window ms/; s/^/  /' "$work/report" | grep -v '_mb\|bytes \|lines '
    r() { bench_value "$1" <"$work/report"; }
    budget "$(r growth_mb)" "$(r peak_mb)" "$(r bytes)" "$(r lines)"
done

file=$work/LINEFEEDS.TXT
head -c 200000000 /dev/zero | tr '\0' '\n' >"$file"
echo "member: 200,000,000 line feeds, under ulimit -v 4.5 GB"
set +e
(ulimit -v 4500000; "$build/bench/viewer/open_member" "$file" 1500000) >"$work/report" 2>&1
status=$?
set -e
if [ $status -ne 0 ]; then
    echo "  the process died (status $status)"
else
    sed 's/^/  /' "$work/report" | grep -v '_mb\|bytes \|lines '
    r() { bench_value "$1" <"$work/report"; }
    [ -n "$(r growth_mb)" ] && budget "$(r growth_mb)" "$(r peak_mb)" "$(r bytes)" "$(r lines)"
fi

"$build/bench/viewer/make_member_file" "$work/BIG.TXT" 2000000
TARNWICK_MEMBER_FILE=$work/BIG.TXT "$build/bench/viewer/viewer_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/bench.json" 2>/dev/null
bench_medians gbench "$work/bench.json" "in one process, 100 MB member (medians):" \
    "  read and split alone:                    {ms('BM_ReadMemberLines'):8.1f} ms" \
    "  open in a view window:                   {ms('BM_OpenInViewWindow'):8.1f} ms" \
    "  select and bring to top line 1,500,000:  {ms('BM_SelectAndBringToTop'):8.3f} ms" \
    "  select all and copy (Ctrl+A, Ctrl+C):    {ms('BM_CopyAllLines'):8.1f} ms" \
    "  paint a screen of 200-column C, coloured: {ms('BM_PaintColouredScreen'):8.3f} ms, plain: {ms('BM_PaintPlainScreen'):.3f} ms (ratio {ms('BM_PaintColouredScreen') / ms('BM_PaintPlainScreen'):.2f})"
