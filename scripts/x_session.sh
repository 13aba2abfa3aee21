# Sourced by the scripts that check the program on a real X server: starts Xvfb on a free
# display and openbox on it, exports DISPLAY, and adds both to the caller's `pids` (killed by
# its cleanup). Logs go to WORK.
#   start_x_session WORK FIRST_DISPLAY
start_x_session() {
    local work=$1 display=$2
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    export DISPLAY=:$display
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    # An empty but valid configuration: openbox's defaults, none of the desktop's key bindings,
    # and no "Syntax Error" window over the program (which /dev/null as the file gives).
    printf '<openbox_config xmlns="http://openbox.org/3.4/rc"/>\n' >"$work/openbox-rc.xml"
    openbox --config-file "$work/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
        sleep 0.1
    done
}
