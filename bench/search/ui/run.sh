#!/usr/bin/env bash
# Times one Find Next press of Find text in the viewer (offscreen, the index loaded) against
# the tarnwick-ndx find process over the same generated collection, with a text that matches
# nothing, round by round in alternating order:
#   bench/search/ui/run.sh   (Release build in $TARNWICK_BENCH_BUILD_DIR or build-bench-search/;
#                             the collection in $TARNWICK_BENCH_WORK or a fresh temporary dir)
# Prints the medians and the ratio press / command line for match case off (the dialog's
# default) and on. hyperfine is needed (TARNWICK_BENCH_TOOLS=1 scripts/setup.sh installs it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
export TARNWICK_BENCH_BUILD_DIR=${TARNWICK_BENCH_BUILD_DIR:-$root/build-bench-search}
. "$root/bench/common.sh"
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 1; }
bench_build tarnwick-ndx make_search_collection find_press_bench
ndx=$build/tools/tarnwick-ndx
press=$build/bench/search/ui/find_press_bench
rounds=${TARNWICK_BENCH_ROUNDS:-6}

. "$root/bench/search/collection.sh"
search_collection
index=$collection/collection.ndx
bench_warm "$collection"/*
echo "collection: $(ls "$collection" | wc -l) files, $(du -sm "$collection" | cut -f1) MB"

# pair LABEL OPTIONS: the CLI process under hyperfine and the press timed inside
# its own process, alternately, ROUNDS rounds.
pair() {
    local label=$1 options=$2 round out
    out=$(mktemp -d)
    for ((round = 0; round < rounds; ++round)); do
        local cli=(hyperfine -N -i --style none --warmup 1 --runs 5
                   --export-json "$out/cli-$round.json" "$ndx find $options zqxv $index")
        # The viewer's stderr holds the offscreen platform's notes; it is shown only on failure.
        local viewer=("$press" $options "$index" zqxv 5)
        local report=$out/press-$round.txt log=$out/press-$round.err
        if ((round % 2)); then
            "${viewer[@]}" >"$report" 2>"$log" || { cat "$log" >&2; return 1; }
            "${cli[@]}" >/dev/null 2>&1
        else
            "${cli[@]}" >/dev/null 2>&1
            "${viewer[@]}" >"$report" 2>"$log" || { cat "$log" >&2; return 1; }
        fi
    done
    python3 - "$out" "$label" "$rounds" <<'PY'
import json, statistics, sys
out, label, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
cli, press, ratios = [], [], []
for r in range(rounds):
    c = json.load(open(f"{out}/cli-{r}.json"))["results"][0]
    p = next(float(l.split()[1]) for l in open(f"{out}/press-{r}.txt") if l.startswith("press_ms "))
    cli += c["times"]; press.append(p); ratios.append(p / (c["median"] * 1000))
c, p = statistics.median(cli) * 1000, statistics.median(press)
print(f"{label}: tarnwick-ndx find {c:.1f} ms, press {p:.1f} ms, "
      f"ratio {p / c:.2f} (rounds {min(ratios):.2f}-{max(ratios):.2f})")
PY
    rm -rf "$out"
}

pair "press, match case off vs tarnwick-ndx find   " ""
pair "press, match case on  vs tarnwick-ndx find -s" "-s"
