#!/usr/bin/env bash
# Builds Tolvane and every test with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer, the asan preset in build-asan/,
# and runs every test there. Any sanitizer report fails its test. The
# benchmarks are left out of this build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
source scripts/ccache-env.sh
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
cmake --preset asan >/dev/null
cmake --build --preset asan -j2
ctest --preset asan -j2
