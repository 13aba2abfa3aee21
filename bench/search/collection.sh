# What the search benchmarks share; sourced after bench/common.sh and bench_build, not run:
#   . "$root/bench/search/collection.sh"; search_collection (or search_work, search_pin and
#   search_sized_collection, below)
# Sets $work, the working directory ($TARNWICK_BENCH_WORK, kept, or a fresh temporary one that
# is removed on exit), and $collection, the generated collection of 20,000 members (about
# 400 MB) in it, made once and then reused; its index is $collection/collection.ndx.

# Sets $work as said above.
search_work() {
    if [ -n "${TARNWICK_BENCH_WORK:-}" ]; then
        work=$TARNWICK_BENCH_WORK
        mkdir -p "$work"
    else
        work=$(mktemp -d)
        trap 'rm -rf "$work"' EXIT
    fi
}

# Sets $pin (taskset of $TARNWICK_BENCH_CORES, empty for all cores), $cores (how many it
# gives) and $p (the same as a command prefix, "taskset -c 10-14 " or nothing).
search_pin() {
    pin=()
    if [ -n "${TARNWICK_BENCH_CORES:-}" ]; then pin=(taskset -c "$TARNWICK_BENCH_CORES"); fi
    cores=$("${pin[@]}" nproc)
    p="${pin[*]}"
    p=${p:+$p }
}

# search_sized_collection MEMBERS MEGABYTES: sets $dir, a generated collection of that size in
# $work (made once, then reused) and $index, its index; reads it once so both sides of a pair
# meet a warm cache.
search_sized_collection() {
    dir=$work/collection-$1
    if [ ! -f "$dir/collection.ndx" ]; then
        mkdir -p "$dir"
        "$build/bench/search/make_search_collection" "$dir" "$1" "$2"
    fi
    index=$dir/collection.ndx
    find "$dir" -type f -exec cat {} + >/dev/null
}

search_collection() {
    search_work
    collection=$work/collection
    if [ ! -f "$collection/collection.ndx" ]; then
        mkdir -p "$collection"
        "$build/bench/search/make_search_collection" "$collection" 20000 400
    fi
}
