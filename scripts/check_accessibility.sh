#!/usr/bin/env bash
# What a screen reader reads of the running program, through AT-SPI as Orca reads it: the
# program runs on Xvfb with a session bus of its own and Qt's accessibility bridge on, and a
# pyatspi client checks that the Files list has a row naming QSORT3.C, that the row can be
# chosen and opened, and that the view window it opens holds a line of its member as text.
#   scripts/check_accessibility.sh [BUILD_DIR] [--walk]
# With --walk it also prints what each object of the session exposes (role, name, interfaces,
# text), for a person to read; the checks are the same.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNWICK_BUILD_DIR:-$root/build}
walk=0
for arg in "$@"; do
    case $arg in
        --walk) walk=1 ;;
        *) build=$arg ;;
    esac
done
[ -d "$build" ] && build=$(cd "$build" && pwd)  # the program is started from elsewhere
program=$build/src/app/tarnwick
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 2; }
python=/usr/bin/python3  # pyatspi is Debian's, not in a virtual environment
"$python" -c 'import pyatspi' 2>/dev/null || {
    echo "python3-pyatspi is missing: TARNWICK_ACCESSIBILITY_TOOLS=1 bash scripts/setup.sh" >&2
    exit 2
}

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

{
    printf '| +++ Accessibility +++\n| ~~~ Edition 1 ~~~\n|NOTES: Two members to read.\n\n'
    printf '***\n*  Sorting\n***\n=== Arrays ===\n===\n'
    printf '  QSORT3.C    quicksort, three-way partition\n'
    printf '  MERGE.C     merge sort\n'
} > "$work/Pellicor.ndx"
printf '/* three-way quicksort */\nvoid qsort3(int *a, int n);\nint main(void) { return 0; }\n' \
    > "$work/QSORT3.C"
printf 'void merge(void);\n' > "$work/MERGE.C"

. "$root/scripts/x_session.sh"
start_x_session "$work" 97

cat > "$work/read.py" <<'EOF'
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

walk = os.environ.get("WALK") == "1"
failures = []
heard = []


def hear(event):
    heard.append((event.type, event.source, event.detail1))


for kind in ("object:text-caret-moved", "object:state-changed:focused",
             "object:property-change:accessible-name"):
    pyatspi.Registry.registerEventListener(hear, kind)


def heard_one(test, seconds=10):
    # Events arrive through GLib's main loop: it is turned until one passes the test.
    end = time.time() + seconds
    while time.time() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        for event in heard:
            if test(*event):
                return event
        time.sleep(0.05)
    return None


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def wait_for(find, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name and "tarnwick" in app.name.lower():
            return app
    return None


def descendant(node, test, depth=0):
    # Lists with managed descendants (their rows) are not walked: their rows are asked for.
    if node is None or depth > 30:
        return None
    if test(node):
        return node
    if node.getState().contains(pyatspi.STATE_MANAGES_DESCENDANTS):
        return None
    for i in range(node.childCount):
        found = descendant(node.getChildAtIndex(i), test, depth + 1)
        if found is not None:
            return found
    return None


def named(role, name):
    return lambda n: n.getRole() == role and n.name == name


def interfaces(node):
    return ",".join(sorted(pyatspi.listInterfaces(node)))


def show(node, depth=0, rows=3):
    if node is None or depth > 30:
        return
    states = node.getState()
    if not states.contains(pyatspi.STATE_SHOWING) and depth > 0:
        return
    line = "  " * depth + f"{node.getRoleName()} '{node.name}'"
    if node.description:
        line += f" ({node.description})"
    line += f" [{interfaces(node)}]"
    if "Text" in pyatspi.listInterfaces(node) and node.getRole() != pyatspi.ROLE_PUSH_BUTTON:
        text = node.queryText()
        line += f" text={text.getText(0, min(text.characterCount, 60))!r}"
        line += f" caret={text.caretOffset}"
    print(line)
    if states.contains(pyatspi.STATE_MANAGES_DESCENDANTS):
        for i in range(min(node.childCount, rows)):
            child = node.getChildAtIndex(i)
            marks = [s for s, on in (("selected", pyatspi.STATE_SELECTED),
                                      ("focused", pyatspi.STATE_FOCUSED))
                     if child.getState().contains(on)]
            desc = f" ({child.description})" if child.description else ""
            print("  " * (depth + 1) + f"{child.getRoleName()} '{child.name}'{desc} {marks}")
        if node.childCount > rows:
            print("  " * (depth + 1) + f"... {node.childCount} rows")
        return
    for i in range(node.childCount):
        show(node.getChildAtIndex(i), depth + 1, rows)


def window(app, title):
    return descendant(app, lambda n: n.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW,
                                                      pyatspi.ROLE_DIALOG) and n.name == title)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


app = wait_for(application)
if app is None:
    print("FAIL: the program never showed on the accessibility bus")
    sys.exit(1)
main = wait_for(lambda: window(app, "Tarnwick for Windows"))
check(main is not None and main.getRole() == pyatspi.ROLE_FRAME, "the main window is a frame")
files = wait_for(lambda: descendant(app, named(pyatspi.ROLE_LIST, "Files")))
check(files is not None, "the Files list is a list")
if files is None:
    sys.exit(1)
