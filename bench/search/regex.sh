#!/usr/bin/env bash
# Times tarnwick-ndx find -E against ripgrep with the same cores, over generated collections of
# 20,000 and 100,000 members, output into a pipe: whole processes, pair by pair, in rounds that
# swap their order, warm cache. Then a pathological pattern over one 10 MB (and 20 MB) line,
# and the literal prefilter against the automaton alone (members in memory, one thread).
#   bench/search/regex.sh    (Release build in $TARNWICK_BENCH_BUILD_DIR or build-bench-search/;
#                             collections in $TARNWICK_BENCH_WORK or a fresh temporary dir)
#   TARNWICK_BENCH_CORES=10-14  the cores both sides are pinned to (taskset), default all
#   TARNWICK_BENCH_SIZES="20000:400 100000:1000"  members:megabytes of each collection
# Needs hyperfine and rg (ripgrep); prints medians and subject / reference for each pair.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export TARNWICK_BENCH_BUILD_DIR=${TARNWICK_BENCH_BUILD_DIR:-$root/build-bench-search}
. "$root/bench/common.sh"
for tool in hyperfine rg python3; do
    command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done
bench_build tarnwick-ndx make_search_collection regex_prefilter
ndx=$build/tools/tarnwick-ndx
rounds=${TARNWICK_BENCH_ROUNDS:-6}
export LC_ALL=C
. "$root/bench/search/collection.sh"
search_pin

search_work

# lines REFERENCE SUBJECT: how many lines each prints, so that a row says what it compares.
lines() {
    echo "  lines: rg $($1 | wc -l), tarnwick-ndx $($2 | wc -l)"
}

echo "cores: $cores (${TARNWICK_BENCH_CORES:-all}); load: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in ${TARNWICK_BENCH_SIZES:-20000:400 100000:1000}; do
    members=${size%%:*} megabytes=${size##*:}
    search_sized_collection "$members" "$megabytes"
    echo "collection: $members members, $(du -sm "$dir" | cut -f1) MB"
    # rg is case-sensitive by default and tarnwick-ndx folds: -s on ours, -i on rg's.
    while IFS='|' read -r label rgflags ndxflags pattern; do
        reference="${p}rg -n -j$cores $rgflags -e $pattern $dir"
        subject="${p}$ndx find -E -j$cores $ndxflags -e $pattern $index"
        bench_pair "$members $label" "$reference" "$subject"
        lines "$reference" "$subject"
    done <<'ROWS'
literal prefix    vs rg -e   ||-s|swap_[a-z]+
literal prefix -i vs rg -i -e|-i|-i|swap_[a-z]+
alternation       vs rg -e   ||-s|pivot|partition|median
no literal        vs rg -e   ||-s|[A-Z][a-z]+_[0-9]+
no literal -i     vs rg -i -e|-i|-i|[A-Z][a-z]+_[0-9]+
ROWS
done

# A pathological pattern over one long line: a member of 10 MB and one of 20 MB of 'x'.
for megabytes in 10 20; do
    dir=$work/long-$megabytes
    if [ ! -f "$dir/long.ndx" ]; then
        mkdir -p "$dir"
        head -c $((megabytes << 20)) /dev/zero | tr '\0' x >"$dir/LONG.C"
        echo >>"$dir/LONG.C"
        printf '| +++ L\n| ~~~ l\n|NOTES: n\n\n***\n*  S\n***\n=== G ===\n===\n  LONG.C      long\n' \
            >"$dir/long.ndx"
    fi
    cat "$dir/LONG.C" >/dev/null
    for pattern in '(x+x+)+y' '(a|aa)*b' '(x|xx)+$'; do
        bench_pair "${megabytes} MB line, $pattern vs rg" "${p}rg -n -e $pattern $dir/LONG.C" \
            "${p}$ndx find -E -s -e $pattern $dir/long.ndx"
    done
done

# The prefilter against the automaton alone, one thread, the 20,000 members in memory.
dir=$work/collection-20000
[ -d "$dir" ] && "${pin[@]}" "$build/bench/search/regex_prefilter" "$dir" 5 \
    'swap_[a-z]+' -i 'swap_[a-z]+' 'pivot|partition|median' 'return [a-z]+\(' -i 'Parse_[a-z]+'
