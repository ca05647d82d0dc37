#!/usr/bin/env bash
# Simulated days of the real program: its clock runs ahead under libfaketime, from the afternoon of
# Saturday 2026-03-28 in a zone that goes to summer time on the 29th and back on 3 April, through
# countdowns, daily, weekday and one-off alarms, clock jumps and sleeps (the process stopped, then
# woken by logind's PrepareForSleep(false) from a mock logind on a private system bus). Each time-up
# is checked from outside: the TimeUp signal on the session bus, the recorded sound and the restore
# file. See soak.py for the schedule and the rules.
#
#     soak.sh <Plovenix> <days: 1 or 7> [simulated seconds per real second]
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../e2e/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool dbus-daemon dbus-monitor gdbus
FAKETIME_LIB=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1)
[[ -n "$FAKETIME_LIB" ]] || { echo "skipped: libfaketime not found"; exit 77; }
/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || { echo "skipped: python3-dbusmock not found"; exit 77; }
start_session "$1"
record_sound
printf '[Timer]\r\nRestore=1\r\n' >"$WORK/program/Plovenix.ini"
FAKETIME_LIB="$FAKETIME_LIB" /usr/bin/python3 "$HERE/soak.py" "$WORK" "$WAV" "${2:-7}" "${3:-3600}"
status=$?
((status == 0)) || { for log in "$WORK"/*.log; do echo "--- $log"; tail -n 40 "$log"; done; }
exit $status
