#!/usr/bin/env bash
# Times tarnwick-ndx find on the ordered parallel engine against ripgrep with the same cores,
# over generated collections of 20,000 and 100,000 members: whole processes, pair by pair, in
# rounds that swap their order, warm cache unless said otherwise. Then the pass's own speed-up
# from one thread to all, one large member of every line matching (count, print, memory), and
# the memory of several large members at once. Match case is -s (-c is --count, as in grep).
#   bench/search/engine.sh   (Release build in $TARNWICK_BENCH_BUILD_DIR or build-bench-search/;
#                             collections in $TARNWICK_BENCH_WORK or a fresh temporary dir)
#   TARNWICK_BENCH_CORES=0-4 the cores both sides are pinned to (taskset), default all
#   TARNWICK_BENCH_SIZES="20000:400 100000:1000"  members:megabytes of each collection
#   TARNWICK_BENCH_LARGE=100     megabytes of the one all-matching member (0: none)
#   TARNWICK_BENCH_HUGE="8:600"  count:megabytes of the large no-match members (empty: none)
#   TARNWICK_BENCH_REAL=20000    real text files flattened by bench/search/real_files.sh
#   TARNWICK_BENCH_GIGA=1        the one-line member of 1 GB (0: none)
# Needs hyperfine and rg (ripgrep); prints medians and subject / reference for each pair.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export TARNWICK_BENCH_BUILD_DIR=${TARNWICK_BENCH_BUILD_DIR:-$root/build-bench-search}
. "$root/bench/common.sh"
for tool in hyperfine rg python3; do
    command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done
bench_build tarnwick-ndx make_search_collection
ndx=$build/tools/tarnwick-ndx
rounds=${TARNWICK_BENCH_ROUNDS:-6}
export LC_ALL=C
. "$root/bench/search/collection.sh"
search_pin

search_work

# Evicts a collection's member files from the page cache (no root needed).
evict=$work/evict.py
cat >"$evict" <<'PY'
import os, sys
for name in os.listdir(sys.argv[1]):
    path = os.path.join(sys.argv[1], name)
    try:
        fd = os.open(path, os.O_RDONLY)
    except OSError:
        continue
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)
PY

# Peak resident memory of one pass, in MB (GNU time's maximum resident set size).
peak() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.0f", $1 / 1024}'
}

