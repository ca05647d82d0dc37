#!/usr/bin/env bash
# Timers kept for the next start, with the real program on a private X server: with the setting
# on, "+5" minutes on the first tab starts a countdown; the program is killed (SIGKILL, as in a
# crash), or ended with Ctrl+Q answered "はい"; a few seconds later it is started again and the
# countdown runs on, 300 s less the time that has passed. The second run is ended with Ctrl+Q,
# which writes the remaining time as the engine last worked it out.
#
#     restore.sh <Plovenix> <locate_controls>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool
PROGRAM=$1
LOCATE=$2
start_session "$PROGRAM"

RESTORE="$WORK/program/TimerRestore.dat"
export ALSA_CONFIG_PATH="$WORK/asound.conf"
printf 'pcm.!default { type null }\n' >"$ALSA_CONFIG_PATH"

locate_controls "$LOCATE" SpeedButton4
read -r PLUS5_X PLUS5_Y <<<"$(place SpeedButton4)"

# Item $2 (1 = title ... 8 = state) of the first timer line (line 2; line 1 is the selected tab).
# The titles here are empty, so the items split at the quote-comma-quote between them.
item() { sed -n 2p "$RESTORE" | tr -d '\r' | sed 's/^"//; s/"$//' | awk -F'","' -v n="$1" '{print $n}'; }

one_round() {
    local how=$1 main started start_time t0 t1 left want
    rm -f "$RESTORE"
    printf '[Timer]\r\nRestore=1\r\n' >"$WORK/program/Plovenix.ini"

    start_program "$how-1"
    main=$(wait_window "$MAIN_TITLE" 20) || fail "$how: no main window"
    sleep 0.5
    t0=$(date +%s)
    xdotool mousemove --window "$main" "$PLUS5_X" "$PLUS5_Y" click 1
    # Written at once, not at exit.
    started=
    for _ in $(seq 50); do
        [[ -f "$RESTORE" && "$(item 8)" == 1 && "$(item 6)" == 300 ]] && { started=1; break; }
        sleep 0.1
    done
    [[ -n "$started" ]] || fail "$how: the started countdown was not written"
    start_time=$(item 5)
    sleep 2

    if [[ $how == kill ]]; then
        kill -KILL "$LAST_PID"
        wait_end "$LAST_PID" || fail "$how: the program survived SIGKILL"
    else
        quit_program
    fi
    sleep 3

    start_program "$how-2"
    wait_window "$MAIN_TITLE" 20 >/dev/null || fail "$how: no main window at the second start"
    sleep 2
    quit_program
    t1=$(date +%s)

    [[ "$(item 8)" == 1 ]] || fail "$how: the countdown does not run after the restart (state $(item 8))"
    [[ "$(item 6)" == 300 && "$(item 5)" == "$start_time" ]] ||
        fail "$how: the countdown changed: start $(item 5) (was $start_time), length $(item 6)"
    left=$(item 7)
    want=$((300 - (t1 - t0)))
    ((left >= want - 2 && left <= want + 2)) || fail "$how: $left s left, $want s expected"
    echo "$how: $left s left after $((t1 - t0)) s"
}

one_round kill
one_round quit
echo "restore: ok"
