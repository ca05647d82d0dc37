/*
 * Holds the main window's texts in Japanese and English, and the code that picks between the two
 * and puts them on the controls. The texts come in two kinds. One kind is keyed by a control's
 * objectName: captions, spoken names and hints. The other is indexed by number: the TText texts,
 * the timer-state words and the alarm types. The lookups by name scan their table and give nullptr
 * for a name not in it, while the lookups by number give "" out of range. ApplyLanguage walks the
 * named tables over every object below a root, setting text or title, refilling the alarm list,
 * then setting accessibleName, and ends with ApplyHints for the tool tips.
 */
#include "mainwindow/Captions.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QVariant>

namespace captions {

// One row per control, in the order the language switch sets them.
const std::array<TCaption, CaptionCount> CaptionTable = {{
    {"Label_Title", "タイトル", "Title"},
    {"SpB_Title_Edit", "編集", "Edit"},
    {"Label_StopWatch", "ストップウォッチ", "Stop Watch"},
    {"SpB_Timer", "ｶｳﾝﾄﾀﾞｳﾝ\r\rタイマー", "Timer"},
    {"Label_Timer_SetData", "設定値", "Preset value"},
    {"Label_Timer_TimeAdd", "時間増減  \"00\"はクリアー", "Time adjust \"00\"=Clear"},
    {"Label_Timer_Nokori", "残り", "value"},
    {"Label_Timer_h", "時", "H"},
    {"Label_Timer_m", "分", "M"},
    {"Label_Timer_s", "秒", "S"},
    {"SpB_TimerStart", "開始", "Start"},
    {"SpB_TimerStop", "中止", "Stop"},
    {"SpB_Mezamasi", "時刻指定\rタイマー\r（目覚し）", "Specify\rtime"},
    {"Label_Mezamasi_h", "時", "Hour"},
    {"Label_Mezamasi_m", "分", "Minute"},
    {"Label_Mezamasi_nokori", "残り時間", "value"},
    {"SpB_Mezamasi_Kurikaesi", "繰返し", "Repet"},
    {"SpB_MezamasiStart", "開始", "Start"},
    {"SpB_MezamasiStop", "中止", "Stop"},
    {"Label_Alarm_Select", "アラーム選択 （マザーボード）", "Select Alarm"},
    {"Label_Alarm_Time", "アラーム時間(秒)", "Alarm time (sec)"},
    {"Label_Alarm_nokori", "残り", "value"},
    {"SpB_Stop", "アラーム音の停止\r強制表示の解除", "Alarm stop , Release\rof forced display "},
    {"SpB_Min", "画面の非表示", "Hidden"},
    {"SpB_TimerAdd", "新規追加", "New add"},
    {"SpB_TimerDelete", "削除", "Delete"},
    {"SpB_TimerInitialize", "初期値", "Clear"},
    {"SpB_FormLock", "画面ﾛｯｸ", "Lock"},
    {"SpB_Jihou", "時報", "Time\rSignal"},
    {"SpB_TimerAllStart", "全開始", "All Start"},
    {"SpB_TimerAllStop", "全停止", "All Stop"},
    {"MM_File", "ファイル(&F)", "&File"},
    {"MM_Load", "読み込み", "Load"},
    {"MM_Save", "保存", "Save"},
    {"MM_DeleteAll_TimerList", "全タイマー削除", "Delete All Timer"},
    {"MM_Exit", "終了", "Exit"},
    {"MM_Set", "設定(&S)", "&Setup"},
    {"MM_TabButton", "タブのボタン化", "Button-izing of a tab"},
    {"MM_TabWidth", "タブの幅を固定", "Tab width"},
    {"MM_FormMove", "画面を左上へ移動", "Move (0,0)"},
    {"MM_Jihou", "時報", "Time Signal"},
    {"MM_Jihou1", "１分", "1 minute "},
    {"MM_Jihou2", "３分", "3 minute "},
    {"MM_Jihou3", "５分", "5 minute "},
    {"MM_Jihou4", "１０分", "10 minute "},
    {"MM_Jihou5", "１５分", "15 minute "},
    {"MM_Jihou6", "３０分", "30 minute "},
    {"MM_Jihou7", "１時間", "1 hour "},
    {"MM_Jihou8", "３時間", "3 hour "},
    {"MM_Jihou9", "６時間", "6 hour "},
    {"MM_Memo", "メモ(&M)", "&Memo"},
    {"MM_Help", "ヘルプ(&H)", "&Help"},
    {"MM_Help_Form", "使い方", "Help"},
    {"MM_About", "バージョン情報", "About"},
    {"MM_Hdd_NoSleep", "HDDのSleep防止", "HDD_NoSleep"},
    {"MM_AutoStart", "ログイン時に起動", "Start at login"},
    {"MM_RestoreTimers", "タイマーを次回起動時に復元", "Restore timers at next start"},
    {"MM_Warn1Min", "終了1分前に通知", "Notify 1 minute before the end"},
    {"MM_Volume", "音量", "Volume"},
    {"MM_FadeIn", "徐々に大きく", "Fade in"},
    {"MM_AlarmFileRemove", "音声ファイルを一覧から外す", "Remove sound file from list"},
    {"MM_Days", "曜日...", "Days..."},
    {"MM_KeepAwake", "タイマー動作中はスリープしない", "Keep awake while timers run"},
    {"MM_Presets", "プリセット", "Presets"},
    {"MM_PresetSave", "現在のタイマーをプリセットに保存", "Save current timer as preset"},
    {"MM_PresetDelete", "プリセットを削除", "Delete preset"},
}};

// Item i of the alarm list is alarm type i. The blanks line the brackets up in a fixed-pitch
// font, wide characters counting two cells.
const std::array<TAlarmCaption, AlarmTypeCount> AlarmCaptions = {{
    {"アラーム無し", "No Alarm"},
    {"Beep断続音1  （5秒間隔）", "Beep1"},
    {"Beep断続音2  （3秒間隔）", "Beep2"},
    {"Beep断続音3  （1秒間隔）", "Beep3"},
    {"Beep断続音4  （1秒間隔）", "Beep4"},
    {"ドミソの繰り返し", "Beep5"},
    {"チャイム", "Chime"},
    {"時報         （繰返し無し）", "Time signal sound"},
    {"森の熊さん   （童謡曲）", "The Other Day,I Met a ..."},
    {"とおりゃんせ （童謡曲）", "Tooryanse"},
    {"故郷の空     （童謡曲）", "Comin' Thro' the Rye"},
    {"かごめかごめ （童謡曲）", "kagome kagome"},
}};

// What a screen reader says for a control whose caption is a symbol, a number or nothing, or
// means little on its own. "%1" stands for the caption as it is shown at the moment.
const std::array<TCaption, SpokenNameCount> SpokenNameTable = {{
    {"TabControl1", "タイマー", "Timers"},
    {"Ed_Title", "タイトル", "Title"},
    {"SpB_StopWatch1", "ストップウォッチ1 %1", "Stopwatch 1 %1"},
    {"SpB_StopWatch2", "ストップウォッチ2 %1", "Stopwatch 2 %1"},
    {"SpB_StopWatch3", "ストップウォッチ3 %1", "Stopwatch 3 %1"},
    {"St_TimerState", "状態 %1", "State %1"},
    {"Panel_Timer_Mezamasi_ModeChangi", "モード", "Mode"},
    {"Panel_Timer", "カウントダウン", "Countdown"},
    {"St_Set_Hour", "設定値 時 %1", "Set hours %1"},
    {"St_Set_Min", "設定値 分 %1", "Set minutes %1"},
    {"St_Set_Sec", "設定値 秒 %1", "Set seconds %1"},
    {"SpeedButton17", "時を10増やす", "Plus 10 hours"},
    {"SpeedButton18", "時を5増やす", "Plus 5 hours"},
    {"SpeedButton19", "時を1増やす", "Plus 1 hour"},
    {"SpeedButton20", "時をクリアー", "Clear hours"},
    {"SpeedButton21", "時を1減らす", "Minus 1 hour"},
    {"SpeedButton2", "分を30増やす", "Plus 30 minutes"},
    {"SpeedButton3", "分を10増やす", "Plus 10 minutes"},
    {"SpeedButton4", "分を5増やす", "Plus 5 minutes"},
    {"SpeedButton5", "分を1増やす", "Plus 1 minute"},
    {"SpeedButton6", "分をクリアー", "Clear minutes"},
    {"SpeedButton7", "分を1減らす", "Minus 1 minute"},
    {"SpeedButton8", "秒を30増やす", "Plus 30 seconds"},
    {"SpeedButton9", "秒を10増やす", "Plus 10 seconds"},
    {"SpeedButton10", "秒を5増やす", "Plus 5 seconds"},
    {"SpeedButton11", "秒をクリアー", "Clear seconds"},
    {"SpeedButton12", "秒を10減らす", "Minus 10 seconds"},
    {"St_Hour", "残り 時 %1", "Hours left %1"},
    {"St_Min", "残り 分 %1", "Minutes left %1"},
    {"St_Sec", "残り 秒 %1", "Seconds left %1"},
    {"Panel_Mezamasi", "時刻指定", "Time of day"},
    {"Comb_Hour", "時", "Hour"},
    {"Comb_Min", "分", "Minute"},
    {"St_Mezamasi", "残り時間 %1", "Time left %1"},
    {"Panel_Alarm", "アラーム", "Alarm"},
    {"Comb_Alam", "アラーム音", "Alarm sound"},
    {"Comb_AlamStopTime", "アラーム時間(秒)", "Alarm time (sec)"},
    {"St_Alarm_Nokori", "アラーム残り %1 秒", "Alarm left %1 sec"},
    {"SpB_Tab_Move_Left", "タブを左へ移動", "Move tab left"},
    {"SpB_Tab_Move_Right", "タブを右へ移動", "Move tab right"},
    {"SpB_Min2", "画面の非表示 (画面ロック中も有効)", "Hide (also while locked)"},
    {"Image_AnalogClock", "時計", "Clock"},
    {"StatusBar1", "ステータスバー", "Status bar"},
}};

// Each row is an objectName, its Japanese hint and its English hint. A name may also appear in
// CaptionTable or SpokenNameTable, since each table sets a different property of the same control.
// HintOf stops at the first row with that name, while ApplyHints sets every row it meets.
const std::array<THint, HintCount> HintTable = {{
    {"SpB_Stop", "アラームの停止、画面の前面表示を解除します。", "Stops the alarm and ends the forced display."},
    {"SpB_Min", "画面を隠します。", "Hides the window."},
    {"SpB_TimerAllStart", "全タイマーのスタート", "Starts all timers"},
    {"SpB_FormLock", "誤入力防止用、非表示ボタン２のみ有効", "Guards against mistaken input; only hide button 2 works"},
    {"SpB_TimerAdd", "タブ（タイマー）を追加", "Adds a tab (timer)"},
    {"SpB_TimerDelete", "現タブ（タイマー）の削除", "Deletes the current tab (timer)"},
    {"SpB_TimerInitialize", "現タブ（タイマー）の初期化", "Resets the current tab (timer)"},
    {"SpB_TimerAllStop", "全タイマーの停止", "Stops all timers"},
    {"SpB_Min2", "画面の非表示、画面ロックでも有効", "Hides the window; works while locked too"},
    {"SpB_StopWatch1", "ストップウォッチ", "Stopwatch"},
    {"SpB_StopWatch2", "ストップウォッチ", "Stopwatch"},
    {"SpB_StopWatch3", "ストップウォッチ", "Stopwatch"},
    {"SpB_Title_Edit", "タイトルを編集可能にします", "Makes the title editable"},
    {"SpB_Jihou", "指定時間毎に時報を鳴らします", "Sounds a time signal at the chosen interval"},
    {"SpB_Tab_Move_Left", "現在のタブを左に移動します。", "Moves the current tab to the left."},
    {"SpB_Tab_Move_Right", "現在のタブを右に移動します。", "Moves the current tab to the right."},
    {"Ed_Title", "入力したタイトルはタブに表示されます。入力は右の編集ボタンを押して下さい",
     "The title you type shows on the tab. Press the edit button on the right to type it"},
    {"SpB_TimerStart", "タイマー再度スタート", "Starts the timer again"},
    {"SpB_TimerStop", "タイマー停止", "Stops the timer"},
    {"SpeedButton2", "数値（分）をタイマー値に加減する", "Adds the number (minutes) to the timer or takes it off"},
    {"SpeedButton3", "数値（分）をタイマー値に加減する", "Adds the number (minutes) to the timer or takes it off"},
    {"SpeedButton4", "数値（分）をタイマー値に加減する", "Adds the number (minutes) to the timer or takes it off"},
    {"SpeedButton5", "数値（分）をタイマー値に加減する", "Adds the number (minutes) to the timer or takes it off"},
    {"SpeedButton7", "数値（分）をタイマー値に加減する", "Adds the number (minutes) to the timer or takes it off"},
    {"SpeedButton8", "数値（秒）をタイマー値に加減する", "Adds the number (seconds) to the timer or takes it off"},
    {"SpeedButton9", "数値（秒）をタイマー値に加減する", "Adds the number (seconds) to the timer or takes it off"},
    {"SpeedButton10", "数値（秒）をタイマー値に加減する", "Adds the number (seconds) to the timer or takes it off"},
    {"SpeedButton12", "数値（秒）をタイマー値に加減する", "Adds the number (seconds) to the timer or takes it off"},
    {"SpeedButton11", "タイマー値をクリアーする", "Clears the timer value"},
    {"SpeedButton20", "タイマー値をクリアーする", "Clears the timer value"},
    {"SpeedButton6", "タイマー値をクリアーする", "Clears the timer value"},
    {"SpeedButton17", "数値（時間）をタイマー値に加減する", "Adds the number (hours) to the timer or takes it off"},
    {"SpeedButton18", "数値（時間）をタイマー値に加減する", "Adds the number (hours) to the timer or takes it off"},
    {"SpeedButton19", "数値（時間）をタイマー値に加減する", "Adds the number (hours) to the timer or takes it off"},
    {"SpeedButton21", "数値（時間）をタイマー値に加減する", "Adds the number (hours) to the timer or takes it off"},
    {"SpB_Mezamasi_Kurikaesi", "毎日指定時刻にアラームが鳴ります", "The alarm sounds every day at the set time"},
    {"SpB_MezamasiStart", "タイマー再度スタート", "Starts the timer again"},
    {"SpB_MezamasiStop", "タイマー停止", "Stops the timer"},
    {"Comb_Min", "ドロップリストから分を選択する", "Choose the minute from the drop-down list"},
    {"Comb_Hour", "ドロップリストから時間を選択する", "Choose the hour from the drop-down list"},
    {"Comb_Alam", "スピーカーが無くても音が出せます。（マザーボード直付けスピーカーを使用）",
     "Sounds even without speakers (uses the speaker on the motherboard)."},
    {"Comb_AlamStopTime", "アラームを鳴らす時間を選択する（秒）", "Choose how long the alarm sounds (seconds)"},
    {"SpB_Timer", "カウントダウンタイマーに切り替える", "Switches to the countdown timer"},
    {"SpB_Mezamasi", "時刻指定タイマー（目覚し）に切り替える", "Switches to the time-of-day timer (alarm clock)"},
    {"MM_TabWidth", "タブの横幅を固定します", "Fixes the width of the tabs"},
    {"MM_RestoreTimers", "終了しても、強制終了や停電のあとでも、次回起動時に全タイマーを動作中のまま復元します",
     "Brings back every timer, still running, at the next start: after an exit, a forced end or a power cut"},
    {"MM_Snooze", "アラームを止めて、この時間のあとにもう一度鳴らします（通知、トレイのメニュー、Zキー）",
     "Stops the alarm and sounds it again after this time (notice, tray menu, Z key)"},
    {"MM_Warn1Min", "カウントダウンと時刻指定の終了1分前にデスクトップ通知を出します（音なし）",
     "Shows a desktop notice 1 minute before a countdown or time-of-day timer ends (silent)"},
    {"MM_Days", "選択中の時刻指定タイマーを、選んだ曜日だけ繰り返して鳴らします",
     "Repeats the selected time-of-day timer on the chosen days of the week only"},
    {"MM_KeepAwake", "タイマーが動いている間と鳴っている間、コンピューターをスリープさせません",
     "Keeps the computer from sleeping while a timer runs or rings"},
    {"MM_Presets", "保存したプリセットから新しいタイマーを作って開始します",
     "Makes a new timer from a saved preset and starts it"},
    {"MM_PresetSave", "選択中のタイマー（タイトル、時間、アラーム音、鳴る時間、毎日）をタイトルの名前で保存します。"
                      "同じ名前のプリセットは置き換えます",
     "Keeps the selected timer (title, time, sound, alarm length, daily) under its title; a preset of that "
     "name is replaced"},
}};

namespace {

// A Japanese and English pair for a text that belongs to no single control, so unlike TCaption it
// has no Name.
struct TPair {
    const char* Japanese;
    const char* English;
};

// Indexed by TText.
constexpr TPair Texts[] = {
    {" 経過時間  ", "Elapsed time "},
    {"タイマー動作中は、押せません。", "The button under timer operation cannot be pushed."},
    {"すべてのタイマーを停止します。", "All the timers are suspended."},
    {"タイマー残り時間 ", "CountDown time "},
    {"非\r表示", "Hide"},
    {"タブの幅を入力して下さい。(ピクセル)", "Please input the width of a tab. (Pixel)"},
    {"\"0\"は文字に合わせて自動調整されます。", "In ' \"0\", it adjusts automatically."},
    {"Plovenixを終了しますか？", "Is \"Plovenix\" ended ?"},
    {"メモ帳", "Memo"},
    {"編集", "Edit"},
    {"閉じる", "Close"},
    {" [Ctrl]＋[Alt] キーで画面を表示", " [Ctrl]＋[Alt] = Show"},
    {"音を鳴らせません: ", "No sound: "},
    {"ファイル %1 は読み込めなかったファイルです。上書きしますか？", "File %1 could not be read. Overwrite it?"},
    {"音声ファイルを追加…", "Add sound file…"},
    {"アラームの音声ファイル", "Alarm sound file"},
    {"音声ファイル (*.wav *.flac *.ogg *.oga *.opus *.mp3);;すべてのファイル (*)",
     "Sound files (*.wav *.flac *.ogg *.oga *.opus *.mp3);;All files (*)"},
    {"音声ファイルを使えません: ", "Cannot use the sound file: "},
    {"ファイルがありません", "the file is not there"},
    {"ファイルを開けません", "the file cannot be opened"},
    {"音声として読めません", "it cannot be read as sound"},
    {"10分を超えています", "it is longer than 10 minutes"},
    {"50 MBを超えています", "it is larger than 50 MB"},
    {"通常のファイルではありません", "it is not a regular file"},
    {"まだ読み込み中です", "it is still being read"},
    {"一覧のこの番号に音声ファイルがありません", "no sound file has this number in the list"},
    {"（代わりに内蔵のアラーム音）", " (the built-in alarm sound instead)"},
    {"スヌーズ %1分...", "Snooze %1 min..."},
    {"スヌーズ時間を入力して下さい。(分)", "Please input the snooze time. (Minutes)"},
    {"1～60分", "1 to 60 minutes"},
    {"スヌーズ", "Snooze"},
    {"停止", "Stop"},
    {"タイマー", "Timer"},
    {"カウントダウン終了", "Countdown ended"},
    {"%1 のアラーム", "%1 alarm"},
    {"あと1分で終了", "1 minute left"},
    {"スヌーズ中", "Snoozed"},
    {"%1 の時間です", "Time is up: %1"},
    {"時間が設定されていないタイマーはプリセットに保存できません。", "A timer without a time cannot be kept as a preset."},
    {"プリセットはこれ以上保存できません。", "No more presets can be kept."},
};
// Only the size is checked. A row added or dropped without its TText, or the reverse, stops the
// build. The order of the rows must still be kept the same as the enum by hand, or every later
// text shifts by one.
static_assert(std::size(Texts) == static_cast<size_t>(TText::Count));

// Row i is the word for TimerState i, in the order new, running, stopped, timed up, ended.
constexpr TPair StateWords[] = {
    {"新規", "NEW"}, {"動作", "RUN"}, {"停止", "STOP"}, {"完了", "完了"}, {"終了", "END"},
};

// Captions go to "text" (buttons, labels, actions) or, for a submenu, to its "title".
void setCaption(QObject* o, const QString& text)
{
    // The property is looked up by name at run time, so buttons, labels and actions all take the
    // same path without a cast. A QMenu has a "title" but no "text", which is why submenus need
    // the second branch. An object with neither property is left as it was.
    if (o->metaObject()->indexOfProperty("text") >= 0)
        o->setProperty("text", text);
    else if (auto* menu = qobject_cast<QMenu*>(o))
        menu->setTitle(text);
}

// Puts the alarm captions of one language into a Comb_Alam list.
void fillAlarmList(QComboBox* list, bool english)
{
    // The change is the program's, not the user's: no change event may reach the handlers.
    const QSignalBlocker block(list);
    // This is read before anything changes the list, because clear() would reset the current index
    // to -1.
    const int selected = list->currentIndex();
    // Only a list that already holds exactly the built-in alarm items is retitled in place. Any
    // other count, including the empty list of the first fill, is cleared and built again.
    if (list->count() == AlarmTypeCount) {
        // Swapping the texts in place keeps the selected item showing.
        for (int i = 0; i < AlarmTypeCount; ++i) list->setItemText(i, QString::fromUtf8(AlarmCaption(i, english)));
        // An early return, so the selection is not set again and nothing is rebuilt.
        return;
    }
    list->clear();
    for (int i = 0; i < AlarmTypeCount; ++i) list->addItem(QString::fromUtf8(AlarmCaption(i, english)));
    // The old selection comes back only if it names an alarm type from 0 to 11. When the list was
    // empty before, selected was -1, so the first item added stays selected.
    if (selected >= 0 && selected < AlarmTypeCount) list->setCurrentIndex(selected);
}

}  // namespace

// The enum value is the row number in Texts, and english picks the second column. For example,
// Text(TText::MemoClose, true) gives "Close".
const char* Text(TText id, bool english)
{
    const TPair& p = Texts[static_cast<size_t>(id)];
    return english ? p.English : p.Japanese;
}

const char* StateWord(int timerState, bool english)
{
    // A negative state or one past the last row gives "", so a caller can show the result without
    // checking it.
    if (timerState < 0 || timerState >= static_cast<int>(std::size(StateWords))) return "";
    return english ? StateWords[timerState].English : StateWords[timerState].Japanese;
}

const char* AlarmWord(bool english) { return english ? "Alarm" : "ｱﾗｰﾑ"; }

const char* AlarmCaption(int alarmType, bool english)
{
    // The same guard as StateWord, so for example alarm type 12 or -1 gives "".
    if (alarmType < 0 || alarmType >= AlarmTypeCount) return "";
    return english ? AlarmCaptions[alarmType].English : AlarmCaptions[alarmType].Japanese;
}

// A linear scan that returns the first row whose Name equals name. Language 1 picks English and
// any other value picks Japanese, the same rule ApplyLanguage uses. For example, "SpB_TimerStart"
// gives "Start" for 1, and "開始" for both 0 and 2.
const char* CaptionOf(const std::string& name, int language)
{
    for (const auto& c : CaptionTable)
        if (name == c.Name) return language == 1 ? c.English : c.Japanese;
    return nullptr;
}

// A linear scan of SpokenNameTable. Any "%1" in the name is returned as written, not filled in.
const char* SpokenNameOf(const std::string& name, bool english)
{
    for (const auto& c : SpokenNameTable)
        if (name == c.Name) return english ? c.English : c.Japanese;
    return nullptr;
}

// The Japanese column of THint is named Hint, so this returns h.Hint for Japanese.
const char* HintOf(const std::string& name, bool english)
{
    for (const auto& h : HintTable)
        if (name == h.Name) return english ? h.English : h.Hint;
    return nullptr;
}

// The order below matters. Captions are set first, then the alarm list, then spoken names, then
// hints, and only the language actually applied is returned to the caller.
int ApplyLanguage(QObject* root, int language)
{
    // Any value other than 1 becomes 0. For example, language 2 applies Japanese and returns 0, so
    // the caller stores 0 rather than 2.
    const int n = language == 1 ? 1 : 0;
    const bool english = n == 1;
    for (const auto& c : CaptionTable) {
        const QString text = QString::fromUtf8(english ? c.English : c.Japanese);
        // findChildren searches all descendants, not just direct children, and returns every
        // object with that name. So one name shared by several widgets, or by a widget and an
        // action, sets each of them.
        for (QObject* o : root->findChildren<QObject*>(QString::fromLatin1(c.Name))) setCaption(o, text);
    }
    // The alarm list is refilled after the captions. It goes through fillAlarmList, whose signal
    // blocker keeps the refill from reaching the handlers as if the user had picked an alarm.
    for (QComboBox* list : root->findChildren<QComboBox*>(QStringLiteral("Comb_Alam"))) fillAlarmList(list, english);
    for (const auto& c : SpokenNameTable) {
        const QString name = QString::fromUtf8(english ? c.English : c.Japanese);
        // accessibleName is set by name, the same way setCaption sets text, so any object type in
        // the table can take it.
        for (QObject* o : root->findChildren<QObject*>(QString::fromLatin1(c.Name))) o->setProperty("accessibleName", name);
    }
    // Hints come last and share their code with ApplyHints, which can also be called on its own
    // without changing the captions.
    ApplyHints(root, english);
    return n;
}

// Sets a tool tip on each object below root whose objectName has a row in HintTable. Objects
// without a row keep whatever tool tip they had.
void ApplyHints(QObject* root, bool english)
{
    for (const auto& h : HintTable) {
        // The Japanese text comes from the Hint column, the English from the English column.
        const QString hint = QString::fromUtf8(english ? h.English : h.Hint);
        // Every object found with that name gets the tool tip, just as ApplyLanguage does with the
        // captions.
        for (QObject* o : root->findChildren<QObject*>(QString::fromLatin1(h.Name))) o->setProperty("toolTip", hint);
    }
}

}  // namespace captions
