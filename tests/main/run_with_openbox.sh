#!/bin/sh
# Runs a test program on a virtual X server under the openbox window manager, where windows are
# stacked and placed by a window manager as on a desktop.
# Usage: run_with_openbox.sh PROGRAM [ARGUMENTS...]
exec xvfb-run -a -s "-screen 0 1600x1000x24" sh -c '
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then echo "openbox did not start" >&2; kill "$wm"; exit 1; fi
        sleep 0.1
    done
    QT_QPA_PLATFORM=xcb "$@"
    status=$?
    kill "$wm" 2>/dev/null
    exit "$status"
' sh "$@"
