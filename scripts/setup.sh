#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: checks the Debian packages, installs the
# missing ones when run as root, then configures and builds.
set -euo pipefail

PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
          # Qt's own texts in French; the icon's PNGs drawn from its SVG.
          qt6-translations-l10n librsvg2-bin
          # The Debian package (cpack -G DEB, dpkg-shlibdeps) and the checks of its desktop files.
          dpkg-dev file desktop-file-utils appstream
          # the layout check of the tests
          clang-format

          # the end-to-end scenarios: a virtual display, a session bus, the accessibility bus and its Python side
          xvfb xauth dbus at-spi2-core python3-pyatspi python3-xlib)

missing=()
for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -eq 0 ]]; then
        echo "Installing: ${missing[*]}"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        echo "Missing packages. Run: sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
