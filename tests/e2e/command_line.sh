#!/usr/bin/env bash
# The command line and the session-bus service with the real program on a private X server and a
# private session bus:
#   - without a running copy, --list says so (exit 1) and --add 1m starts the program with that timer,
#     returning once the program has it (the new timer's number printed) while the program goes on;
#   - --add 25m --title Tea makes a new running tab (on screen: its title in the panel; in --list);
#   - --at 07:00 --daily, --at 06:30 --days mon-fri, and --list --json parses with the days;
#   - --new '紅茶 ３分' makes a running 3-minute 紅茶; --new '会議 25:00' exits 2 and makes nothing;
#   - bad arguments end with exit 2 and one line on stderr, and the running program is untouched;
#   - a 2-second countdown added this way goes off: the TimeUp signal is on the bus, the alarm sound
#     is recorded, and --stop stops it (the recorded output stops growing);
#   - --quit ends the program, which writes Plovenix.ini.
#
#     command_line.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool dbus-monitor import convert
PROGRAM=$1
LOCATE=$2
start_session "$PROGRAM"
P="$WORK/program/Plovenix"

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

locate_controls "$LOCATE" Ed_Title
read -r TITLE_X TITLE_Y <<<"$(place Ed_Title)"

# The running timers without their seconds left (which change with every second).
list_shape() { "$P" --list | cut -f1-4; }

# 1. No copy runs: commands that need one fail, --add starts the program with its timer.
out=$("$P" --list 2>"$WORK/err"); code=$?
[[ $code == 1 && -z "$out" ]] || fail "--list without a running copy: exit $code, output '$out'"
grep -q 'not running' "$WORK/err" || fail "--list without a running copy says: $(cat "$WORK/err")"
out=$(timeout 30 "$P" --add 1m 2>"$WORK/program-main.log") || fail "--add 1m without a running copy: exit $?"
[[ $out =~ ^[0-9]+$ ]] || fail "--add 1m without a running copy printed '$out', not the new timer's number"
LAST_PID=$(pgrep -f "^$P( |\$)")
[[ $(wc -w <<<"$LAST_PID") == 1 ]] || fail "not one program after --add 1m: '$LAST_PID'"
PIDS="${PIDS:-} $LAST_PID"
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "--add 1m started no main window"
list=$("$P" --list) || fail "--list with the program running: exit $?"
[[ $(wc -l <<<"$list") == 2 ]] || fail "after a start with --add 1m: $list"
awk -F'\t' '$1 == 0 && $3 == "countdown" && $4 == "running" && $5 >= 55 && $5 <= 60 {ok=1} END {exit !ok}' <<<"$list" ||
    fail "the start with --add 1m has no running minute: $list"

# 2. --add 25m --title Tea: a new running tab, seen on screen and in the list. On screen, the panel
# shows the new tab: its title box, empty for the first timer, now has the title's dark letters.
dark_in_title() {
    import -window "$MAIN" "$WORK/shot.png" || fail "no screenshot"
    convert "$WORK/shot.png" -crop "140x12+$((TITLE_X - 70))+$((TITLE_Y - 6))" +repage -colorspace gray \
        -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:
}
[[ $(dark_in_title) == 0 ]] || fail "the title box is not empty before --add"
tea_id=$("$P" --add 25m --title Tea 2>"$WORK/err") || fail "--add 25m --title Tea: exit $?, $(cat "$WORK/err")"
[[ $tea_id =~ ^[1-9][0-9]*$ ]] || fail "--add printed no timer identity: '$tea_id'"
list=$("$P" --list)
tea=$(awk -F'\t' -v id="$tea_id" '$2 == "Tea" && $6 == id' <<<"$list")
[[ $(wc -l <<<"$list") == 3 && -n "$tea" ]] || fail "no tab titled Tea with identity $tea_id: $list"
awk -F'\t' '$3 == "countdown" && $4 == "running" && $5 >= 1490 && $5 <= 1500 {ok=1} END {exit !ok}' <<<"$tea" ||
    fail "Tea is not a running 25-minute countdown: $tea"
sleep 0.5
dark=$(dark_in_title)
((dark > 15)) || fail "the title box shows no title after --add ($dark dark pixels)"
if [[ -n "${PLOVENIX_SCREENSHOT_DIR:-}" ]]; then cp "$WORK/shot.png" "$PLOVENIX_SCREENSHOT_DIR/command-line-add.png"; fi

