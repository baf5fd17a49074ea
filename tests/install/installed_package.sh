#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack, unpacked into a temporary
# root, its files checked with the desktop's own validators, then the installed
# program started offscreen with a fresh home. It must keep its settings and lists
# in the configuration folder, copy the sample letters into the documents folder,
# and write nothing under the install prefix. Runs on an X display (xvfb-run): the
# program is closed through its close box, as a user closes it.
# Usage: installed_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1
SOURCE=$2
ID=fr.kestrin.tolvan_rtf
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The package and its dependencies on the Qt 6 runtime taken from the build.
(cd "$BUILD" && cpack -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log" >&2; fail "cpack -G DEB"; }
DEB=$(find "$WORK/package" -maxdepth 1 -name '*.deb')
[[ -f $DEB ]] || fail "no .deb in $WORK/package"
DEPENDS=$(dpkg-deb --field "$DEB" Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 qt6-translations-l10n; do
    grep -qw "$package" <<<"$DEPENDS" || fail "Depends lacks $package: $DEPENDS"
done
echo "Package: $(basename "$DEB")"
echo "Depends: $DEPENDS"

# The installed files.
ROOT=$WORK/root
dpkg -x "$DEB" "$ROOT"
PROGRAM=$ROOT/usr/bin/tolvan_RTF
[[ -x $PROGRAM ]] || fail "no executable usr/bin/tolvan_RTF"
DESKTOP=$ROOT/usr/share/applications/$ID.desktop
METAINFO=$ROOT/usr/share/metainfo/$ID.metainfo.xml
desktop-file-validate "$DESKTOP" || fail "desktop-file-validate"
appstreamcli validate --no-net "$METAINFO" || fail "appstreamcli validate"
grep -qx 'Exec=tolvan_RTF %f' "$DESKTOP" || fail "desktop entry runs something else"
grep -qx 'MimeType=application/rtf;text/rtf;' "$DESKTOP" || fail "desktop entry lacks the RTF types"
grep -qx 'Categories=Office;' "$DESKTOP" || fail "desktop entry not in Office"
[[ -f $ROOT/usr/share/icons/hicolor/scalable/apps/$ID.svg ]] || fail "no SVG icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/$ID.png
    file "$png" | grep -q "PNG image data, $size x $size" || fail "icon ${size}x${size}: $(file "$png")"
done
SAMPLES=$ROOT/usr/share/tolvan_RTF/samples
for sample in "$SOURCE"/samples/*.rtf; do
    cmp -s "$sample" "$SAMPLES/$(basename "$sample")" || fail "sample $(basename "$sample") not installed"
done
# The user guide of the help menu, with every picture it shows, and the revisions.
GUIDE=$ROOT/usr/share/tolvan_RTF/aide
for page in index.html revisions.html aide.css; do
    [[ -f $GUIDE/$page ]] || fail "the user guide lacks $page"
done
for picture in $(grep -o 'src="[^"]*"' "$GUIDE/index.html" | sed 's/^src="//; s/"$//'); do
    file "$GUIDE/$picture" | grep -q "PNG image data" || fail "the user guide's picture $picture is missing"
done
grep -q 'lang="fr"' "$GUIDE/index.html" || fail "the user guide is not in French"

# --version answers without any display.
VERSION=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PROGRAM" --version)
[[ $VERSION == "tolvan_RTF 1.0" ]] || fail "--version said: $VERSION"

# Start, load and close (through the close box, which saves) with a fresh home.
[[ -n ${DISPLAY:-} ]] || fail "no X display: run under xvfb-run (scripts/setup.sh installs xvfb)"
snapshot() { (cd "$ROOT" && find . -printf '%p %s %T@ %m\n' | sort); }
snapshot >"$WORK/root.before"
HOME_DIR=$WORK/home
mkdir -p "$HOME_DIR"
mkdir -m 700 "$WORK/runtime"
# The window is closed once its title names the file it loaded.
start() {
    local loaded=$1
    shift
    env -i PATH="$PATH" HOME="$HOME_DIR" XDG_RUNTIME_DIR="$WORK/runtime" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
        DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" \
        /usr/bin/python3 "$(dirname "$0")/close_box.py" "$loaded - Tolvan-RTF" "$PROGRAM" "$@" 2>"$WORK/program.log" ||
        { cat "$WORK/program.log" >&2; fail "the installed program did not start, load $loaded and close ($*)"; }
}
start attestation_domicile.rtf
snapshot >"$WORK/root.after"
diff "$WORK/root.before" "$WORK/root.after" || fail "the program wrote under the install prefix"

CONFIG=$HOME_DIR/.config/tolvan_RTF
LETTERS=$HOME_DIR/Documents/Tolvan-RTF
folder_setting() { tr -d '\r' <"$CONFIG/tolvan_RTF.INI" | sed -n 's/^DOSSIER=//p'; }
for file in tolvan_RTF.INI REMPLACE_RTF.TXT REMPLACE_CODE.TXT; do
    [[ -f $CONFIG/$file ]] || fail "$file not in the configuration folder"
done
[[ $(folder_setting) == "$LETTERS/" ]] || fail "the template folder is not the letters folder: $(folder_setting)"
for sample in "$SOURCE"/samples/*.rtf; do
    cmp -s "$sample" "$LETTERS/$(basename "$sample")" || fail "sample $(basename "$sample") not copied to the documents folder"
done
echo "Settings: ${CONFIG#"$WORK"/}/tolvan_RTF.INI; letters: ${LETTERS#"$WORK"/}: $(ls "$LETTERS" | tr '\n' ' ')"

# A second start, given an RTF file of another folder (as "Ouvrir avec" does):
# that folder opens, the letters are not copied again, and it is remembered.
mkdir -p "$HOME_DIR/Courrier"
cp "$SOURCE/samples/courrier_bienvenue.rtf" "$HOME_DIR/Courrier/"
rm "$LETTERS/convocation_reunion.rtf"
start courrier_bienvenue.rtf "$HOME_DIR/Courrier/courrier_bienvenue.rtf"
[[ $(folder_setting) == "$HOME_DIR/Courrier" ]] || fail "the folder given was not opened: $(folder_setting)"
[[ ! -e $LETTERS/convocation_reunion.rtf ]] || fail "the letters were copied again on a later start"
snapshot >"$WORK/root.after"
diff "$WORK/root.before" "$WORK/root.after" || fail "the program wrote under the install prefix"
echo "PASS"
