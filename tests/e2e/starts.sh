#!/usr/bin/env bash
# Starts from scripts, with the real program on a private X server:
#   - five `plovenix --add 10m --title Rn` at once with no copy running (on a private session bus): one
#     program, five new timers, no "二重起動確認" box, and every command returns, exit 0, having printed
#     the new timer's number; the program goes on by itself;
#   - with no session bus at all: `plovenix --add 1m` returns the same way, the program runs with the
#     timer, and no D-Bus daemon is started for the display, neither while it runs nor after it ended.
#
#     starts.sh <Plovenix>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool timeout
start_session "$1"
P="$WORK/program/Plovenix"
export ALSA_CONFIG_PATH="$WORK/asound.conf"
printf 'pcm.!default { type null }\n' >"$ALSA_CONFIG_PATH"

# The programs of this session (started by the commands, not by this script): their pids go to PIDS.
programs() { pgrep -f "^$P( |\$)"; }
adopt_programs() { for pid in $(programs); do PIDS="${PIDS:-} $pid"; done; }

# 1. Five overlapping starts.
starters=()
for n in 1 2 3 4 5; do
    (timeout 30 "$P" --add 10m --title "R$n" >"$WORK/out$n" 2>"$WORK/program-start$n.log"; echo $? >"$WORK/code$n") &
    starters+=($!)
done
wait "${starters[@]}"
adopt_programs
for n in 1 2 3 4 5; do
    [[ $(cat "$WORK/code$n") == 0 ]] || fail "start R$n ended with $(cat "$WORK/code$n"): $(cat "$WORK/program-start$n.log")"
    grep -qx '[0-9]\+' "$WORK/out$n" || fail "start R$n printed '$(cat "$WORK/out$n")', not the new timer"
done
[[ $(programs | wc -l) == 1 ]] || fail "$(programs | wc -l) programs run, not one"
[[ -z "$(windows_titled '二重起動確認')" ]] || fail "a start showed the second-start box"
list=$("$P" --list) || fail "--list: exit $?"
for n in 1 2 3 4 5; do
    [[ $(awk -F'\t' -v t="R$n" '$2 == t && $4 == "running"' <<<"$list" | wc -l) == 1 ]] || fail "R$n is not one running timer: $list"
done
PROGRAM_PID=$(programs)
timeout 5 "$P" --quit || fail "--quit: exit $?"
wait_end "$PROGRAM_PID" || fail "the program still runs after --quit"

# 2. No session bus: nothing names one, and the runtime folder holds no bus socket. A bus launched for
# the program would carry its environment: this session's own runtime folder tells it from the buses
# of other sessions on the machine.
daemons_for_display() {
    local pid
    for pid in $(pgrep -x dbus-daemon) $(pgrep -x dbus-launch); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && echo "$pid"
    done
}
[[ -z "$(daemons_for_display)" ]] || fail "a D-Bus daemon for this display ran before the start: $(for p in $(daemons_for_display); do ps -o pid,ppid,cmd -p "$p" | tail -1; done)"
out=$(env -u DBUS_SESSION_BUS_ADDRESS timeout 30 "$P" --add 1m --title Solo 2>"$WORK/program-nobus.log") ||
    fail "--add without a session bus: exit $?"
grep -qx '[0-9]\+' <<<"$out" || fail "--add without a session bus printed '$out'"
adopt_programs
PROGRAM_PID=$(programs)
[[ -n "$PROGRAM_PID" ]] || fail "no program runs after --add without a session bus"
# The window keeps the program's own caption: "--title Solo" is the timer's title, not the toolkit's.
wait_window "$MAIN_TITLE" 20 >/dev/null || fail "no main window after --add without a session bus"
[[ -z "$(windows_titled Solo)" ]] || fail "the toolkit took --title Solo as the window's caption"
sleep 2
[[ -z "$(daemons_for_display)" ]] || fail "a D-Bus daemon was started for the display: $(daemons_for_display)"
quit_program_pid() {
    local main box
    main=$(wait_window "$MAIN_TITLE" 10) || fail "no main window to end"
    xdotool windowfocus --sync "$main" 2>/dev/null
    xdotool key --clearmodifiers ctrl+q
    box=$(wait_window '警告' 10) || fail "Ctrl+Q asked nothing"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_end "$PROGRAM_PID" || fail "the program still runs after \"はい\""
}
quit_program_pid
sleep 1
[[ -z "$(daemons_for_display)" ]] || fail "a D-Bus daemon for the display outlived the program"
echo "starts: ok"