# 3. A daily alarm at 07:00, and the JSON list.
wake_id=$("$P" --at 07:00 --daily --title Wake 2>"$WORK/err") || fail "--at 07:00 --daily: exit $?, $(cat "$WORK/err")"
"$P" --list --json >"$WORK/list.json" || fail "--list --json: exit $?"
/usr/bin/python3 - "$WORK/list.json" "$wake_id" <<'PY' || fail "--list --json: $(cat "$WORK/list.json")"
import json, sys
timers = json.load(open(sys.argv[1]))
wake = [t for t in timers if t["title"] == "Wake"]
assert len(timers) == 4 and len(wake) == 1, timers
assert wake[0]["mode"] == "alarm" and wake[0]["state"] == "running", wake
assert 0 < wake[0]["seconds_left"] <= 86400, wake
assert wake[0]["id"] == int(sys.argv[2]), wake
assert all(set(t) == {"id", "index", "title", "mode", "state", "seconds_left", "daily", "days"} for t in timers), timers
assert wake[0]["days"] == ["mon", "tue", "wed", "thu", "fri", "sat", "sun"], wake
assert wake[0]["daily"] is True, wake
assert len({t["id"] for t in timers}) == 4, timers
PY

# 3a. An alarm on working days: its days in the JSON list; --days without --at is a bad argument.
work_id=$("$P" --at 06:30 --days mon-fri --title Work 2>"$WORK/err") || fail "--at 06:30 --days mon-fri: exit $?, $(cat "$WORK/err")"
"$P" --list --json >"$WORK/list.json" || fail "--list --json: exit $?"
/usr/bin/python3 - "$WORK/list.json" "$work_id" <<'PY' || fail "--days: $(cat "$WORK/list.json")"
import json, sys
work = [t for t in json.load(open(sys.argv[1])) if t["id"] == int(sys.argv[2])]
assert len(work) == 1 and work[0]["days"] == ["mon", "tue", "wed", "thu", "fri"], work
assert work[0]["mode"] == "alarm" and work[0]["state"] == "running", work
PY
"$P" --days mon-fri >"$WORK/out" 2>"$WORK/err"; code=$?
[[ $code == 2 ]] && grep -q -- "--days goes only with --at" "$WORK/err" || fail "--days without --at: exit $code, $(cat "$WORK/err")"
"$P" --at 07:00 --days xyz >"$WORK/out" 2>"$WORK/err"; code=$?
[[ $code == 2 ]] && grep -q 'unknown day "xyz"' "$WORK/err" || fail "--days xyz: exit $code, $(cat "$WORK/err")"
"$P" --remove-timer "$work_id" || fail "--remove-timer $work_id: exit $?"

# 3b. Timers by identity: Tea stopped and started again by its number after another was added in
# front of it; an identity no timer has is a bad argument.
"$P" --add 5m --title Other >/dev/null || fail "--add 5m: exit $?"
"$P" --stop-timer "$tea_id" 2>"$WORK/err" || fail "--stop-timer $tea_id: exit $?, $(cat "$WORK/err")"
awk -F'\t' -v id="$tea_id" '$6 == id && $2 == "Tea" && $4 == "stopped" {ok=1} END {exit !ok}' <<<"$("$P" --list)" ||
    fail "--stop-timer $tea_id did not stop Tea: $("$P" --list)"
"$P" --start-timer "$tea_id" || fail "--start-timer $tea_id: exit $?"
other_id=$("$P" --list | awk -F'\t' '$2 == "Other" {print $6}')
"$P" --remove-timer "$other_id" || fail "--remove-timer $other_id: exit $?"
"$P" --remove-timer "$other_id" >"$WORK/out" 2>"$WORK/err"; code=$?
[[ $code == 2 && $(wc -l <"$WORK/err") == 1 ]] || fail "--remove-timer of a removed timer: exit $code, $(cat "$WORK/err")"

