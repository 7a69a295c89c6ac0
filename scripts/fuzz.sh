#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the fuzz preset, build-fuzz/) and
# runs each for half the time: the scenario driver's reader and the form
# behind it, starting from the golden scenarios; then the copedent file and
# chart readers, starting from the presets written both ways. A crash or a
# broken invariant stops it with the input saved in build-fuzz/artifacts/;
# turn such an input into a test case with the fix.
#
#   scripts/fuzz.sh [SECONDS]     (default 60, shared by the two targets)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
half=$(( seconds / 2 > 0 ? seconds / 2 : 1 ))
scripts/deps.sh
build=build-fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target tolvane_driver_fuzzer tolvane_copedent_fuzzer

# The seed corpora: every golden scenario and the copedent seeds, then
# whatever earlier runs found.
corpus="$build/corpus"
copedent_corpus="$build/copedent-corpus"
mkdir -p "$corpus" "$copedent_corpus" "$build/artifacts"
cp tests/scenarios/*.in "$corpus"/
cp fuzz/copedent_seeds/* "$copedent_corpus"/

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp:print_suppressions=0"
"$build/fuzz/tolvane_driver_fuzzer" "$corpus" \
    -max_total_time="$half" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1
# Inputs up to a little past the 64 KiB a file may hold, so that the size
# check is crossed too.
"$build/fuzz/tolvane_copedent_fuzzer" "$copedent_corpus" -dict=fuzz/copedent.dict \
    -max_total_time="$half" -max_len=70000 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/copedent-" -print_final_stats=1
