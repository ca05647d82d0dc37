// The main window's part of "Plovenix.ini": read once as the last step of the window's
// creation, written once as the first step of its destruction.
#include "files/Settings.h"
#include "mainwindow/Timer.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "sound/AlarmFiles.h"
#include "sound/BeepAlarm.h"

namespace {

// A settings file that cannot be read or written must not stop the program from starting or
// ending: the error is shown, with the tick off while the box is open, and the program goes on.
template <typename Op>
bool reportingFailure(Op&& op)
{
    try {
        op();
        return true;
    } catch (const std::exception& e) {
        // The seconds go on being processed while the box is open.
        if (auto* app = platform::Application::instance())
            app->showError(QString::fromUtf8(e.what()));
        else
            qWarning("%s", e.what());
        return false;
    }
}

}  // namespace

void TF_Timer::LoadSettings()
{
    // An unreadable file gives the defaults; it is left alone, since the save at the end reads
    // it afresh and fails the same way before writing anything.
    files::TMainSettings s;
    reportingFailure([&] { s = files::LoadMainSettings(); });

    // 1. The saved place, unless it sums to 0: then the desktop places the window.
    if (s.HasPlace()) move(s.Left, s.Top);

    // 2. The tab look: the command "タブのボタン化" flips the check mark back to the value read,
    // draws the tabs to match and fixes the height for the width set before it.
    MM_TabButton->setChecked(!s.Button);
    TabControl1->setTabWidth(s.Width);
    MM_TabButtonClick();

    // 3. The time-signal interval, as choosing its entry sets it: the entry checked, its number
    // in MM_Jihou's Tag, its interval in the engine. Read() keeps the number within the nine.
    MM_Jihou1Click(JihouMenu[s.kankaku]);

    // 4. The two pitches of the time-signal sound, before any sound is played.
    if (BeepAlarm) {
        BeepAlarm->Frequency1 = s.Frequency1;
        BeepAlarm->Frequency2 = s.Frequency2;
        // The loudness of every sound and the user's sound files.
        BeepAlarm->Volume = s.Sound.Volume;
        BeepAlarm->FadeIn = s.Sound.FadeIn;
        for (platform::MenuItem* item : {MM_Volume25, MM_Volume50, MM_Volume75, MM_Volume100})
            item->setChecked(item->tag() == s.Sound.Volume);
        MM_FadeIn->setChecked(s.Sound.FadeIn);
    }
    if (AlarmFiles) AlarmFiles->SetFiles(s.Sound.AlarmFiles);
    // 5. The language, last: it also shows the current timer again.
    SetLanguage(s.Language);
    // Then the timers of the last run, when the user asked for them, with their snoozes.
    RestoreTimersAtStart();
    LoadNotifySettings();
    // Once the window has its height (tab look, restored timers): a place mostly off every screen
    // brings it wholly onto one.
    KeepOnScreen();
}

void TF_Timer::SaveSettings()
{
    // The timer list first: it is the more valuable of the two if anything fails later.
    EndRestore();
    files::TMainSettings s;
    s.Left = x();
    s.Top = y();
    s.Button = MM_TabButton->isChecked();
    s.Width = TabControl1->tabWidth();
    const int kankaku = MM_Jihou->tag();
    s.kankaku = kankaku >= 1 && kankaku <= 9 ? kankaku : 7;
    if (BeepAlarm) {
        s.Frequency1 = BeepAlarm->Frequency1;
        s.Frequency2 = BeepAlarm->Frequency2;
    }
    s.Language = IsEnglish() ? 1 : 0;
    reportingFailure([&] { files::SaveMainSettings(s); });
}