echo "cores: $cores (${TARNWICK_BENCH_CORES:-all}); load: $(cut -d' ' -f1-3 /proc/loadavg)"
for size in ${TARNWICK_BENCH_SIZES:-20000:400 100000:1000}; do
    members=${size%%:*} megabytes=${size##*:}
    search_sized_collection "$members" "$megabytes"
    echo "collection: $members members, $(du -sm "$dir" | cut -f1) MB"
    bench_pair "$members no match, case     vs rg -F   " "${p}rg -F -j$cores zqxv $dir" \
        "${p}$ndx find -s -j$cores zqxv $index"
    bench_pair "$members no match, folded   vs rg -i -F" "${p}rg -i -F -j$cores ZqXv $dir" \
        "${p}$ndx find -j$cores ZqXv $index"
    bench_pair "$members no match, word     vs rg -w -F" "${p}rg -w -F -j$cores zqxv $dir" \
        "${p}$ndx find -s -w -j$cores zqxv $index"
    bench_pair "$members many matches       vs rg -n -F" "${p}rg -n -F -j$cores return $dir" \
        "${p}$ndx find -s -j$cores return $index"
    bench_pair "$members one thread         vs grep -rF" "${p}grep -rF zqxv $dir" \
        "${p}$ndx find -s -j1 zqxv $index"
    bench_pair "$members speed-up  -j$cores vs -j1    " "${p}$ndx find -s -j1 zqxv $index" \
        "${p}$ndx find -s -j$cores zqxv $index"
    bench_pair "$members cold, no match     vs rg -F   " "${p}rg -F -j$cores zqxv $dir" \
        "${p}$ndx find -s -j$cores zqxv $index" "python3 $evict $dir"
    echo "$members peak memory: find -j$cores $(peak "${pin[@]}" "$ndx" find -s -j"$cores" zqxv "$index") MB," \
        "find -j1 $(peak "${pin[@]}" "$ndx" find -s -j1 zqxv "$index") MB"
done

# An index of the given member names in a directory.
index_of() {
    local dir=$1 name
    shift
    {
        printf '| +++ bench\n| ~~~ bench\n|NOTES: bench\n\n***\n*  Files\n***\n=== All files ===\n===\n'
        for name in "$@"; do printf '  %-12s bench\n' "$name"; done
    } >"$dir/bench.ndx"
}

# Real files: the machine's own C headers and shared data files, flattened into one directory.
real=$work/real
"$root/bench/search/real_files.sh" "$ndx" "$real" "${TARNWICK_BENCH_REAL:-20000}"
find "$real" -type f -exec cat {} + >/dev/null
echo "real files: $(ls "$real" | wc -l) members, $(du -sm "$real" | cut -f1) MB"
bench_pair "real files, no match        vs rg -F   " "${p}rg -F -q -j$cores zqxv $real" \
    "${p}$ndx find -s -j$cores zqxv $real/real.ndx"

# One member of 105 MB with one match in the middle: context lines cost their own bytes only.
dir=$work/context
if [ ! -f "$dir/bench.ndx" ]; then
    mkdir -p "$dir"
    python3 - "$dir/CTX.C" <<'PY'
import sys
with open(sys.argv[1], "wb") as out:
    half = b"hay stack and more hay\n" * (1 << 21)
    out.write(half + b"the pivot line\n" + half)
PY
    index_of "$dir" CTX.C
fi
cat "$dir/CTX.C" >/dev/null
bench_pair "-C1, one match             vs no -C   " "${p}$ndx find -s -j1 pivot $dir/bench.ndx" \
    "${p}$ndx find -s -j1 -C1 pivot $dir/bench.ndx"
echo "peak memory, one match in $(du -m "$dir/CTX.C" | cut -f1) MB: -C1" \
    "$(peak "${pin[@]}" "$ndx" find -s -j1 -C1 pivot "$dir/bench.ndx") MB, without" \
    "$(peak "${pin[@]}" "$ndx" find -s -j1 pivot "$dir/bench.ndx") MB"

# One line of 1 GB holding the match, printed: the line is written from the member's bytes.
if [ "${TARNWICK_BENCH_GIGA:-1}" != 0 ]; then
    dir=$work/giga
    if [ ! -f "$dir/bench.ndx" ]; then
        mkdir -p "$dir"
        { head -c 536870912 /dev/zero | tr '\0' 'a'; printf pivot
          head -c 536870912 /dev/zero | tr '\0' 'b'; printf '\n'; } >"$dir/ONE.C"
        index_of "$dir" ONE.C
    fi
    echo "peak memory printing one line of $(du -m "$dir/ONE.C" | cut -f1) MB:" \
        "find $(peak "${pin[@]}" "$ndx" find -s pivot "$dir/bench.ndx") MB," \
        "-C1 $(peak "${pin[@]}" "$ndx" find -s -C1 pivot "$dir/bench.ndx") MB," \
        "grep $(peak "${pin[@]}" grep pivot "$dir/ONE.C") MB"
fi

large=${TARNWICK_BENCH_LARGE:-100}
if [ "$large" != 0 ]; then
    dir=$work/large
    if [ ! -f "$dir/bench.ndx" ]; then
        mkdir -p "$dir"
        python3 - "$dir/ALL.C" "$large" <<'PY'
import sys
line = b"a\n"  # 50 M lines of 100 MB
with open(sys.argv[1], "wb") as out:
    block = line * (1 << 16)
    for _ in range(int(sys.argv[2]) * (1 << 20) // len(block)):
        out.write(block)
PY
        index_of "$dir" ALL.C
    fi
    cat "$dir/ALL.C" >/dev/null
    echo "one member of $large MB, every line matching"
    bench_pair "count                      vs rg -c   " "${p}rg -c -j$cores a $dir/ALL.C" \
        "${p}$ndx find -s -c -j$cores a $dir/bench.ndx"
    bench_pair "print                      vs rg -n   " "${p}rg -n -j$cores a $dir/ALL.C" \
        "${p}$ndx find -s -j$cores a $dir/bench.ndx"
    echo "peak memory, printing: -j$cores $(peak "${pin[@]}" "$ndx" find -s -j"$cores" a "$dir/bench.ndx") MB," \
        "-j1 $(peak "${pin[@]}" "$ndx" find -s -j1 a "$dir/bench.ndx") MB," \
        "rg -n $(peak "${pin[@]}" rg -n a "$dir/ALL.C") MB"
fi

huge=${TARNWICK_BENCH_HUGE-8:600}
if [ -n "$huge" ]; then
    count=${huge%%:*} megabytes=${huge##*:}
    dir=$work/huge-$count-$megabytes
    if [ ! -f "$dir/bench.ndx" ]; then
        mkdir -p "$dir"
        names=()
        for ((k = 0; k < count; ++k)); do
            head -c "$((megabytes << 20))" /dev/zero | tr '\0' 'a' | fold -w 79 >"$dir/H$k.C"
            names+=("H$k.C")
        done
        index_of "$dir" "${names[@]}"
    fi
    echo "$count members of $megabytes MB, no match: peak memory" \
        "-j$count $(peak "${pin[@]}" "$ndx" find -s -j"$count" zqxv "$dir/bench.ndx") MB," \
        "-j1 $(peak "${pin[@]}" "$ndx" find -s -j1 zqxv "$dir/bench.ndx") MB"
fi
