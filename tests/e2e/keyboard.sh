#!/usr/bin/env bash
# The real program with the keyboard alone (xdotool keys, the pointer never used), under openbox;
# where the keyboard is, is read through the accessibility bus:
#   - Tab walks to 新規追加 and Space adds a timer;
#   - Tab to "分を1増やす", Space twice: 2 minutes, running at once; Tab to 中止, Space; Shift+Tab
#     back to 開始, Space: running again; 中止 again;
#   - Alt+S opens "設定", Esc closes it; F10 opens "ファイル";
#   - a 5-second countdown set the same way ends while the window has the keys, and Esc stops the
#     sounding alarm (the recorded sound output stops growing) and the forced display.
#
#     keyboard.sh <Plovenix>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool xprop openbox
require_accessibility
PROGRAM=$1
start_session "$PROGRAM"
record_sound
start_openbox
start_program main
MAIN=$(wait_window "$MAIN_TITLE" 20) || fail "no main window"
xdotool windowactivate --sync "$MAIN" 2>/dev/null
keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.3; }
focused() { A focused | cut -d'|' -f2; }

# Presses $1 (Tab or shift+Tab) until the control named $2 has the keyboard (at most 80 times).
tab_to() {
    local now
    for _ in $(seq 80); do
        now=$(focused)
        [[ "$now" == "$2" ]] && return 0
        xdotool key --clearmodifiers "$1"
        sleep 0.15
    done
    fail "$1 never reached '$2' (last: '$now')"
}
menu_shows() {
    for _ in $(seq 15); do A find "menu item" "$1" && return 0; sleep 0.2; done
    return 1
}

# 1. A timer added.
tab_to Tab 新規追加
keys space
tabs=$(A tabs)
[[ $(wc -l <<<"$tabs") == 2 ]] || fail "Space on 新規追加 made no timer: $tabs"

# 2. 2 minutes, started at once; stopped; started; stopped.
tab_to Tab 分を1増やす
keys space space
wait_text "設定値 分" 5 "02"
wait_text "状態" 5 "動作"
[[ $(focused) == 分を1増やす ]] || fail "the keyboard left the button it pressed: $(focused)"
tab_to Tab 中止
keys space
wait_text "状態" 5 "停止"
tab_to shift+Tab 開始
keys Return
wait_text "状態" 5 "動作"
tab_to Tab 中止
keys space
wait_text "状態" 5 "停止"

# 3. The menus: Alt+S opens 設定, Esc closes it; F10 opens ファイル.
keys alt+s
menu_shows "タブのボタン化" || fail "Alt+S did not open 設定"
keys Escape Escape
A find "menu item" "タブのボタン化" && fail "Esc did not close 設定"
keys F10
menu_shows "読み込み" || fail "F10 did not open ファイル"
keys Escape Escape
xdotool windowactivate --sync "$MAIN" 2>/dev/null

# 4. 5 seconds from the keys; at the time-up, Esc ends the alarm.
tab_to shift+Tab 分をクリアー
keys space
tab_to Tab 秒を5増やす
keys space
wait_text "状態" 5 "動作"
for _ in $(seq 50); do xprop -id "$MAIN" _NET_WM_STATE | grep -q ABOVE && break; sleep 0.2; done
xprop -id "$MAIN" _NET_WM_STATE | grep -q ABOVE || fail "no forced display at the time-up"
before=$(sound_size)
sleep 1
(($(sound_size) > before)) || fail "no alarm sound at the time-up"
keys Escape
sleep 1
before=$(sound_size)
sleep 2
(($(sound_size) == before)) || fail "Esc did not stop the alarm ($before -> $(sound_size))"
xprop -id "$MAIN" _NET_WM_STATE | grep -q ABOVE && fail "Esc did not end the forced display"
quit_program
exit 0
