#!/usr/bin/env bash
# Installs what Tolvane needs to build, test and run on Debian 12. Safe to run
# again: it asks apt only for what is missing.
set -euo pipefail
# On a machine without sudo whose packages are already in place, skip it.
[ "${TOLVANE_SKIP_DEPS:-0}" = 1 ] && exit 0

packages=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev libgl-dev fonts-urw-base35
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth x11-xserver-utils x11-utils
    fonts-wine fonts-liberation2
    clang libclang-rt-14-dev valgrind time
    nlohmann-json3-dev libkissfft-dev
    libpulse-dev pulseaudio pulseaudio-utils sox
    portaudio19-dev librtaudio-dev
    librsvg2-bin desktop-file-utils appstream lintian xdotool openbox
    qt6-base-private-dev
    qt6-svg-dev poppler-utils
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
