#!/usr/bin/env bash
# Runs the screenshot checks on a private X server, under a window manager where openbox is
# installed, and keeps the screenshots in the folder given.
#   screenshots.sh <test_screenshots> <folder for the PNGs> [gtest options]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
require Xvfb xdotool

program=$1
shots=$2
shift 2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plovenix-shots-XXXXXX")
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
export LANG=ja_JP.UTF-8 LC_ALL=
export QT_QPA_PLATFORM=xcb
trap end_session EXIT
# Room for the windows side by side at 200 %.
export XVFB_SCREENS="-screen 0 2560x1600x24"
started=
for attempt in 1 2 3; do
    if start_xvfb; then started=1; break; fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    sleep 1
done
[[ -n "$started" ]] || { echo "Xvfb did not start"; exit 1; }

if command -v openbox >/dev/null 2>&1; then
    openbox >"$WORK/openbox.log" 2>&1 &
    PIDS="${PIDS:-} $!"
    export PLOVENIX_SHOTS_WM=1
    sleep 0.5
fi

rm -rf "$shots"
mkdir -p "$shots"
# Every palette at 100 %; every window on the light and the dark palette again at 150 %, where a
# line one pixel wide falls between screen pixels, and on the dark palette at 200 %.
PLOVENIX_SHOTS="$shots" "$program" "$@" || exit 1
QT_SCALE_FACTOR=1.5 PLOVENIX_SHOTS="$shots" "$program" --gtest_filter='*_light:*_dark' "$@" || exit 1
QT_SCALE_FACTOR=2 PLOVENIX_SHOTS="$shots" "$program" --gtest_filter='*_dark' "$@"
