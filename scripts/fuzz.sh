#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the fuzz preset, build-fuzz/) and
# runs each for a share of the time: the scenario driver's reader and the
# form behind it, starting from the golden scenarios (two fifths); the
# copedent file and chart readers, starting from the presets written both
# ways (two fifths); the WAV reader, starting from a few small files of each
# kind it reads (a fifth). A crash or a broken invariant stops it with the
# input saved in build-fuzz/artifacts/; turn such an input into a test case
# with the fix.
#
#   scripts/fuzz.sh [SECONDS]     (default 60, shared by the three targets)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
share=$(( seconds * 2 / 5 > 0 ? seconds * 2 / 5 : 1 ))
fifth=$(( seconds / 5 > 0 ? seconds / 5 : 1 ))
scripts/deps.sh
source scripts/ccache-env.sh
build=build-fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target tolvane_driver_fuzzer tolvane_copedent_fuzzer \
    tolvane_wav_fuzzer

# The seed corpora: every golden scenario, the copedent seeds and the WAV
# seeds, then whatever earlier runs found.
corpus="$build/corpus"
copedent_corpus="$build/copedent-corpus"
wav_corpus="$build/wav-corpus"
mkdir -p "$corpus" "$copedent_corpus" "$wav_corpus" "$build/artifacts"
cp tests/scenarios/*.in "$corpus"/
cp fuzz/copedent_seeds/* "$copedent_corpus"/
cp fuzz/wav_seeds/* "$wav_corpus"/

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp:print_suppressions=0"
"$build/fuzz/tolvane_driver_fuzzer" "$corpus" \
    -max_total_time="$share" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/" -print_final_stats=1
# Inputs up to a little past the 64 KiB a file may hold, so that the size
# check is crossed too.
"$build/fuzz/tolvane_copedent_fuzzer" "$copedent_corpus" -dict=fuzz/copedent.dict \
    -max_total_time="$share" -max_len=70000 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/copedent-" -print_final_stats=1
# Files of a few kilobytes reach every check of the reader; the 64 MiB cap is
# a test's business.
"$build/fuzz/tolvane_wav_fuzzer" "$wav_corpus" -dict=fuzz/wav.dict \
    -max_total_time="$fifth" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/artifacts/wav-" -print_final_stats=1
