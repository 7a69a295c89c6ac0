#!/usr/bin/env bash
# Builds the Debian package of Tolvane into build/ (or $TOLVANE_BUILD_DIR):
# tolvane_VERSION-REVISION_ARCH.deb, ready for `sudo apt install ./FILE.deb`.
# Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build="${TOLVANE_BUILD_DIR:-build}"
# The same configuration as scripts/build.sh, so that neither undoes the other.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TOLVANE_BUILD_TYPE:-RelWithDebInfo}" \
    -DTOLVANE_WERROR=ON >/dev/null
cmake --build "$build" -j2 --target tolvane tolvane_data
rm -f "$build"/tolvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/tolvane_*.deb
