#!/usr/bin/env bash
# The forced display under a real window manager (openbox): a countdown started by a click ends while
# another window covers the main window; the main window then lies above it in the window manager's
# stacking order, has _NET_WM_STATE_ABOVE and is still the same X window (its task-bar entry stays).
# The stop button takes the state away; the window stays shown and keeps its id.
#
#     forced_display_wm.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool xprop xwininfo xmessage openbox
PROGRAM=$1
LOCATE=$2
start_session "$PROGRAM"

COUNTDOWN=10  # the "+10" button of the seconds row

# No sound card is needed: ALSA's default device swallows the samples.
cat >"$WORK/asound.conf" <<ASOUND
pcm.!default { type null }
ASOUND
export ALSA_CONFIG_PATH="$WORK/asound.conf"

locate_controls "$LOCATE" SpeedButton9 SpB_Stop
read -r PLUS10_X PLUS10_Y <<<"$(place SpeedButton9)"
read -r STOP_X STOP_Y <<<"$(place SpB_Stop)"

openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
PIDS="${PIDS:-} $!"
for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

# The managed windows from bottom to top, as the window manager stacks them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-f]*'; }
# True when client window $1 lies above client window $2.
above() { lies_above stacking "$1" "$2"; }

start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
sleep 0.5
on_top "$MAIN" && fail "the main window is top-most before any timer ended"

xdotool mousemove --window "$MAIN" "$PLUS10_X" "$PLUS10_Y" click 1
xmessage -geometry 900x700+0+0 "covering the timer" &
PIDS="${PIDS:-} $!"
COVER=$(wait_window xmessage 5) || fail "the covering window did not appear"
xdotool windowactivate "$COVER" 2>/dev/null
xdotool windowraise "$COVER" 2>/dev/null
sleep 0.5
above "$COVER" "$MAIN" || fail "the covering window is not above the main window (cover $COVER, main $MAIN, stack $(stacking | tr "\n" " "))"

# The time-up: above the cover, top-most, the same window.
for _ in $(seq $(((COUNTDOWN + 5) * 5))); do
    on_top "$MAIN" && above "$MAIN" "$COVER" && break
    sleep 0.2
done
on_top "$MAIN" || fail "the main window is not top-most after the time-up"
above "$MAIN" "$COVER" || fail "the main window is not above the covering window after the time-up"
viewable "$MAIN" || fail "the main window is not viewable after the time-up"
[[ "$(windows_titled "$MAIN_TITLE" | head -n1)" == "$MAIN" ]] || fail "the main window changed its X window"
stacking | grep -qi "$(printf '0x%x' "$MAIN")" || fail "the window manager no longer lists the main window"

# The stop button ends the state; the window stays, the same one.
xdotool mousemove --window "$MAIN" "$STOP_X" "$STOP_Y" click 1
for _ in $(seq 25); do
    on_top "$MAIN" || break
    sleep 0.2
done
on_top "$MAIN" && fail "still top-most after the stop button"
viewable "$MAIN" || fail "the main window is not viewable after the stop button"
[[ "$(windows_titled "$MAIN_TITLE" | head -n1)" == "$MAIN" ]] || fail "the main window changed its X window"

kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "forced_display_wm: ok"
