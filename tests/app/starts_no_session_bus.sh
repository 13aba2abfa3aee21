#!/usr/bin/env bash
# The viewer on a real X server with no session bus named and none running (a console login,
# a container with X forwarding), HOME and the XDG directories empty: it must neither start a
# bus (libdbus runs dbus-launch --autolaunch, which writes under the home and leaves a daemon
# behind) nor write anything. It runs under strace: the only program it may start is itself.
# It is ended by Alt+X, as a user ends it. Exit 77 (skipped) when the X tools are missing.
# LeakSanitizer cannot run under a tracer: in the sanitizer build the leak check is left to
# the other tests.
#   tests/app/starts_no_session_bus.sh PROGRAM SAMPLE_DIR
set -euo pipefail
program=$1
sample=$2
for tool in Xvfb openbox xdotool xdpyinfo xprop strace; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
# A container may forbid tracing.
strace -qq -o /dev/null true 2>/dev/null || { echo "skipped: strace cannot trace here"; exit 77; }
root=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

homes=(home config cache data state runtime)
for dir in "${homes[@]}"; do mkdir -m 700 "$work/$dir"; done
mkdir "$work/collection"
cp "$sample"/* "$work/collection/"

. "$root/scripts/x_session.sh"
start_x_session "$work" 171

(
    cd "$work/collection"
    exec env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u XDG_CONFIG_DIRS \
        HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
        XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" \
        XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -f -qq -o "$work/strace.log" -e trace=execve "$program"
) >"$work/program.log" 2>&1 &
viewer=$!
pids+=($viewer)

# The main window, once it is mapped: its menus exist by then, and with them Qt's D-Bus use.
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Tarnwick for Windows$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: the main window did not appear"; cat "$work/program.log"; exit 1; }
# Alt+X once the window has the keyboard. The window manager gives it the focus a moment after
# mapping; on a loaded machine it may not be up yet, so the focus is also asked for directly.
for _ in $(seq 300); do
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$window" ] && break
    xdotool windowfocus "$window" 2>/dev/null || true
    sleep 0.1
done
xdotool key alt+x
for _ in $(seq 300); do
    kill -0 "$viewer" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$viewer" 2>/dev/null; then
    echo "FAIL: Alt+X did not end the viewer"
    exit 1
fi
status=0
wait "$viewer" || status=$?
pids=("${pids[@]:0:${#pids[@]}-1}")  # the viewer, added last, has ended
[ "$status" = 0 ] || { echo "FAIL: the viewer ended with $status"; cat "$work/program.log"; exit 1; }

failed=0
started=$(grep -c 'execve(' "$work/strace.log" || true)
if [ "$started" != 1 ]; then
    echo "FAIL: the viewer started programs:"
    grep 'execve(' "$work/strace.log" | grep -v "execve(\"$program\"" | head -5
    failed=1
fi
for dir in "${homes[@]}"; do
    if [ -n "$(find "$work/$dir" -mindepth 1 | head -1)" ]; then
        echo "FAIL: the viewer wrote into $dir:"
        find "$work/$dir" -mindepth 1 | head -5
        failed=1
    fi
done
if ! diff -r "$sample" "$work/collection" >/dev/null; then
    echo "FAIL: the collection changed"
    failed=1
fi
[ "$failed" = 0 ] && echo "no bus started, nothing written"
exit "$failed"
