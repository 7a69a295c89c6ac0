#!/usr/bin/env bash
# Builds the benchmarks and runs them all: the headless form, the chord tools,
# the synthesiser and the pitch detector, the real window on the offscreen
# platform and under Xvfb, start-up, peak memory and idle.
# The window's figures are taken with the chord tools docked, as a player
# has the window, and again with the Tuning panel shown.
# Ends with one table: each figure beside a baseline measured in the same
# run, their ratio, and the goal. Takes two to three minutes. Goals are
# printed, never enforced: the script fails only if a benchmark cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=20       # start-up pairs per program and platform
mem_runs=5    # peak-memory runs per program and platform
idle_seconds=5

# One platform's figures: the window, start-up, peak memory, idle.
platform_part() {
    local bin="$1/bench" driver="$1/tools/driver/tolvane-driver" figures="$2"
    export QT_QPA_PLATFORM="$3"
    echo "== the real window on $QT_QPA_PLATFORM"
    record "$figures" "$bin/tolvane-window-bench"
    echo "== start-up on $QT_QPA_PLATFORM, paired run by run with a one-label window"
    record "$figures" "$bin/tolvane-paired-runs" "start-up: tolvane-driver --widgets" 1.3 "$runs" \
        -- "$bin/tolvane-one-label-window" -- "$driver" --widgets
    record "$figures" "$bin/tolvane-paired-runs" "start-up: the application's window" 1.3 "$runs" \
        -- "$bin/tolvane-one-label-window" -- "$bin/tolvane-first-paint"
    echo "== shared libraries loaded up to the first paint on $QT_QPA_PLATFORM"
    record "$figures" libraries "shared libraries: the application's window" \
        "$bin/tolvane-one-label-window" "$bin/tolvane-first-paint"
    echo "== peak memory on $QT_QPA_PLATFORM (/usr/bin/time -v, median of $mem_runs runs)"
    record "$figures" peak_memory "peak memory: tolvane-driver --widgets" \
        "$bin/tolvane-empty-window" "$driver" --widgets
    record "$figures" peak_memory "peak memory: the application's window" \
        "$bin/tolvane-empty-window" "$bin/tolvane-first-paint"
    echo "== idle for $idle_seconds s on $QT_QPA_PLATFORM"
    local empty
    empty=$("$bin/tolvane-empty-window" --idle "$idle_seconds")
    echo "empty window $empty"
    local base
    base=$(sed -n 's/^idle: \([0-9.]*\) ms.*/\1/p' <<<"$empty")
    record "$figures" "$bin/tolvane-window-bench" --idle "$idle_seconds" "$base"
}

# Runs a benchmark, shows its report and keeps its figure lines.
record() {
    local figures="$1"
    shift
    local out
    out=$("$@")
    sed '/FIGURE/d' <<<"$out"
    sed -n 's/.*FIGURE/FIGURE/p' <<<"$out" >>"$figures"
}

# The shared libraries a program loads, its plugins included, as the
# dynamic loader initialises them.
library_count() {
    LD_DEBUG=files "$@" </dev/null 2>&1 >/dev/null | grep -c 'calling init:'
}

libraries() {
    local name="$1" baseline="$2"
    shift 2
    local base cand
    base=$(library_count "$baseline")
    cand=$(library_count "$@")
    echo "$name: $cand, one-label window $base"
    awk -v name="$name" -v platform="$QT_QPA_PLATFORM" -v b="$base" -v c="$cand" 'BEGIN {
        printf "FIGURE\t%s\t%s\t%d\t%d\t%.2fx\t-\t-\n", name, platform, c, b, c / b
    }'
}

