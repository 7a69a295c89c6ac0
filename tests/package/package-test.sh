#!/usr/bin/env bash
# The Debian package as a player meets it: built by scripts/package.sh,
# checked by lintian, installed with apt, its program started from
# /usr/bin under a real X server (Xvfb) until its window shows, closed, and
# the package removed again. Whatever happens, the machine is left as it
# was found: the program and the X server stopped, and every package the
# install brought purged. Needs root (or sudo) and apt; CI runs it last.
#
#   tests/package/package-test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

# Run by xvfb-run: the installed program, its window, its close.
if [ "${1:-}" = "--under-x" ]; then
    QT_QPA_PLATFORM=xcb /usr/bin/tolvane </dev/null &
    pid=$!
    trap 'kill -KILL "$pid" 2>/dev/null || true' EXIT
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -1) || true
    [ -n "$window" ] || { echo "FAIL: no window of /usr/bin/tolvane appeared"; exit 1; }
    echo "window $window: $(xdotool getwindowname "$window"), $(xwininfo -id "$window" |
        sed -n 's/^ *Width: //p;s/^ *Height: //p' | paste -sd x)"
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    trap - EXIT
    [ $status -eq 0 ] || { echo "FAIL: closed by SIGTERM, /usr/bin/tolvane exited $status"; exit 1; }
    if xdotool search --pid "$pid" >/dev/null 2>&1; then
        echo "FAIL: the window is still there"
        exit 1
    fi
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' tolvane 2>/dev/null | grep -q 'install ok installed'; then
    echo "tolvane is installed on this machine; this test installs and removes it," \
        "so remove it first: apt-get remove tolvane" >&2
    exit 1
fi

deb=$(scripts/package.sh | tail -1)
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

echo "== lintian"
lintian --fail-on error,warning --display-info "$deb"

# Every package dpkg knows of in any state but "not installed" (removed
# packages keep their configuration files until purged).
known() {
    dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | awk '$1 !~ /^.n/ { print $2 }' | sort
}
before=$(mktemp)
work=$(mktemp -d)
known >"$before"
cleanup() {
    local status=$? added
    added=$(known | comm -13 "$before" - | tr '\n' ' ')
    if [ -n "$added" ]; then
        echo "== purging what the install left: $added"
        # shellcheck disable=SC2086
        $sudo apt-get purge -y -qq $added >/dev/null || status=1
    fi
    if known | comm -13 "$before" - | grep -q .; then
        echo "FAIL: could not purge $(known | comm -13 "$before" - | tr '\n' ' ')"
        status=1
    fi
    rm -rf "$before" "$work"
    exit $status
}
trap cleanup EXIT

echo "== apt-get install"
$sudo apt-get install -y -qq "$deb" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
files=$(dpkg -L tolvane)
for path in /usr/bin/tolvane /usr/share/applications/org.tolvane.Tolvane.desktop \
    /usr/share/icons/hicolor/scalable/apps/tolvane.svg \
    /usr/share/icons/hicolor/48x48/apps/tolvane.png \
    /usr/share/icons/hicolor/256x256/apps/tolvane.png \
    /usr/share/metainfo/org.tolvane.Tolvane.metainfo.xml \
    /usr/share/man/man1/tolvane.1.gz /usr/share/doc/tolvane/copyright \
    /usr/share/tolvane/guide.html; do
    grep -qxF "$path" <<<"$files" || fail "the package lacks $path"
done
grep -q driver <<<"$files" && fail "the package holds the scenario driver"

version=$(dpkg-deb --field "$deb" Version)
[ "$(tolvane --version)" = "tolvane ${version%-*}" ] ||
    fail "tolvane --version printed '$(tolvane --version)'"
tests/package/validate-metadata.sh /usr/share/applications/org.tolvane.Tolvane.desktop \
    /usr/share/metainfo/org.tolvane.Tolvane.metainfo.xml || fail "the installed metadata"

echo "== /usr/bin/tolvane under Xvfb"
export XDG_RUNTIME_DIR=$work
chmod 700 "$work"
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "$0" --under-x || fail "the installed program's window"

echo "== apt-get remove"
$sudo apt-get remove -y -qq tolvane >/dev/null
[ -e /usr/bin/tolvane ] && fail "/usr/bin/tolvane is still there after the removal"

[ $failures -eq 0 ] || exit 1
echo "package test: all passed"
