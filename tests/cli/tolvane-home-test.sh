#!/usr/bin/env bash
# tolvane started in a hostile home folder, as a person starts it, on a real
# X server (run under xvfb-run) so that the window's title tells which
# copedent is in force:
# - a settings file that is a named pipe, a folder, or a loop of links: the
#   window shows with Classic, one line on stderr names what is wrong, and
#   SIGTERM closes it (exit 0); the file is left as it was;
# - a file size limit under which the settings cannot be rewritten: the start
#   goes on (the signal the limit raises would end it at once);
# - --copedent with a file whose name is not UTF-8: that copedent is in force.
#   tolvane-home-test.sh TOLVANE
set -uo pipefail
tolvane=$1
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset XDG_CONFIG_HOME
failures=0
fail() { echo "FAIL: $current: $*"; failures=$((failures + 1)); }

# fresh NAME: an empty home for the next case, its settings folder made.
fresh() {
    current=$1
    home=$work/home-$((++homes))
    conf=$home/.config/tolvane/tolvane.conf
    mkdir -p "$home/.config/tolvane"
}
homes=0

# start [PREFIX...] -- ARGS...: starts tolvane in $home; its title in $title,
# empty when no window showed within a minute.
start() {
    local prefix=()
    while [ "$1" != "--" ]; do prefix+=("$1"); shift; done
    shift
    HOME=$home QT_QPA_PLATFORM=xcb "${prefix[@]}" "$tolvane" "$@" \
        </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    local window
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name '^SteelGuitar' \
        2>/dev/null | head -1)
    title=
    [ -n "$window" ] && title=$(xdotool getwindowname "$window")
}

# stop: SIGTERM, as a shutdown sends it; the exit status is expected to be 0.
stop() {
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 600); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "SIGTERM did not end it"
        kill -KILL "$pid"
    fi
    wait "$pid"
    local status=$?
    pid=
    [ $status -eq 0 ] || fail "exit $status, want 0; stderr: $(head -3 "$work/err")"
}

# Settings files that are not files.
cases=(
    "named pipe|mkfifo|is a named pipe, not a file|p"
    "folder|mkdir|is a folder, not a file|d"
    "loop of links|loop|cannot be read (Too many levels of symbolic links)|L"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name make what kind <<<"$case"
    fresh "settings file a $name"
    case $make in
    mkfifo) mkfifo "$conf" ;;
    mkdir) mkdir "$conf" ;;
    loop) ln -s tolvane.conf "$conf" ;;
    esac
    start -- --copedent Standard
    [ "$title" = "SteelGuitar - Standard" ] ||
        fail "window title '$title', want 'SteelGuitar - Standard'"
    said="tolvane: The settings file $conf $what, so Tolvane starts without its settings and remembers nothing this time."
    own=$(grep '^tolvane:' "$work/err")
    [ "$own" = "$said" ] || fail "stderr says '$own', want the one line '$said'"
    stop
    [ -"$kind" "$conf" ] || fail "the settings file is no longer what it was"
done

# Under a file size limit the settings cannot be rewritten: the remembered
# file is gone, and forgetting it writes the settings. The start goes on.
fresh "a file size limit"
{
    printf '[copedent]\nkind=file\nvalue=%s\n\n[padding]\ntext=' "$home/gone.json"
    head -c 4000 /dev/zero | tr '\0' x
    printf '\n'
} >"$conf"
start prlimit --fsize=1024 -- 
[ "$title" = "SteelGuitar" ] || fail "window title '$title', want 'SteelGuitar'"
stop

# A file's name is bytes, not necessarily text.
fresh "a file name that is not UTF-8"
bad=$work/$'bad\xffname.json'
sed 's/"name": "Standard"/"name": "Bytes"/' >"$bad" <<'JSON'
{
  "format": "tolvane-copedent",
  "version": 1,
  "name": "Standard",
  "necks": {
    "E9th": {
      "strings": ["F#4", "Eb4", "Ab4", "E4", "B3", "Ab3", "F#3", "E3", "D3", "B2"],
      "changes": {"A": {"5": 2, "10": 2}}
    },
    "C6th": {
      "strings": ["D4", "E4", "C4", "A3", "G3", "E3", "C3", "A2", "F2", "C2"],
      "changes": {}
    }
  }
}
JSON
start -- --copedent "$bad"
# The title names the file too, its stray byte shown as a replacement character.
want=$'SteelGuitar - Bytes (bad\xef\xbf\xbdname.json)'
[ "$title" = "$want" ] || fail "window title '$title', want '$want'"
stop

[ $failures -eq 0 ] || exit 1
echo "all passed"
