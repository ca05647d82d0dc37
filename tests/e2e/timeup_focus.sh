#!/usr/bin/env bash
# A time-up under openbox while the user types into another program: the keys stay there. The
# typing includes Ctrl+S ("保存" writes Timer.dat), Ctrl+L ("読み込み" replaces the timers) and
# arrows (they move the selected tab); none of them may reach the timer window. Afterwards the
# window is above the others and viewable, the typing program still has the focus, Timer.dat
# was never written and the long timer still runs (seen in the restore file the program keeps).
#
#     timeup_focus.sh <Plovenix> <locate_controls> <key_sink>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool xprop xwininfo openbox
PROGRAM=$1
SINK_PROGRAM=$3
start_session "$PROGRAM"

cat >"$WORK/asound.conf" <<ASOUND
pcm.!default { type null }
ASOUND
export ALSA_CONFIG_PATH="$WORK/asound.conf"

# Two timers brought back at start: "Short" ends in 20 seconds, "Long" runs for 10 minutes.
NOW=$(time_base_now)
printf '[Timer]\r\nRestore=1\r\n' >"$WORK/program/Plovenix.ini"
printf '"Selected","1"\r\n"Short","0","0","0","%s","20","20","1","0","30","0","2","0"\r\n"Long","0","0","0","%s","600","600","1","0","30","0","2","0"\r\n' \
    "$NOW" "$NOW" >"$WORK/program/TimerRestore.dat"

start_openbox
start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"

"$SINK_PROGRAM" "$WORK/typed.txt" >"$WORK/program-sink.log" 2>&1 &
PIDS="${PIDS:-} $!"
SINK=$(wait_window "key sink" 10) || fail "the typing window did not appear"
xdotool windowactivate --sync "$SINK" 2>/dev/null
sleep 0.3
[[ $(xdotool getactivewindow 2>/dev/null) == "$SINK" ]] || fail "the typing window did not get the focus"

# Typing until a second after the time-up.
on_top "$MAIN" && fail "the time-up came before the typing began: the machine is too slow for this test"
ended=0
for _ in $(seq 300); do
    xdotool type --delay 20 "ab"
    xdotool key ctrl+s ctrl+l Right Left Right
    if on_top "$MAIN"; then
        ended=$((ended + 1))
        ((ended >= 5)) && break
    fi
    sleep 0.05
done
on_top "$MAIN" || fail "no time-up within the wait"
viewable "$MAIN" || fail "the main window is not viewable after the time-up"
sleep 0.5

active=$(xdotool getactivewindow 2>/dev/null)
[[ "$active" == "$SINK" ]] || fail "the focus moved from the typing window ($SINK) to $active"
[[ -e "$WORK/program/Timer.dat" ]] && fail "Timer.dat was written: a typed Ctrl+S reached the timers"
# The typing window got the keys, the ones that would harm the timers too.
[[ $(grep -c '^Ctrl+S$' "$WORK/typed.txt") -ge 10 ]] || fail "the typing did not arrive in the typing window: $(sort "$WORK/typed.txt" | uniq -c | tr "\n" " ")"
grep -q '^Ctrl+L$' "$WORK/typed.txt" || fail "Ctrl+L did not arrive in the typing window"
# Typed after the time-up, still arriving there.
before=$(grep -c '^Z$' "$WORK/typed.txt")
xdotool type --delay 20 "zz"
sleep 0.3
[[ $(grep -c '^Z$' "$WORK/typed.txt") -eq $((before + 2)) ]] || fail "keys typed after the time-up did not reach the typing window"
[[ "$(windows_titled "$MAIN_TITLE" | head -n1)" == "$MAIN" ]] || fail "the main window changed its X window"

# Both timers are still there; Long still runs. The restore file follows every change at once.
sleep 1.2
grep -q '^"Long","0","0","0","[0-9]*","600","[0-9]*","1",' "$WORK/program/TimerRestore.dat" ||
    { cat "$WORK/program/TimerRestore.dat"; fail "the long timer no longer runs"; }
grep -q '^"Short",' "$WORK/program/TimerRestore.dat" || fail "the short timer is gone"
[[ $(grep -c '^"' "$WORK/program/TimerRestore.dat") -eq 3 ]] || fail "the list of timers changed"

kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "timeup_focus: ok"
