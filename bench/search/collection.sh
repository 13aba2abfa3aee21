# What the search benchmarks share; sourced after bench/common.sh and bench_build, not run:
#   . "$root/bench/search/collection.sh"; search_collection
# Sets $work, the working directory ($TARNWICK_BENCH_WORK, kept, or a fresh temporary one that
# is removed on exit), and $collection, the generated collection of 20,000 members (about
# 400 MB) in it, made once and then reused; its index is $collection/collection.ndx.

search_collection() {
    if [ -n "${TARNWICK_BENCH_WORK:-}" ]; then
        work=$TARNWICK_BENCH_WORK
        mkdir -p "$work"
    else
        work=$(mktemp -d)
        trap 'rm -rf "$work"' EXIT
    fi
    collection=$work/collection
    if [ ! -f "$collection/collection.ndx" ]; then
        mkdir -p "$collection"
        "$build/bench/search/make_search_collection" "$collection" 20000 400
    fi
}
