#!/usr/bin/env bash
# Lines of 1 MiB through tolvane-driver, in both back ends: each bad one
# prints exactly one error line that says what is wrong, the good ones are
# performed whole, nothing crashes, and the lines after them still run. The
# headless and the real window print the same bytes.
#
#   driver-long-lines.sh DRIVER
set -uo pipefail
driver=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mib=1048576
# Prints N copies of the character C.
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }

{
    # A paste of 1 MiB is kept whole; the submit on it blanks every fret.
    printf 'paste Edit1 '; repeat E $mib; printf '\n'
    printf 'click Button15\n'
    printf 'dump\n'
    # Bad lines of 1 MiB, one error each.
    repeat x $mib; printf '\n'                                 # unknown verb
    printf 'click '; repeat B $mib; printf '\n'                 # unknown control
    printf 'select ListBox1 '; repeat 9 $mib; printf '\n'       # index out of range
    printf 'trace '; repeat o $mib; printf '\n'                 # neither on nor off
    repeat '\377' $mib; printf '\n'                             # not UTF-8
    printf 'type Edit1 '; repeat E $mib; printf '\001\n'       # a control character at the end
    # Lines of 1 MiB that are fine: a comment, blanks, an index with leading zeros.
    printf '#'; repeat c $mib; printf '\n'
    repeat ' ' $mib; printf '\n'
    printf 'select ListBox1 '; repeat 0 $mib; printf '4\n'      # item 4, "E"
    # The lines after them still run; the last one has no line ending.
    printf 'click Button2\r\n'
    printf 'dump'
} >"$work/in"

run() { # MODE
    case $1 in
    model) env -u DISPLAY -u QT_QPA_PLATFORM "$driver" --model <"$work/in" >"$work/$1.out" ;;
    offscreen) QT_QPA_PLATFORM=offscreen "$driver" --widgets <"$work/in" >"$work/$1.out" ;;
    esac
    local status=$?
    [ $status -eq 0 ] || fail "$1: exit status $status"
}
run model
run offscreen
cmp -s "$work/model.out" "$work/offscreen.out" || fail "the two back ends print different output"

out=$work/model.out
errors=$(grep -c '^error: ' "$out")
[ "$errors" -eq 6 ] || fail "$errors error lines, want 6"
# Each error names its fault, in the order of the lines.
grep '^error: ' "$out" | cut -c1-40 >"$work/errors"
want=("error: unknown verb \"xxx" "error: unknown control \"BBB"
      "error: the item index must be 0 to 11, n" "error: trace takes on or off, not \"ooo"
      "error: the line is not valid UTF-8" "error: a control character cannot be typ")
i=0
while IFS= read -r line; do
    w=${want[$i]:-}
    [ -n "$w" ] && [ "${line:0:${#w}}" = "$w" ] || fail "error $((i + 1)) reads \"$line\", want \"$w...\""
    i=$((i + 1))
done <"$work/errors"

[ "$(grep -c '^end$' "$out")" -eq 2 ] || fail "want two dumps"
# First dump: the whole 1 MiB in the box, every fret blank, the headers kept.
edit_line=$(grep -m1 '^Edit1 ' "$out")
[ ${#edit_line} -eq $((mib + 8)) ] || fail "the box holds ${#edit_line} - 8 characters, want $mib"
first_rows=$(sed -n '/^row 0 /,/^end$/p' "$out" | head -11)
# (Here-strings, not echo into grep -q: with pipefail, grep quitting at its
# first match can fail the pipeline when echo is cut off mid-write.)
grep -q '^row 0 "0" "1" "2" .* "24"$' <<<"${first_rows%%$'\n'*}" || fail "row 0 of the first dump"
blanks=$(tail -10 <<<"$first_rows" | grep -c '^row [0-9]* "[A-G][#b]\{0,1\}"\( ""\)\{24\}$')
[ "$blanks" -eq 10 ] || fail "$blanks of 10 strings blank after the submit on a 1 MiB entry"
# Last dump: the select with a 1 MiB index picked "E", the type of 1 MiB
# typed nothing, and pedal A engaged after all the bad lines.
last=$(sed -n '/^end$/,$p' "$out")
grep -qx 'Edit1 "E"' <<<"$last" || fail "the select of item 0...04 did not pick E"
grep -qx 'ListBox1 4' <<<"$last" || fail "the list does not select item 4"
grep -qx 'Label1 "DN" clLime' <<<"$last" || fail "pedal A is not engaged by the last click"

[ $failures -eq 0 ] || exit 1
echo "all passed"
