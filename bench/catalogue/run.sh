#!/usr/bin/env bash
# Times loading an index as the user's tools meet it, `tarnwick-ndx check` as a whole process,
# against `wc -l` on the same file, at 1,000,000 and 4,000,000 Files lines (the ratio must not
# grow with the size); then both passes alone over bytes in memory (Google Benchmark).
#   bench/catalogue/run.sh      (Release build in $TARNWICK_BENCH_BUILD_DIR or build-release/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/common.sh"
bench_build make_large_index tarnwick-ndx catalogue_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for lines in 1000000 4000000; do
    index=$work/Large-$lines.ndx
    "$build/bench/catalogue/make_large_index" "$index" "$lines"
    bench_warm "$index"
    echo "index: $lines Files lines, $(stat -c %s "$index") bytes"
    "$build/tools/tarnwick-ndx" check "$index" | sed 's/^/  /'
    bench_process_pairs "$index" 6 -- "$build/tools/tarnwick-ndx" check "$index" |
        sed 's/^subject_ms/tarnwick-ndx check ms/; s/^/  /'
done

"$build/bench/catalogue/catalogue_bench" \
    --benchmark_filter='BM_LoadIndexBuffer/files:1000000/crlf:0$' --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/passes.json" 2>/dev/null
bench_medians gbench "$work/passes.json" \
    "both passes in memory, 1,000,000 Files lines (median): {ms('BM_LoadIndexBuffer/files:1000000/crlf:0'):.1f} ms"
