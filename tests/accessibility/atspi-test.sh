#!/usr/bin/env bash
# A screen reader's acts on the real window over AT-SPI, checked against the
# headless driver given the same acts as a script.
#
#   atspi-test.sh WINDOW DRIVER CLIENT.py
#
# Everything runs inside a private session bus (dbus-run-session) and a
# private X server (xvfb-run); every process started here is ended on exit,
# and the whole run is bounded by a timeout. Exits 77 (skipped) when a tool
# is missing.
set -euo pipefail

launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3

if [ "${1:-}" != --inside ]; then
    for tool in dbus-run-session xvfb-run "$launcher" "$python"; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
    done
    "$python" -c 'import pyatspi' 2>/dev/null || { echo "pyatspi is not installed"; exit 77; }
    exec timeout -k 10 200 dbus-run-session -- \
        xvfb-run -a -s "-noreset -screen 0 1600x1000x24" "$0" --inside "$@"
fi
shift
window=$1 driver=$2 client=$3

work=$(mktemp -d)
pids=()
cleanup() {
    exec 3>&- 2>/dev/null || true
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# The accessibility bus, and its registry, on the private session bus.
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)
# Asked without activating it, so that no second launcher starts.
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true; then
        break
    fi
    sleep 0.1
done

# The acts, as the driver's script; the client performs the same through
# the accessibility bus.
script='trace on
click Button2
click RadioButton4
paste Edit1 D
select ListBox1 5
click RadioButton9
dump'

mkfifo "$work/input"
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$window" <"$work/input" >"$work/window.out" 2>"$work/window.err" &
window_pid=$!
pids+=("$window_pid")
exec 3>"$work/input"
echo "trace on" >&3

status=0
timeout -k 5 120 "$python" "$client" "$(basename "$window")" || status=$?
if [ "$status" -eq 0 ]; then
    printf 'dump\nquit\n' >&3
fi
exec 3>&-
for _ in $(seq 200); do
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.1
done
if [ "$status" -ne 0 ]; then
    echo "the screen reader's acts failed; the window said:"
    cat "$work/window.err"
    exit 1
fi

printf '%s\n' "$script" | env -u DISPLAY -u QT_QPA_PLATFORM "$driver" --model >"$work/model.out"
if ! cmp -s "$work/model.out" "$work/window.out"; then
    echo "the window after the screen reader's acts differs from the driver's model:"
    diff -a -u "$work/model.out" "$work/window.out" || true
    exit 1
fi
echo "the window after the screen reader's acts matches the driver's model"
