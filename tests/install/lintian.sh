#!/usr/bin/env bash
# The Debian package passes lintian without an error or a warning: a copyright file, a changelog,
# a manual page for the program and nothing lintian objects to. Skipped (77) where lintian is
# missing.
#   lintian.sh <build folder>
set -uo pipefail
BUILD=$(cd "$1" && pwd)
command -v lintian >/dev/null || { echo "skipped: lintian not installed (scripts/install-deps installs it)"; exit 77; }
command -v cpack >/dev/null || { echo "FAILED: cpack not installed"; exit 1; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plovenix-lintian-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out") >"$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; fail "cpack"; }
debs=("$WORK"/out/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made ${#debs[@]} packages"

# Errors and warnings fail; the informational tags are shown but do not.
lintian --no-cfg --display-info --fail-on error,warning "${debs[0]}" >"$WORK/lintian.log" 2>&1
code=$?
cat "$WORK/lintian.log"
[[ $code == 0 ]] || fail "lintian reports errors or warnings (exit $code)"
grep -E '^[EW]: ' "$WORK/lintian.log" && fail "lintian reports errors or warnings"
echo "lintian: ok ($(grep -c '^[IP]: ' "$WORK/lintian.log") informational tags)"
