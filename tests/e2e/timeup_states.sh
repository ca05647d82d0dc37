#!/usr/bin/env bash
# A time-up never takes the keyboard, whatever state the window was left in, under every window
# manager at hand. One X server per window manager; for each state of the table the user types
# into another program (the key sink, standing in for a terminal) through a 1-second countdown's
# time-up, among the keys Ctrl+S ("保存"), Ctrl+L ("読み込み"), Esc (stops the alarm) and "z"
# (snoozes it). Its alarm, "ドミソの繰り返し", sounds without rests for 300 seconds, so that the end of
# an earlier case's alarm period (which silences the one player) never falls within the round. Then:
#   - every typed key arrived in the key sink, which is still the active window;
#   - the main window is viewable on the workspace in view, above the key sink and top-most, at the
#     place it was left, and still the same X window;
#   - the alarm still sounds (the recorded output grows), Timer.dat was never written and the long
#     timer still runs.
# "none" is an X server without a window manager: the window still shows, no key reaches it.
#
#     timeup_states.sh <Plovenix> <locate_controls> <key_sink> [window manager...]
set -uo pipefail
source "$(dirname "$0")/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool xprop xwininfo dbus-send
PROGRAM=$1
LOCATE=$2
SINK_PROGRAM=$3
shift 3

# Where the main window is left, and the key sink over part of it.
MAIN_X=300 MAIN_Y=150

# Window manager | how it is started | states it is tried in.
ALL_STATES="shown minimised workspace hidden ctrlalt"
WM_TABLE=(
    "openbox|openbox --sm-disable|$ALL_STATES"
    "fluxbox|fluxbox|$ALL_STATES"
    "xfwm4|xfwm4|$ALL_STATES"
    "mutter|mutter --x11 --replace|$ALL_STATES"
    "none||shown hidden"
)
WANTED=("$@")

start_session "$PROGRAM"
record_sound
locate_controls "$LOCATE" SpB_Min
read -r MIN_X MIN_Y <<<"$(place SpB_Min)"

# --- one window manager's X server -------------------------------------------------------------

# Ends the program, the window manager and the X server of the last round.
end_round() {
    for pid in ${PIDS:-}; do kill "$pid" 2>/dev/null; done
    for pid in ${PIDS:-}; do wait "$pid" 2>/dev/null; done
    PIDS=""
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
}

start_wm() {  # start_wm NAME COMMAND
    [[ -z "$2" ]] && return 0
    mkdir -p "$WORK/home-$1"
    HOME="$WORK/home-$1" $2 >"$WORK/wm-$1.log" 2>&1 &
    PIDS="${PIDS:-} $!"
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
            xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | grep -q '= ' && return 0
        sleep 0.1
    done
    cat "$WORK/wm-$1.log"
    fail "$1 did not start"
}

