#pragma once
// The two caption sets of the main window (Japanese, the default, and English) and every
// other text that is chosen by the language when it is shown. All texts are UTF-8; in the
// speed-button captions "\r" starts a new line and "\r\r" leaves an empty one.
//
// A language switch of the main window is, in this order:
//     language = captions::ApplyLanguage(this, n);       // captions and the alarm list
//     status panel 3 text = captions::Text(TText::StatusKeyHint, language == 1);
//     MM_Language's tag = language; check MM_Language0 or MM_Language1;
//     ShowTimerSettings();
// The hints follow the language too (ApplyLanguage sets them, as ApplyHints does).
#include <array>
#include <cstddef>
#include <string>

class QObject;

namespace captions {

struct TCaption {
    const char* Name;  // the control's objectName
    const char* Japanese;
    const char* English;
};

struct TAlarmCaption {
    const char* Japanese;
    const char* English;
};

struct THint {
    const char* Name;
    const char* Hint;  // Japanese
    const char* English;
};

constexpr std::size_t CaptionCount = 66;
constexpr int AlarmTypeCount = 12;
constexpr std::size_t HintCount = 52;
constexpr std::size_t SpokenNameCount = 43;

// The controls and menu items the language switch sets, in the order it sets them.
extern const std::array<TCaption, CaptionCount> CaptionTable;
// The items of the alarm list Comb_Alam, indexed by alarm type 0 to 11.
extern const std::array<TAlarmCaption, AlarmTypeCount> AlarmCaptions;
// The names a screen reader gives the controls whose caption does not say what they do
// (symbols, numbers, no caption); "%1" in a name stands for the shown caption.
extern const std::array<TCaption, SpokenNameCount> SpokenNameTable;
// The hints (tool tips, which a screen reader reads as descriptions) of the main window's controls.
extern const std::array<THint, HintCount> HintTable;

// Texts that other parts of the main window choose at the moment they show them.
enum class TText {
    ElapsedPrefix,    // status panel 1, before the elapsed time
    ModeRefused,      // the mode buttons pressed while a timer runs
    AllStopQuestion,  // the all-stop button's question
    TrayTipPrefix,    // the tray tip, before the shortest remaining time
    Min2Locked,       // SpB_Min2 while the screen lock is on
    TabWidthPrompt1,  // the two prompt lines of the fixed tab width
    TabWidthPrompt2,
    ExitQuestion,  // asked before the program ends
    MemoForm,      // the memo window's caption, its edit and close buttons
    MemoEdit,
    MemoClose,
    StatusKeyHint,  // status panel 3
    NoSoundPrefix,  // a sound could not be played: before the reason
    OverwriteUnread,  // "保存" over a timer list file that this run could not read (%1: its path)
    AddSoundFile,   // the last item of the alarm list
    SoundFileDialog,     // the title of the file dialog that adds a sound file
    SoundFileFilter,     // its filter
    SoundFileRefused,    // a file that cannot be added or played: before its name and the reason
    SoundFileMissing,    // the reasons, by the problem found
    SoundFileUnreadable,
    SoundFileNotSound,
    SoundFileTooLong,
    SoundFileTooLarge,
    SoundFileNotRegular,  // a named pipe, a device, a socket, a folder
    SoundFileNotReady,    // at a time-up: still being read
    SoundFileNoFile,      // at a time-up: the timer's place of the list holds no file
    SoundFileFallback,   // after the reason at a time-up: what is played instead
    SnoozeMenu,     // the snooze-time entry of "設定", %1 the minutes
    SnoozeTitle,    // its input box
    SnoozePrompt,
    SnoozeAction,  // the snooze button of a notice and of the tray menu
    StopAction,    // the stop button of a notice and of the tray menu
    NoTitle,       // a notice's title for a timer without one
    CountdownEnded,
    AlarmAt,    // "%1 のアラーム", %1 the time of day hh:mm
    OneMinute,  // the notice one minute before the end
    Snoozed,    // the state word of a snoozed timer
    TimeUpAlert,  // what a screen reader says at a time-up, %1 the timer's title
    PresetNoTime,  // "現在のタイマーをプリセットに保存" on a countdown without a length
    PresetsFull,   // ... when the most presets there can be are kept
    Count
};

const char* Text(TText id, bool english);
// The state word of TimerState 0 to 4 ("完了" in both languages); "" for any other state.
const char* StateWord(int timerState, bool english);
// The state word while an alarm sounds, whatever TimerState says.
const char* AlarmWord(bool english);
// The caption of alarm type 0 to 11; "" for any other type.
const char* AlarmCaption(int alarmType, bool english);
// The caption of a control of the table in language 0 or 1; nullptr for a name not in it.
const char* CaptionOf(const std::string& name, int language);
// The hint of a control in Japanese or English; nullptr for a control without one.
const char* HintOf(const std::string& name, bool english = false);
// The spoken name of a control in SpokenNameTable; nullptr for a name not in it.
const char* SpokenNameOf(const std::string& name, bool english);

// Sets every caption of CaptionTable on the objects below root with that objectName (a
// button's, label's or action's text, a submenu's title), then fills Comb_Alam with the
// twelve alarm captions, keeping its selected item. Any language other than 1 is Japanese;
// returns the language applied, 0 or 1. The spoken names and the hints follow the language.
int ApplyLanguage(QObject* root, int language);

// Sets the tool tip of every object below root named in HintTable, in Japanese or English.
void ApplyHints(QObject* root, bool english = false);

}  // namespace captions
