#!/usr/bin/env bash
# What a blind user hears: the program runs on Xvfb + openbox with a session bus of its own,
# Orca reads it there, its speech goes to speech-dispatcher's dummy module, and the phrases
# Orca sends (speech-dispatcher's log at level 5) are checked as the tasks are walked by keys
# (xdotool key, to whichever window has the focus, as a user types them):
#   - Say All in a view window reads on through at least five lines;
#   - Down in a view window speaks the new line once, and no "unselected";
#   - Find Next speaks the member or the line number of the match;
#   - Find all's Return speaks the summary; Down speaks the member's row, then its result as
#     "NAME line N: text"; folding and unfolding speak the row collapsed and expanded;
#     its scope's box speaks the entry chosen;
#   - Locate file speaks the Files line it found;
#   - Go to member speaks its top row.
# Every step waits on the phrase it expects, never on a fixed time; the timeouts only bound a
# step that never comes.
#   scripts/check_screen_reader.sh [BUILD_DIR] [--verbose]
# With --verbose every phrase heard is printed under the step that made it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
verbose=0
for arg in "$@"; do
    case $arg in
        --verbose) verbose=1 ;;
        *) build=$arg ;;
    esac
done
[ -d "$build" ] && build=$(cd "$build" && pwd)
program=$build/src/app/tarnwick
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 2; }
python=/usr/bin/python3  # Orca and its speech client are Debian's
for tool in orca speech-dispatcher xdotool; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing: TARNWICK_ACCESSIBILITY_TOOLS=1 bash scripts/setup.sh" >&2
        exit 2
    }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] && echo "work kept in $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

# The sample collection, in a folder of the run's own (nothing is written there).
mkdir -p "$work/collection" "$work/speechd" "$work/log" "$work/home" "$work/orca" "$work/run"
chmod 700 "$work/run"
cp "$root"/sample/* "$work/collection/"

# The dummy module "speaks" into a null sound device; level 5 logs every message queued.
cat > "$work/speechd/speechd.conf" <<EOF
LogLevel 5
LogDir "$work/log"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
EOF

. "$root/scripts/x_session.sh"
start_x_session "$work" 107

cat > "$work/walk.py" <<'EOF'
import os
import re
import subprocess
import sys
import time

log = os.path.join(os.environ["WORK"], "log", "speech-dispatcher.log")
verbose = os.environ.get("VERBOSE") == "1"
failures = []
# How long a step may take at most before it counts as never coming.
SHORT = float(os.environ.get("STEP_SECONDS", "60"))
queued = re.compile(r"Queueing message \|(.*?)\| with priority", re.S)
tags = re.compile(r"<[^>]*>")


def phrases():
    # Every phrase Orca has sent so far, in order, as plain text.
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except FileNotFoundError:
        return []
    found = []
    for m in queued.finditer(text):
        said = tags.sub("", m.group(1))
        said = said.replace("&lt;", "<").replace("&gt;", ">").replace("&apos;", "'")
        said = said.replace("&quot;", '"').replace("&amp;", "&")
        found.append(" ".join(said.split()))
    return found


class Step:
    """The phrases heard from a moment on: a step starts, keys are sent, and it waits on what
    it expects to hear."""

    def __init__(self, name):
        self.name = name
        self.start = len(phrases())

    def heard(self):
        return phrases()[self.start:]

    def wait(self, test, what, seconds=SHORT):
        # The bound is only for a phrase that never comes: each poll reads the log anew.
        end = time.time() + seconds
        while time.time() < end:
            heard = self.heard()
            for i, said in enumerate(heard):
                if test(said):
                    return self.start + i
            time.sleep(0.05)
        return None

    def wait_for(self, pattern, seconds=SHORT):
        rx = re.compile(pattern)
        return self.wait(lambda said: rx.search(said), pattern, seconds)

    def show(self):
        if verbose:
            print(f"--- {self.name} ({time.time() - began:.1f} s)")
            for said in self.heard():
                print(f"    {said!r}")


began = time.time()


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


def quote(heard):
    return "; ".join(repr(s) for s in heard[-8:])


start = Step("start")
check(start.wait_for(r"^Screen reader on\.") is not None, "Orca speaks")
check(start.wait_for(r"Sections") is not None, "the program's Sections list is spoken")
start.show()

# The Files list, its first line QSORT3.C, opened by Return.
step = Step("Files list")
key("alt+v")
step.wait_for(r"Sections")
key("f")
check(step.wait_for(r"QSORT3\.C") is not None, "View > Files speaks the QSORT3.C line")
step.show()
step = Step("open QSORT3.C")
key("Return")
check(step.wait_for(r"QSORT3\.C - three-way quicksort") is not None,
      "the view window speaks its first line")
step.show()

# Down in the view: the new line once, no "unselected". The next Down's line closes the
# interval, so that nothing said late for the first one is missed.
step = Step("Down in the view")
key("Down")
first = step.wait_for(r"^\*$|^\* (Line 2)?")
key("Down")
after = step.wait_for(r"Plain quicksort slows")
heard = step.heard()
step.show()
if first is None or after is None:
    check(False, f"Down in the view speaks the new line ({quote(heard)})")
else:
    between = phrases()[step.start:after]
    check(not any("unselected" in s for s in heard),
          f"Down in the view says no \"unselected\" ({quote(heard)})")
    check(sum(1 for s in between if s.startswith("*")) == 1,
          f"Down in the view speaks the new line once ({quote(between)})")

# Say All from line 3: at least five lines read on.
step = Step("Say All")
key("KP_Add")
lines = ["Plain quicksort slows", "because every equal key", "range into three parts",
         "removes the whole run", r"^\*/", "#include <stddef.h>"]