check(files.childCount == 2, f"the Files list has its 2 rows (has {files.childCount})")
rows = [files.getChildAtIndex(i) for i in range(files.childCount)]
qsort = next((i for i, row in enumerate(rows) if "QSORT3.C" in row.name), -1)
check(qsort >= 0, "a row of the Files list names QSORT3.C")
check(all(r.getRole() == pyatspi.ROLE_LIST_ITEM for r in rows), "the rows are list items")

status = descendant(main, lambda n: n.getRole() == pyatspi.ROLE_STATUS_BAR)
check(status is not None, "the status line is there")

# A menu entry's hint is the status line's name, and the reader hears it change. The program
# learns from the registry, a moment after it starts, that a reader listens for name changes,
# and sends none before: on a loaded machine the first opening of the menu can come before
# that, so the menu is opened again (each opening changes the name) a few times at most.
for attempt in range(3):
    heard.clear()
    key("alt+f")
    name_change = heard_one(
        lambda kind, source, _: kind.endswith("accessible-name") and source == status, 5)
    if name_change is not None:
        break
    key("Escape")
    time.sleep(0.5)
check(name_change is not None, "the reader hears the status line's name change")
check(status is not None and status.name not in ("", "Status line"),
      f"the status line is named by its hint ({status.name if status else None!r})")
key("Escape")
time.sleep(0.3)
key("Escape")

# The Files list gets the keyboard (View, Files); Down is heard as the focus moving to the next
# row; the row is chosen through the table and Return opens it, as a reader's user does.
key("alt+v")
time.sleep(0.3)
key("f")
wait_for(lambda: files.getState().contains(pyatspi.STATE_FOCUSED) or None, 10)
heard.clear()
key("Down")
check(heard_one(lambda kind, source, on: kind.endswith("focused") and on == 1
                and source.name.startswith("  MERGE.C")) is not None,
      "Down in the Files list is heard as the focus on the MERGE.C row")
if qsort >= 0:
    files.queryTable().addRowSelection(qsort)
    check(wait_for(lambda: rows[qsort].getState().contains(pyatspi.STATE_SELECTED) or None, 10)
          is not None, "choosing the row selects it")
key("Return")
view = wait_for(lambda: window(app, "QSORT3.C"))
check(view is not None and view.getRole() == pyatspi.ROLE_FRAME,
      "the view window QSORT3.C is a frame")
lines = wait_for(lambda: view and descendant(view, lambda n: n.name == "File lines"))
check(lines is not None and "Text" in pyatspi.listInterfaces(lines),
      "the view window's lines have the text interface")
if lines is not None:
    text = lines.queryText()
    whole = text.getText(0, -1)
    check("void qsort3(int *a, int n);" in whole, "the view's text holds a line of QSORT3.C")
    line, start, end = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    check(line == "/* three-way quicksort */\n", f"the caret stands on the first line ({line!r})")
    check(lines.childCount == 3 and lines.getChildAtIndex(1).description == "Line 2",
          "the lines are rows described by their numbers")
    wait_for(lambda: lines.getState().contains(pyatspi.STATE_FOCUSED) or None, 10)
    heard.clear()
    key("Down")
    check(heard_one(lambda kind, source, at: kind.endswith("caret-moved") and at == 26)
          is not None, "Down in the view window is heard as the caret moving to line 2")

if walk:
    # The rest of the session for a person to read: Notes, Find all, Find text.
    # Qt's leader window bears the same title: each is activated, the real one last.
    found = subprocess.run(["xdotool", "search", "--name", "^Tarnwick for Windows$"],
                           capture_output=True, text=True).stdout.split()
    for wid in found:
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], check=False)
    time.sleep(0.5)
    key("alt+v")
    time.sleep(0.3)
    key("n")
    wait_for(lambda: window(app, "Notes"), 10)
    key("ctrl+shift+f")
    time.sleep(1)
    key("ctrl+f")
    wait_for(lambda: window(app, "Find text"), 10)
    print("\n--- the session, as AT-SPI shows it ---")
    try:
        for i in range(app.childCount):
            show(app.getChildAtIndex(i))
    except Exception as error:  # a window closing under the walk ends it, not the checks
        print(f"(the walk stopped: {error})")

sys.exit(1 if failures else 0)
EOF

export WALK=$walk
start=$(date +%s%N)
# A session bus of the run's own: the accessibility bus and its registry are started on it.
dbus-run-session -- bash -c '
    cd "$1"
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2" >"$1/program.log" 2>&1 &
    program=$!
    status=0
    timeout 90 "$3" "$1/read.py" || status=$?
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    exit "$status"
' _ "$work" "$program" "$python" && status=0 || status=$?
end=$(date +%s%N)
if [ "$status" = 0 ]; then
    tenths=$(((end - start) / 100000000))
    echo "accessibility: passed ($((tenths / 10)).$((tenths % 10)) s)"
else
    echo "accessibility: FAILED" >&2
    cat "$work/program.log" >&2
fi
exit "$status"