# The top-level windows from bottom to top, as the X server stacks them (what the user sees; a
# window manager's own list may keep its layers apart).
stacking() { xwininfo -root -children 2>/dev/null | awk '/^     0x/ {print $1}' | tac; }
# The top-level window that holds window $1: its frame under a window manager, else itself.
toplevel_of() {
    local w=$1 parent root
    root=$(xwininfo -root 2>/dev/null | awk '/Window id:/ {print $4}')
    for _ in 1 2 3 4 5 6; do
        parent=$(xwininfo -children -id "$w" 2>/dev/null | awk '/Parent window id:/ {print $4}')
        [[ -z "$parent" || $((parent)) == $((root)) ]] && break
        w=$parent
    done
    echo "$w"
}
current_desktop() { xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | awk -F' = ' '{print $2}'; }
desktop_of() { xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | awk -F' = ' '{print $2}'; }
active_window() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n1)"; }
focus_window() {
    if [[ -n "$WM_CMD" ]]; then
        xdotool windowactivate --sync "$1" 2>/dev/null
    else
        xdotool windowfocus --sync "$1" 2>/dev/null
    fi
}
near() {  # near "x y" X Y: within 2 pixels
    local x y
    read -r x y <<<"$1"
    ((x >= $2 - 2 && x <= $2 + 2 && y >= $3 - 2 && y <= $3 + 2))
}
wait_until() {  # wait_until SECONDS COMMAND...
    local n=$(($1 * 10))
    shift
    for _ in $(seq "$n"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
not_viewable() { ! viewable "$MAIN"; }
# The running program's session-bus service, called directly (lighter than a second program start).
bus() {
    dbus-send --session --print-reply --dest=io.github.plovenix.Plovenix /io/github/plovenix/Plovenix \
        "io.github.plovenix.Plovenix.$@"
}
long_runs() { bus ListTimers | grep -A2 'string "Long"' | grep -q 'string "running"'; }
on_workspace_1() { [[ "$(desktop_of "$MAIN")" == 1 ]] && [[ "$(current_desktop)" == 0 ]]; }

# Moves the main window to where the user leaves it, aiming at the client area.
place_main() {
    xdotool windowmove --sync "$MAIN" "$MAIN_X" "$MAIN_Y" 2>/dev/null
    sleep 0.3
    local at dx dy
    at=$(window_place "$MAIN")
    read -r dx dy <<<"$at"
    if ! near "$at" "$MAIN_X" "$MAIN_Y"; then
        xdotool windowmove "$MAIN" $((2 * MAIN_X - dx)) $((2 * MAIN_Y - dy)) 2>/dev/null
        sleep 0.3
    fi
    near "$(window_place "$MAIN")" "$MAIN_X" "$MAIN_Y" || fail "$WM: the window cannot be placed at ($MAIN_X, $MAIN_Y): at $(window_place "$MAIN")"
}

hide_by_button() {
    xdotool mousemove --window "$MAIN" "$MIN_X" "$MIN_Y" click 1
    wait_until 5 not_viewable || fail "$WM: the window did not hide with its button"
}

# Leaves the window in state $1 (it is shown, at its place, when this begins).
leave_in_state() {
    case $1 in
        shown) ;;
        minimised)
            xdotool windowminimize --sync "$MAIN" 2>/dev/null
            wait_until 5 not_viewable || fail "$WM: the window did not minimise"
            ;;
        workspace)
            xdotool set_desktop_for_window "$MAIN" 1 2>/dev/null
            # (A compositing window manager may keep it mapped there: the workspace tells.)
            wait_until 5 on_workspace_1 ||
                fail "$WM: the window was not sent to workspace 1 (on $(desktop_of "$MAIN") of $(xprop -root _NET_NUMBER_OF_DESKTOPS))"
            sleep 0.5
            # Sent there, not hidden: the window manager still keeps it on workspace 1.
            [[ "$(desktop_of "$MAIN")" == 1 ]] || fail "$WM: the window left workspace 1 by itself ($(desktop_of "$MAIN"))"
            xprop -id "$MAIN" WM_STATE 2>/dev/null | grep -q 'window state' ||
                fail "$WM: sending the window to another workspace hid it to the tray"
            ;;
        hidden) hide_by_button ;;
        ctrlalt)
            # Brought back by Ctrl+Alt (which gives it the keys), then hidden again.
            hide_by_button
            xdotool keydown ctrl alt
            sleep 0.3
            xdotool keyup alt ctrl
            wait_until 5 viewable "$MAIN" || fail "$WM: Ctrl+Alt did not bring the window back"
            bus StopAlarm >/dev/null 2>&1
            sleep 0.3
            hide_by_button
            ;;
    esac
}

# The keys typed through the time-up; each kind is counted in the key sink afterwards.
TYPED_TEXT=0 TYPED_CTRL_S=0 TYPED_CTRL_L=0 TYPED_ESC=0
type_through_timeup() {
    local after=0
    for _ in $(seq 60); do
        xdotool type --delay 15 "zab"
        xdotool key ctrl+s ctrl+l Escape
        TYPED_TEXT=$((TYPED_TEXT + 3)) TYPED_CTRL_S=$((TYPED_CTRL_S + 1)) TYPED_CTRL_L=$((TYPED_CTRL_L + 1))
        TYPED_ESC=$((TYPED_ESC + 1))
        if on_top "$MAIN" && viewable "$MAIN"; then
            after=$((after + 1))
            ((after >= 2)) && return 0
        fi
    done
    return 1
}

