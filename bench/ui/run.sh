#!/usr/bin/env bash
# The viewer with a generated index of 1,000,000 Files lines, against `wc -l` on the index:
# start-up to the first paint with it as Pellicor.ndx, minus start-up with none, each a whole
# fresh process; then loading it into the running window, in one process (ui_bench).
#   bench/ui/run.sh      (Release build in $TARNWICK_BENCH_BUILD_DIR or build-release/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/common.sh"
bench_build make_large_index startup_to_paint ui_bench
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/with" "$work/without"
index=$work/with/Pellicor.ndx
"$build/bench/catalogue/make_large_index" "$index" 1000000
bench_warm "$index"
echo "index: 1,000,000 Files lines, $(stat -c %s "$index") bytes"
startup=$build/bench/ui/startup_to_paint
"$startup" "$work/with" | sed 's/^/  start-up loads: /'
bench_process_difference "$index" 6 "$startup $work/with" "$startup $work/without" |
    sed 's/^with_ms/start-up with the index ms/; s/^without_ms/start-up without ms/;
         s/^ratio/start-up difference ratio/; s/^/  /'

TARNWICK_LARGE_INDEX=$index "$build/bench/ui/ui_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/bench.json" 2>/dev/null
bench_medians gbench "$work/bench.json" "in one process (medians):" \
    "  load into the running window:  {ms('LoadIntoWindow/real_time'):8.1f} ms" \
    "  of which the core's load:      {ms('CoreLoadOnly/real_time'):8.1f} ms"
