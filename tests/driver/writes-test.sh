#!/usr/bin/env bash
# The driver's file writes through both back ends (render, copedent-save,
# export, screenshot in the window):
# - beside names a careless writer would use for its temporary file (PATH.tmp
#   as a link to another file, or as a file of its own), each write lands in
#   PATH alone: nothing is written through the link, nothing truncated;
# - past a file size limit (ulimit -f; the driver ignores SIGXFSZ as the
#   program does), each write is an error line that says why, the old file
#   stays byte for byte, and nothing is left beside it;
# - on a full tmpfs, when one can be mounted here, the same.
#   writes-test.sh DRIVER
set -uo pipefail
driver=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
mounted=
cleanup() { [ -z "$mounted" ] || umount "$mounted"; rm -rf "$work"; }
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() { # BACKEND: stdin to stdout, in the current folder
    if [ "$1" = model ]; then
        env -u DISPLAY -u QT_QPA_PLATFORM "$driver" --model
    else
        QT_QPA_PLATFORM=offscreen "$driver" --widgets
    fi
}

listing() { (cd "$1" && LC_ALL=C ls -A); }

old=$(head -c 3000 /dev/zero | tr '\0' o)

for backend in model widgets; do
    dir=$work/$backend-beside
    mkdir -p "$dir/elsewhere"
    printf 'victim' >"$dir/elsewhere/victim"
    ln -s elsewhere/victim "$dir/out.wav.tmp"
    ln -s elsewhere/victim "$dir/mine.json.tmp"
    ln -s elsewhere/victim "$dir/t.pdf.tmp"
    printf 'own' >"$dir/board.png.tmp"
    before=$(listing "$dir")
    printf 'render out.wav 0 1\ncopedent-save mine.json\nexport tuning t.pdf\nexport fretboard board.png\n' |
        (cd "$dir" && run $backend) >"$work/out" 2>"$work/err"
    printf 'rendered out.wav\nexported t.pdf\nexported board.png\n' >"$work/want"
    cmp -s "$work/want" "$work/out" || { fail "$backend beside: output"; diff "$work/want" "$work/out"; }
    [ "$(cat "$dir/elsewhere/victim")" = victim ] || fail "$backend: written through a link beside the target"
    [ "$(cat "$dir/board.png.tmp")" = own ] || fail "$backend: a file beside the target was written"
    for link in out.wav.tmp mine.json.tmp t.pdf.tmp; do
        [ -L "$dir/$link" ] || fail "$backend: $link is no longer a link"
    done
    want=$(printf '%s\n' "$before" board.png mine.json out.wav t.pdf | LC_ALL=C sort)
    [ "$(listing "$dir")" = "$want" ] || fail "$backend beside: left $(listing "$dir" | tr '\n' ' ')"
    [ "$(head -c 4 "$dir/out.wav")" = RIFF ] || fail "$backend: out.wav is not a WAV file"
    [ "$(head -c 4 "$dir/t.pdf")" = %PDF ] || fail "$backend: t.pdf is not a PDF"
done

# Each verb over an old file of 3,000 bytes in DIR, where writing fails part
# way with WHY; SHELL_LIMIT is a command run first (a ulimit, or nothing).
failing_writes() { # BACKEND DIR WHY LIMIT
    local backend=$1 dir=$2 why=$3 limit=$4 name
    for name in out.wav mine.json t.pdf board.png board.svg board.pdf shot.png; do
        [ -e "$dir/$name" ] || printf '%s' "$old" >"$dir/$name"
    done
    local before
    before=$(listing "$dir")
    local verbs='render out.wav 0 1\ncopedent Standard\ncopedent-save mine.json\nexport tuning t.pdf\nexport fretboard board.png\nexport fretboard board.svg\nexport fretboard board.pdf\n'
    local want="error: cannot write \"out.wav\": $why\nerror: mine.json: $why\nerror: cannot write t.pdf: $why\nerror: cannot write board.png: $why\nerror: cannot write board.svg: $why\nerror: cannot write board.pdf: $why\n"
    if [ "$backend" = widgets ]; then
        verbs="${verbs}screenshot $dir/shot.png\n"
        want="${want}error: cannot save a screenshot to $dir/shot.png: $why\n"
    fi
    # The output goes through a pipe, which no size limit stops.
    # shellcheck disable=SC2059
    printf "$verbs" | (cd "$dir" && $limit && run "$backend" 2>/dev/null) | cat >"$work/out"
    local status=${PIPESTATUS[1]}
    [ $status -eq 0 ] || fail "$backend ($why): exit $status"
    # shellcheck disable=SC2059
    printf "$want" >"$work/want"
    cmp -s "$work/want" "$work/out" || { fail "$backend ($why): output"; diff "$work/want" "$work/out"; }
    for name in out.wav mine.json t.pdf board.png board.svg board.pdf shot.png; do
        [ "$(cat "$dir/$name")" = "$old" ] || fail "$backend ($why): $name is not the old file"
    done
    [ "$(listing "$dir")" = "$before" ] || fail "$backend ($why): left $(listing "$dir" | tr '\n' ' ')"
}

for backend in model widgets; do
    mkdir -p "$work/$backend-limit"
    failing_writes $backend "$work/$backend-limit" "File too large" "ulimit -f 0"
done

disk=$work/disk
mkdir "$disk"
if mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
    mounted=$disk
    for backend in model widgets; do
        rm -rf "${disk:?}"/*
        mkdir "$disk/$backend"
        # The old files first, then the rest of the disk filled.
        for name in out.wav mine.json t.pdf board.png board.svg board.pdf shot.png; do
            printf '%s' "$old" >"$disk/$backend/$name"
        done
        cat /dev/zero >"$disk/filler" 2>/dev/null
        failing_writes $backend "$disk/$backend" "No space left on device" true
    done
else
    echo "no tmpfs can be mounted here: the full disk is left to the size limit"
fi

[ $failures -eq 0 ] || exit 1
echo "all passed"
