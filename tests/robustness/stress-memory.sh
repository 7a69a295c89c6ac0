#!/usr/bin/env bash
# Memory stays bounded however long the window is used: the peak memory of
# 100,000 random actions through the headless back end may exceed that of
# 10,000 by at most a fixed slack, not by anything that grows with the
# number of actions. Both runs are the same program with the same seed.
#
#   stress-memory.sh STRESS_PROGRAM
set -euo pipefail
program=$1
slack_kib=1024
# Under AddressSanitizer, freed memory waits in a quarantine before reuse;
# without one, the sanitizer's heap is as steady as the plain one.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0"

peak() {
    local line
    line=$("$program" "$1" 7)
    echo "$line" >&2
    set -- $line
    # actions N printed_bytes B start_kib S peak_kib P
    [ "$7" = peak_kib ] || { echo "unexpected output: $line" >&2; exit 1; }
    echo "$8"
}
short=$(peak 10000)
long=$(peak 100000)
echo "peak memory: 10,000 actions $short KiB, 100,000 actions $long KiB (slack $slack_kib KiB)"
if [ $((long - short)) -gt $slack_kib ]; then
    echo "FAIL: peak memory grows with the number of actions"
    exit 1
fi
