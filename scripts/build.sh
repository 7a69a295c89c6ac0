#!/usr/bin/env bash
# Configures and builds Tolvane into build/ (or $TOLVANE_BUILD_DIR) through
# the release preset: optimised, with debug information, warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOLVANE_BUILD_DIR:-build}"
source scripts/ccache-env.sh
cmake --preset release -B "$build" -DCMAKE_BUILD_TYPE="${TOLVANE_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$build" -j2
