#!/usr/bin/env bash
# The Debian package (what `make package` makes): built with cpack -G DEB into a scratch
# folder, unpacked with dpkg -x into a scratch root, its control data and files checked.
#   package.sh <build folder> <source folder> <desktop id>
set -uo pipefail
BUILD=$(cd "$1" && pwd) SRC=$(cd "$2" && pwd) ID=$3
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate file; do
    command -v "$tool" >/dev/null || { echo "FAILED: $tool not installed (scripts/install-deps installs it)"; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plovenix-package-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out") >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; fail "cpack"; }
debs=("$WORK"/out/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made ${#debs[@]} packages"
DEB=${debs[0]}

field() { dpkg-deb -f "$DEB" "$1"; }
[[ $(field Package) == plovenix ]] || fail "package name $(field Package)"
[[ $(field Version) == 1.21 ]] || fail "version $(field Version)"
[[ $(field Architecture) == $(dpkg --print-architecture) ]] || fail "architecture $(field Architecture)"
depends=$(field Depends)
# The libraries the program links, found by dpkg-shlibdeps, the X11 platform plugin Qt loads and
# the libraries the program loads itself when first needed (sound, sound files, superblocks).
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libasound2 'libicu[0-9]' libblkid1 libc6 qt6-qpa-plugins libsndfile1; do
    grep -Eq "(^|, )$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

ROOT="$WORK/root"
dpkg -x "$DEB" "$ROOT" || fail "dpkg -x"
U="$ROOT/usr"
[[ -x "$U/bin/plovenix" ]] || fail "no /usr/bin/plovenix"
file "$U/bin/plovenix" | grep -q ', stripped' || fail "the program is not stripped: $(file "$U/bin/plovenix")"
for f in "share/applications/$ID.desktop" "share/metainfo/$ID.metainfo.xml" "share/icons/hicolor/scalable/apps/$ID.svg" \
         share/plovenix/Readme.txt share/plovenix/History.txt share/doc/plovenix/copyright \
         share/doc/plovenix/changelog.gz share/man/man1/plovenix.1.gz "share/dbus-1/interfaces/$ID.xml"; do
    [[ -f "$U/$f" ]] || fail "no /usr/$f"
done
for size in 16 32 48 64 128 256; do
    [[ -f "$U/share/icons/hicolor/${size}x${size}/apps/$ID.png" ]] || fail "no $size px icon"
done
cmp -s "$U/share/plovenix/Readme.txt" "$SRC/data/Readme.txt" || fail "Readme.txt differs"
cmp -s "$U/share/doc/plovenix/copyright" "$SRC/data/debian/copyright" || fail "the copyright file differs"
zcat "$U/share/man/man1/plovenix.1.gz" | cmp -s - "$SRC/data/plovenix.1" || fail "the manual page differs"
out=$(desktop-file-validate "$U/share/applications/$ID.desktop" 2>&1) && [[ -z "$out" ]] || fail "desktop entry: $out"
# Nothing outside /usr.
extra=$(cd "$ROOT" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[[ -z "$extra" ]] || fail "files outside /usr: $extra"

echo "package: ok ($(basename "$DEB"), $(stat -c %s "$DEB") bytes; Depends: $depends)"
