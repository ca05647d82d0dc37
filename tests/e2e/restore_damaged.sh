#!/usr/bin/env bash
# A damaged restore file with the real program: the boxes that tell about it at start stay open
# for 3 s, and all that time the file on disk keeps its bytes (nothing ticks or writes behind a
# box of the start). A title with one byte that is no text: after OK the three timers are on
# screen, a SIGKILL later the next start still has all three. A file of junk: it is put aside
# byte for byte.
#
#     restore_damaged.sh <Plovenix>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool
PROGRAM=$1
start_session "$PROGRAM"

RESTORE="$WORK/program/TimerRestore.dat"
export ALSA_CONFIG_PATH="$WORK/asound.conf"
printf 'pcm.!default { type null }\n' >"$ALSA_CONFIG_PATH"

# The program's error boxes carry its name.
BOX_TITLE=Plovenix

# Presses the default button of the error box that is open now.
answer_box() {
    local box
    box=$(wait_window "$BOX_TITLE" 15) || fail "$1: no box"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Return
    for _ in $(seq 50); do
        [[ -z "$(windows_titled "$BOX_TITLE")" ]] && return 0
        sleep 0.1
    done
    fail "$1: the box did not close"
}

# Timer lines of the restore file (every line but the first, the selected tab).
timer_lines() { tail -n +2 "$RESTORE" | grep -c '^"'; }

printf '[Timer]\r\nRestore=1\r\n' >"$WORK/program/Plovenix.ini"

# --- one byte that is neither UTF-8 nor Shift_JIS in a title; three stopped timers
line() { printf '"%s","0","0","0","3580027200","%s","%s","2","0","30","0","2","0"\r\n' "$1" "$2" "$2"; }
{
    printf '"Selected","1"\r\n'
    line 'Tea' 180
    line $'Bad\xff' 300
    line 'Eggs' 420
} >"$RESTORE"
cp "$RESTORE" "$WORK/original"

start_program bad-byte
wait_window "$BOX_TITLE" 20 >/dev/null || fail "bad byte: no box about the unreadable character"
sleep 3
cmp -s "$RESTORE" "$WORK/original" || fail "bad byte: the file changed while the start-up box was open"
answer_box "bad byte"
main=$(wait_window "$MAIN_TITLE" 10) || fail "bad byte: no main window"
sleep 2
cmp -s "$RESTORE" "$WORK/original" || fail "bad byte: an unchanged list was written over the file"
kill -KILL "$LAST_PID"
wait_end "$LAST_PID" || fail "bad byte: the program outlived SIGKILL"

start_program bad-byte-2
answer_box "bad byte, second start"
wait_window "$MAIN_TITLE" 10 >/dev/null || fail "bad byte: no main window at the second start"
sleep 1.5
quit_program
[[ $(timer_lines) == 3 ]] || fail "bad byte: the second start ended with $(timer_lines) timers, not 3"
grep -q '^"Tea"' "$RESTORE" && grep -q '^"Eggs"' "$RESTORE" || fail "bad byte: the titles did not come back"

# --- junk: the file is put aside exactly as it was found
rm -f "$RESTORE" "$WORK"/program/TimerRestore.dat-damaged-*
head -c 3000 /dev/urandom >"$RESTORE"
printf '\xff' >>"$RESTORE"  # at least one byte that is no text
cp "$RESTORE" "$WORK/junk"
start_program junk
wait_window "$BOX_TITLE" 20 >/dev/null || fail "junk: no box"
sleep 3
cmp -s "$RESTORE" "$WORK/junk" || fail "junk: the file changed while the start-up box was open"
# One box for the unreadable characters (there may be none when the junk happens to be text), one
# for the damaged file.
for _ in 1 2; do
    box=$(windows_titled "$BOX_TITLE" | head -n1)
    [[ -n "$box" ]] || break
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Return
    for _ in $(seq 50); do
        windows_titled "$BOX_TITLE" | grep -qx "$box" || break
        sleep 0.1
    done
    sleep 0.5
done
wait_window "$MAIN_TITLE" 10 >/dev/null || fail "junk: no main window"
aside=$(ls "$WORK"/program/TimerRestore.dat-damaged-* 2>/dev/null | head -n1)
[[ -n "$aside" ]] || fail "junk: nothing was put aside"
cmp -s "$aside" "$WORK/junk" || fail "junk: the aside copy is not the file that was found ($(stat -c %s "$aside") bytes)"
kill -KILL "$LAST_PID"
echo "restore_damaged: ok"
