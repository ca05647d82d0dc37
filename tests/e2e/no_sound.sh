#!/usr/bin/env bash
# A time-up with a sound device that cannot be opened: ALSA's default points at a card that does not
# exist. The main window still comes forward, the tray icon shows the no-sound message with the reason,
# the message is written to the program's error output, and the program keeps running.
#
#     no_sound.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool trayer xprop xwininfo
PROGRAM=$1
LOCATE=$2
start_session "$PROGRAM"

COUNTDOWN=5  # the "+5" button of the seconds row

cat >"$WORK/asound.conf" <<ASOUND
pcm.!default { type hw card 97 }
ASOUND
export ALSA_CONFIG_PATH="$WORK/asound.conf"

locate_controls "$LOCATE" SpeedButton10 SpB_Stop
read -r PLUS5_X PLUS5_Y <<<"$(place SpeedButton10)"

trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 --transparent false \
    --tint 0xc0c0c0 >"$WORK/trayer.log" 2>&1 &
PIDS="${PIDS:-} $!"

# The top-level windows of the program, one id a line.
program_windows() { xdotool search --onlyvisible --class Plovenix 2>/dev/null | sort; }

start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
sleep 1
BEFORE=$(program_windows)
xdotool mousemove --window "$MAIN" "$PLUS5_X" "$PLUS5_Y" click 1

# The message comes within a couple of seconds of the time-up.
TOLD=
for _ in $(seq $(((COUNTDOWN + 6) * 5))); do
    if grep -q '音を鳴らせません: ' "$WORK/program-main.log"; then
        TOLD=1
        break
    fi
    sleep 0.2
done
[[ -n "$TOLD" ]] || fail "no no-sound message after the time-up"
grep '音を鳴らせません: ' "$WORK/program-main.log" | grep -q '"default"' || fail "the message gives no reason"
[[ $(grep -c '音を鳴らせません: ' "$WORK/program-main.log") == 1 ]] || fail "the message came more than once"

# The tray's message balloon: a new window of the program besides the main window.
BALLOON=
for _ in $(seq 15); do
    BALLOON=$(comm -13 <(echo "$BEFORE") <(program_windows) | head -n1)
    [[ -n "$BALLOON" ]] && break
    sleep 0.2
done
[[ -n "$BALLOON" ]] || fail "the tray icon showed no message"
if [[ -n "${PLOVENIX_SCREENSHOT_DIR:-}" ]]; then import -window root "$PLOVENIX_SCREENSHOT_DIR/no_sound.png"; fi
xprop -id "$MAIN" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE || fail "the main window is not top-most"

sleep 2
kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "no_sound: ok ($(grep -o '音を鳴らせません: .*' "$WORK/program-main.log" | head -n1))"