check_case() {  # check_case STATE
    local name="$WM/$1" active shot
    active=$(active_window)
    # The sink writes each key as it gets it: a moment for the last ones.
    sleep 0.3
    local got_text got_s got_l got_esc
    got_text=$(grep -c '^[ZAB]$' "$WORK/typed.txt")
    got_s=$(grep -c '^Ctrl+S$' "$WORK/typed.txt")
    got_l=$(grep -c '^Ctrl+L$' "$WORK/typed.txt")
    got_esc=$(grep -c '^Esc$' "$WORK/typed.txt")
    ((got_text == TYPED_TEXT && got_s == TYPED_CTRL_S && got_l == TYPED_CTRL_L && got_esc == TYPED_ESC)) ||
        fail "$name: keys went astray: letters $got_text of $TYPED_TEXT, Ctrl+S $got_s of $TYPED_CTRL_S, Ctrl+L $got_l of $TYPED_CTRL_L, Esc $got_esc of $TYPED_ESC"
    if [[ -n "$WM_CMD" ]]; then
        [[ "$active" == "$(printf '%d' "$SINK")" ]] || fail "$name: the active window is $active, not the key sink $SINK"
    fi
    viewable "$MAIN" || fail "$name: the main window is not viewable"
    on_top "$MAIN" || fail "$name: the main window is not top-most (a typed Esc or z ended the alarm?)"
    if [[ -n "$WM_CMD" ]]; then
        local own
        own=$(desktop_of "$MAIN")
        [[ "$own" == "$(current_desktop)" || "$own" == 4294967295 ]] ||
            fail "$name: the main window is on workspace $own, not on $(current_desktop)"
    fi
    lies_above stacking "$(toplevel_of "$MAIN")" "$(toplevel_of "$SINK")" ||
        fail "$name: the main window is not above the key sink ($(toplevel_of "$MAIN") under $(toplevel_of "$SINK") in $(stacking | tr '\n' ' '))"
    near "$(window_place "$MAIN")" "$MAIN_X" "$MAIN_Y" || fail "$name: the window came back at $(window_place "$MAIN"), not ($MAIN_X, $MAIN_Y)"
    # The same X window shows it (already known viewable): it keeps its title, its task-bar entry.
    [[ "$(xdotool getwindowname "$MAIN" 2>/dev/null)" == "$MAIN_TITLE" ]] || fail "$name: the main window changed its X window"
    [[ -e "$WORK/program/Timer.dat" ]] && fail "$name: Timer.dat was written: a typed Ctrl+S reached the timers"
    long_runs || fail "$name: the long timer no longer runs: $(bus ListTimers)"
    local before
    before=$(sound_size)
    sleep 0.4
    (($(sound_size) != before)) || fail "$name: the alarm went silent ($before bytes; top-most: $(on_top "$MAIN" && echo yes || echo no), viewable: $(viewable "$MAIN" && echo yes || echo no); $(bus ListTimers | tr -s ' \n' ' '))"
    if [[ -n "${PLOVENIX_SCREENSHOT_DIR:-}" ]]; then
        shot="$PLOVENIX_SCREENSHOT_DIR/timeup-$WM-$1.png"
        import -window root "$shot" 2>/dev/null
    fi
    echo "$name: ok ($((SECONDS - CASE_START)) s)"
}

run_wm() {  # run_wm NAME COMMAND STATES
    WM=$1 WM_CMD=$2 WM_START=$SECONDS
    local states=$3
    start_xvfb || fail "$WM: Xvfb did not start"
    start_wm "$WM" "$WM_CMD"
    rm -f "$WORK/program/Plovenix.ini" "$WORK/program/Timer.dat"
    # One long timer, kept for the next start, runs all along.
    printf '[Timer]\r\nRestore=1\r\n' >"$WORK/program/Plovenix.ini"
    printf '"Selected","0"\r\n"Long","0","0","0","%s","3600","3600","1","0","30","0","2","0"\r\n' \
        "$(time_base_now)" >"$WORK/program/TimerRestore.dat"
    start_program "$WM"
    MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "$WM: no main window"
    sleep 0.5
    place_main
    "$SINK_PROGRAM" "$WORK/typed.txt" >"$WORK/program-sink-$WM.log" 2>&1 &
    PIDS="${PIDS:-} $!"
    SINK=$(wait_window "key sink" 10) || fail "$WM: the key sink did not appear"
    # Over the upper right part of the main window, clear of its buttons.
    xdotool windowsize "$SINK" 270 300 windowmove "$SINK" 750 100 2>/dev/null
    local state
    for state in $states; do
        CASE_START=$SECONDS
        leave_in_state "$state"
        focus_window "$SINK"
        sleep 0.2
        : >"$WORK/typed.txt"
        TYPED_TEXT=0 TYPED_CTRL_S=0 TYPED_CTRL_L=0 TYPED_ESC=0
        # A 1-second countdown, "ドミソの繰り返し" (5) for 300 seconds.
        bus AddCountdown int32:1 string:"$state" int32:5 int32:300 >/dev/null || fail "$WM/$state: AddCountdown refused"
        type_through_timeup || fail "$WM/$state: no time-up seen within the typing (viewable: $(viewable "$MAIN" && echo yes || echo no))"
        check_case "$state"
        # The alarm acknowledged as the user would; the window stays where it is.
        bus StopAlarm >/dev/null || fail "$WM/$state: StopAlarm refused"
        wait_until 3 bash -c "! xprop -id $MAIN _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
            fail "$WM/$state: still top-most after StopAlarm"
    done
    kill -0 "$LAST_PID" 2>/dev/null || fail "$WM: the program ended"
    end_round
    echo "$WM: ok ($((SECONDS - WM_START)) s)"
}

# The X server start_session made is replaced by one per window manager.
kill "$XVFB_PID" 2>/dev/null
wait "$XVFB_PID" 2>/dev/null
ran=0
for row in "${WM_TABLE[@]}"; do
    IFS='|' read -r name command states <<<"$row"
    if ((${#WANTED[@]} > 0)) && [[ ! " ${WANTED[*]} " == *" $name "* ]]; then continue; fi
    if [[ -n "$command" ]] && ! command -v "${command%% *}" >/dev/null 2>&1; then
        echo "$name: skipped, not installed"
        continue
    fi
    run_wm "$name" "$command" "$states"
    ran=$((ran + 1))
done
((ran > 0)) || { echo "skipped: no window manager installed"; exit 77; }
echo "timeup_states: ok"