reached = [step.wait_for(re.escape(line) if not line.startswith("^") else line, 30)
           for line in lines]
step.show()
check(sum(1 for r in reached if r is not None) >= 5,
      f"Say All reads at least five lines ({quote(step.heard())})")
# Say All reads to the end of the member (the dummy module speaks at once), and Orca leaves
# the caret there: a key pressed before that would only stop it, and it would move the caret
# and the focus back into the view under the next window.
end = step.wait_for(r"^qsort3_range\(a, 0, \(ptrdiff_t\)n - 1\);$")
check(end is not None, "Say All reads on to the member's last lines")

def open_and_type(name, keys, field, text):
    # Opens a window by its keys, waits for its field to be spoken as the focus, types the text
    # and waits for the echo of its last key: the text is in the field before the next key.
    step = Step(name)
    key(keys)
    check(step.wait_for(field) is not None, f"{keys} opens {name} ({quote(step.heard())})")
    typed = Step(name + ": typing")
    type_text(text)
    typed.wait_for("^" + re.escape(text[-1]) + "$")
    step.show()


# Find text: each press of Find Next says where the match is.
open_and_type("Find text", "ctrl+f", r"^Find what", "pivot")
step = Step("Find Next")
key("Return")
check(step.wait_for(r"QSORT3\.C|[Ll]ine \d+", SHORT) is not None,
      f"Find Next speaks the member or the line number ({quote(step.heard())})")
step.show()
step = Step("Find Next again")
key("Return")
check(step.wait_for(r"[Ll]ine \d+", SHORT) is not None,
      f"the next Find Next speaks the line number ({quote(step.heard())})")
step.show()
step = Step("back to the view")
key("Escape")
step.wait_for(r"^File lines")

# Locate file: the Files line it found.
open_and_type("Locate file", "ctrl+l", r"^Find what", "CRC")
step = Step("Locate file's Find Next")
key("Return")
check(step.wait_for(r"CRC32\.C", SHORT) is not None,
      f"Locate file speaks the line it found ({quote(step.heard())})")
step.show()
step = Step("back to the lists")
key("Escape")
step.wait_for(r"frame\.$|^Files|CRC32\.C")

# Find all: Return runs the pass and its summary is spoken.
open_and_type("Find all", "ctrl+shift+f", r"^Text to find", "pivot")
step = Step("Find all's Return")
key("Return")
check(step.wait_for(r"\d+ match", SHORT) is not None,
      f"Find all's Return speaks the summary ({quote(step.heard())})")
step.show()
# Down into the results: the member's row, then its first result as "NAME line N: text"; a
# fold and an unfold speak the member's row with its new state.
step = Step("Find all: Down into the results")
key("Down")
check(step.wait_for(r"QSORT3\.C", SHORT) is not None,
      f"Down from the text speaks the member's row ({quote(step.heard())})")
step.show()
step = Step("Find all: Down to a result")
key("Down")
check(step.wait_for(r"QSORT3\.C line \d+: .*pivot", SHORT) is not None,
      f"Down speaks the result as NAME line N: text ({quote(step.heard())})")
step.show()
step = Step("Find all: fold")
key("Left")
step.wait_for(r"QSORT3\.C", SHORT)
key("Left")
check(step.wait_for(r"collapsed", SHORT) is not None,
      f"folding a member speaks it collapsed ({quote(step.heard())})")
step.show()
step = Step("Find all: unfold")
key("Right")
check(step.wait_for(r"expanded", SHORT) is not None,
      f"unfolding a member speaks it expanded ({quote(step.heard())})")