peak_kib() {
    local report
    report=$(/usr/bin/time -v "$@" </dev/null 2>&1 >/dev/null)
    sed -n 's/.*Maximum resident set size (kbytes): //p' <<<"$report"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# Peak memory of a program against the baseline's, alternating the two.
peak_memory() {
    local name="$1" baseline="$2"
    shift 2
    local base_runs="" runs_kib=""
    for _ in $(seq "$mem_runs"); do
        base_runs+="$(peak_kib "$baseline")"$'\n'
        runs_kib+="$(peak_kib "$@")"$'\n'
    done
    local base cand
    base=$(grep . <<<"$base_runs" | median)
    cand=$(grep . <<<"$runs_kib" | median)
    awk -v name="$name" -v platform="$QT_QPA_PLATFORM" -v b="$base" -v c="$cand" 'BEGIN {
        printf "%s: %.1f MiB, empty window %.1f MiB, %+.1f MiB\n", name, c / 1024, b / 1024, (c - b) / 1024
        printf "FIGURE\t%s\t%s\t%.1f MiB\t%.1f MiB\t%.2fx\t<= +10 MiB\t%s\n", name, platform,
            c / 1024, b / 1024, c / b, (c - b) / 1024 <= 10 ? "met" : "MISSED"
    }'
}

if [ "${1:-}" = "--platform-part" ]; then # run inside xvfb-run
    platform_part "$2" "$3" "$4"
    exit 0
fi

scripts/deps.sh
build="${TOLVANE_BUILD_DIR:-build}"
cmake --preset release -B "$build" -DCMAKE_BUILD_TYPE="${TOLVANE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build" -j2 --target tolvane-model-bench tolvane-theory-bench tolvane-tuning-bench tolvane-audio-bench \
    tolvane-window-bench \
    tolvane-empty-window tolvane-one-label-window tolvane-first-paint tolvane-paired-runs tolvane-driver \
    tolvane-sound-latency-bench tolvane-tuner-cpu-bench tolvane-tuner-speed-bench
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
machine="$(nproc) cores, $(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -1),"
machine+=" Qt $(pkg-config --modversion Qt6Core), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "machine: $machine"

echo "== the headless form (Google Benchmark, medians of 5 interleaved repetitions)"
record "$figures" "$build/bench/tolvane-model-bench" --benchmark_color=false
echo "== the chord tools (Google Benchmark, medians of 5 interleaved repetitions)"
record "$figures" "$build/bench/tolvane-theory-bench" --benchmark_color=false
record "$figures" "$build/bench/tolvane-tuning-bench" --benchmark_color=false
echo "== sound: synthesis and pitch detection (Google Benchmark, medians of 5 interleaved repetitions)"
record "$figures" "$build/bench/tolvane-audio-bench" --benchmark_color=false
echo "== the tuner's readings on plucked strings, headless, against the detector's own"
record "$figures" "$build/bench/tolvane-tuner-speed-bench"
echo "== sound: a click on a fretboard cell to the first sample of its note, through a private PulseAudio"
if command -v pulseaudio >/dev/null; then
    record "$figures" scripts/with-pulseaudio.sh env QT_QPA_PLATFORM=offscreen \
        "$build/bench/tolvane-sound-latency-bench"
    record "$figures" scripts/with-pulseaudio.sh env QT_QPA_PLATFORM=offscreen \
        "$build/bench/tolvane-tuner-cpu-bench"
else
    echo "skipped: pulseaudio is not installed"
fi
platform_part "$build" "$figures" offscreen
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "$0" --platform-part "$build" "$figures" xcb

echo
echo "machine: $machine"
awk -F'\t' 'BEGIN { OFS = "\t"; print "figure", "platform", "measured", "baseline", "ratio", "goal", "verdict" }
    { print $2, $3, $4, $5, $6, $7, $8 }' "$figures" |
    awk -F'\t' '{ for (i = 1; i <= NF; ++i) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
        END { for (r = 1; r <= NR; ++r) { line = ""
                  for (i = 1; i <= 7; ++i) line = line sprintf(i < 7 ? "%-" w[i] "s  " : "%s", cell[r, i])
                  print line } }'
