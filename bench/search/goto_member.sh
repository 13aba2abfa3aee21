#!/usr/bin/env bash
# Times Go to member's ranking over 100,000 generated members, query by query: the median and
# the worst of each query ranked from scratch, and over the whole set. The figure is absolute
# (a keystroke's ranking against a budget of 16 ms, one frame), so there is no reference side.
#   bench/search/goto_member.sh [MEMBERS [RUNS]]
#       (Release build in $TARNWICK_BENCH_BUILD_DIR or build-release/)
# Run it pinned and alone on the machine, e.g.
#   flock /work/bench.lock taskset -c 10-14 bench/search/goto_member.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/bench/common.sh"
bench_build goto_member_bench
"$build/bench/search/goto_member_bench" "${1:-100000}" "${2:-21}"
