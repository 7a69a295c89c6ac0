#!/usr/bin/env bash
# Runs one golden scenario through tolvane-driver and compares what it
# prints, byte for byte, with the expected output beside the input.
#
#   run-scenario.sh MODE DRIVER NAME.in NAME.out
#
# MODE: model      the headless back end, with no window system at all
#       offscreen  the real window on Qt's offscreen platform
#       xvfb       the real window on an X server (Xvfb) through xcb
# Exits 77 (skipped) when MODE needs a tool that is not installed.
set -euo pipefail
mode=$1 driver=$2 input=$3 expected=$4

owned_runtime=
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    owned_runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR=$owned_runtime
fi
chmod 700 "$XDG_RUNTIME_DIR"
actual=$(mktemp)
driver=$(cd "$(dirname "$driver")" && pwd)/$(basename "$driver")
input=$(cd "$(dirname "$input")" && pwd)/$(basename "$input")
expected=$(cd "$(dirname "$expected")" && pwd)/$(basename "$expected")
# A scenario runs in a folder of its own, where the files it writes (exports,
# rendered sounds) go without touching the source tree or another run; the
# files it reads (copedents) are linked in from beside it.
work=$(mktemp -d)
for entry in "$(dirname "$input")"/*; do ln -s "$entry" "$work/"; done
cd "$work"
trap 'rm -f "$actual"; rm -rf "$work"; [ -z "$owned_runtime" ] || rm -rf "$owned_runtime"' EXIT

case $mode in
model)
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$driver" --model <"$input" >"$actual"
    ;;
offscreen)
    QT_QPA_PLATFORM=offscreen "$driver" --widgets <"$input" >"$actual"
    ;;
xvfb)
    command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
    # Under AddressSanitizer: libxkbcommon-x11 hands strndup a keymap name that
    # is bounded by its length, not by a NUL, which is legal but trips
    # strict_string_checks; the check stays on for everything else.
    [ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
    xvfb-run -a -s "-noreset" env QT_QPA_PLATFORM=xcb "$driver" --widgets <"$input" >"$actual"
    ;;
*)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

if ! cmp -s "$expected" "$actual"; then
    echo "output of $input ($mode) differs from $expected:"
    diff -a -u "$expected" "$actual" || true
    exit 1
fi
