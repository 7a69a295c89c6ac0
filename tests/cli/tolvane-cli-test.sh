#!/usr/bin/env bash
# The command line of tolvane, run as a shell runs it:
# - --help and --version answer on stdout with exit 0, with no display at all
#   and beside Qt's own options;
# - an option or argument it does not know: a short error, the usage on
#   stderr, nothing on stdout, exit 2;
# - with no display to open: exactly one line on stderr, exit 1, no abort;
# - SIGTERM and SIGINT close the window: exit 0.
#   tolvane-cli-test.sh TOLVANE VERSION
set -uo pipefail
tolvane=$1 version=$2
work=$(mktemp -d)
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# No window system at all: neither X nor Wayland nor a chosen Qt platform.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

# run NAME COMMAND...: status in $status, output in $work/out and $work/err.
run() {
    local name=$1
    shift
    "$@" </dev/null >"$work/out" 2>"$work/err"
    status=$?
    current=$name
}
expect_status() { [ "$status" -eq "$1" ] || fail "$current: exit $status, want $1"; }
expect_empty() { [ -s "$work/$1" ] && fail "$current: printed on std$1: $(head -3 "$work/$1")"; }

# --help and --version, where no display could be opened.
for args in "--help" "-h" "-platform offscreen --help" "--copedent E9 --help"; do
    # shellcheck disable=SC2086
    run "$args" headless "$tolvane" $args
    expect_status 0
    expect_empty err
    for word in "Usage:" "--help" "--version" "--copedent <NAME|FILE>"; do
        grep -qF -- "$word" "$work/out" || fail "$args: the help lacks $word"
    done
done
for args in "--version" "-v" "-platform offscreen --version" "-reverse --version" \
    "-style fusion -v"; do
    # shellcheck disable=SC2086
    run "$args" headless "$tolvane" $args
    expect_status 0
    expect_empty err
    [ "$(cat "$work/out")" = "tolvane $version" ] ||
        fail "$args: printed '$(cat "$work/out")', want 'tolvane $version'"
done

# Command lines it cannot use, each with the error it names.
bad_cases=(
    "--bogus|Unknown option 'bogus'"
    "-bogus|Unknown option 'bogus'"
    "--copedent|Missing value after '--copedent'"
    "stray|Unexpected argument 'stray'"
    "--copedent E9 --Version|Unknown option 'Version'"
)
for case in "${bad_cases[@]}"; do
    args=${case%%|*} error=${case#*|}
    # shellcheck disable=SC2086
    run "$args" env QT_QPA_PLATFORM=offscreen "$tolvane" $args
    expect_status 2
    expect_empty out
    [ "$(head -1 "$work/err")" = "tolvane: $error." ] ||
        fail "$args: first line '$(head -1 "$work/err")', want 'tolvane: $error.'"
    grep -q "^Usage: .*tolvane \[options\]" "$work/err" || fail "$args: no usage on stderr"
done

# No display: DISPLAY empty, unset, or naming an X server that is not there.
free_display=90
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
    free_display=$((free_display + 1))
done
no_display="tolvane: cannot open a display; run it from a desktop session, or set DISPLAY"
for display in "empty" "unset" ":$free_display"; do
    case $display in
    empty) run "DISPLAY=" env -u WAYLAND_DISPLAY DISPLAY= QT_QPA_PLATFORM= "$tolvane" ;;
    unset) run "no DISPLAY" headless "$tolvane" ;;
    *) run "DISPLAY=$display" env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
        "$tolvane" ;;
    esac
    expect_status 1
    expect_empty out
    [ "$(cat "$work/err")" = "$no_display" ] ||
        fail "$current: printed '$(cat "$work/err")', want the one line '$no_display'"
done

# True once the program catches SIG (its bit in /proc's SigCgt mask): it is
# past start-up and its handler stands.
catches() {
    local mask
    # Not before the exec: the forked shell's own handlers would count.
    [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$(readlink -f "$tolvane")" ] || return 1
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (((0x$mask >> ($(kill -l "$2") - 1)) & 1))
}

# SIGTERM and SIGINT close the window as the window manager's close does.
# Job control on: a background job of a shell without it starts with SIGINT
# ignored, which the program leaves ignored.
set -m
for case in "TERM|" "INT|" "TERM|--copedent E9" "INT|-reverse -style fusion" \
    "TERM|-platform offscreen --copedent=/tmp/none.copedent"; do
    sig=${case%%|*} args=${case#*|}
    # shellcheck disable=SC2086
    QT_QPA_PLATFORM=offscreen "$tolvane" $args </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    started+=("$pid")
    for _ in $(seq 300); do
        catches "$pid" "$sig" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! catches "$pid" "$sig"; then
        fail "SIG$sig $args: the program never caught SIG$sig: $(cat "$work/err")"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        continue
    fi
    kill -s "$sig" "$pid"
    wait "$pid"
    status=$?
    [ $status -eq 0 ] || fail "SIG$sig $args: exit $status, want 0"
    # Qt's offscreen platform says so when a dialog (the box telling of a bad
    # --copedent) asks it for size hints; that is the platform, not us.
    grep -v '^This plugin does not support propagateSizeHints()$' "$work/err" >"$work/err-own" || true
    [ -s "$work/err-own" ] && fail "SIG$sig $args: printed on stderr: $(head -3 "$work/err-own")"
done
set +m

[ $failures -eq 0 ] || exit 1
echo "all passed"
