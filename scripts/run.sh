#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds, and starts Tolvane.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
exec "${TOLVANE_BUILD_DIR:-build}/app/tolvane"
