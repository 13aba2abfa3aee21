#!/usr/bin/env bash
# Flattens real text files found on this machine into one directory and indexes it with
# `tarnwick-ndx new`, for the benchmarks' real-file rows: the system's C headers first, then its
# shared data files; regular text files (no NUL in their first 4 KB) of 1 byte to 1 MB, each
# copied under a short name (F0000001.H: the 12 columns of the index's name field) with its own
# extension.
#   bench/search/real_files.sh NDX DIR [COUNT]   COUNT files (default 20,000) into DIR, whose
#                                               index is DIR/real.ndx; made once, then reused
set -euo pipefail
ndx=$1 dir=$2 count=${3:-20000}
if [ -f "$dir/real.ndx" ]; then exit 0; fi
mkdir -p "$dir"
python3 - "$dir" "$count" <<'PY'
import os, shutil, sys
out, wanted = sys.argv[1], int(sys.argv[2])
copied = 0
for top in ("/usr/include", "/usr/share"):
    for root, dirs, files in os.walk(top):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            try:
                if os.path.islink(path) or not os.path.isfile(path):
                    continue
                size = os.path.getsize(path)
                if not 0 < size <= 1 << 20:
                    continue
                with open(path, "rb") as f:
                    if b"\0" in f.read(4096):
                        continue
            except OSError:
                continue
            copied += 1
            ext = os.path.splitext(name)[1][1:4].upper() or "TXT"
            shutil.copyfile(path, os.path.join(out, "F%07d.%s" % (copied, ext)))
            if copied == wanted:
                sys.exit(0)
PY
"$ndx" new "$dir" >"$dir/real.ndx.tmp" 2>/dev/null
mv "$dir/real.ndx.tmp" "$dir/real.ndx"
