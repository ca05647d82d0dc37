#!/usr/bin/env bash
# A sound file of the user's as the alarm sound, with the real program and ALSA's file output: the
# file (a 1000 Hz sine made by sox, in a folder with a non-ASCII name) is in the list of "Plovenix.ini",
# chosen in the alarm list by keyboard, and a countdown started by a click ends with the file's tone
# in the WAV. Then the file is deleted and the next time-up rings the built-in sound (2000 Hz) and
# tells the user which file could not be played and why.
#
#     sound_file.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool xprop xwininfo sox
PROGRAM=$1
LOCATE=$2
start_session "$PROGRAM"

COUNTDOWN=5  # the "+5" button of the seconds row

SOUNDS="$WORK/アラーム音"
mkdir -p "$SOUNDS"
TONE="$SOUNDS/ピアノ 1000Hz.wav"
sox -n -r 44100 -c 2 -b 16 "$TONE" synth 3 sine 1000 vol 0.5 || fail "sox could not make the sound file"
printf '[AlarmFiles]\r\nFile1=%s\r\n' "$TONE" >"$WORK/program/Plovenix.ini"

WAV="$WORK/alarm.wav"
cat >"$WORK/asound.conf" <<ASOUND
pcm.!default {
    type file
    slave.pcm { type null }
    file "$WAV"
    format "wav"
}
ASOUND
export ALSA_CONFIG_PATH="$WORK/asound.conf"

locate_controls "$LOCATE" SpeedButton10 SpB_Stop Comb_Alam
read -r PLUS5_X PLUS5_Y <<<"$(place SpeedButton10)"
read -r STOP_X STOP_Y <<<"$(place SpB_Stop)"
read -r ALARM_X ALARM_Y <<<"$(place Comb_Alam)"

# Frequency and peak of the sound in the WAV from byte $1 on: "<Hz> <peak>" of its first 40 ms of sound
# (or, with "last", of the 40 ms before its last sound ends).
analyse() {
    /usr/bin/python3 - "$WAV" "$1" "${2:-first}" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
start = max(int(sys.argv[2]), 44)
n = (len(data) - start) // 2
s = struct.unpack('<%dh' % n, data[start:start + 2 * n])
loud = [i for i, v in enumerate(s) if abs(v) > 300]
if not loud:
    print("0 0")
    sys.exit()
# 40 ms at 48 kHz. The output writes nothing while the player is idle, so one sound's samples can
# follow the previous one's without a gap in the file: "last" takes the 40 ms before the last sound
# ends (a beep followed by its written rests of silence).
a = loud[0] if sys.argv[3] != "last" else max(loud[-1] - 1920, 0)
b = min(a + 1920, n)
part = s[a:b]
cross = sum(1 for i in range(1, len(part)) if (part[i - 1] < 0) != (part[i] < 0))
print("%d %d" % (round(cross / 2 / (len(part) / 48000.0)), max(abs(v) for v in s)))
PY
}

# Waits until the WAV has grown by more than 20 000 bytes beyond $1.
wait_sound() {
    for _ in $(seq $(((COUNTDOWN + 5) * 10))); do
        [[ -f "$WAV" ]] && (($(stat -c %s "$WAV") > $1 + 20000)) && return 0
        sleep 0.1
    done
    return 1
}

start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
sleep 1

# Waiting, the program has loaded no sound library, no image format and no font but the two IPA
# faces it draws in.
MAPS=$(awk 'NF >= 6 {print $6}' "/proc/$LAST_PID/maps" | sort -u)
for lib in libasound libsndfile libblkid; do
    grep -q "/$lib" <<<"$MAPS" && fail "$lib is loaded before it is needed"
done
FONTS=$(grep -Ei '\.(ttf|ttc|otf|pfb)$' <<<"$MAPS" | xargs -rn1 basename | sort | tr '\n' ' ')
[[ "$FONTS" == "ipag.ttf ipagp.ttf " ]] || fail "fonts loaded at start: $FONTS (expected ipag.ttf ipagp.ttf)"
FORMATS=$(grep '/imageformats/' <<<"$MAPS" | xargs -rn1 basename | tr '\n' ' ')
[[ -z "$FORMATS" ]] || fail "image format plugins loaded at start: $FORMATS"

# 1. The alarm list: the popup opens on the timer's sound (type 2); ten steps down is the file.
xdotool mousemove --window "$MAIN" "$ALARM_X" "$ALARM_Y" click 1
sleep 0.5
for _ in $(seq 10); do xdotool key Down; done
if [[ -n "${PLOVENIX_SCREENSHOT_DIR:-}" ]]; then import -window root "$PLOVENIX_SCREENSHOT_DIR/sound_file_list.png"; fi
xdotool key Return
sleep 0.5
xdotool mousemove --window "$MAIN" "$PLUS5_X" "$PLUS5_Y" click 1
wait_sound 0 || fail "no alarm sound after the time-up"
sleep 1
read -r HZ PEAK <<<"$(analyse 0)"
((HZ >= 980 && HZ <= 1020)) || fail "the alarm sounded at $HZ Hz, not the file's 1000 Hz"
((PEAK >= 15000)) || fail "the file's tone peaked at only $PEAK"
grep -q '音を鳴らせません' "$WORK/program-main.log" && fail "a no-sound notice for a file that plays"
grep -q '/libasound' "/proc/$LAST_PID/maps" || fail "the sound played without the sound library loaded"

xdotool mousemove --window "$MAIN" "$STOP_X" "$STOP_Y" click 1
sleep 1.5

# 2. The file is deleted; the next time-up rings the built-in sound and says why.
rm -f "$TONE"
SIZE=$(stat -c %s "$WAV")
xdotool mousemove --window "$MAIN" "$PLUS5_X" "$PLUS5_Y" click 1
TOLD=
for _ in $(seq $(((COUNTDOWN + 6) * 5))); do
    if grep -q '音を鳴らせません: ' "$WORK/program-main.log"; then
        TOLD=1
        break
    fi
    sleep 0.2
done
[[ -n "$TOLD" ]] || fail "no notice for the deleted file"
grep '音を鳴らせません: ' "$WORK/program-main.log" | grep -qF "$TONE" || fail "the notice does not name the file"
grep '音を鳴らせません: ' "$WORK/program-main.log" | grep -q 'ファイルがありません' || fail "the notice gives no reason"
wait_sound "$SIZE" || fail "no built-in sound in place of the deleted file"
sleep 1
read -r HZ PEAK <<<"$(analyse "$SIZE" last)"
((HZ >= 1900 && HZ <= 2100)) || fail "the built-in sound came at $HZ Hz, not 2000 Hz"

kill -0 "$LAST_PID" 2>/dev/null || fail "the program ended"
echo "sound_file: ok ($(grep -o '音を鳴らせません: .*' "$WORK/program-main.log" | head -n1))"
