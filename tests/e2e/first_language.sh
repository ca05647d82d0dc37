#!/usr/bin/env bash
# The first start speaks the desktop's language: with no Plovenix.ini, LANG=en_US.UTF-8 starts in
# English and writes Language=1, LANG=ja_JP.UTF-8 in Japanese with Language=0; a saved Language=0
# stays Japanese under an English locale.
#
#     first_language.sh <Plovenix>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool
start_session "$1"
P="$WORK/program/Plovenix"
INI="$WORK/program/Plovenix.ini"

# Starts the program under locale $1, waits until it answers, ends it with --quit; prints the
# Language line the settings file then holds.
run_under() {
    LANG=$1 LC_ALL= LC_MESSAGES= "$P" >"$WORK/program-$1.log" 2>&1 &
    LAST_PID=$!
    PIDS="${PIDS:-} $LAST_PID"
    for _ in $(seq 100); do "$P" --list >/dev/null 2>&1 && break; sleep 0.2; done
    "$P" --quit || fail "--quit under $1: exit $?"
    wait_end "$LAST_PID" || fail "the program under $1 did not end"
    tr -d '\r' <"$INI" | grep '^Language='
}

rm -f "$INI"
[[ $(run_under en_US.UTF-8) == "Language=1" ]] || fail "first start under en_US: $(cat "$INI")"
rm -f "$INI"
[[ $(run_under ja_JP.UTF-8) == "Language=0" ]] || fail "first start under ja_JP: $(cat "$INI")"
# The file now holds Language=0: an English desktop does not change it.
[[ $(run_under en_US.UTF-8) == "Language=0" ]] || fail "a saved Language=0 under en_US: $(cat "$INI")"
echo "passed"
