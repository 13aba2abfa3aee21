#!/usr/bin/env bash
# Times the index loader against `wc -l` on a generated index of 1,000,000 Files lines.
#   bench/catalogue/run.sh            (build dir: $TARNWICK_BUILD_DIR or build/)
# Prints two ratios to the time of `wc -l`: the whole load as a process (read the file, both
# passes, exit), and both passes alone over the bytes in memory (Google Benchmark).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
index=${TARNWICK_BENCH_INDEX:-/tmp/tarnwick-bench-1m.ndx}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 1; }
cmake -S "$root" -B "$build" -DTARNWICK_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target make_large_index load_index catalogue_bench >/dev/null
bin=$build/bench/catalogue

"$bin/make_large_index" "$index" 1000000
echo "index: $index, $(stat -c %s "$index") bytes, $(wc -l <"$index") lines"
"$bin/load_index" "$index"

hyperfine --shell=none --warmup 5 --runs 30 --export-json "$work/processes.json" \
    "wc -l $index" "$bin/load_index $index" >/dev/null
"$bin/catalogue_bench" --benchmark_filter='BM_LoadIndexBuffer/files:1000000/crlf:0$' \
    --benchmark_repetitions=9 --benchmark_format=json --benchmark_out="$work/passes.json" \
    --benchmark_out_format=json >/dev/null 2>&1

python3 - "$work/processes.json" "$work/passes.json" <<'PY'
import json, sys
runs = {r["command"].split()[0]: r for r in json.load(open(sys.argv[1]))["results"]}
wc = runs["wc"]["median"] * 1000
load = next(r for c, r in runs.items() if c != "wc")["median"] * 1000
medians = [b for b in json.load(open(sys.argv[2]))["benchmarks"]
           if b.get("aggregate_name") == "median"]
passes = medians[0]["real_time"]  # milliseconds
print(f"wc -l (process, median):          {wc:8.1f} ms")
print(f"load_index (process, median):     {load:8.1f} ms   ratio {load / wc:5.2f}")
print(f"both passes in memory (median):   {passes:8.1f} ms   ratio {passes / wc:5.2f}")
PY
