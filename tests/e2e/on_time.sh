#!/usr/bin/env bash
# Never early, timed from outside: the first sound the real program writes to ALSA's file output,
# against the wall clock, on a private X server and session bus:
#   - a 10-second countdown started by a click on the seconds "+10" sounds first between 10.0 and
#     11.0 s after the click;
#   - one added by `--add 10s` sounds first between 10.0 and 11.0 s after the command;
#   - a time of day set about two minutes ahead (`--at`) sounds in its own second of the program's
#     clock. Nobody waits the two minutes: the program runs under libfaketime, whose offset is then
#     moved on so that its clock comes up to that time a few seconds later.
# Each start is made a known part of a second after a full second, so that the delay of the click's
# or command's way into the program cannot carry it into the next second.
#
#     on_time.sh <Plovenix> <locate_controls>
set -uo pipefail
HERE=$(dirname "$0")
source "$HERE/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool
FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
[[ -n "$FAKETIME_LIB" ]] || { echo "skipped: libfaketime not found"; exit 77; }
PROGRAM=$1
LOCATE=$2
start_session "$PROGRAM"
P="$WORK/program/Plovenix"
record_sound

locate_controls "$LOCATE" SpeedButton9
read -r PLUS10_X PLUS10_Y <<<"$(place SpeedButton9)"

# The program's clock is the wall clock plus the offset in this file (read again every second).
echo "+0" >"$WORK/faketime"
LD_PRELOAD="$FAKETIME_LIB" FAKETIME_TIMESTAMP_FILE="$WORK/faketime" FAKETIME_CACHE_DURATION=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$P" >"$WORK/program-main.log" 2>&1 &
LAST_PID=$!
PIDS="${PIDS:-} $LAST_PID"
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
sleep 1

# "<before> <after> <sound>" of a start made PHASE into a second by the command after it.
first_sound() { /usr/bin/python3 "$HERE/first_sound.py" "$WAV" "$@"; }
# Whether $2 - $1 lies in [$3, $4).
within() { /usr/bin/python3 -c "import sys; d = $2 - $1; sys.exit(0 if $3 <= d < $4 else 1)"; }
seconds() { /usr/bin/python3 -c "print('%.3f' % ($2 - $1))"; }
# Stops the alarm and waits until the output has been still for half a second.
silence() {
    "$P" --stop || fail "--stop: exit $?"
    local last=-1 now
    for _ in $(seq 40); do
        now=$(sound_size)
        [[ $now == "$last" ]] && return 0
        last=$now
        sleep 0.5
    done
    fail "the alarm goes on after --stop"
}

# 1. A click on "+10" (the seconds row), 0.35 s into a second.
read -r BEFORE AFTER SOUND <<<"$(first_sound 0.35 14 -- xdotool mousemove --window "$MAIN" "$PLUS10_X" "$PLUS10_Y" click 1)"
[[ $SOUND != none ]] || fail "no sound after the click on \"+10\""
CLICK="$(seconds "$BEFORE" "$SOUND") s after the click"
within "$BEFORE" "$SOUND" 10.0 99 || fail "the click-started countdown sounded early: $CLICK"
within "$AFTER" "$SOUND" -99 11.0 || fail "the click-started countdown sounded a second late or more: $CLICK"
silence

# 2. --add 10s, sent 0.2 s into a second (the command takes its time to start and reach the program).
read -r BEFORE AFTER SOUND <<<"$(first_sound 0.2 14 -- "$P" --add 10s)"
[[ $SOUND != none ]] || fail "no sound after --add 10s"
ADD="$(seconds "$BEFORE" "$SOUND") s after the command ($(seconds "$AFTER" "$SOUND") s after its answer)"
within "$BEFORE" "$SOUND" 10.0 99 || fail "the countdown of --add 10s sounded early: $ADD"
within "$AFTER" "$SOUND" -99 11.0 || fail "the countdown of --add 10s sounded a second late or more: $ADD"
silence

# 3. A time of day at the start of the minute after next (one to two minutes ahead).
read -r TARGET HHMM <<<"$(/usr/bin/python3 -c '
import time
t = (int(time.time()) + 120) // 60 * 60
print(t, time.strftime("%H:%M", time.localtime(t)))')"
"$P" --at "$HHMM" || fail "--at $HHMM: exit $?"
QUIET=$(sound_size)
# The program's clock is moved on to 2.5 s before that time: half a second into a second, the offset
# takes the clock to its second TARGET - 3 + 0.5, and the file is read again within a second.
read -r OFFSET <<<"$(/usr/bin/python3 -c '
import time
while time.time() % 1 < 0.45 or time.time() % 1 > 0.55: time.sleep(0.01)
print('"$TARGET"' - int(time.time()) - 3)')"
read -r BEFORE AFTER SOUND <<<"$(first_sound -1 8 -- sh -c "echo +$OFFSET >'$WORK/faketime'")"
[[ $SOUND != none ]] || fail "no sound for the time of day $HHMM"
(($(sound_size) > QUIET)) || fail "no sound for the time of day $HHMM"
AT="$(seconds "$TARGET" "$SOUND + $OFFSET") s into $HHMM:00 on the program's clock"
within "$TARGET" "$SOUND + $OFFSET" 0.0 1.0 || fail "the time of day did not sound in its own second: $AT"

kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "on_time: ok (click: $CLICK; --add: $ADD; --at: $AT)"
