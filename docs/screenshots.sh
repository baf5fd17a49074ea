#!/usr/bin/env bash
# The README's screenshots, taken from the installed program: the Debian package of
# build/ unpacked into a temporary root and started under Xvfb with a fresh home,
# at normal density, at device pixel ratio 2, and with the folder browser open.
# Needs the build of ./run.sh and the packages xvfb, xdotool and imagemagick.
set -euo pipefail
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=$(mktemp -d /tmp/captureXXXX)
XVFB=
APP=
cleanup() {
    [[ -n $APP ]] && kill "$APP" 2>/dev/null || true
    [[ -n $XVFB ]] && kill "$XVFB" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

(cd "$REPO/build" && cpack -G DEB -B "$WORK/package" >/dev/null)
dpkg -x "$WORK"/package/*.deb "$WORK/root"
mkdir -m 700 "$WORK/runtime"

# shoot NAME SCALE WIDTHxHEIGHT [browse]: one screenshot into docs/NAME.png.
shoot() {
    local name=$1 scale=$2 screen=$3 browse=${4:-}
    export DISPLAY=:57
    Xvfb "$DISPLAY" -screen 0 "${screen}x24" -nolisten tcp &
    XVFB=$!
    sleep 1
    env -i PATH="$PATH" HOME="$WORK/marie" XDG_RUNTIME_DIR="$WORK/runtime" DISPLAY="$DISPLAY" LANG=fr_FR.UTF-8 \
        QT_SCALE_FACTOR="$scale" "$WORK/root/usr/bin/tolvan_RTF" 2>/dev/null &
    APP=$!
    local window
    window=$(xdotool search --sync --onlyvisible --name 'Tolvan-RTF')
    sleep 2
    if [[ -n $browse ]]; then
        # The browse button at the right end of the folder box.
        xdotool mousemove --window "$window" 240 58 click 1
        sleep 2
        import -window root "$WORK/shot.png"
        convert "$WORK/shot.png" -trim +repage "$REPO/docs/$name.png"
    else
        import -window "$window" "$REPO/docs/$name.png"
    fi
    kill "$APP"; wait "$APP" 2>/dev/null || true; APP=
    kill "$XVFB"; wait "$XVFB" 2>/dev/null || true; XVFB=
}

shoot installed 1 1024x768
shoot installed-dpr2 2 1600x1300
shoot folder-browser-fr 1 1280x900 browse
ls -l "$REPO"/docs/*.png
