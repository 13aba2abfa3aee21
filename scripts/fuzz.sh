#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (ASan and UBSan on) in build-fuzz/ and fuzzes each
# of them for a while, all side by side.
#   scripts/fuzz.sh [SECONDS [TARGET...]]    default: 60 seconds, every target in fuzz/corpus/
#   (fuzzy_match, index_loader, line_matcher, member_lines, member_path, regex_matcher,
#   search_steps, syntax: the colouring's lexer)
# Environment: TARNWICK_FUZZ_JOBS targets at a time (default: all), TARNWICK_FUZZ_BUILD_DIR.
# New inputs go to a scratch directory named first on libFuzzer's command line, so the seeds in
# fuzz/corpus/ stay as they are. A crash's input is kept as build-fuzz/crashes/TARGET-crash-*;
# copy it into fuzz/corpus/TARGET/ once fixed, so that the test build replays it for good.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < <(ls "$root/fuzz/corpus")
jobs=${TARNWICK_FUZZ_JOBS:-${#targets[@]}}
build=${TARNWICK_FUZZ_BUILD_DIR:-$root/build-fuzz}

TARNWICK_CLANG_TOOLS=1 "$root/scripts/setup.sh"
(cd "$root" && cmake --preset fuzz -B "$build" >/dev/null)
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}" >/dev/null
mkdir -p "$build/crashes" "$build/logs"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A target's own options: the regex target takes a pattern of up to 64 KB and a text of up to
# 1 MB, and any one input that runs past 10 s is reported as a slow input (a crash).
options() {
    case $1 in
        regex_matcher) echo "-max_len=$((3 + 65535 + (1 << 20)))" ;;
    esac
}

run() {
    local target=$1
    mkdir -p "$scratch/$target"
    # shellcheck disable=SC2046
    "$build/fuzz/fuzz_$target" $(options "$target") -max_total_time="$seconds" -timeout=10 \
        -report_slow_units=2 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" "$scratch/$target" "$root/fuzz/corpus/$target" \
        >"$build/logs/$target.log" 2>&1
}

failed=0
for ((i = 0; i < ${#targets[@]}; i += jobs)); do
    pids=()
    for target in "${targets[@]:i:jobs}"; do
        run "$target" &
        pids+=("$!:$target")
    done
    for entry in "${pids[@]}"; do
        target=${entry#*:}
        if wait "${entry%%:*}"; then result=ok; else result=CRASH; failed=1; fi
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$target.log")
        echo "fuzz $target: $result, ${runs:-0} runs in ${seconds} s"
        [ "$result" = ok ] || tail -n 30 "$build/logs/$target.log"
    done
done
exit $failed
