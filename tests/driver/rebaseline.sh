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
# The driver runs in a scratch folder, as in the tests, so that the files a
# scenario writes stay out of the tree.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for entry in "$root"/tests/scenarios/*; do
    ln -s "$entry" "$scratch/"
done
for input in "$root"/tests/scenarios/*.in; do
    (cd "$scratch" && env -u DISPLAY -u QT_QPA_PLATFORM "$driver" --model <"$input" >"${input%.in}.out")
done
git -C "$root" status --short -- tests/scenarios
