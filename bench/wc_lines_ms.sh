#!/usr/bin/env bash
# Prints the median time in milliseconds of `wc -l FILE` as a whole process, the reference
# the benchmarks are measured against: hyperfine where installed, else a timed loop.
set -euo pipefail
file=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if command -v hyperfine >/dev/null; then
    hyperfine -N --style none --warmup 5 --runs 30 --export-json "$work/wc.json" \
        "wc -l $file" >/dev/null 2>&1
    python3 -c 'import json, sys
print("%.1f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' "$work/wc.json"
else
    python3 - "$file" <<'PY'
import subprocess, sys, time
runs = []
for _ in range(30):
    t = time.perf_counter()
    subprocess.run(["wc", "-l", sys.argv[1]], stdout=subprocess.DEVNULL, check=True)
    runs.append((time.perf_counter() - t) * 1000)
print(f"{sorted(runs)[len(runs) // 2]:.1f}")
PY
fi
