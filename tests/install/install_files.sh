#!/usr/bin/env bash
# cmake --install into a scratch prefix: every file in its place, the desktop entry and the
# AppStream metadata valid, the icon the entry names present in every size, and the scalable
# icon drawn like the pixel ones.
#   install_files.sh <build folder> <source folder> <desktop id>
set -uo pipefail
BUILD=$(cd "$1" && pwd) SRC=$(cd "$2" && pwd) ID=$3
for tool in desktop-file-validate appstreamcli identify compare rsvg-convert; do
    command -v "$tool" >/dev/null || { echo "FAILED: $tool not installed (scripts/install-deps installs it)"; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plovenix-install-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

P="$WORK/prefix"
cmake --install "$BUILD" --prefix "$P" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install"; }

[[ -x "$P/bin/plovenix" ]] || fail "no bin/plovenix"
cmp -s "$P/bin/plovenix" "$BUILD/Plovenix" || fail "bin/plovenix is not the program built"
for f in Readme.txt History.txt; do
    cmp -s "$P/share/plovenix/$f" "$SRC/data/$f" || fail "share/plovenix/$f differs from data/$f"
done

# The manual page, the licence and changelog, the D-Bus interface description.
zcat "$P/share/man/man1/plovenix.1.gz" 2>/dev/null | cmp -s - "$SRC/data/plovenix.1" || fail "no manual page plovenix.1"
cmp -s "$P/share/doc/plovenix/copyright" "$SRC/data/debian/copyright" || fail "no share/doc/plovenix/copyright"
[[ -f "$P/share/doc/plovenix/changelog.gz" ]] || fail "no share/doc/plovenix/changelog.gz"
cmp -s "$P/share/dbus-1/interfaces/$ID.xml" "$SRC/data/dbus/$ID.xml" || fail "no D-Bus interface description"

DESKTOP="$P/share/applications/$ID.desktop"
METAINFO="$P/share/metainfo/$ID.metainfo.xml"
[[ -f "$DESKTOP" ]] || fail "no desktop entry"
[[ -f "$METAINFO" ]] || fail "no metainfo"
out=$(desktop-file-validate "$DESKTOP" 2>&1) && [[ -z "$out" ]] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net --strict "$METAINFO" || fail "appstreamcli validate"

key() { sed -n "s/^$1=//p" "$DESKTOP" | head -n1; }
[[ $(key Name) == Plovenix ]] || fail "Name is '$(key Name)'"
[[ -n $(key 'Name\[ja\]') && -n $(key Comment) && -n $(key 'Comment\[ja\]') && -n $(key Keywords) ]] ||
    fail "a Japanese name, comments in both languages and keywords are required"
[[ $(key Categories) == 'Utility;Clock;' ]] || fail "Categories is '$(key Categories)'"
[[ $(key Exec) == plovenix ]] || fail "Exec is '$(key Exec)'"
# The actions call the command line.
[[ $(key Actions) == 'new-timer;stop-alarm;' ]] || fail "Actions is '$(key Actions)'"
grep -q '^Exec=plovenix --add ' "$DESKTOP" && grep -q '^Exec=plovenix --stop$' "$DESKTOP" || fail "the actions' Exec lines"
# The metadata is about this entry and this program.
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$METAINFO" || fail "metainfo launches another entry"
grep -q '<binary>plovenix</binary>' "$METAINFO" || fail "metainfo names another binary"
grep -q '<content_rating type="oars-1.1"' "$METAINFO" || fail "no content rating"
grep -q '<release version="1.21"' "$METAINFO" || fail "no release 1.21"
grep -q '<project_license>MIT</project_license>' "$METAINFO" || fail "no project licence"
# Every screenshot of docs/screenshots is shown, and only those.
shown=$(sed -n 's|.*<image>.*/docs/screenshots/\([^<]*\)</image>.*|\1|p' "$METAINFO" | sort)
have=$(cd "$SRC/docs/screenshots" && ls *.png | sort)
[[ "$shown" == "$have" ]] || fail "screenshots in metainfo: [$shown], in docs/screenshots: [$have]"

# The icon the entry names, in every size, square and of that size.
ICON=$(key Icon)
H="$P/share/icons/hicolor"
for size in 16 32 48 64 128 256; do
    png="$H/${size}x${size}/apps/$ICON.png"
    [[ -f "$png" ]] || fail "no $size px icon named $ICON"
    [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || fail "$png is $(identify -format '%wx%h' "$png")"
done
SVG="$H/scalable/apps/$ICON.svg"
[[ -f "$SVG" ]] || fail "no scalable icon named $ICON"

# The scalable icon drawn by another renderer matches the pixel icons (which the program shows)
# at the sizes where the drawing scales: only antialiasing may differ.
for size in 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$SVG" -o "$WORK/svg-$size.png" || fail "rsvg-convert cannot draw the SVG"
    rmse=$(compare -metric RMSE "$H/${size}x${size}/apps/$ICON.png" "$WORK/svg-$size.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v e="$rmse" 'BEGIN { exit !(e < 0.04) }' || fail "the SVG drawn at $size px differs from the PNG (RMSE $rmse)"
done
# And the check can tell designs apart: the 16 px drawing (bells left out) scaled up is not the 64 px one.
convert "$H/16x16/apps/$ICON.png" -resize 64x64 "$WORK/small.png"
rmse=$(compare -metric RMSE "$WORK/small.png" "$WORK/svg-64.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v e="$rmse" 'BEGIN { exit !(e >= 0.04) }' || fail "the comparison cannot tell the small design from the large one ($rmse)"

echo "install_files: ok"
