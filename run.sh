#!/usr/bin/env bash
# Installs what is missing (as root), builds and starts the window.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != offscreen ]]; then
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): start a desktop session or use xvfb-run ./run.sh" >&2
    exit 1
fi
"$ROOT/scripts/setup.sh"
exec "$ROOT/build/src/app/tolvan_RTF"
