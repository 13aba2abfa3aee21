#!/usr/bin/env bash
# Opens a generated 100 MB member file of 2,000,000 lines in a view window and prints the
# figures: opening time against `wc -l` on the same file, memory growth against its budget,
# and the time to select and bring to top line 1,500,000.
#   bench/viewer/run.sh            (builds into build-bench/, or $TARNWICK_BUILD_DIR)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build-bench}
TARNWICK_BUILD_DIR=$build "$root/scripts/build.sh" -DTARNWICK_BUILD_BENCH=ON >/dev/null
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/BIG.TXT
"$build/bench/viewer/make_member_file" "$file" 2000000
cat "$file" >/dev/null  # warm the page cache for both sides

wc_ms=$("$root/bench/wc_lines_ms.sh" "$file")

results=$work/bench.json
TARNWICK_MEMBER_FILE=$file "$build/bench/viewer/viewer_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$results" 2>/dev/null

python3 - "$results" "$wc_ms" <<'PY'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
wc_ms = float(sys.argv[2])
def ms(name):
    b = runs[name]
    scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
    return b["real_time"] * scale
open_ms = ms("BM_OpenInViewWindow")
print(f"wc -l (whole process, median):         {wc_ms:8.1f} ms")
print(f"read and split alone:                   {ms('BM_ReadMemberLines'):8.1f} ms")
print(f"open in a view window (read, split, shown, drawn): {open_ms:.1f} ms = "
      f"{open_ms / wc_ms:.2f} x wc -l (target <= 4)")
print(f"select and bring to top line 1,500,000: {ms('BM_SelectAndBringToTop'):8.3f} ms (target <= 10)")
PY
"$build/bench/viewer/open_member_memory" "$file"
