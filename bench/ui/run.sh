#!/usr/bin/env bash
# Loads a generated index of 1,000,000 Files lines into the running window (models filled,
# lists painted) and prints the time against `wc -l` on the same file.
#   bench/ui/run.sh            (builds into build-bench/, or $TARNWICK_BUILD_DIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build-bench}
TARNWICK_BUILD_DIR=$build "$root/scripts/build.sh" -DTARNWICK_BUILD_BENCH=ON >/dev/null
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
index=$work/Large.ndx
"$build/bench/catalogue/make_large_index" "$index" 1000000
cat "$index" >/dev/null  # warm the page cache for both sides

wc_ms=$("$root/bench/wc_lines_ms.sh" "$index")

results=$work/bench.json
TARNWICK_LARGE_INDEX=$index "$build/bench/ui/ui_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$results" 2>/dev/null

python3 - "$results" "$wc_ms" "$index" <<'PY'
import json, os, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
wc_ms = float(sys.argv[2])
def ms(name):
    b = runs[name]
    return b["real_time"] * {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
load_ms = ms("LoadIntoWindow/real_time")
core_ms = ms("CoreLoadOnly/real_time")
size_mb = os.path.getsize(sys.argv[3]) / 1e6
print(f"index: 1,000,000 Files lines, {size_mb:.1f} MB")
print(f"wc -l:                     {wc_ms:8.1f} ms")
print(f"load into the window:      {load_ms:8.1f} ms  ({load_ms / wc_ms:.2f}x wc -l, target <= 5x)")
print(f"  of which the core's load: {core_ms:8.1f} ms  ({core_ms / wc_ms:.2f}x wc -l)")
PY
