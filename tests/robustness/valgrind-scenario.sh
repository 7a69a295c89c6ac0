#!/usr/bin/env bash
# Runs one golden scenario through tolvane-driver --model under Valgrind's
# memcheck: no invalid read or write, no use of an uninitialised value, no
# memory lost (definitely, indirectly or possibly), and the output still the
# expected one. What stays reachable at exit is left alone: only libraries
# hold such memory (stdio buffers, GLib's tables). Exits 77 (skipped) when
# Valgrind is not installed.
#
#   valgrind-scenario.sh DRIVER NAME.in NAME.out
set -euo pipefail
driver=$1 input=$2 expected=$3
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 77; }
actual=$(mktemp)
log=$(mktemp)
# Files a scenario names (copedents) are found beside it.
driver=$(cd "$(dirname "$driver")" && pwd)/$(basename "$driver")
input=$(cd "$(dirname "$input")" && pwd)/$(basename "$input")
expected=$(cd "$(dirname "$expected")" && pwd)/$(basename "$expected")
input=$(cd "$(dirname "$input")" && pwd)/$(basename "$input")
# A scenario runs in a folder of its own, where the files it writes (exports)
# go; the files it reads (copedents) are linked in from beside it.
work=$(mktemp -d)
trap 'rm -f "$actual" "$log"; rm -rf "$work"' EXIT
for entry in "$(dirname "$input")"/*; do ln -s "$entry" "$work/"; done
cd "$work"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
    --log-file="$log" "$driver" --model <"$input" >"$actual" || status=$?
if [ $status -ne 0 ]; then
    cat "$log"
    echo "FAIL: valgrind exit status $status"
    exit 1
fi
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost" "$log" || true
if ! cmp -s "$expected" "$actual"; then
    echo "output of $input under valgrind differs from $expected:"
    diff -a -u "$expected" "$actual" || true
    exit 1
fi
