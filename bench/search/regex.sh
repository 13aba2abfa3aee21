#!/usr/bin/env bash
# Times tarnwick-ndx find -E against ripgrep with the same cores, over generated collections of
# 20,000 and 100,000 members, output into a pipe: whole processes, pair by pair, in rounds that
# swap their order, warm cache. Then a pathological pattern over one 10 MB (and 20 MB) line,
# and the literal prefilter against the automaton alone (members in memory, one thread).
#   bench/search/regex.sh    (Release build in $TARNWICK_BENCH_BUILD_DIR or build-bench-search/;
#                             collections in $TARNWICK_BENCH_WORK or a fresh temporary dir)
#   TARNWICK_BENCH_CORES=10-14  the cores both sides are pinned to (taskset), default all
#   TARNWICK_BENCH_SIZES="20000:400 100000:1000"  members:megabytes of each collection
#   TARNWICK_BENCH_PARTS="collections long prefilter hostile"  which parts run (default all):
#                             hostile is the long patterns, deep nesting and large programs
# Needs hyperfine and rg (ripgrep); prints medians and subject / reference for each pair.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export TARNWICK_BENCH_BUILD_DIR=${TARNWICK_BENCH_BUILD_DIR:-$root/build-bench-search}
. "$root/bench/common.sh"
for tool in hyperfine rg python3; do
    command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done
bench_build tarnwick-ndx make_search_collection regex_prefilter
ndx=${TARNWICK_BENCH_NDX:-$build/tools/tarnwick-ndx}
rounds=${TARNWICK_BENCH_ROUNDS:-6}
export LC_ALL=C
. "$root/bench/search/collection.sh"
search_pin

search_work

# lines REFERENCE SUBJECT: how many lines each prints, so that a row says what it compares.
lines() {
    echo "  lines: rg $($1 | wc -l), tarnwick-ndx $($2 | wc -l)"
}

parts=" ${TARNWICK_BENCH_PARTS:-collections long prefilter hostile} "
part() { [[ $parts == *" $1 "* ]]; }

echo "cores: $cores (${TARNWICK_BENCH_CORES:-all}); load: $(cut -d' ' -f1-3 /proc/loadavg)"
part collections && for size in ${TARNWICK_BENCH_SIZES:-20000:400 100000:1000}; do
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
literal-led zqx   vs rg -e   ||-s|zqx[a-z]+v
literal-led zq    vs rg -e   ||-s|zq[a-z]+x
five words        vs rg -e   ||-s|zqxv|qjzw|xvqz|wzqj|vxjq
no literal digits vs rg -e   ||-s|[a-z]{3}[0-9]{4}q
ROWS
done

# A pathological pattern over one long line: a member of 10 MB and one of 20 MB of 'x'.
part long && for megabytes in 10 20; do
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
part prefilter && [ -d "$dir" ] && "${pin[@]}" "$build/bench/search/regex_prefilter" "$dir" 5 \
    'swap_[a-z]+' -i 'swap_[a-z]+' 'pivot|partition|median' 'return [a-z]+\(' -i 'Parse_[a-z]+'

# Hostile patterns: groups nested 30,000 deep, long patterns and several long fixed texts over
# long lines, a 9-character pattern with a large program. Each side is a small script that
# reads its patterns from files (they pass what one command line of hyperfine's holds), run by
# bash on both sides; the reference is ripgrep (a refusal or a compile), grep -F, or wc -l of
# the member where both of those take seconds to minutes a run (ripgrep 4.4 s and grep -F
# 0.78 s for 32,000 'a' over the 40 KB line; both far longer over the 10 MB one).
if part hostile; then
    dir=$work/hostile
    mkdir -p "$dir"
    member() {  # member NAME BYTES-COMMAND: the member and an index of it alone, NAME.ndx
        [ -f "$dir/$1" ] || eval "$2" >"$dir/$1"
        printf '| +++ H\n| ~~~ h\n|NOTES: n\n\n***\n*  S\n***\n=== G ===\n===\n  %-12sh\n' "$1" \
            >"$dir/$1.ndx"
        cat "$dir/$1" >/dev/null
    }
    repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
    member LINES.C "for i in \$(seq 250000); do echo aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa; done"
    member LINE40K.C "repeat a 40000; echo"
    member LINE10M.C "repeat a 10485760; echo"
    member TINY.C "echo tiny"
    { repeat '(' 30000; printf a; repeat ')' 30000; } >"$dir/nested"
    repeat a 32000 >"$dir/a32000"
    repeat a 131071 >"$dir/a131071"
    for letter in b c d e f g h i; do
        { repeat a 131070; printf %s $letter; } >"$dir/t128k-$letter"
    done
    for letter in b c d e f g h i j k l m n o p q r s t u; do
        [ -f "$dir/t32k-$letter" ] || { repeat a 32767; printf %s $letter; } >"$dir/t32k-$letter"
    done
    printf '%s' '\pL{1000}' >"$dir/pl1000"
    printf '%s' '[\pL\pN]{1000}' >"$dir/plpn1000"
    # hostile LABEL MEMBER REFERENCE-ARGS -- SUBJECT-ARGS: each ARG "@name" is the file's text.
    hostile() {
        local label=$1 name=$2 side=ref
        shift 2
        : >"$dir/ref.sh"
        : >"$dir/sub.sh"
        local ref=() sub=()
        for arg in "$@"; do
            if [ "$arg" = -- ]; then side=sub; continue; fi
            [[ $arg == @* ]] && arg="\"\$(cat $dir/${arg#@})\""
            if [ $side = ref ]; then ref+=("$arg"); else sub+=("$arg"); fi
        done
        echo "${ref[*]} $dir/$name >/dev/null; true" >"$dir/ref-$label.sh"
        echo "$ndx ${sub[*]} $dir/$name.ndx >/dev/null; true" >"$dir/sub-$label.sh"
        bench_pair "$label" "${p}bash $dir/ref-$label.sh" "${p}bash $dir/sub-$label.sh"
    }
    hostile nested-30000 LINES.C rg -e @nested -- find -E -e @nested
    hostile regex-32000a-40KB LINE40K.C wc -l -- find -E -e @a32000
    hostile regex-131071a-10MB LINE10M.C wc -l -- find -E -e @a131071
    hostile fixed-8x128KB-10MB LINE10M.C wc -l -- find -e @t128k-b -e @t128k-c -e @t128k-d -e @t128k-e -e @t128k-f -e @t128k-g \
        -e @t128k-h -e @t128k-i
    hostile regex-8x128KB-10MB LINE10M.C wc -l -- find -E -e @t128k-b -e @t128k-c -e @t128k-d -e @t128k-e -e @t128k-f -e @t128k-g \
        -e @t128k-h -e @t128k-i
    hostile fixed-2x32KB-10MB LINE10M.C grep -F -e @t32k-b -e @t32k-c -- find -e @t32k-b \
        -e @t32k-c
    many=()
    for letter in b c d e f g h i j k l m n o p q r s t u; do many+=(-e "@t32k-$letter"); done
    hostile fixed-20x32KB-10MB LINE10M.C wc -l -- find "${many[@]}"
    hostile pL1000 TINY.C rg -e @pl1000 -- find -E -e @pl1000
    hostile pLpN1000 TINY.C rg -e @plpn1000 -- find -E -e @plpn1000
fi
