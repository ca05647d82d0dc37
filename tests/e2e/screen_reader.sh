#!/usr/bin/env bash
# The real program with the Orca screen reader listening, under openbox. speech-dispatcher plays
# to ALSA's null device, so nothing is heard; what Orca says is read from its debug log:
#   - Shift+Tab from the title box back into the tab row speaks the selected tab's caption;
#   - Down on the hour list of the time-of-day mode speaks each new hour;
#   - a countdown's time-up speaks "<title> の時間です" within 3 seconds, while the keyboard is
#     in the title box.
#
#     screen_reader.sh <Plovenix>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool openbox orca speech-dispatcher
require_accessibility
PROGRAM=$1
start_session "$PROGRAM"

# Orca and speech-dispatcher with a home of their own: no settings of the user, no first-run
# questions, and speech to the null device.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/orca"
echo 'pcm.!default { type null }' >"$WORK/asound.conf"
export ALSA_CONFIG_PATH="$WORK/asound.conf"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" "dummy.conf"
DefaultModule dummy
CONF
ORCA_LOG="$WORK/orca.log"

start_openbox
start_program main
PROGRAM_PID=$LAST_PID
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
orca --replace --debug-file "$ORCA_LOG" >"$WORK/orca.out" 2>&1 &
PIDS="${PIDS:-} $!"
for _ in $(seq 150); do grep -q "SPEECH OUTPUT: 'Screen reader on" "$ORCA_LOG" 2>/dev/null && break; sleep 0.2; done
grep -q "SPEECH OUTPUT" "$ORCA_LOG" 2>/dev/null || fail "Orca did not start: $(cat "$WORK/orca.out")"
xdotool windowactivate --sync "$MAIN" 2>/dev/null
sleep 1

# What Orca has spoken since line $1 of its log, one utterance a line.
mark() { wc -l <"$ORCA_LOG"; }
spoken_since() { tail -n +"$(($1 + 1))" "$ORCA_LOG" | sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)'.*$/\1/p"; }
# Waits up to $3 seconds for Orca to speak a line matching the pattern $2 after line $1.
wait_spoken() {
    for _ in $(seq $(($3 * 5))); do
        spoken_since "$1" | grep -q -- "$2" && return 0
        sleep 0.2
    done
    return 1
}
focused() { A focused | cut -d'|' -f1,2; }
fail_spoken() { fail "$1; Orca said: $(spoken_since "$2" | tr '\n' '/')"; }

# 1. Into the tab row: the selected tab, not only the row.
for _ in $(seq 40); do [[ "$(focused)" == "text|タイトル" ]] && break; xdotool key --clearmodifiers Tab; sleep 0.15; done
[[ "$(focused)" == "text|タイトル" ]] || fail "Tab never reached the title box"
m=$(mark)
xdotool key --clearmodifiers shift+Tab
wait_spoken "$m" '^\[T\] 新規 00:00:00 page tab' 5 || fail_spoken "the selected tab was not spoken" "$m"

# 2. The hour list: each new value as it changes.
A press "時刻指定 タイマー （目覚し）" || fail "no time-of-day mode"
# The keyboard on the list is on its selected item, and only there.
in_list() { A focused | cut -d'|' -f1,3; }
for _ in $(seq 60); do [[ "$(in_list)" == "list item|時" ]] && break; xdotool key --clearmodifiers Tab; sleep 0.15; done
[[ "$(in_list)" == "list item|時" ]] || fail "Tab never reached the hour list"
sleep 0.5
for hour in 01 02; do
    m=$(mark)
    xdotool key --clearmodifiers Down
    wait_spoken "$m" "^$hour\\b" 5 || fail_spoken "the hour $hour was not spoken" "$m"
done

# 3. A 5-second countdown titled 紅茶: its time-up is spoken, wherever the keyboard is.
A press "ｶｳﾝﾄﾀﾞｳﾝ タイマー" || fail "no countdown mode"
A press 編集 && A set-text タイトル 紅茶 && A press 編集 || fail "the title could not be typed"
m=$(mark)
A press 秒を5増やす || fail "秒を5増やす could not be pressed"
started=$(date +%s.%N)
wait_spoken "$m" '紅茶 の時間です' 12 || fail_spoken "the time-up was not spoken" "$m"
# When it was spoken, by Orca's clock (the same machine's).
at=$(grep "SPEECH OUTPUT: '.*紅茶 の時間です" "$ORCA_LOG" | tail -n1 | cut -d' ' -f1)
spoken=$(date -d "$(date +%F) $at" +%s.%N)
late=$(awk -v a="$spoken" -v b="$started" 'BEGIN { printf "%.1f", a - b - 5 }')
echo "time-up spoken ${late} s after it came"
awk -v l="$late" 'BEGIN { exit !(l < 3) }' || fail "the time-up was spoken ${late} s late"
kill -0 "$PROGRAM_PID" || fail "the program ended"
exit 0
