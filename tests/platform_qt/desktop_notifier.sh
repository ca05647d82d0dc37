#!/usr/bin/env bash
# Runs test_desktop_notifier on a private session bus three times: against python3-dbusmock's
# notification service, against a service that holds the name and never answers, and with no
# service at all. Skipped (77) where dbus-run-session or python3-dbusmock is missing.
#
#     desktop_notifier.sh <test_desktop_notifier>
set -uo pipefail
TEST=$1
command -v dbus-run-session >/dev/null || { echo "skipped: dbus-run-session not found"; exit 77; }
/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || { echo "skipped: python3-dbusmock not found"; exit 77; }
WORK=$(mktemp -d "${TMPDIR:-/tmp}/plovenix-notify-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export TEST WORK

dbus-run-session -- bash -c '
    wait_name() {
        for _ in $(seq 100); do
            dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
                string:org.freedesktop.Notifications 2>/dev/null | grep -q "boolean true" && return 0
            sleep 0.1
        done
        return 1
    }
    rc=0
    NOTIFY_LOG=$WORK/mock.log /usr/bin/python3 -m dbusmock --template notification_daemon -l "$WORK/mock.log" \
        >"$WORK/mock.out" 2>&1 &
    MOCK=$!
    wait_name || { echo "the mock service did not start"; cat "$WORK/mock.out"; exit 1; }
    NOTIFY_CASE=service NOTIFY_LOG=$WORK/mock.log "$TEST" || { rc=1; cat "$WORK/mock.log"; }
    kill $MOCK; wait $MOCK 2>/dev/null

    # Holds the name and reads nothing: no call is ever answered.
    /usr/bin/python3 -c "
import dbus, time
bus = dbus.SessionBus()
bus.request_name(\"org.freedesktop.Notifications\")
time.sleep(120)
" &
    SILENT=$!
    wait_name || { echo "the silent service did not start"; exit 1; }
    NOTIFY_CASE=silent "$TEST" || rc=1
    kill $SILENT; wait $SILENT 2>/dev/null

    NOTIFY_CASE=none "$TEST" || rc=1
    exit $rc
'
