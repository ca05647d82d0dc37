// "タイマーを次回起動時に復元": the whole timer list survives the end of the program, a crash and
// a power cut. While the setting is on, every change of the list is written at once to its own
// file (never "Timer.dat", which stays the user's own saved list); the next start brings the
// timers back running against the wall clock, and whatever came due meanwhile rings at the
// first processed second through the ordinary time-up.
#include <QLineEdit>
#include <QStringList>

#include "files/Limits.h"
#include "files/RestoreFile.h"
#include "mainwindow/Timer.h"
#include "mainwindow/TimerModal.h"
#include "platform/FileAside.h"
#include "platform/TextFile.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/DropDownList.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/SpeedButton.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "timer/CTime.h"

namespace {

// A box; the seconds go on being processed while it is open.
void report(const std::string& text)
{
    if (auto* app = platform::Application::instance())
        app->showError(QString::fromStdString(text));
    else
        qWarning("%s", text.c_str());
}

// "-damaged-20261216-073111": when the damaged file was put aside.
std::string damagedSuffix()
{
    std::string stamp = timer::DateText(timer::NowSec()) + "-" + timer::TimeText(timer::NowSec());
    std::erase_if(stamp, [](char c) { return c == '/' || c == ':'; });
    return "-damaged-" + stamp;
}

}  // namespace

void TF_Timer::MM_RestoreTimersClick()
{
    const bool on = MM_RestoreTimers->isChecked();
    try {
        files::SaveRestoreSetting(on);
    } catch (const std::exception& e) {
        // The choice could not be kept: the check mark shows what the file still says.
        MM_RestoreTimers->setChecked(!on);
        report(e.what());
        return;
    }
    RestoreSwitchedOff = !on;
    if (on) SaveRestoreFile(true);
}

void TF_Timer::RestoreTimersAtStart()
{
    // Every command that can change the list is followed by a look at it: the handlers are
    // connected before this, so these run after them. The tick covers what the engine changes
    // (time-up, the end of an alarm period, a daily alarm re-armed) and the tab it selects; a
    // running countdown alone changes nothing the list counts.
    if (!property("restoreHooked").toBool()) {
        setProperty("restoreHooked", true);
        connect(MM_RestoreTimers, &QAction::triggered, this, &TF_Timer::MM_RestoreTimersClick);
        // SaveRestoreFile only compares the list's change count and the tab with those of the
        // last write, so asking after every command costs nothing. The tick asks once a second
        // itself, after the second is processed (secondProcessed).
        const auto check = [this] { SaveRestoreFile(); };
        for (auto* b : findChildren<platform::SpeedButton*>()) connect(b, &platform::SpeedButton::clicked, this, check);
        for (auto* l : findChildren<platform::DropDownList*>())
            connect(l, &platform::DropDownList::change, this, check);
        for (auto* a : findChildren<QAction*>()) connect(a, &QAction::triggered, this, check);
        connect(Ed_Title, &QLineEdit::returnPressed, this, check);
        connect(TabControl1, &platform::TabControl::change, this, check);
    }

    std::optional<bool> setting;
    try {
        setting = files::RestoreSetting();
    } catch (const std::exception&) {
        // LoadSettings has already reported the unreadable settings file.
    }
    // Without the key the program behaves as it always did: the file is neither read nor removed.
    RestoreSwitchedOff = setting.has_value() && !*setting;
    MM_RestoreTimers->setChecked(setting.value_or(false));
    if (!MM_RestoreTimers->isChecked()) {
        RestoreSettled = true;
        return;
    }

    std::optional<files::TRestoredList> restored;
    bool salvaged = false;
    try {
        restored = files::ReadRestoreFile();
    } catch (const std::exception& e) {
        // Kept aside, so the list of this run never writes over what may still be recovered.
        std::string text = e.what();
        // The lines that still read come back all the same (a file cut short by a power cut keeps
        // every timer before the cut); the box says how many came back and how many were lost.
        std::size_t lost = 0;
        try {
            restored = files::SalvageRestoreLines(
                platform::readTextLines(files::RestoreFileName(), files::TimerFileLimit), lost);
        } catch (const std::exception&) {
            restored.reset();  // unreadable as text: nothing to take from it
        }
        text += "\n" + std::to_string(restored ? restored->Lines.size() : 0) + " 個のタイマーを復元しました。" +
                std::to_string(lost) + " 個は失われました。";
        try {
            const std::string aside = platform::moveAside(files::RestoreFileName(), damagedSuffix());
            text += "\n" + aside + " として残しました。";
        } catch (const std::exception& moveError) {
            text += std::string("\n") + moveError.what();
            // The damaged file stays where it is: this run must not write over it.
            MM_RestoreTimers->setChecked(false);
        }
        RestoreSettled = true;
        report(text);
        if (!restored) {
            if (MM_RestoreTimers->isChecked()) SaveRestoreFile(true);
            return;
        }
        salvaged = true;
    }
    RestoreSettled = true;
    if (!restored) {
        SaveRestoreFile(true);
        return;
    }

    // A clock set back while the program was off must not stretch or stall the runs.
    files::ReviveTimerLines(restored->Lines, timer::NowWithOffset());

    TimerList->TimerL.SetLines(std::move(restored->Lines));
    // The snoozes ride on the restored lines only ("Timer.dat" never carries them).
    Core->TakeSnoozesFromLines();
    QStringList placeholders;
    for (int i = 0; i < TimerList->TimerL.Count(); ++i) placeholders << QString(16, QLatin1Char(' '));
    TabControl1->setTabs(placeholders);
    TabControl1->setTabIndex(restored->Selected);
    ShowTimerSettings();
    ShowTimer();
    FixHeight();
    // The file holds this list already; a salvaged list is written anew (the damaged file is aside).
    RestoreWrittenChanges = TimerList->TimerL.Changes();
    RestoreWrittenTab = TabControl1->tabIndex();
    if (salvaged) SaveRestoreFile(true);
}

void TF_Timer::SaveRestoreFile(bool force)
{
    if (!TimerList || !RestoreSettled || !MM_RestoreTimers || !MM_RestoreTimers->isChecked()) return;
    const int selected = TabControl1->tabIndex();
    const std::uint64_t changes = TimerList->TimerL.Changes();
    std::string snoozes = Core->SnoozeKey();
    if (!force && changes == RestoreWrittenChanges && selected == RestoreWrittenTab && snoozes == RestoreWrittenSnoozes)
        return;
    try {
        files::WriteRestoreFile(Core->LinesWithSnoozes(), selected < 0 ? 0 : selected);
        RestoreWrittenChanges = changes;
        RestoreWrittenTab = selected;
        RestoreWrittenSnoozes = std::move(snoozes);
        RestoreErrorShown = false;
    } catch (const std::exception& e) {
        // Tried again at the next change; one box until then, not one a second.
        if (RestoreErrorShown) return;
        RestoreErrorShown = true;
        report(e.what());
    }
}

void TF_Timer::EndRestore()
{
    if (MM_RestoreTimers->isChecked()) {
        SaveRestoreFile(true);
        return;
    }
    // Switched off: the program's own copy goes; "Timer.dat" and everything else stay.
    if (!RestoreSwitchedOff) return;
    const std::string path = files::RestoreFileName();
    if (platform::pathKind(path) == platform::PathKind::File) platform::removeFile(path);
}
