#!/usr/bin/env bash
# The installed program keeps its files in the user's ~/.config/plovenix and writes nothing in
# its installation; a portable copy keeps everything beside its executable, as before. Real
# runs on a private X server, each as a user with an empty home: start, Ctrl+Q, "はい".
#   install_run.sh <build folder> <e2e lib.sh>
#
# Read-only prefix: as root, permission bits do not stop writes, so the prefix is bind-mounted
# read-only in a private mount namespace (unshare -m); where that is not allowed the prefix is
# made read-only by its permission bits and compared file by file before and after. Without
# root the permission bits are enough.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
source "$2"
require Xvfb xdotool
start_session "$BUILD/Plovenix"

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install failed"; }
chmod -R a-w "$PREFIX"
listing() { (cd "$PREFIX" && find . -printf '%p %y %s %T@ %m\n' | sort); }
listing >"$WORK/prefix-before"

RO_MOUNT=0
if [[ $(id -u) == 0 ]] && unshare -m true 2>/dev/null; then RO_MOUNT=1; fi

# Runs one copy with HOME=$1 (made empty here) until it is asked to end; $2 is the command.
run_and_quit() {
    local home=$1; shift
    mkdir -p "$home"
    HOME="$home" XDG_CONFIG_HOME= "$@" >"$WORK/program-$(basename "$home").log" 2>&1 &
    local pid=$!
    PIDS="${PIDS:-} $pid"
    local main
    main=$(wait_window "$MAIN_TITLE" 30) || fail "no main window ($home)"
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    xdotool key --clearmodifiers ctrl+q
    local box
    box=$(wait_window '警告' 20) || fail "Ctrl+Q asked nothing ($home)"
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    xdotool key --clearmodifiers y
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program still runs after はい ($home)"
    wait "$pid" || fail "the program ended with code $? ($home)"
}

# --- installed copy ---
if [[ $RO_MOUNT == 1 ]]; then
    run_and_quit "$WORK/home-installed" unshare -m bash -c \
        'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && exec "$0/bin/plovenix"' "$PREFIX"
    # The mount was real: a write in the prefix fails there even for root.
    unshare -m bash -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && ! touch "$0/probe" 2>/dev/null' \
        "$PREFIX" || fail "the read-only mount let root write"
else
    run_and_quit "$WORK/home-installed" "$PREFIX/bin/plovenix"
fi
INI="$WORK/home-installed/.config/plovenix/Plovenix.ini"
[[ -f "$INI" ]] || { ls -laR "$WORK/home-installed"; fail "no settings in ~/.config/plovenix"; }
grep -q '^\[Form\]' "$INI" || fail "the settings file has no [Form] section: $(cat "$INI")"
[[ $(stat -c %a "$WORK/home-installed/.config/plovenix") == 700 ]] || fail "~/.config/plovenix is not private"
listing >"$WORK/prefix-after"
diff "$WORK/prefix-before" "$WORK/prefix-after" || fail "something changed in the installation"

# --- portable copy: a writable program folder keeps everything beside the executable ---
run_and_quit "$WORK/home-portable" "$WORK/program/Plovenix"
[[ -f "$WORK/program/Plovenix.ini" ]] || fail "the portable copy kept no settings beside its executable"
[[ -e "$WORK/home-portable/.config/plovenix" ]] && fail "the portable copy wrote in ~/.config/plovenix"

echo "install_run: ok (read-only mount: $RO_MOUNT)"
