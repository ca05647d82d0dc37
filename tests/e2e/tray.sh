#!/usr/bin/env bash
# Living in the task tray, with the real program on a private X server and a tray host:
# the icon docks; hiding leaves no main window on screen; a countdown that ends while hidden
# brings the window back top-most; Ctrl+Alt held and a click on the icon bring it back too.
# With PLOVENIX_SCREENSHOT_DIR set, pictures of the window and of the tray tip are left there.
#
#     tray.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool trayer xprop xwininfo
LOCATE=$2
start_session "$1"


# Where the controls are, from a window made on this very X server (same fonts, same menu height).
locate_controls "$LOCATE" SpeedButton10 SpeedButton8 SpB_Stop SpB_Min Image_AnalogClock SpB_Min2
read -r -a SECONDS_PLUS5 <<<"$(place SpeedButton10)"   # "+5" of the seconds row: a 5-second countdown
read -r -a SECONDS_PLUS30 <<<"$(place SpeedButton8)"   # "+30" of the seconds row
read -r -a STOP_BUTTON <<<"$(place SpB_Stop)"          # "アラーム音の停止 / 強制表示の解除"
read -r -a HIDE_BUTTON <<<"$(place SpB_Min)"           # "画面の非表示"
read -r -a CLOCK <<<"$(place Image_AnalogClock)"       # the analog clock lying on it
read -r -a HIDE_BUTTON2 <<<"$(place SpB_Min2)"         # the small hide button

# The main window changes its X window when it becomes or stops being top-most: always look it up.
main_window() { windows_titled "$MAIN_TITLE" | head -n1; }

click_in_main() {
    local id
    id=$(main_window) || true
    [[ -n "$id" ]] || fail "no main window to click in"
    xdotool mousemove --window "$id" "$1" "$2" click 1
    sleep 0.4
}

# Waits up to $2 seconds until `$1` succeeds.
wait_for() {
    for _ in $(seq $(( $2 * 5 ))); do
        eval "$1" && return 0
        sleep 0.2
    done
    return 1
}

main_shown() { [[ -n "$(main_window)" ]]; }
main_gone() { [[ -z "$(main_window)" ]]; }
main_on_top() {
    local id
    id=$(main_window)
    [[ -n "$id" ]] && xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE
}

# The tray host: a panel at the bottom right of the screen.
trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 --transparent false \
    --tint 0xc0c0c0 >"$WORK/trayer.log" 2>&1 &
PIDS="${PIDS:-} $!"
panel_id() { xwininfo -root -tree 2>/dev/null | awk '/"panel": \("panel" "trayer"\)/ {print $1; exit}'; }
wait_for '[[ -n "$(panel_id)" ]]' 20 || fail "the tray host did not start"
PANEL=$(panel_id)

start_program main
wait_window "$MAIN_TITLE" 20 >/dev/null || fail "no main window"

# 1. The icon docks in the tray host.
icon_id() { xwininfo -tree -id "$PANEL" 2>/dev/null | awk '/"Plovenix": \("Plovenix"/ {print $1; exit}'; }
wait_for '[[ -n "$(icon_id)" ]]' 20 || fail "the tray icon did not dock"
ICON=$(icon_id)
read -r ICON_X ICON_Y < <(xwininfo -id "$ICON" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width/ {w=$NF} /Height/ {h=$NF} END {print x + int(w / 2), y + int(h / 2)}')

# 2. A countdown of five seconds, then hiding: no main window on screen, the program runs on.
click_in_main "${SECONDS_PLUS5[@]}"
COMEBACK=10
if [[ -n "${PLOVENIX_SCREENSHOT_DIR:-}" ]]; then
    # Time enough for the pictures before the window hides.
    click_in_main "${SECONDS_PLUS30[@]}"
    COMEBACK=40
    sleep 1.2  # the clock face is drawn at the next processed second
    mkdir -p "$PLOVENIX_SCREENSHOT_DIR"
    import -window "$(main_window)" "$PLOVENIX_SCREENSHOT_DIR/main-window-clock.png"
    # The tip shows the least time left while the pointer rests on the icon.
    xdotool mousemove $((ICON_X - 2)) $((ICON_Y - 2)) sleep 0.3 mousemove "$ICON_X" "$ICON_Y"
    sleep 2
    import -window root -crop 420x96+604+672 "$PLOVENIX_SCREENSHOT_DIR/tray.png"
    xdotool mousemove 10 700
fi
click_in_main "${HIDE_BUTTON[@]}"
wait_for main_gone 5 || fail "the main window is still on screen after 画面の非表示"
kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended when hidden"

# 3. The countdown ends while hidden: the window comes back by itself, top-most.
wait_for main_shown $COMEBACK || fail "the window did not come back when its countdown ended"
wait_for main_on_top 5 || fail "the window came back, but not top-most"

# 4. The stop button ends the forced display; the clock hides again; Ctrl+Alt brings it back.
click_in_main "${STOP_BUTTON[@]}"
wait_for '! main_on_top' 5 || fail "still top-most after the stop button"
click_in_main "${CLOCK[@]}"
wait_for main_gone 5 || fail "a click on the clock did not hide the window"
sleep 1
main_gone || fail "the hidden window came back by itself"
xdotool keydown ctrl+alt
wait_for main_shown 5
shown=$?
xdotool keyup ctrl+alt
[[ $shown == 0 ]] || fail "Ctrl+Alt did not bring the window back"
wait_for main_on_top 5 || fail "Ctrl+Alt brought the window back, but not top-most"

# 5. The small hide button, then a click on the tray icon.
click_in_main "${STOP_BUTTON[@]}"
click_in_main "${HIDE_BUTTON2[@]}"
wait_for main_gone 5 || fail "the small hide button did not hide the window"
xdotool mousemove "$ICON_X" "$ICON_Y" click 1
wait_for main_shown 5 || fail "a click on the tray icon did not bring the window back"
wait_for main_on_top 5 || fail "the tray click brought the window back, but not top-most"

kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "tray: ok"
