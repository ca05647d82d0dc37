#!/usr/bin/env bash
# A newcomer's first configure says nothing they would have to act on: no package reported
# missing, no CMake warning.
#   configure_quiet.sh <source folder>
set -uo pipefail
SRC=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plovenix-configure-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cmake -S "$SRC" -B "$WORK/build" -G Ninja >"$WORK/log" 2>&1 || { cat "$WORK/log"; echo "FAILED: configure"; exit 1; }
if grep -E -n 'Could NOT find|CMake Warning|CMake Deprecation Warning' "$WORK/log"; then
    echo "FAILED: the configure output above asks the reader to act"
    exit 1
fi
echo "configure_quiet: ok"
