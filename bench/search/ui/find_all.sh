#!/usr/bin/env bash
# One Find all pass in the viewer (offscreen, find_all_bench: median of 5 passes in one process)
# against `tarnwick-ndx find -s TEXT` to /dev/null (median of 5 runs), both pinned to the same
# cores, ROUNDS rounds that swap their order; prints each side, the longest event-loop gap during
# the passes, and the median of the per-round ratios with their spread:
#   bench/search/ui/find_all.sh [INDEX [TEXT]]   (default: the generated 20,000-member
#                                                 collection and "return")
# TARNWICK_BENCH_CORES (default 10-14), TARNWICK_BENCH_ROUNDS (default 6).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
. "$root/bench/common.sh"
bench_build tarnwick-ndx make_search_collection find_all_bench
if [ $# -ge 1 ]; then
    index=$1
else
    . "$root/bench/search/collection.sh"
    search_collection
    index=$collection/collection.ndx
fi
text=${2:-return}
python3 - "$build" "$index" "$text" "${TARNWICK_BENCH_CORES:-10-14}" "${TARNWICK_BENCH_ROUNDS:-6}" <<'PY'
import statistics, subprocess, sys, time
build, index, text, cores, rounds = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
pin = ["taskset", "-c", cores]
def cli():
    times = []
    for _ in range(5):
        start = time.perf_counter()
        subprocess.run(pin + [f"{build}/tools/tarnwick-ndx", "find", "-s", text, index],
                       stdout=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000
def viewer():
    out = subprocess.run(pin + [f"{build}/bench/search/ui/find_all_bench", index, text, "5"],
                         capture_output=True, text=True, check=True).stdout.split()
    return float(out[1]), int(out[3])
ratios, stalls = [], []
for r in range(rounds):
    if r % 2:
        (p, s), c = viewer(), cli()
    else:
        c = cli(); p, s = viewer()
    ratios.append(p / c); stalls.append(s)
    print(f"round {r}: find -s {c:.1f} ms, Find all {p:.1f} ms, stall {s} ms")
print(f"Find all / find -s: {statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f}); "
      f"longest event-loop gap {max(stalls)} ms")
PY
