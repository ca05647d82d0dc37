# Shared by the end-to-end scripts: a private X server, runtime folder and program folder.
# Exit code 77 tells CTest the test was skipped (no X server or xdotool on this machine).

require() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool not found"; exit 77; }
    done
}

# The main window's caption in the build the tests run.
MAIN_TITLE='Plovenix    Ver.1.21 (test)     2013.06.10'

# Runs the calling script again on a session bus of its own (skipped without dbus-run-session), so
# that the program's bus name and the accessibility bus of one test never meet another's.
on_private_session_bus() {
    [[ -n ${PLOVENIX_PRIVATE_BUS:-} ]] && return 0
    command -v dbus-run-session >/dev/null 2>&1 || { echo "skipped: dbus-run-session not found"; exit 77; }
    PLOVENIX_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
}

# Starts Xvfb on a free display and exports DISPLAY; sets WORK to a private folder holding a
# copy of the program (its settings go next to it) and the runtime folder of the lock.
start_session() {
    local program=$1
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/plovenix-e2e-XXXXXX")
    mkdir -m 700 "$WORK/runtime"
    mkdir "$WORK/program"
    cp "$program" "$WORK/program/Plovenix"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    export LANG=ja_JP.UTF-8 LC_ALL=
    unset QT_QPA_PLATFORM
    trap end_session EXIT
    # A server that reports its display but cannot be reached (one that is going away can still
    # hold the display's socket) is replaced by another.
    local attempt
    for attempt in 1 2 3 4 5; do
        start_xvfb && return 0
        echo "Xvfb attempt $attempt was not reachable:"
        cat "$WORK/xvfb.log"
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        sleep 1
    done
    echo "Xvfb did not start"
    exit 1
}

# -noreset: by default the server resets when its last client leaves, and a program connecting
# during that reset is refused; the checks below connect and leave all the time.
start_xvfb() {
    : >"$WORK/display"
    # XVFB_SCREENS: the screens to make (one 1024x768 screen unless a script asks for others).
    # shellcheck disable=SC2086
    Xvfb -displayfd 5 ${XVFB_SCREENS:--screen 0 1024x768x24} -nolisten tcp -noreset 5>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [[ -s "$WORK/display" ]] && break
        sleep 0.1
    done
    [[ -s "$WORK/display" ]] || return 1
    export DISPLAY=":$(head -n1 "$WORK/display")"
    for _ in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

end_session() {
    for pid in ${PIDS:-}; do kill "$pid" 2>/dev/null; done
    # What has not ended 5 s after TERM (a screen reader on a loaded machine can take its time) is
    # named and killed, so that the script ends rather than its time limit.
    local pid alive _
    for _ in $(seq 50); do
        alive=
        for pid in ${PIDS:-}; do kill -0 "$pid" 2>/dev/null && alive="$alive $pid"; done
        [[ -z $alive ]] && break
        sleep 0.1
    done
    for pid in $alive; do
        echo "still running 5 s after TERM, killed: $(ps -o args= -p "$pid" 2>/dev/null)"
        kill -9 "$pid" 2>/dev/null
    done
    for pid in ${PIDS:-}; do wait "$pid" 2>/dev/null; done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}

# Starts the program copy in the background; its pid is appended to PIDS and put in LAST_PID.
start_program() {
    "$WORK/program/Plovenix" >"$WORK/program-$1.log" 2>&1 &
    LAST_PID=$!
    PIDS="${PIDS:-} $LAST_PID"
}

# Prints the ids of the visible windows titled exactly $1. Titles are compared here, not by
# xdotool's pattern, which does not match titles outside Latin-1.
windows_titled() {
    local id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]] && echo "$id"
    done
}

