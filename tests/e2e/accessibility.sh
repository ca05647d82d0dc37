#!/usr/bin/env bash
# The real program through the accessibility bus alone, as a screen reader drives it (AT-SPI, on a
# private session bus, under openbox):
#   - every showing control of the main window has a role and a name; the tabs are page tabs named
#     by their captions, the selected one selected;
#   - a countdown is set, started, stopped and started again by the controls' press actions, and
#     the labels' texts follow;
#   - its time-up shows a notification with the timer's title while the alarm sounds (the recorded
#     sound output grows), and the press action of the alarm-stop button silences it;
#   - a time-of-day alarm is set to 07:35 and started by the lists' items and the buttons alone;
#   - a menu entry that opens a box answers the bus call at once, also when pressed again while
#     the box is open.
#
#     accessibility.sh <Plovenix>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
on_private_session_bus "$@"
require Xvfb xdotool openbox
require_accessibility
PROGRAM=$1
start_session "$PROGRAM"
record_sound
start_openbox
start_program main
wait_window "$MAIN_TITLE" 20 >/dev/null || fail "no main window"

# 1. Roles and names, in the main window and in the memo, help, debug and HDD windows.
cp "$(dirname "$0")/../../data/Readme.txt" "$WORK/program/"
A check || fail "controls without a role or a name"
for entry in "メモ(M)" 使い方 "Debug Window" HDDのSleep防止; do A press-any "$entry" || fail "$entry could not be opened"; done
for _ in $(seq 25); do windows=$(A check-all 2>/dev/null); [[ $(head -n1 <<<"$windows" | tr ',' '\n' | wc -l) -ge 5 ]] && break; sleep 0.2; done
A check-all || fail "controls without a role or a name in the other windows"
for title in メモ帳 Help Debug "Hdd Sleep防止"; do
    id=$(wait_window "$title" 5) || fail "no window $title"
    xdotool windowclose "$id" 2>/dev/null || xdotool windowunmap "$id"
done
tabs=$(A tabs) || fail "no page tabs"
[[ "$tabs" == "[T] 新規 00:00:00|1" ]] || fail "page tabs: $tabs"

# 2. A second timer by 新規追加, its title through the edit box, then 2 minutes on it.
A press 新規追加 || fail "新規追加 could not be pressed"
for _ in $(seq 25); do tabs=$(A tabs); [[ $(wc -l <<<"$tabs") == 2 ]] && break; sleep 0.2; done
# The new timer comes before the one that was selected, and is selected.
tabs=$(A tabs)
[[ $(head -n1 <<<"$tabs") == *"|1" && $(tail -n1 <<<"$tabs") == *"|0" ]] || fail "the new tab is not the selected page tab: $tabs"
A press 編集 && A set-text タイトル 紅茶 && A press 編集 || fail "the title could not be typed"
A press 分を1増やす && A press 分を1増やす || fail "分を1増やす could not be pressed"
wait_text "設定値 分" 5 "02"
wait_text "状態" 5 "動作"
tabs=$(A tabs)
[[ $(head -n1 <<<"$tabs") == *紅茶* ]] || fail "the tab does not say its title: $tabs"
A press 中止 || fail "中止 could not be pressed"
wait_text "状態" 5 "停止"

# 3. Cleared and set to 5 seconds: started at once, it ends; the notification comes with the title.
A press 分をクリアー && A press 秒を5増やす || fail "the seconds could not be set"
wait_text "状態" 5 "動作"
A alerts 10 >"$WORK/alerts" || fail "no notification was shown at the time-up"
grep -qx '紅茶 の時間です' "$WORK/alerts" || fail "the notification says: $(cat "$WORK/alerts")"
before=$(sound_size)
sleep 1
(($(sound_size) > before)) || fail "no alarm sound at the time-up ($before -> $(sound_size))"

# 4. The alarm stopped by the button's press action: the sound output stops growing.
A press "アラーム音の停止 強制表示の解除" || fail "the alarm-stop button could not be pressed"
sleep 1
before=$(sound_size)
sleep 2
(($(sound_size) == before)) || fail "the alarm still sounds after the stop button's action ($before -> $(sound_size))"

# 5. A time-of-day alarm at 07:35, by the lists' items and the buttons: it runs, and the time left is
# the time until the next 07:35.
A press "時刻指定 タイマー （目覚し）" || fail "the time-of-day mode could not be chosen"
A pick 時 07 && A pick 分 35 || fail "the hour and minute could not be picked"
for _ in $(seq 25); do [[ "$(A value 時) $(A value 分)" == "07 35" ]] && break; sleep 0.2; done
[[ "$(A value 時) $(A value 分)" == "07 35" ]] || fail "the lists show $(A value 時):$(A value 分), not 07:35"
A press 開始 || fail "開始 could not be pressed"
wait_text "状態" 5 "動作"
# The time left shows from the next second on.
for _ in $(seq 15); do
    left=$(A text "残り時間 ")
    [[ "$left" != "00:00:00" ]] && break
    sleep 0.2
done
now=$(date +%s)
want=$(( ( $(date -d 07:35 +%s) - now + 86400 ) % 86400 ))
[[ "$left" =~ ([0-9]+):([0-9]+):([0-9]+) ]] || fail "the time left reads '$left'"
got=$(( 10#${BASH_REMATCH[1]} * 3600 + 10#${BASH_REMATCH[2]} * 60 + 10#${BASH_REMATCH[3]} ))
(( got - want <= 5 && want - got <= 5 )) || fail "$left left, not the time until 07:35 ($want s)"
A press 中止 || fail "中止 could not be pressed"
wait_text "状態" 5 "停止"

# 6. "ファイル" → "終了" asks a question in a box: the bus call is answered at once, also a second
# one while the box is open, and the program goes on after the box is declined.
took=$(A timed-press-any 終了) || fail "終了 could not be pressed"
((took < 1000)) || fail "the press of 終了 held the bus call for $took ms"
box=$(wait_window '警告' 10) || fail "終了 asked nothing"
took=$(A timed-press-any 終了) || fail "終了 could not be pressed again"
((took < 1000)) || fail "the press of 終了 with its box open held the bus call for $took ms"
for _ in 1 2; do
    box=$(windows_titled '警告' | head -n1)
    [[ -z "$box" ]] && break
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key --clearmodifiers Escape
    sleep 0.5
done
[[ -z "$(windows_titled '警告')" ]] || fail "the question box stays after Escape"
kill -0 "$LAST_PID" || fail "the program ended though the question was declined"
quit_program
exit 0
