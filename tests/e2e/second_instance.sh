#!/usr/bin/env bash
# A second start while the program runs: the second copy shows "すでに起動されています。"
# captioned "二重起動確認", creates no window, and ends when the box is answered; the first
# copy goes on undisturbed. Two real processes on a private X server.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
require Xvfb xdotool
start_session "$1"

start_program first
FIRST=$LAST_PID
main=$(wait_window "$MAIN_TITLE" 20) || fail "the first copy showed no main window"

start_program second
SECOND=$LAST_PID
box=$(wait_window '二重起動確認' 20) || fail "the second copy showed no box"
kill -0 "$SECOND" 2>/dev/null || fail "the second copy ended before its box was answered"
count=$(windows_titled "$MAIN_TITLE" | wc -l)
[[ "$count" == 1 ]] || fail "$count main windows while the box is open"

# Answer the box with its only button.
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key --clearmodifiers Return
for _ in $(seq 100); do
    kill -0 "$SECOND" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$SECOND" 2>/dev/null && fail "the second copy still runs after its box was answered"
wait "$SECOND"
code=$?
[[ $code == 0 ]] || fail "the second copy ended with code $code"

# The first copy is undisturbed: still running, its window still there, still holding the lock.
sleep 1
kill -0 "$FIRST" 2>/dev/null || fail "the first copy ended"
[[ -n "$(windows_titled "$MAIN_TITLE")" ]] || fail "the first copy's window is gone"
start_program third
box=$(wait_window '二重起動確認' 20) || fail "a third start was not refused while the first runs"

echo "second_instance: ok"
