#!/usr/bin/env bash
# Times tarnwick-ndx find over a generated collection of 20,000 members (about 400 MB) against
# grep over the same files, and tarnwick-ndx locate over a 1,000,000-Files-line index against
# grep -c on that index: whole processes, pair by pair, with a text that matches nothing.
#   bench/search/run.sh     (Release build in $TARNWICK_BENCH_BUILD_DIR or build-bench-search/;
#                            the collection in $TARNWICK_BENCH_WORK or a fresh temporary dir)
# Prints the medians and the ratio subject / reference for each pair; hyperfine is needed
# (TARNWICK_BENCH_TOOLS=1 scripts/setup.sh installs it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export TARNWICK_BENCH_BUILD_DIR=${TARNWICK_BENCH_BUILD_DIR:-$root/build-bench-search}
. "$root/bench/common.sh"
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 1; }
bench_build tarnwick-ndx make_search_collection make_large_index locate_step
ndx=$build/tools/tarnwick-ndx
rounds=${TARNWICK_BENCH_ROUNDS:-6}
export LC_ALL=C  # grep's fast byte path; tarnwick-ndx works on bytes whatever the locale

. "$root/bench/search/collection.sh"
search_collection
[ -f "$work/Large.ndx" ] || "$build/bench/catalogue/make_large_index" "$work/Large.ndx" 1000000
bench_warm "$collection"/* "$work/Large.ndx"
echo "collection: $(ls "$collection" | wc -l) files, $(du -sm "$collection" | cut -f1) MB"

# pair LABEL REFERENCE SUBJECT: hyperfine with both commands in ROUNDS rounds that swap their
# order; both exit 1 for "no match", which is what is timed.
pair() {
    local label=$1 reference=$2 subject=$3 round out
    out=$(mktemp -d)
    for ((round = 0; round < rounds; ++round)); do
        local order=("$reference" "$subject")
        ((round % 2)) && order=("$subject" "$reference")
        hyperfine -N -i --style none --warmup 1 --runs 5 --export-json "$out/$round.json" \
            "${order[@]}" >/dev/null 2>&1 || { echo "hyperfine failed: $subject" >&2; return 1; }
    done
    bench_medians pairs "$out" "$reference" --label "$label"
    rm -rf "$out"
}

index=$collection/collection.ndx
pair "find, match case     vs grep -rF " "grep -rF zqxv $collection" "$ndx find -s zqxv $index"
pair "find, no match case  vs grep -rFi" "grep -rFi ZqXv $collection" "$ndx find ZqXv $index"
pair "find, whole word     vs grep -rFw" "grep -rFw zqxv $collection" "$ndx find -s -w zqxv $index"
# The whole process: loading the index is most of it (bench/catalogue times loading alone).
pair "locate process, 1,000,000 Files lines vs grep -c" "grep -c zqxv $work/Large.ndx" \
    "$ndx locate zqxv $work/Large.ndx"

# A press in the viewer meets the index in memory: one Locate pass, timed inside its process,
# against the whole grep -c process, round by round.
out=$(mktemp -d)
for ((round = 0; round < rounds; ++round)); do
    hyperfine -N -i --style none --warmup 1 --runs 5 --export-json "$out/grep-$round.json" \
        "grep -c zqxv $work/Large.ndx" >/dev/null 2>&1
    "$build/bench/search/locate_step" "$work/Large.ndx" zqxv 11 >"$out/step-$round.txt"
done
bench_medians step "$out" locate_ms "locate pass, index in memory vs grep -c"
rm -rf "$out"
