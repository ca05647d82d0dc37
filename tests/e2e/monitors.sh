#!/usr/bin/env bash
# The window and the monitors, under openbox on a private X server:
#   1. A 1920x1080 monitor with a 1024x768 one to its right (xrandr monitors on one screen). With
#      120 timers the window is taller than the short monitor while on the tall one; moved onto
#      the short one it fits it, its lower edge (status bar, alarm-stop button) inside it; moved
#      back it grows again.
#   2. A saved place with 6 % of the window on a 1024x600 screen (Top=570): the window comes up
#      wholly on the screen.
# With PLOVENIX_SCREENSHOT_DIR set, pictures of both are left there.
#
#     monitors.sh <Plovenix>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool xprop xwininfo openbox xrandr
PROGRAM=$1
cat_asound() {
    cat >"$WORK/asound.conf" <<ASOUND
pcm.!default { type null }
ASOUND
    export ALSA_CONFIG_PATH="$WORK/asound.conf"
}

# The client area of window $1 as "x y width height" on the root window.
client_box() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^  Width:/ {w=$NF} /^  Height:/ {h=$NF} END {print x, y, w, h}'
}
# The window manager's frame around it: "left right top bottom".
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | awk -F' = ' '{gsub(/,/, ""); print $2}'; }
# True when window $1 with its frame lies wholly inside the rectangle X Y W H.
inside() {
    local x y w h l r t b
    read -r x y w h <<<"$(client_box "$1")"
    read -r l r t b <<<"$(frame_extents "$1")"
    ((x - ${l:-0} >= $2 && y - ${t:-0} >= $3 && x + w + ${r:-0} <= $2 + $4 && y + h + ${b:-0} <= $3 + $5))
}
shot() { [[ -n "${PLOVENIX_SCREENSHOT_DIR:-}" ]] && import -window root "$PLOVENIX_SCREENSHOT_DIR/$1.png" 2>/dev/null; }
rest() {  # lets the window come to rest after a move: the program fits it once it stops moving
    sleep 1.2
}

# --- 1. two monitors of different heights ---------------------------------------------------------
XVFB_SCREENS="-screen 0 2944x1080x24"
start_session "$PROGRAM"
cat_asound
xrandr --setmonitor tall 1920/508x1080/286+0+0 screen >/dev/null || fail "xrandr could not make the tall monitor"
xrandr --setmonitor short 1024/270x768/203+1920+0 none >/dev/null || fail "xrandr could not make the short monitor"
[[ $(xrandr --listmonitors | head -n1 | awk '{print $2}') == 2 ]] || fail "not two monitors: $(xrandr --listmonitors)"
start_openbox

NOW=$(time_base_now)
printf '[Form]\r\nLeft=100\r\nTop=20\r\n[Timer]\r\nRestore=1\r\n' >"$WORK/program/Plovenix.ini"
{
    printf '"Selected","0"\r\n'
    for i in $(seq 120); do printf '"T%s","0","0","0","%s","3600","3600","1","0","30","0","2","0"\r\n' "$i" "$NOW"; done
} >"$WORK/program/TimerRestore.dat"
start_program monitors
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
rest
read -r _ _ _ tall_height <<<"$(client_box "$MAIN")"
((tall_height > 768)) || fail "with 120 timers on the tall monitor the window is only $tall_height high"
inside "$MAIN" 0 0 1920 1080 || fail "the window is not wholly on the tall monitor: $(client_box "$MAIN")"

xdotool windowmove "$MAIN" $((1920 + 40)) 20
rest
shot monitors-short
inside "$MAIN" 1920 0 1024 768 ||
    fail "on the short monitor the window is not wholly inside it: $(client_box "$MAIN"), frame $(frame_extents "$MAIN")"
xdotool windowmove "$MAIN" 100 20
rest
read -r _ _ _ back_height <<<"$(client_box "$MAIN")"
((back_height == tall_height)) || fail "back on the tall monitor the window is $back_height high, not $tall_height"
kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "two monitors: ok"
end_session
trap - EXIT

# --- 2. a saved place with 6 % of the window on the screen -----------------------------------------
XVFB_SCREENS="-screen 0 1024x600x24"
PIDS=""
start_session "$PROGRAM"
cat_asound
start_openbox
printf '[Form]\r\nLeft=100\r\nTop=570\r\n' >"$WORK/program/Plovenix.ini"
start_program offscreen
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
rest
shot monitors-mostly-off
inside "$MAIN" 0 0 1024 600 || fail "the window saved at Top=570 is not wholly on the screen: $(client_box "$MAIN")"
read -r x _ _ _ <<<"$(client_box "$MAIN")"
((x >= 98 && x <= 110)) || fail "the window left its column: x = $x"
echo "mostly off the screen: ok"
echo "monitors: ok"
