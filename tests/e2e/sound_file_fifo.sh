#!/usr/bin/env bash
# Sound files that are no files, with the real program on a private X server and session bus. Four
# running timers come back from the restore file:
#   A (type 12, due first): File1 is a named pipe with no writer;
#   C (type 13): File2 is a good WAV, read at the start, then swapped for a named pipe;
#   B (type 2, built-in, due later);
#   D (type 14): there is no File3.
# Every time-up sounds (the fallback beep of 2000 Hz for A), every unplayable one is told on the error
# output with its reason, the bus answers within a second after each, B rings, and --quit ends the
# process: nothing waits on a pipe.
#
#     sound_file_fifo.sh <Plovenix>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool sox timeout
start_session "$1"
P="$WORK/program/Plovenix"
record_sound

PIPE1="$WORK/pipe1.wav"
GOOD="$WORK/good.wav"
mkfifo "$PIPE1"
sox -n -r 48000 -c 1 -b 16 "$GOOD" synth 1 sine 700 vol 0.5 || fail "sox could not make the sound file"
printf '[Timer]\r\nRestore=1\r\n[AlarmFiles]\r\nFile1=%s\r\nFile2=%s\r\n' "$PIPE1" "$GOOD" >"$WORK/program/Plovenix.ini"
now=$(time_base_now)
line() { printf '"%s","0","0","0","%s","%s","%s","1","0","10","0","%s","0"\r\n' "$1" "$now" "$2" "$2" "$3"; }
{
    printf '"Selected","0"\r\n'
    line A 5 12
    line C 8 13
    line B 11 2
    line D 14 14
} >"$WORK/program/TimerRestore.dat"
start=$(date +%s)

start_program main
MAIN_PID=$LAST_PID
wait_window "$MAIN_TITLE" 20 >/dev/null || fail "no main window"
# C's file has been read by now; a named pipe takes its place.
sleep 2
rm -f "$GOOD" && mkfifo "$GOOD"

# The bus answers within a second, and the timer is in the state expected.
state_of() {
    local list
    list=$(timeout 1 "$P" --list) || fail "$1: the bus did not answer within a second (exit $?)"
    awk -F'\t' -v t="$1" '$2 == t {print $4}' <<<"$list"
}
# Waits until second $1 after the start has passed, plus a margin.
until_second() { while (($(date +%s) < start + $1)); do sleep 0.2; done; sleep 1.5; }

until_second 5
[[ $(state_of A) == timeup ]] || fail "A did not come due"
(($(sound_size) > 2000)) || fail "A's time-up made no sound"
freq=$(/usr/bin/python3 - "$WAV" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()[44:]
s = struct.unpack('<%dh' % (len(data) // 2), data[:len(data) // 2 * 2])
loud = [i for i, v in enumerate(s) if abs(v) > 300]
part = s[loud[0]:loud[0] + 1920] if loud else []
print(round(sum(1 for i in range(1, len(part)) if (part[i - 1] < 0) != (part[i] < 0)) / 2 / (len(part) / 48000.0)) if part else 0)
PY
)
((freq > 1900 && freq < 2100)) || fail "A's time-up played $freq Hz, not the fallback's 2000 Hz"
until_second 8
[[ $(state_of C) == timeup ]] || fail "C did not come due"
until_second 11
[[ $(state_of B) == timeup ]] || fail "B, due after the pipes, did not ring"
until_second 14
[[ $(state_of D) == timeup ]] || fail "D did not come due"

log="$WORK/program-main.log"
grep -q "音を鳴らせません: $PIPE1: 通常のファイルではありません (a named pipe)" "$log" || fail "A's pipe was not told"
grep -q "音を鳴らせません: $GOOD: 通常のファイルではありません (a named pipe)" "$log" || fail "C's swapped-in pipe was not told"
grep -q "音を鳴らせません: File3: 一覧のこの番号に音声ファイルがありません" "$log" || fail "D's missing file was not told"

timeout 5 "$P" --quit 2>"$WORK/err" || fail "--quit: exit $?, $(cat "$WORK/err")"
wait_end "$MAIN_PID" || fail "the process still runs after --quit"
echo "sound_file_fifo: ok"