step.show()
step = Step("back to the text")
key("Escape")
step.wait_for(r"^Text to find", SHORT)
step = Step("Find all: the scope")
key("alt+i")
check(step.wait_for(r"In: Whole index", SHORT) is not None,
      f"the scope's box speaks its entry ({quote(step.heard())})")
step.show()
step = Step("back to the view")
key("Escape")
step.wait_for(r"frame\.$")

# Go to member: the top row of what is typed.
step = opening = Step("Go to member")
key("ctrl+p")
check(step.wait_for(r"^Member to go to") is not None, f"Ctrl+P opens Go to member ({quote(step.heard())})")
step.show()
step = Step("Go to member: typing")
type_text("heap")
last = step.wait_for(r"^p$")
# Opening speaks the dialog and its field, not the window beneath ("QSORT3.C frame"): from the
# echo of Ctrl+P's Control (what the step before says late comes before it) to the last
# letter's echo, by which whatever the opening said has been said.
control = opening.wait_for(r"^left control$", SHORT)
opened = phrases()[control if control is not None else opening.start:last]
check(not any(s.endswith("frame.") or s.endswith("frame") for s in opened),
      f"Go to member's opening speaks no frame ({quote(opened)})")
# The count of the whole text typed: the ranking of "heap" has come.
counted = Step("Go to member: the count") if last is None else step
if last is not None:
    counted.start = last + 1
check(counted.wait_for(r"^notification \d+ matching member", SHORT) is not None,
      f"Go to member speaks how many members match ({quote(step.heard())})")
step.show()
# The top row is spoken when it becomes the current row again: Down, then Up.
step = Step("Go to member: Down")
key("Down")
step.wait_for(r"^notification .*\.C")
step.show()
step = Step("Go to member: Up")
key("Up")
check(step.wait_for(r"HEAP\.C", SHORT) is not None,
      f"Go to member speaks its top row ({quote(step.heard())})")
step.show()
key("Escape")

# Next result, from any window: the member and the line number with the line.
step = Step("Next result")
key("ctrl+alt+n")
check(step.wait_for(r"^notification [A-Z0-9_]+\.C line \d+: ", SHORT) is not None,
      f"Next result speaks the member and the line number ({quote(step.heard())})")
step.show()

if failures:
    print("\n".join(["FAILED:"] + failures))
sys.exit(1 if failures else 0)
EOF

# Orca started as /usr/bin/orca does, without its one-Orca-per-user rule: this Orca hears only
# the run's own session bus, so another user session's Orca neither stops it nor is stopped.
cat > "$work/start_orca.py" <<'EOF'
import os
import sys

from orca import debug, orca

if os.environ.get("ORCA_DEBUG_FILE"):
    debug.debugLevel = debug.LEVEL_ALL
    debug.debugFile = open(os.environ["ORCA_DEBUG_FILE"], "w")
manager = orca.getSettingsManager()
manager.activate(sys.argv[1], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
EOF

export WORK=$work VERBOSE=$verbose
start=$(date +%s%N)
dbus-run-session -- bash -c '
    work=$1 program=$2 python=$3
    export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
    export SPEECHD_ADDRESS=unix_socket:$work/speechd.sock
    speech-dispatcher -s -t 0 -C "$work/speechd" -c unix_socket -S "$work/speechd.sock" \
        -l 5 -L "$work/log" >"$work/speechd.out" 2>&1 &
    speechd=$!
    for _ in $(seq 200); do [ -S "$work/speechd.sock" ] && break; sleep 0.05; done
    cd "$work/collection"
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.log" 2>&1 &
    tarnwick=$!
    "$python" "$work/start_orca.py" "$work/orca" >"$work/orca.log" 2>&1 &
    orca=$!
    status=0
    timeout 300 "$python" "$work/walk.py" || status=$?
    kill "$orca" "$tarnwick" 2>/dev/null || true
    wait "$orca" "$tarnwick" 2>/dev/null || true
    kill "$speechd" 2>/dev/null || true
    wait "$speechd" 2>/dev/null || true
    exit "$status"
' _ "$work" "$program" "$python" && status=0 || status=$?
end=$(date +%s%N)
tenths=$(((end - start) / 100000000))
if [ "$status" = 0 ]; then
    echo "screen reader: passed ($((tenths / 10)).$((tenths % 10)) s)"
else
    echo "screen reader: FAILED ($((tenths / 10)).$((tenths % 10)) s)" >&2
    tail -n 20 "$work/program.log" "$work/orca.log" >&2
fi
exit "$status"
