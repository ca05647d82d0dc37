#!/usr/bin/env bash
# No tray host and a sound device that cannot be opened: every time-up still tells the user, in a
# box of its own in front of the main window (drawn, with its text), while the program and its
# timers go on. Two countdowns end one after the other; each brings the box.
#
#     no_sound_no_tray.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool xwininfo import convert
PROGRAM=$1
LOCATE=$2
start_session "$PROGRAM"

cat >"$WORK/asound.conf" <<ASOUND
pcm.!default { type hw card 97 }
ASOUND
export ALSA_CONFIG_PATH="$WORK/asound.conf"

locate_controls "$LOCATE" SpeedButton10 SpB_Stop
read -r PLUS5_X PLUS5_Y <<<"$(place SpeedButton10)"
read -r STOP_X STOP_Y <<<"$(place SpB_Stop)"

told() { grep -c '音を鳴らせません: ' "$WORK/program-main.log"; }

# The notice box: the program's window titled just "Plovenix", shown, with text drawn in it (dark
# pixels on its face).
notice_box() { windows_titled 'Plovenix' | head -n1; }
check_box() {
    local box=$1 round=$2 dark
    xwininfo -id "$box" | grep -q 'Map State: IsViewable' || fail "$round: the box is not on screen"
    import -window "$box" "$WORK/box-$round.png" 2>/dev/null || fail "$round: the box could not be captured"
    dark=$(convert "$WORK/box-$round.png" -colorspace gray -threshold 35% -negate -format '%[fx:mean*w*h]' info:)
    [[ ${dark%.*} -gt 200 ]] || fail "$round: the box shows no text ($dark dark pixels)"
}

start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
sleep 1

for round in 1 2; do
    xdotool mousemove --window "$MAIN" "$PLUS5_X" "$PLUS5_Y" click 1
    BOX=
    for _ in $(seq 60); do
        BOX=$(notice_box)
        [[ -n "$BOX" ]] && break
        sleep 0.2
    done
    [[ -n "$BOX" ]] || fail "$round: no box after the time-up"
    [[ $(told) == "$round" ]] || fail "$round: the notice was given $(told) times"
    check_box "$BOX" "$round"
    if [[ -n "${PLOVENIX_SCREENSHOT_DIR:-}" && $round == 1 ]]; then
        import -window root "$PLOVENIX_SCREENSHOT_DIR/no_sound_no_tray.png"
    fi
    kill -0 "$LAST_PID" 2>/dev/null || fail "$round: the program ended"
    # The alarm is stopped in the window (the box blocks nothing), then the box is closed.
    xdotool mousemove --window "$MAIN" "$STOP_X" "$STOP_Y" click 1
    xdotool windowfocus --sync "$BOX" 2>/dev/null
    xdotool key --clearmodifiers Return
    for _ in $(seq 25); do
        [[ -z "$(notice_box)" ]] && break
        sleep 0.2
    done
    [[ -z "$(notice_box)" ]] || fail "$round: the box did not close"
done
echo "no_sound_no_tray: ok"
