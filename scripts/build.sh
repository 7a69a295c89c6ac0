#!/usr/bin/env bash
# Configures and builds Tolvane into build/ (or $TOLVANE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TOLVANE_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TOLVANE_BUILD_TYPE:-RelWithDebInfo}" -DTOLVANE_WERROR=ON "$@"
cmake --build "$build" -j2
