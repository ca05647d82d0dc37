// The File menu's "読み込み" and "保存": the whole timer list to and from "Timer.dat", and the
// "メモ" and "使い方" entries that open the memo pad and the help window.
#include <QStringList>

#include "files/FileNameEx.h"
#include "files/Limits.h"
#include "files/TimerFile.h"
#include "mainwindow/Captions.h"
#include "mainwindow/Timer.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/qt/desktop/Application.h"
#include "platform/qt/controls/MenuItem.h"
#include "platform/qt/controls/MessageBox.h"
#include "platform/qt/controls/TabControl.h"
#include "platform/qt/desktop/WindowTimer.h"
#include "windows/Help.h"
#include "windows/Memo.h"

namespace {

bool isBlankLine(const std::string& line)
{
    for (const char c : line)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// The timer lines of a file, every one checked to decode, so that a load either takes the whole
// file or nothing. Blank lines carry no timer and are passed over. Throws EFOpenError when the
// file cannot be read, and an Error naming the file and the line (counted from 1, blank lines
// included) for a line that is no timer line or for a file without any timer.
std::vector<std::string> readTimerLines(const std::string& path, std::vector<std::size_t>& unreadable)
{
    std::vector<std::string> lines;
    const platform::TextLines text = platform::readTextFile(path, files::TimerFileLimit);
    unreadable = text.unreadable;
    const auto& raw = text.lines;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (isBlankLine(raw[i])) continue;
        timer::TTimerRec rec;
        try {
            timer::DecodeTimerLine(raw[i], rec);
        } catch (const std::exception& e) {
            throw platform::Error("ファイル " + path + " の " + std::to_string(i + 1) +
                                  " 行目はタイマーの行として読めません。\n" + e.what());
        }
        // Only the 13 items of a timer: what a restore file adds after them (a snooze) is no part of
        // the list, so a line copied from there neither rings by itself nor is saved again with it.
        lines.push_back(timer::EncodeTimerLine(rec));
    }
    if (lines.empty()) throw platform::Error("ファイル " + path + " にはタイマーがありません。");
    return lines;
}

// Shows an error in the general error box; the seconds go on being processed while it is open.
void report(const std::string& text)
{
    if (auto* app = platform::Application::instance())
        app->showError(QString::fromStdString(text));
    else
        qWarning("%s", text.c_str());
}

}  // namespace

void TF_Timer::connectFileHandlers()
{
    connect(MM_Load, &QAction::triggered, this, &TF_Timer::LoadTimerList);
    connect(MM_Save, &QAction::triggered, this, &TF_Timer::SaveTimerList);
    connect(MM_Language0, &QAction::triggered, this, &TF_Timer::MM_Language0Click);
    connect(MM_Language1, &QAction::triggered, this, &TF_Timer::MM_Language1Click);
    connect(MM_Memo, &QAction::triggered, this, &TF_Timer::MM_MemoClick);
    connect(MM_Help_Form, &QAction::triggered, this, &TF_Timer::MM_Help_FormClick);
}

void TF_Timer::SaveTimerList()
{
    // A file this run could not read may hold timers the user still wants: replaced only when asked.
    const std::string path = files::TimerFileName();
    if (TimerFileUnread && platform::pathKind(path) != platform::PathKind::None) {
        const QString question = QString::fromUtf8(captions::Text(captions::TText::OverwriteUnread, IsEnglish()))
                                     .arg(QString::fromStdString(path));
        const auto answer =
            platform::messageBox(this, platform::BoxKind::Confirmation, question, platform::BoxButtons::YesNo);
        if (answer != platform::BoxAnswer::Yes) return;
    }
    try {
        files::WriteTimerFile(TimerList->TimerL.Lines);
        TimerFileUnread = false;
    } catch (const std::exception& e) {
        report(e.what());
    }
}

void TF_Timer::LoadTimerList()
{
    files::TFileNameEx fn;
    fn.SetProgramFolder();
    fn.SetFileName("Timer.dat");
    if (fn.ExistsKind() != 1) return;

    // The whole file is read and checked before anything changes, so a damaged file leaves the
    // timers and their tabs as they were.
    std::vector<std::string> lines;
    std::vector<std::size_t> unreadable;
    try {
        // Until it has been read whole, a save asks before it replaces the file.
        TimerFileUnread = true;
        lines = readTimerLines(fn.FullName(), unreadable);
    } catch (const std::exception& e) {
        report(e.what());
        return;
    }
    // Bytes that read as U+FFFD would be saved that way: the user decides before anything changes.
    if (!unreadable.empty()) {
        const auto answer = platform::messageBox(
            this, platform::BoxKind::Confirmation,
            QString::fromStdString(platform::unreadableLinesText(fn.FullName(), unreadable)) +
                QStringLiteral("\n読み込みますか？"),
            platform::BoxButtons::YesNo);
        if (answer != platform::BoxAnswer::Yes) return;
    }

    TabControl1->clearTabs();
    TabControl1->insertTab(0, QString());

    timer::TTimerL& list = TimerList->TimerL;
    list.SetLines(std::move(lines));
    QStringList placeholders;
    for (int i = 0; i < list.Count(); ++i) {
        // Only a placeholder: ShowTimer puts the real captions by position.
        placeholders << QString(16, QLatin1Char(' '));
        list.SelectRec(i);
        timer::TTimerRec& rec = list.Current;
        // An alarm length of 0 or less (or beyond an hour) would give a silent or an endless alarm.
        const bool alarmTimeFixed = rec.AlarmTime != timer::AlarmPeriod(rec.AlarmTime);
        rec.AlarmTime = timer::AlarmPeriod(rec.AlarmTime);
        if (rec.TimerState != 1) {
            if (alarmTimeFixed) list.StoreRec();
            continue;
        }
        if (rec.Mezamasi && rec.Kurikaesi) {
            // A daily alarm keeps running toward its next time of day, counted from now.
            rec.StartTime = TimerList->TickNow;
            rec.Duration = TimerList->NextOccurrenceOf(rec);
        } else {
            // Its moment has passed or will have moved on: it comes back stopped, with the time
            // that was left when it was saved.
            rec.TimerState = 2;
        }
        list.StoreRec();
    }

    TimerFileUnread = false;
    TabControl1->setTabs(placeholders);
    TabControl1->setTabIndex(0);
    // The set-up controls (mode, title, alarm choice) of the newly selected timer, then the
    // captions and the panel.
    ShowTimerSettings();
    ShowTimer();
    FixHeight();
}

void TF_Timer::MM_MemoClick()
{
    if (F_Memo == nullptr) return;
    const bool english = IsEnglish();
    TMemoCaptions texts;
    texts.Form = QString::fromUtf8(captions::Text(captions::TText::MemoForm, english));
    texts.Edit = QString::fromUtf8(captions::Text(captions::TText::MemoEdit, english));
    texts.Close = QString::fromUtf8(captions::Text(captions::TText::MemoClose, english));
    F_Memo->ToggleBeside(*this, texts, [this] { EndStayOnTop(); });
}

void TF_Timer::MM_Help_FormClick()
{
    EndStayOnTop();
    if (F_Help != nullptr) F_Help->ShowOver(*this);
}
