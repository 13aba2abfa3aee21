# What the benchmark run scripts share; sourced, not run:  . "$root/bench/common.sh"
#
#   bench_build TARGET...      a Release build of the targets in its own build directory,
#                              $TARNWICK_BENCH_BUILD_DIR or build-release/ (never the developer's
#                              build/, whose build type and options are left alone); sets $build
#   bench_process_pairs FILE ROUNDS -- COMMAND...
#                              times `wc -l FILE` and COMMAND as whole processes, alternately:
#                              hyperfine with both commands, a few runs each, in ROUNDS rounds
#                              that swap their order; prints the medians and the ratio
#   bench_process_difference FILE ROUNDS WITH WITHOUT
#                              the same for two commands (each one string), where the figure is
#                              what WITH costs more than WITHOUT: prints (WITH - WITHOUT) / wc
#   bench_inner_pairs FILE RUNS KEY -- COMMAND...
#                              for a subject that times itself as the user meets it (a fresh
#                              process that prints "KEY <ms>"): runs `wc -l FILE` and COMMAND in
#                              RUNS pairs, one after the other; prints the medians and the ratio
#   bench_warm FILE...         reads the files once, so both sides of a pair meet a warm cache
#   bench_medians WHAT ...     bench/medians.py: the medians and ratios of the runs above, of
#                              Google Benchmark JSON and of hyperfine pairs (its usage lists them)
#
# Every figure is a ratio to `wc -l` on the same file, measured in the same run.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The medians and ratios of every script, from bench/medians.py (its docstring lists the forms).
bench_medians() {
    python3 "$bench_root/bench/medians.py" "$@"
}

bench_build() {
    build=${TARNWICK_BENCH_BUILD_DIR:-$bench_root/build-release}
    local generator=()
    [ -f "$build/CMakeCache.txt" ] || { command -v ninja >/dev/null && generator=(-G Ninja); }
    cmake -S "$bench_root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DTARNWICK_BUILD_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build" --parallel "${TARNWICK_BENCH_JOBS:-6}" --target "$@" >/dev/null
}

bench_warm() {
    # Through xargs: a collection of 100,000 members is more than one command line holds.
    printf '%s\0' "$@" | xargs -0 cat >/dev/null
}

bench_process_pairs() {
    local file=$1 rounds=$2
    shift 3  # FILE ROUNDS --
    local work
    work=$(mktemp -d)
    local wc_command="wc -l $file" subject="$*"
    if command -v hyperfine >/dev/null; then
        local round
        for ((round = 0; round < rounds; ++round)); do
            local first=$wc_command second=$subject
            if ((round % 2)); then first=$subject second=$wc_command; fi
            hyperfine -N --style none --warmup 1 --runs 5 --export-json "$work/$round.json" \
                "$first" "$second" >/dev/null 2>&1 || { echo "hyperfine failed: $subject" >&2; return 1; }
        done
        bench_medians pairs "$work" "$wc_command" --key wc_ms
    else
        bench_inner_pairs "$file" $((rounds * 5)) "" -- "$@"
    fi
    rm -rf "$work"
}

bench_process_difference() {
    local file=$1 rounds=$2 with=$3 without=$4
    command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; return 1; }
    local work round
    work=$(mktemp -d)
    local wc_command="wc -l $file"
    for ((round = 0; round < rounds; ++round)); do
        local order=("$wc_command" "$with" "$without")
        ((round % 2)) && order=("$without" "$with" "$wc_command")
        hyperfine -N --style none --warmup 1 --runs 5 --export-json "$work/$round.json" \
            "${order[@]}" >/dev/null 2>&1 || { echo "hyperfine failed: $with" >&2; return 1; }
    done
    bench_medians difference "$work" "$wc_command" "$with" "$without"
    rm -rf "$work"
}

bench_inner_pairs() {
    local file=$1 runs=$2 key=$3
    shift 4  # FILE RUNS KEY --
    bench_medians inner "$file" "$runs" "$key" "$@"
}

# The value of KEY in a report of bench_*_pairs.
bench_value() {
    awk -v key="$1" '$1 == key { print $2; exit }'
}

# bench_pair LABEL REFERENCE SUBJECT [PREPARE]: both commands in $rounds rounds (default 6)
# that swap their order, output through a pipe; PREPARE runs before every run (cold pairs).
bench_pair() {
    local label=$1 reference=$2 subject=$3 prepare=${4:-} round out
    out=$(mktemp -d)
    for ((round = 0; round < ${rounds:-6}; ++round)); do
        local order=("$reference" "$subject")
        ((round % 2)) && order=("$subject" "$reference")
        local extra=(--warmup 1)
        [ -n "$prepare" ] && extra=(--prepare "$prepare")
        hyperfine -N -i --style none --output=pipe "${extra[@]}" --runs 5 \
            --export-json "$out/$round.json" "${order[@]}" >/dev/null 2>&1 ||
            { echo "hyperfine failed: $subject" >&2; return 1; }
    done
    python3 - "$out" "$reference" "$label" <<'PY'
import glob, json, statistics, sys
out, reference, label = sys.argv[1:]
ref, sub, ratios = [], [], []
for path in sorted(glob.glob(out + "/*.json")):
    results = json.load(open(path))["results"]
    r = next(x for x in results if x["command"] == reference)
    s = next(x for x in results if x["command"] != reference)
    ref += r["times"]; sub += s["times"]; ratios.append(s["median"] / r["median"])
rm, sm = statistics.median(ref) * 1000, statistics.median(sub) * 1000
print(f"{label}: reference {rm:.1f} ms, tarnwick-ndx {sm:.1f} ms, "
      f"ratio {sm / rm:.2f} (rounds {min(ratios):.2f}-{max(ratios):.2f})", flush=True)
PY
    rm -rf "$out"
}
