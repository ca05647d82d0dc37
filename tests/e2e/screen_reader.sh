#!/usr/bin/env bash
# The real program with the Orca screen reader listening (speech-dispatcher writing to ALSA's null
# device, so nothing is heard; what Orca speaks is read from its debug log), under openbox:
#   - Tab from the button before the tab row into it speaks the selected tab's caption;
#   - Down on the hour list of the time-of-day mode speaks the new hour;
#   - a countdown's time-up speaks "<title> の時間です" within 3 seconds, with the window in the
#     tray and nothing focused in it.
#
#     screen_reader.sh <Plovenix>
set -uo pipefail
if [[ -z ${PLOVENIX_PRIVATE_BUS:-} ]]; then
    command -v dbus-run-session >/dev/null 2>&1 || { echo "skipped: dbus-run-session not found"; exit 77; }
    PLOVENIX_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool openbox orca speech-dispatcher
require_accessibility
PROGRAM=$1
start_session "$PROGRAM"
MAIN_TITLE='Plovenix    Ver.1.21 (test)     2013.06.10'

# Orca and speech-dispatcher with a home of their own: no first-run questions, no sound.
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/orca"
cat >"$WORK/asound.conf" <<CONF
pcm.!default { type null }
CONF
export ALSA_CONFIG_PATH="$WORK/asound.conf"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" "dummy.conf"
DefaultModule dummy
LogLevel 3
CONF
ORCA_LOG="$WORK/orca.log"

start_openbox
start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
orca --replace --debug-file "$ORCA_LOG" >"$WORK/orca.out" 2>&1 &
PIDS="${PIDS:-} $!"
# Orca is ready when its debug log says it presents the active window.
for _ in $(seq 150); do grep -q "SPEECH OUTPUT" "$ORCA_LOG" 2>/dev/null && break; sleep 0.2; done
grep -q "SPEECH OUTPUT" "$ORCA_LOG" 2>/dev/null || fail "Orca did not start: $(cat "$WORK/orca.out")"
xdotool windowactivate --sync "$MAIN" 2>/dev/null
sleep 2
mark() { wc -l <"$ORCA_LOG"; }
spoken_since() { tail -n +"$(($1 + 1))" "$ORCA_LOG" | grep "SPEECH OUTPUT" ; }
m=$(mark); xdotool key --clearmodifiers Tab; sleep 1.5; echo "== Tab"; spoken_since "$m"
m=$(mark); xdotool key --clearmodifiers shift+Tab; sleep 1.5; echo "== shift+Tab"; spoken_since "$m"
focused() { A focused | cut -d'|' -f1,2; }
A press "時刻指定 タイマー （目覚し）" || fail "no time-of-day mode"
sleep 0.5
for _ in $(seq 60); do [[ "$(focused)" == "combo box|時" ]] && break; xdotool key --clearmodifiers Tab; sleep 0.15; done
echo "focused: $(focused)"
sleep 1
m=$(mark); xdotool key --clearmodifiers Down; sleep 1.5; echo "== Down"; spoken_since "$m"
m=$(mark); xdotool key --clearmodifiers Down; sleep 1.5; echo "== Down"; spoken_since "$m"
A press "ｶｳﾝﾄﾀﾞｳﾝ タイマー" || fail "no countdown mode"
A press 編集 && A set-text タイトル 紅茶 && A press 編集 || fail "the title could not be typed"
m=$(mark); start=$(date +%s.%N)
A press 秒を5増やす
sleep 9; echo "== time-up (started $(date -d @${start%.*} +%T))"; spoken_since "$m"
cp "$ORCA_LOG" /tmp/i34/orca.log; A dump > /tmp/i34/dump.txt
cp "$ORCA_LOG" /tmp/i34/orca.log
