#!/usr/bin/env bash
# Find text's view window on a real X server with a window manager (Xvfb + openbox): the
# offscreen platform of the GUI tests has no window frames, so only here can a window that
# opens a frame's size away from the last one be seen. The program runs on a collection of
# ten members that each hold the searched word once; Find Next is pressed by keys, as a user
# does, and the window of every next file must stand exactly where the last one stood, also
# after it has been moved by hand. Then a minimised window is shown again by Find Next.
#   scripts/check_window_placement.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TARNWICK_BUILD_DIR:-$root/build}}
[ -d "$build" ] && build=$(cd "$build" && pwd)  # the program is started from elsewhere
program=$build/src/app/tarnwick
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

members=(F01.C F02.C F03.C F04.C F05.C F06.C F07.C F08.C F09.C F10.C)
{
    printf '| +++ Placement +++\n| ~~~ Edition 1 ~~~\n|NOTES: Ten members.\n\n'
    printf '***\n*  Members\n***\n=== Files ===\n===\n'
    for m in "${members[@]}"; do printf '  %-12sa member\n' "$m"; done
} > "$work/Pellicor.ndx"
for m in "${members[@]}"; do printf 'int a;\nint pivot;\nint b;\n' > "$work/$m"; done
# The last member holds the word twice: its second match is shown in the same window.
printf 'int a;\nint pivot;\nint b;\nint pivot2;\n' > "$work/F10.C"

. "$root/scripts/x_session.sh"
start_x_session "$work" 99

(cd "$work" && QT_QPA_PLATFORM=xcb exec "$program") >"$work/program.log" 2>&1 &
pids+=($!)

# The window whose title is exactly $1, once it is mapped (waits up to 20 s).
window_of() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window \"$1\"" >&2
    return 1
}

# "X Y" of a window's frame on the screen: where the window manager placed it.
frame_of() {
    local frame=$1 parent
    # Up the tree to the child of the root: the window manager's frame around the window.
    for _ in 1 2 3 4; do
        parent=$(xwininfo -children -id "$frame" | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        [ -z "$parent" ] && break
        xwininfo -root -children | grep -q "^     $parent " || { frame=$parent; continue; }
        frame=$parent
        break
    done
    xwininfo -id "$frame" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

# Waits until the window's frame stands still (the window manager has placed it).
settled_frame_of() {
    local last="" now
    for _ in $(seq 50); do
        now=$(frame_of "$1")
        [ "$now" = "$last" ] && { echo "$now"; return 0; }
        last=$now
        sleep 0.1
    done
    echo "$now"
}

# The Find dialog has the keyboard: what the keys below are typed into.
wait_for_dialog_focus() {
    local dialog
    dialog=$(window_of "Find text")
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && return 0
        xdotool windowactivate "$dialog" 2>/dev/null || true
        sleep 0.1
    done
    echo "the Find dialog never had the keyboard" >&2
    return 1
}

failed=0
main=$(window_of "Tarnwick.*" 2>/dev/null || window_of "Tarnwick")
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key ctrl+f
wait_for_dialog_focus
xdotool type --delay 20 pivot
xdotool key Return
id=$(window_of F01.C)
wait_for_dialog_focus
first=$(settled_frame_of "$id")
echo "F01.C opened at $first"
expected=$first
for k in $(seq 2 "${#members[@]}"); do
    name=${members[$((k - 1))]}
    wait_for_dialog_focus
    xdotool key Return
    id=$(window_of "$name")
    wait_for_dialog_focus  # the step is over: the window has been placed
    at=$(settled_frame_of "$id")
    if [ "$at" = "$expected" ]; then
        echo "$name opened at $at"
    else
        echo "FAIL: $name opened at $at, the last window stood at $expected" >&2
        failed=1
    fi
    if [ "$k" = 5 ]; then
        # Moved by hand: the next window opens where the user put it.
        xdotool windowmove "$id" 200 150
        expected=$(settled_frame_of "$id")
        echo "$name moved to $expected"
    fi
done

# F10.C is shown; minimised, its second match shows it again.
id=$(window_of F10.C)
xdotool windowminimize --sync "$id"
wait_for_dialog_focus
xdotool key Return
shown=0
for _ in $(seq 100); do
    if xwininfo -id "$id" | grep -q "Map State: IsViewable"; then shown=1; break; fi
    sleep 0.1
done
if [ "$shown" = 1 ]; then
    echo "the minimised F10.C was shown again for its second match"
else
    echo "FAIL: the minimised F10.C stayed minimised for its second match" >&2
    failed=1
fi

[ "$failed" = 0 ] && echo "window placement: passed"
exit "$failed"
