#!/usr/bin/env bash
# Copies the screenshots the check kept over the ones in docs/ (both languages).
#   refresh-docs.sh <build screenshots folder> <docs/screenshots>
set -eu
from=$1
to=$2
[[ -f "$from/main-new-ja.png" ]] || { echo "run the screenshots test first (ctest -R screenshots)"; exit 1; }
for lang in ja en; do
    cp "$from/main-new-$lang.png" "$to/main-window-$lang.png"
    cp "$from/main-running-$lang.png" "$to/main-window-running-$lang.png"
    cp "$from/main-alarm-$lang.png" "$to/main-window-alarm-$lang.png"
    cp "$from/main-time-of-day-$lang.png" "$to/main-window-time-of-day-$lang.png"
    cp "$from/hdd-nosleep-1-$lang.png" "$to/hdd-nosleep-1-$lang.png"
    cp "$from/hdd-nosleep-2-$lang.png" "$to/hdd-nosleep-2-$lang.png"
    cp "$from/memo-$lang.png" "$to/memo-$lang.png"
done
# The picture the README shows.
cp "$from/main-new-ja.png" "$to/main-window.png"
