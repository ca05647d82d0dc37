#!/usr/bin/env bash
# A preset saved from the window comes back after a restart:
#   - with no copy running, --preset of a name there is no preset of exits 2 with one line and
#     starts nothing;
#   - a 3-minute "紅茶" on sound 7 with a 60-second alarm, selected in the window, is kept by the
#     keyboard alone (Alt+S, Up to "現在のタイマーをプリセットに保存", Enter) as [Presets] Preset1;
#   - the program ended and started again by --preset 紅茶 (printing the identity): a running
#     3-minute "紅茶" in --list --json, with sound 7 and a 60-second alarm in the timer list "保存"
#     (Ctrl+S) writes, and the new tab on screen;
#   - with the copy running, an unknown name exits 2 with one line and changes nothing.
#
#     presets.sh <Plovenix>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool openbox import python3
start_session "$1"
P="$WORK/program/Plovenix"
INI="$WORK/program/Plovenix.ini"
start_openbox
keys() { xdotool key --clearmodifiers --delay 80 "$@"; sleep 0.4; }
runs() { "$P" --list >/dev/null 2>&1; }

# 1. No copy runs: an unknown preset is a bad argument, and no program comes up for it.
"$P" --preset 紅茶 >"$WORK/out" 2>"$WORK/err"; code=$?
[[ $code == 2 && $(wc -l <"$WORK/err") == 1 && ! -s "$WORK/out" ]] && grep -q '"紅茶"' "$WORK/err" ||
    fail "--preset 紅茶 with no presets: exit $code, $(cat "$WORK/err")"
sleep 1
runs && fail "--preset of an unknown name started the program"

# 2. The timer to keep, selected in the window; kept by the keyboard alone.
start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
for _ in $(seq 50); do runs && break; sleep 0.2; done
"$P" --add 3m --title 紅茶 --sound 7 --alarm-time 60 >/dev/null 2>"$WORK/err" || fail "--add: $(cat "$WORK/err")"
xdotool windowactivate --sync "$MAIN" 2>/dev/null
keys alt+s
keys Up
keys Return
for _ in $(seq 50); do tr -d '\r' <"$INI" 2>/dev/null | grep -q '^Preset1=' && break; sleep 0.2; done
preset=$(tr -d '\r' <"$INI" | grep '^Preset1=') || fail "nothing kept in Plovenix.ini: $(cat "$INI")"
python3 - "${preset#Preset1=}" <<'PY' || fail "the kept preset is not the selected timer: $preset"
import csv, sys
items = next(csv.reader([sys.argv[1]]))
assert len(items) == 13, items
# title, time-of-day mode, daily, time of day, start, length, left, state, alarm start, alarm length,
# alarm left, sound, alarm state
assert items[0] == "紅茶" and items[1] == "0" and items[5] == "180", items
assert items[9] == "60" and items[11] == "7", items
PY

# 3. Ended, then started again by the preset alone.
"$P" --quit || fail "--quit: exit $?"
for _ in $(seq 50); do runs || break; sleep 0.2; done
runs && fail "the program still runs after --quit"
id=$("$P" --preset 紅茶 2>"$WORK/err") || fail "--preset 紅茶: exit $?, $(cat "$WORK/err")"
[[ $id =~ ^[0-9]+$ ]] || fail "--preset 紅茶 printed '$id', not an identity"
LAST_PID=$(pgrep -f "^$P( |\$)")
[[ $(wc -w <<<"$LAST_PID") == 1 ]] || fail "not one program running: '$LAST_PID'"
PIDS="${PIDS:-} $LAST_PID"
"$P" --list --json >"$WORK/list.json" || fail "--list --json: exit $?"
python3 - "$WORK/list.json" "$id" <<'PY' || fail "no running 3-minute 紅茶 after --preset: $(cat "$WORK/list.json")"
import json, sys
timers = json.load(open(sys.argv[1]))
tea = [t for t in timers if t["id"] == int(sys.argv[2])]
assert len(tea) == 1, timers
t = tea[0]
assert t["title"] == "紅茶" and t["mode"] == "countdown" and t["state"] == "running", t
assert 170 <= t["seconds_left"] <= 180 and t["daily"] is False, t
PY

# Its sound and alarm length, as "保存" (Ctrl+S) writes the timers.
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window after --preset"
xdotool windowactivate --sync "$MAIN" 2>/dev/null
keys ctrl+s
DAT="$WORK/program/Timer.dat"
for _ in $(seq 50); do [[ -s $DAT ]] && break; sleep 0.2; done
python3 - "$DAT" <<'PY' || fail "Timer.dat holds no running 紅茶 with sound 7: $(cat "$DAT")"
import csv, sys
rows = [r for r in csv.reader(open(sys.argv[1], encoding="utf-8")) if r and r[0] == "紅茶"]
assert len(rows) == 1, rows
r = rows[0]
assert r[1] == "0" and r[5] == "180" and r[7] == "1" and r[9] == "60" and r[11] == "7", r
PY
# On screen: the new tab's caption carries the title (looked at by a person in the screenshot).
import -window root "$WORK/presets.png" 2>/dev/null
[[ -n ${PLOVENIX_E2E_SHOTS:-} ]] && cp "$WORK/presets.png" "$PLOVENIX_E2E_SHOTS/"

# 4. With the copy running: an unknown name exits 2, one line, nothing made.
before=$("$P" --list | wc -l)
"$P" --preset 'no such' >"$WORK/out" 2>"$WORK/err"; code=$?
[[ $code == 2 && $(wc -l <"$WORK/err") == 1 && ! -s "$WORK/out" ]] && grep -q '"no such"' "$WORK/err" ||
    fail "--preset 'no such' with a running copy: exit $code, $(cat "$WORK/err")"
[[ $("$P" --list | wc -l) == "$before" ]] || fail "an unknown preset changed the timers"
"$P" --quit || fail "--quit at the end: exit $?"
echo "passed"
