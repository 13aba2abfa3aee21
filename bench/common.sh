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
#
# Every figure is a ratio to `wc -l` on the same file, measured in the same run.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bench_build() {
    build=${TARNWICK_BENCH_BUILD_DIR:-$bench_root/build-release}
    local generator=()
    [ -f "$build/CMakeCache.txt" ] || { command -v ninja >/dev/null && generator=(-G Ninja); }
    cmake -S "$bench_root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
        -DTARNWICK_BUILD_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build" --parallel "${TARNWICK_BENCH_JOBS:-6}" --target "$@" >/dev/null
}

bench_warm() {
    cat "$@" >/dev/null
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
        python3 - "$work" "$wc_command" <<'PY'
import glob, json, statistics, sys
wc_command = sys.argv[2]
wc, subject, ratios = [], [], []
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    results = json.load(open(path))["results"]
    ref = next(r for r in results if r["command"] == wc_command)
    sub = next(r for r in results if r["command"] != wc_command)
    wc += ref["times"]
    subject += sub["times"]
    ratios.append(sub["median"] / ref["median"])
w, s = statistics.median(wc) * 1000, statistics.median(subject) * 1000
print(f"wc_ms {w:.2f}")
print(f"subject_ms {s:.2f}")
print(f"ratio {s / w:.2f} (rounds {min(ratios):.2f}-{max(ratios):.2f})")
PY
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
    python3 - "$work" "$wc_command" "$with" "$without" <<'PY'
import glob, json, statistics, sys
work, wc_command, with_command, without_command = sys.argv[1:]
times = {wc_command: [], with_command: [], without_command: []}
ratios = []
for path in sorted(glob.glob(work + "/*.json")):
    results = {r["command"]: r for r in json.load(open(path))["results"]}
    for command in times:
        times[command] += results[command]["times"]
    ratios.append((results[with_command]["median"] - results[without_command]["median"])
                  / results[wc_command]["median"])
wc, with_, without = (statistics.median(times[c]) * 1000
                      for c in (wc_command, with_command, without_command))
print(f"wc_ms {wc:.2f}")
print(f"with_ms {with_:.2f}")
print(f"without_ms {without:.2f}")
print(f"ratio {(with_ - without) / wc:.2f} (rounds {min(ratios):.2f}-{max(ratios):.2f})")
PY
    rm -rf "$work"
}

bench_inner_pairs() {
    local file=$1 runs=$2 key=$3
    shift 4  # FILE RUNS KEY --
    python3 - "$file" "$runs" "$key" "$@" <<'PY'
import os, statistics, subprocess, sys, time
file, runs, key, command = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
def timed(argv):
    start = time.perf_counter()
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    elapsed = (time.perf_counter() - start) * 1000
    if done.returncode != 0:
        sys.exit(f"failed: {' '.join(argv)}")
    return elapsed, done.stdout
wc, subject, ratios, lines = [], [], [], []
for run in range(runs + 1):
    w, _ = timed(["wc", "-l", file])
    s, out = timed(command)
    if key:
        s = next(float(l.split()[1]) for l in out.splitlines() if l.startswith(key + " "))
    if run == 0:
        continue  # the warm-up pair
    wc.append(w); subject.append(s); ratios.append(s / w); lines = out.splitlines()
w, s = statistics.median(wc), statistics.median(subject)
print(f"wc_ms {w:.2f}")
print(f"subject_ms {s:.2f}")
print(f"ratio {s / w:.2f} (pairs {min(ratios):.2f}-{max(ratios):.2f})")
for line in lines:  # the last run's own report
    if not line.startswith(key + " ") or not key:
        print("  " + line)
PY
}

# The value of KEY in a report of bench_*_pairs.
bench_value() {
    awk -v key="$1" '$1 == key { print $2; exit }'
}
