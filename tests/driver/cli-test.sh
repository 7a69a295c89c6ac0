#!/usr/bin/env bash
# The driver's command line and the screenshot verb:
# - an unknown option prints a usage message on stderr, nothing on stdout, exit 2;
# - the driver exits 0 at the end of its input whatever errors it met;
# - in --model, screenshot is an error;
# - in --widgets, screenshot FILE saves a PNG of the whole 1303 x 675 window,
#   printing nothing, and a file it cannot write is an error.
#   cli-test.sh DRIVER
set -uo pipefail
driver=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for option in --bogus --Widgets -m "--model --widgets"; do
    # shellcheck disable=SC2086
    "$driver" $option </dev/null >"$work/out" 2>"$work/err"
    status=$?
    [ $status -eq 2 ] || fail "$option: exit $status, want 2"
    [ -s "$work/out" ] && fail "$option: printed on stdout"
    grep -q "usage:" "$work/err" || fail "$option: no usage message on stderr"
done

printf 'jump\nclick Button1\nscreenshot %s/model.png\nscreenshot\n' "$work" |
    env -u DISPLAY -u QT_QPA_PLATFORM "$driver" >"$work/out"
status=$?
[ $status -eq 0 ] || fail "--model: exit $status after errors, want 0"
printf 'error: unknown verb "jump"\nerror: Button1 is not visible\nerror: screenshot needs --widgets\nerror: screenshot needs --widgets\n' >"$work/want"
cmp -s "$work/want" "$work/out" || { fail "--model output"; diff "$work/want" "$work/out"; }
[ -e "$work/model.png" ] && fail "--model wrote a screenshot"

printf 'screenshot %s/shot.png\nscreenshot\nscreenshot %s/no/such/dir/x.png\n' "$work" "$work" |
    QT_QPA_PLATFORM=offscreen "$driver" --widgets >"$work/out"
status=$?
[ $status -eq 0 ] || fail "--widgets: exit $status, want 0"
printf 'error: screenshot needs a file name\nerror: cannot save a screenshot to %s/no/such/dir/x.png: No such file or directory\n' "$work" >"$work/want"
cmp -s "$work/want" "$work/out" || { fail "--widgets output"; diff "$work/want" "$work/out"; }
# A PNG signature, then the IHDR chunk with width and height, big-endian.
header=$(od -A n -t x1 -N 24 "$work/shot.png" 2>/dev/null | tr -d ' \n')
[ "${header:0:16}" = 89504e470d0a1a0a ] || fail "screenshot is not a PNG: $header"
[ "${header:32:16}" = 00000517000002a3 ] || fail "screenshot is not 1303 x 675: ${header:32:16}"

[ $failures -eq 0 ] || exit 1
echo "all passed"
