#!/usr/bin/env bash
# A sound output that ends while an alarm plays: ALSA's default writes into a pipe whose reader
# leaves after 200 000 bytes. The program must not die of the broken pipe (SIGPIPE); it tells the
# user there is no sound and goes on.
#
#     sound_sink_closes.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool
PROGRAM=$1
LOCATE=$2
start_session "$PROGRAM"

cat >"$WORK/asound.conf" <<ASOUND
pcm.!default {
    type file
    slave.pcm "null"
    file "| head -c 200000 > /dev/null"
    format "raw"
}
ASOUND
export ALSA_CONFIG_PATH="$WORK/asound.conf"

locate_controls "$LOCATE" SpeedButton10
read -r PLUS5_X PLUS5_Y <<<"$(place SpeedButton10)"

start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
sleep 1
xdotool mousemove --window "$MAIN" "$PLUS5_X" "$PLUS5_Y" click 1
# The time-up comes 5 s later; 200 000 bytes last about 2 s of sound. 10 s after it the program
# still runs and has said that there is no sound.
sleep 15
kill -0 "$LAST_PID" 2>/dev/null || { wait "$LAST_PID"; fail "the program ended (status $?)"; }
grep -q '音を鳴らせません: ' "$WORK/program-main.log" || fail "no notice that the sound stopped"
echo "sound_sink_closes: ok ($(grep -o '音を鳴らせません: .*' "$WORK/program-main.log" | head -n1))"
