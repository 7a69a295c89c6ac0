#!/usr/bin/env bash
# Builds the libFuzzer target with clang (the fuzz preset, build-fuzz/) and
# fuzzes the scenario driver's reader and the form behind it for a while,
# starting from the golden scenarios. A crash or a broken window stops it
# with the input saved in build-fuzz/artifacts/; turn such an input into a
# golden scenario with the fix.
#
#   scripts/fuzz.sh [SECONDS]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/deps.sh
build=build-fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target tolvane_driver_fuzzer

# The seed corpus: every golden scenario, then whatever earlier runs found.
corpus="$build/corpus"
mkdir -p "$corpus" "$build/artifacts"
cp tests/scenarios/*.in "$corpus"/

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp:print_suppressions=0"
"$build/fuzz/tolvane_driver_fuzzer" "$corpus" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1