# 3c. A timer said in words: made and running with its title; a phrase that cannot be read exits 2
# with one line naming its word, and nothing is made.
tea2_id=$("$P" --new '紅茶 ３分' 2>"$WORK/err") || fail "--new '紅茶 ３分': exit $?, $(cat "$WORK/err")"
awk -F'\t' -v id="$tea2_id" '$6 == id && $2 == "紅茶" && $3 == "countdown" && $4 == "running" && $5 >= 170 && $5 <= 180 {ok=1}
    END {exit !ok}' <<<"$("$P" --list)" || fail "--new '紅茶 ３分' made no running 3-minute 紅茶: $("$P" --list)"
shape=$(list_shape)
"$P" --new '会議 25:00' >"$WORK/out" 2>"$WORK/err"; code=$?
[[ $code == 2 && $(wc -l <"$WORK/err") == 1 && ! -s "$WORK/out" ]] && grep -q '"25:00"' "$WORK/err" ||
    fail "--new '会議 25:00': exit $code, $(cat "$WORK/err")"
[[ $(list_shape) == "$shape" ]] || fail "--new '会議 25:00' changed the timers"
"$P" --remove-timer "$tea2_id" || fail "--remove-timer $tea2_id: exit $?"

# 4. Bad arguments: exit 2, one line naming the argument, nothing changes.
shape=$(list_shape)
long=$(printf 'x%.0s' $(seq 300))
bad_cases=(
    "--add|5x|--add 5x"
    "--add|-3m|--add -3m"
    "--at|25:00|--at 25:00"
    "--sound|99|--add 5m --sound 99"
    "--add|99:59:59|--add 100h"
    "--title|300|--add 5m --title $long"
    "--frobnicate|frobnicate|--frobnicate"
    "--alarm-time|45|--add 5m --alarm-time 45"
    "--add|--stop|--add 5m --stop"
)
for case in "${bad_cases[@]}"; do
    IFS='|' read -r option word args <<<"$case"
    # shellcheck disable=SC2086
    "$P" $args >"$WORK/out" 2>"$WORK/err"; code=$?
    [[ $code == 2 ]] || fail "$option: exit $code, not 2"
    [[ ! -s "$WORK/out" && $(wc -l <"$WORK/err") == 1 ]] || fail "$option: not one line: $(cat "$WORK/out" "$WORK/err")"
    grep -q -- "$option" "$WORK/err" && grep -q -- "$word" "$WORK/err" || fail "$option: $(cat "$WORK/err")"
done
[[ $(list_shape) == "$shape" ]] || fail "a bad argument changed the timers: $(list_shape)"

# 5. A 2-second countdown goes off: the signal, the sound, and --stop silences it.
dbus-monitor --session "type='signal',interface='io.github.plovenix.Plovenix'" >"$WORK/monitor.log" 2>&1 &
PIDS="${PIDS:-} $!"
sleep 0.5
"$P" --add 2 --title Short --sound 3 || fail "--add 2: exit $?"
for _ in $(seq 50); do
    grep -q 'member=TimeUp' "$WORK/monitor.log" && break
    sleep 0.1
done
grep -A3 'member=TimeUp' "$WORK/monitor.log" | grep -q '"Short"' || fail "no TimeUp signal for Short: $(cat "$WORK/monitor.log")"
wav_size() { stat -c %s "$WAV" 2>/dev/null || echo 0; }
for _ in $(seq 30); do
    (($(wav_size) > 1000)) && break
    sleep 0.1
done
(($(wav_size) > 1000)) || fail "no alarm sound after the time-up"
grown=$(wav_size)
sleep 2.6  # one 300 ms beep and its two seconds of rest
(($(wav_size) > grown)) || fail "the alarm sound did not go on"
"$P" --stop 2>"$WORK/err" || fail "--stop: exit $?, $(cat "$WORK/err")"
sleep 1.6  # the step under way ends
stopped=$(wav_size)
sleep 3
(($(wav_size) == stopped)) || fail "the sound goes on after --stop ($stopped -> $(wav_size) bytes)"

# 6. --quit ends the program; its settings are written.
rm -f "$WORK/program/Plovenix.ini"
"$P" --quit 2>"$WORK/err" || fail "--quit: exit $?, $(cat "$WORK/err")"
# Started by the first --add, the program is not this script's child: its end is waited for.
wait_end "$LAST_PID" || fail "the program still runs after --quit"
[[ -s "$WORK/program/Plovenix.ini" ]] || fail "no Plovenix.ini after --quit"
"$P" --list 2>/dev/null && fail "--list after --quit found a running copy"

echo "command_line: ok"
