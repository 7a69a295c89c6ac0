#!/usr/bin/env bash
# Runs a command under the openbox window manager on the X display in
# $DISPLAY: starts openbox, waits until it manages the screen, runs the
# command, stops openbox, and exits with the command's status.
# Exits 77 (skipped) when openbox is not installed.
set -euo pipefail

command -v openbox >/dev/null || { echo "openbox is not installed: skipped"; exit 77; }
command -v xprop >/dev/null || { echo "xprop (x11-utils) is not installed: skipped"; exit 77; }

scratch=$(mktemp -d)
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$scratch/openbox.log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; rm -rf "$scratch"' EXIT

# A window manager announces itself on the root window once it manages it.
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm" 2>/dev/null || { echo "openbox did not start:"; cat "$scratch/openbox.log"; exit 1; }
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || {
    echo "openbox did not take the screen"
    exit 1
}

status=0
"$@" || status=$?
exit $status
