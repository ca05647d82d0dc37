#!/usr/bin/env bash
# The window comes back where the user left it, under openbox: moved to (700, 300), hidden with
# "画面の非表示", brought back by Ctrl+Alt, hidden again and brought back by a time-up, it is
# within 2 pixels of (700, 300) both times and the same X window throughout. Then the same on a
# second monitor: a 2048-pixel-wide screen split into two monitors with xrandr, where xrandr is.
#
#     window_place.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool xprop xwininfo openbox
PROGRAM=$1
LOCATE=$2
XVFB_SCREENS="-screen 0 2048x768x24"
start_session "$PROGRAM"
# Two monitors side by side; Xinerama, which openbox places windows by, follows them.
MONITORS=1
if command -v xrandr >/dev/null; then
    # The left one takes the screen's only output, which leaves no monitor spanning both.
    xrandr --setmonitor left 1024/270x768/203+0+0 screen >/dev/null &&
        xrandr --setmonitor right 1024/270x768/203+1024+0 none >/dev/null &&
        MONITORS=$(xrandr --listmonitors | head -n1 | awk '{print $2}')
fi

cat >"$WORK/asound.conf" <<ASOUND
pcm.!default { type null }
ASOUND
export ALSA_CONFIG_PATH="$WORK/asound.conf"

locate_controls "$LOCATE" SpeedButton10 SpB_Min
read -r PLUS5_X PLUS5_Y <<<"$(place SpeedButton10)"
read -r MIN_X MIN_Y <<<"$(place SpB_Min)"

start_openbox
start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
sleep 0.5

near() {  # near "x y" X Y: within 2 pixels
    local x y
    read -r x y <<<"$1"
    ((x >= $2 - 2 && x <= $2 + 2 && y >= $3 - 2 && y <= $3 + 2))
}
hide_window() {
    xdotool mousemove --window "$MAIN" "$MIN_X" "$MIN_Y" click 1
    for _ in $(seq 25); do
        viewable "$MAIN" || return 0
        sleep 0.2
    done
    fail "the window did not hide"
}
wait_shown() {
    for _ in $(seq $(($1 * 5))); do
        viewable "$MAIN" && return 0
        sleep 0.2
    done
    xwininfo -root -tree | grep -i plovenix
    fail "the window did not come back ($2)"
}
same_window() { [[ "$(windows_titled "$MAIN_TITLE" | head -n1)" == "$MAIN" ]] || fail "the main window changed its X window ($1)"; }

round() {  # round X Y NAME
    local X=$1 Y=$2 name=$3
    xdotool windowmove --sync "$MAIN" "$X" "$Y" 2>/dev/null
    sleep 0.5
    near "$(window_place "$MAIN")" "$X" "$Y" || {
        # Where the window manager puts the client for a requested frame place: aim at the client.
        xdotool windowmove "$MAIN" "$X" "$Y"
        sleep 0.5
    }
    local start
    start=$(window_place "$MAIN")
    near "$start" "$X" "$Y" || fail "$name: the window could not be moved to ($X, $Y): at $start"

    hide_window
    xdotool keydown ctrl alt
    sleep 0.4
    xdotool keyup alt ctrl
    wait_shown 5 "Ctrl+Alt"
    sleep 0.5
    near "$(window_place "$MAIN")" "$X" "$Y" || fail "$name: after Ctrl+Alt at $(window_place "$MAIN"), not ($X, $Y)"
    same_window "$name, Ctrl+Alt"

    # A five-second countdown, then hidden; the time-up brings it back.
    xdotool mousemove --window "$MAIN" "$PLUS5_X" "$PLUS5_Y" click 1
    hide_window
    wait_shown 12 "time-up"

    sleep 0.5
    on_top "$MAIN" || fail "$name: not on top after the time-up"
    near "$(window_place "$MAIN")" "$X" "$Y" || fail "$name: after the time-up at $(window_place "$MAIN"), not ($X, $Y)"
    same_window "$name, time-up"
    echo "$name: ok"
}

round 700 300 "one monitor"
if ((MONITORS == 2)); then
    round $((1024 + 300)) 200 "second monitor"
else
    echo "second monitor: skipped, xrandr could not split the screen into two monitors here"
fi
kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "window_place: ok"
