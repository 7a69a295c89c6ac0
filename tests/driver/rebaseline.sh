#!/usr/bin/env bash
# Rewrites every tests/scenarios/NAME.out with what tolvane-driver now prints
# for NAME.in, so that a change of behaviour can be reviewed as a diff:
#
#   tests/driver/rebaseline.sh [BUILD_DIR]     (default: build)
#   git diff tests/scenarios/
#
# Check every changed line against how the window must behave before you
# commit it; tests/driver/expect_dump.py prints the dump of a described state
# to compare with.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
driver=$build/tools/driver/tolvane-driver
[ -x "$driver" ] || { echo "no driver at $driver; build the tolvane-driver target first" >&2; exit 1; }
# Each scenario in a folder of its own, as run-scenario.sh runs it.
for input in "$root"/tests/scenarios/*.in; do
    work=$(mktemp -d)
    for entry in "$root"/tests/scenarios/*; do ln -s "$entry" "$work/"; done
    (cd "$work" && env -u DISPLAY -u QT_QPA_PLATFORM "$driver" --model <"$input" >"${input%.in}.out")
    rm -rf "$work"
done
git -C "$root" status --short -- tests/scenarios
