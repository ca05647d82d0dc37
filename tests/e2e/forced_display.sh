#!/usr/bin/env bash
# The forced display with the real program on a private X server without a window manager: a
# countdown started by a real click ends while another window covers the main window; the main
# window is then raised above it and marked top-most, and the alarm sound begins within a second
# of the due time. The stop button takes the top-most mark away and leaves the window shown.
# The sound goes into a WAV file: ALSA's default device is a file device over the null device.
#
#     forced_display.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool xprop xwininfo xmessage
PROGRAM=$1
LOCATE=$2
start_session "$PROGRAM"

COUNTDOWN=10  # seconds of the "+10" button of the seconds row

WAV="$WORK/alarm.wav"
cat >"$WORK/asound.conf" <<EOF
pcm.!default {
    type file
    slave.pcm { type null }
    file "$WAV"
    format "wav"
}
EOF
export ALSA_CONFIG_PATH="$WORK/asound.conf"

locate_controls "$LOCATE" SpeedButton9 SpB_Stop
read -r PLUS10_X PLUS10_Y <<<"$(place SpeedButton9)"
read -r STOP_X STOP_Y <<<"$(place SpB_Stop)"

main_window() { windows_titled "$MAIN_TITLE" | head -n1; }
# The root's children from the bottom of the stack to the top (XQueryTree's order).
stack() { xwininfo -root -children 2>/dev/null | awk '/^     0x/ {print $1}' | tac; }
# True when window $1 lies above window $2 in the stacking order.
above() { lies_above stack "$1" "$2"; }
now() { date +%s.%N; }

start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
FIRST_ID=$MAIN
sleep 0.5
on_top "$MAIN" && fail "the main window is top-most before any timer ended"

# 1. A real click on "+10" of the seconds row starts the countdown.
BEFORE_CLICK=$(now)
xdotool mousemove --window "$MAIN" "$PLUS10_X" "$PLUS10_Y" click 1
AFTER_CLICK=$(now)

# 2. Another window covers the main window while the countdown runs.
xmessage -geometry 900x700+0+0 "covering the timer" &
COVER_PID=$!
PIDS="${PIDS:-} $COVER_PID"
COVER=$(wait_window xmessage 5) || fail "the covering window did not appear"
sleep 0.3
above "$COVER" "$(main_window)" || fail "the covering window is not above the main window"
on_top "$(main_window)" && fail "the main window became top-most before its countdown ended"

# 3. The alarm sound begins: the WAV file receives its first samples.
SOUND_AT=
for _ in $(seq $(((COUNTDOWN + 5) * 50))); do
    if [[ -f "$WAV" ]] && (($(stat -c %s "$WAV") > 1000)); then
        SOUND_AT=$(now)
        break
    fi
    sleep 0.02
done
[[ -n "$SOUND_AT" ]] || fail "no alarm sound within $((COUNTDOWN + 5)) seconds of the click"
# The run starts at the engine's current second (rounded to the nearest whole second), the tick
# looks twice a second: the due time lies within a second of click + countdown.
awk -v s="$SOUND_AT" -v b="$BEFORE_CLICK" -v a="$AFTER_CLICK" -v n="$COUNTDOWN" \
    'BEGIN { exit !(s >= b + n - 1.0 && s <= a + n + 1.0) }' ||
    fail "the sound began $(awk -v s="$SOUND_AT" -v b="$BEFORE_CLICK" -v n="$COUNTDOWN" \
        'BEGIN { printf "%.2f", s - b - n }') s away from the due time"

# 4. The window is raised above the covering window and top-most.
for _ in $(seq 25); do
    MAIN=$(main_window)
    [[ -n "$MAIN" ]] && on_top "$MAIN" && above "$MAIN" "$COVER" && break
    sleep 0.2
done
[[ -n "$MAIN" ]] || fail "no main window after the time-up"
on_top "$MAIN" || fail "the main window is not top-most after the time-up"
above "$MAIN" "$COVER" || fail "the main window was not raised above the covering window"
viewable "$MAIN" || fail "the main window is not viewable after the time-up"
[[ "$MAIN" == "$FIRST_ID" ]] || fail "the main window changed its X window at the time-up"

# 5. The stop button ends the forced display; the window stays on screen.
xdotool mousemove --window "$MAIN" "$STOP_X" "$STOP_Y" click 1
for _ in $(seq 25); do
    MAIN=$(main_window)
    [[ -n "$MAIN" ]] && ! on_top "$MAIN" && break
    sleep 0.2
done
[[ -n "$MAIN" ]] || fail "the main window disappeared after the stop button"
on_top "$MAIN" && fail "still top-most after the stop button"
viewable "$MAIN" || fail "the main window is not viewable after the stop button"
[[ "$MAIN" == "$FIRST_ID" ]] || fail "the main window changed its X window at the stop button"

kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "forced_display: ok (sound $(awk -v s="$SOUND_AT" -v b="$BEFORE_CLICK" -v n="$COUNTDOWN" \
    'BEGIN { printf "%+.2f", s - b - n }') s from click + ${COUNTDOWN} s)"
