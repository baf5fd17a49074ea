#!/usr/bin/env bash
# The user guide's pictures (docs/aide/images/*.png), taken from the real window on Qt's
# offscreen platform by tools/guide_shots, with the program's style and Qt's French texts,
# over a copy of the sample letters in a new home folder (/tmp/tolvan-captures/marie).
# Needs the packages of scripts/setup.sh (the Qt translations for the French folder browser).
# Usage: docs/aide/captures.sh
#   TOLVAN_CAPTURES_BUILD  build folder (default build-captures, with -DTOLVAN_GUIDE_SHOTS=ON)
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${TOLVAN_CAPTURES_BUILD:-$REPO/build-captures}
WORK=/tmp/tolvan-captures

if [[ ! -f $BUILD/CMakeCache.txt ]]; then
    cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVAN_GUIDE_SHOTS=ON >/dev/null
fi
cmake --build "$BUILD" --target guide_shots tolvan_RTF -j2 >/dev/null

rm -rf "$WORK"
mkdir -p "$WORK/marie" "$WORK/runtime"
chmod 700 "$WORK/runtime"
trap 'rm -rf "$WORK"' EXIT
# One screen large enough for the window and its dialogs at their designed sizes.
cat >"$WORK/screen.json" <<'JSON'
{ "screens": [ { "name": "ecran", "x": 0, "y": 0, "width": 1280, "height": 900,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] }
JSON
env -i PATH="$PATH" HOME="$WORK/marie" XDG_RUNTIME_DIR="$WORK/runtime" LANG=fr_FR.UTF-8 \
    QT_QPA_PLATFORM="offscreen:configfile=$WORK/screen.json" \
    "$BUILD/tools/guide_shots" "$BUILD/src/app/tolvan_RTF" "$REPO/samples" "$REPO/docs/aide/images" 2>/dev/null
ls -l "$REPO"/docs/aide/images/*.png