# Waits up to $2 seconds for a visible window titled exactly $1; prints its id.
wait_window() {
    local id
    for _ in $(seq $(( $2 * 5 ))); do
        id=$(windows_titled "$1" | head -n1)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

fail() {
    echo "FAILED: $*"
    for log in "$WORK"/program-*.log "$WORK/xvfb.log"; do echo "--- $log"; cat "$log"; done
    echo "--- X servers running:"; pgrep -a Xvfb
    exit 1
}

# True when window $2 lies above window $3 in the order, bottom to top, that command $1 prints.
lies_above() {
    local order=$1 a b w i=0 pos_a=-1 pos_b=-1
    a=$(printf '%d' "$2")
    b=$(printf '%d' "$3")
    for w in $($order); do
        [[ $(printf '%d' "$w") == "$a" ]] && pos_a=$i
        [[ $(printf '%d' "$w") == "$b" ]] && pos_b=$i
        i=$((i + 1))
    done
    ((pos_a >= 0 && pos_b >= 0 && pos_a > pos_b))
}

# Finds where the named controls are, from a window made on this very X server (same fonts,
# same menu height) by the locating program $1; `place NAME` then prints "x y" of one.
locate_controls() {
    local locate=$1
    shift
    mkdir -p "$WORK/scratch"
    PLACES=$("$locate" "$WORK/scratch" "$@") || fail "the controls could not be located"
}
place() { awk -v n="$1" '$1 == n {print $2, $3}' <<<"$PLACES"; }

# The window manager's "above" state of window $1, and whether it is mapped and viewable.
on_top() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Starts openbox and waits until it manages the screen.
start_openbox() {
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    PIDS="${PIDS:-} $!"
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "openbox did not start"
}

# The local time as a time-base second (seconds since 1899-12-30 00:00 local time), plus $1.
time_base_now() {
    local offset
    offset=$(date +%z)
    local sign=${offset:0:1} hh=$((10#${offset:1:2})) mm=$((10#${offset:3:2}))
    local utc_offset=$(((hh * 3600 + mm * 60)))
    [[ $sign == "-" ]] && utc_offset=$((-utc_offset))
    echo $(($(date +%s) + utc_offset + 25569 * 86400 + ${1:-0}))
}

# The frame-independent place of window $1: "x y" of its top-left corner on the root window.
window_place() { xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }

# Waits up to 10 s for process $1 to end.
wait_end() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Ctrl+Q on the main window (titled $MAIN_TITLE) and "はい" (the question's first button, the default
# one); the program copy started last must then end.
quit_program() {
    local main box
    main=$(wait_window "$MAIN_TITLE" 10) || fail "no main window to end"
    xdotool windowfocus --sync "$main" 2>/dev/null
    xdotool key --clearmodifiers ctrl+q
    box=$(wait_window '警告' 10) || fail "Ctrl+Q asked nothing"
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Return
    wait_end "$LAST_PID" || fail "the program still runs after \"はい\""
}

# ALSA's default output recorded into $WAV (a file in $WORK); sound_size prints its size so far.
record_sound() {
    WAV="$WORK/alarm.wav"
    cat >"$WORK/asound.conf" <<CONF
pcm.!default {
    type file
    slave.pcm { type null }
    file "$WAV"
    format "wav"
}
CONF
    export ALSA_CONFIG_PATH="$WORK/asound.conf"
}
sound_size() { stat -c %s "$WAV" 2>/dev/null || echo 0; }

# The program over the accessibility bus, as a screen reader sees it (needs the private session bus
# of dbus-run-session): A runs atspi.py; Qt offers its objects when asked to, as a reader asks.
require_accessibility() {
    require /usr/libexec/at-spi-bus-launcher
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi not found"; exit 77; }
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
A() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi.py" "$@"; }

# Waits up to $2 seconds until the text of the object named $1 (atspi.py text) is $3.
wait_text() {
    local got
    for _ in $(seq $(( $2 * 5 ))); do
        got=$(A text "$1" 2>/dev/null)
        [[ "$got" == "$3" ]] && return 0
        sleep 0.2
    done
    fail "$1 shows '$got', not '$3'"
}
