#!/usr/bin/env python3
"""Medians and ratios for the benchmark scripts (bench/common.sh and bench/*/run.sh).

  medians.py pairs DIR REFERENCE [--key KEY | --label LABEL]
      hyperfine JSON files in DIR, each with REFERENCE and one subject: the medians of all
      runs and the ratio subject / reference, with the spread of the per-file ratios. Prints
      "KEY ms", "subject_ms", "ratio" lines (KEY defaults to reference_ms), or with --label
      one line "LABEL: reference ... ms, tarnwick-ndx ... ms, ratio ...".
  medians.py difference DIR REFERENCE WITH WITHOUT
      the same files with three commands: (WITH - WITHOUT) / REFERENCE.
  medians.py step DIR KEY LABEL
      DIR/grep-*.json (hyperfine, one command) against the "KEY <ms>" lines of DIR/step-*.txt.
  medians.py gbench FILE TEMPLATE...
      Google Benchmark JSON: prints each TEMPLATE as an f-string in which ms(NAME) is the median
      real time of the run NAME, in milliseconds.
  medians.py inner FILE RUNS KEY COMMAND...
      runs `wc -l FILE` and COMMAND in RUNS pairs (after one warm-up pair); with KEY, COMMAND's
      own "KEY <ms>" report is its time. Prints wc_ms, subject_ms, ratio and the last report.
"""

import glob
import json
import statistics
import subprocess
import sys
import time


def hyperfine_files(directory, pattern="*.json"):
    for path in sorted(glob.glob(directory + "/" + pattern)):
        yield {r["command"]: r for r in json.load(open(path))["results"]}


def pairs(directory, reference, key="reference_ms", label=None):
    ref, sub, ratios = [], [], []
    for results in hyperfine_files(directory):
        r = results[reference]
        s = next(x for c, x in results.items() if c != reference)
        ref += r["times"]
        sub += s["times"]
        ratios.append(s["median"] / r["median"])
    rm, sm = statistics.median(ref) * 1000, statistics.median(sub) * 1000
    spread = f"(rounds {min(ratios):.2f}-{max(ratios):.2f})"
    if label is not None:
        print(f"{label}: reference {rm:.1f} ms, tarnwick-ndx {sm:.1f} ms, "
              f"ratio {sm / rm:.2f} {spread}", flush=True)
    else:
        print(f"{key} {rm:.2f}")
        print(f"subject_ms {sm:.2f}")
        print(f"ratio {sm / rm:.2f} {spread}")


def difference(directory, reference, with_command, without_command):
    times = {reference: [], with_command: [], without_command: []}
    ratios = []
    for results in hyperfine_files(directory):
        for command in times:
            times[command] += results[command]["times"]
        ratios.append((results[with_command]["median"] - results[without_command]["median"])
                      / results[reference]["median"])
    wc, with_, without = (statistics.median(times[c]) * 1000
                          for c in (reference, with_command, without_command))
    print(f"wc_ms {wc:.2f}")
    print(f"with_ms {with_:.2f}")
    print(f"without_ms {without:.2f}")
    print(f"ratio {(with_ - without) / wc:.2f} (rounds {min(ratios):.2f}-{max(ratios):.2f})")


def step(directory, key, label):
    grep = [t for results in hyperfine_files(directory, "grep-*.json")
            for r in results.values() for t in r["times"]]
    steps = [float(line.split()[1]) for path in sorted(glob.glob(directory + "/step-*.txt"))
             for line in open(path) if line.startswith(key + " ")]
    g, s = statistics.median(grep) * 1000, statistics.median(steps)
    print(f"{label}: reference {g:.1f} ms, tarnwick {s:.1f} ms, ratio {s / g:.2f}")


def gbench(path, templates):
    runs = {b["run_name"]: b for b in json.load(open(path))["benchmarks"]
            if b.get("aggregate_name") == "median"}

    def ms(name):
        b = runs[name]
        return b["real_time"] * {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]

    for template in templates:
        print(eval("f" + repr(template), {"ms": ms}))


def inner(file, runs, key, command):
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
        wc.append(w)
        subject.append(s)
        ratios.append(s / w)
        lines = out.splitlines()
    w, s = statistics.median(wc), statistics.median(subject)
    print(f"wc_ms {w:.2f}")
    print(f"subject_ms {s:.2f}")
    print(f"ratio {s / w:.2f} (pairs {min(ratios):.2f}-{max(ratios):.2f})")
    for line in lines:  # the last run's own report
        if not line.startswith(key + " ") or not key:
            print("  " + line)


def main(argv):
    what, args = argv[1], argv[2:]
    if what == "pairs":
        directory, reference, rest = args[0], args[1], args[2:]
        if rest[:1] == ["--label"]:
            pairs(directory, reference, label=rest[1])
        elif rest[:1] == ["--key"]:
            pairs(directory, reference, key=rest[1])
        else:
            pairs(directory, reference)
    elif what == "difference":
        difference(*args)
    elif what == "step":
        step(*args)
    elif what == "gbench":
        gbench(args[0], args[1:])
    elif what == "inner":
        inner(args[0], int(args[1]), args[2], args[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
