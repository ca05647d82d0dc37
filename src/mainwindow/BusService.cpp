// The commands from outside, carried out with the main window's own handlers, and the session-bus
// object that offers them.
#include "mainwindow/BusService.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QLineEdit>
#include <QTimer>

#include "mainwindow/Timer.h"
#include "platform/qt/Application.h"
#include "platform/qt/DropDownList.h"
#include "platform/qt/SpeedButton.h"
#include "platform/qt/TabControl.h"
#include "timer/TimerL.h"
#include "windows/Debug.h"

namespace plovenix {

// A D-Bus struct of the five fields in this order; operator>> below must read them in the same
// order.
QDBusArgument& operator<<(QDBusArgument& arg, const TimerEntry& e)
{
    arg.beginStructure();
    arg << e.index << e.title << e.mode << e.state << e.secondsLeft;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, TimerEntry& e)
{
    arg.beginStructure();
    arg >> e.index >> e.title >> e.mode >> e.state >> e.secondsLeft;
    arg.endStructure();
    return arg;
}

void RegisterBusTypes()
{
    // Both the entry and its list must be registered before ListTimers can be marshalled; the
    // BusService constructor calls this first.
    qDBusRegisterMetaType<TimerEntry>();
    qDBusRegisterMetaType<QList<TimerEntry>>();
}

namespace {

// Sounds 0 to 11 are accepted, and -1 leaves the panel's sound as it is (see addTab).
constexpr int SoundCount = 12;
// The accepted alarm lengths besides 0, which leaves the panel's list alone; each is looked up in
// Comb_AlamStopTime by its text.
constexpr int AlarmTimes[] = {10, 30, 60, 300, 600};

// The numbers are TimerState values; any other state goes out as its number, for example 7 as "7".
QString stateName(std::int32_t state)
{
    switch (state) {
        case 0:
            return QStringLiteral("new");
        case 1:
            return QStringLiteral("running");
        case 2:
            return QStringLiteral("stopped");
        case 3:
            return QStringLiteral("timeup");
        case 4:
            return QStringLiteral("ended");
        default:
            return QString::number(state);
    }
}

}  // namespace

// --- the commands ---

void TimerCommands::refuse(const char* name, const QString& message)
{
    // A later refusal within the same call replaces an earlier one.
    refused_ = Refusal{QString::fromLatin1(name), message};
}

void TimerCommands::log(const QString& text) const
{
    // Logs only while the debug window exists.
    if (F_Debug != nullptr) F_Debug->DebugLog(LogStamp() + QStringLiteral("D-Bus ") + text);
}

bool TimerCommands::mayChange(const char* command)
{
    // Each changing command starts here, so a refusal from the previous call cannot reach this
    // call's reply.
    refused_.reset();
    // The lock guards the timers against anything but the small hide button.
    if (w_.SpB_FormLock->down()) {
        refuse(ErrorLocked, QStringLiteral("%1 refused: the screen lock (画面ロック) is on").arg(QLatin1String(command)));
        return false;
    }
    // A question or message box of the program waits for the user, with the tick off.
    const auto* app = platform::Application::instance();
    // Either a modal widget or the application's error box counts as waiting for the user.
    if (QApplication::activeModalWidget() != nullptr || (app != nullptr && app->errorBoxOpen())) {
        refuse(ErrorBusy, QStringLiteral("%1 refused: a dialog box of Plovenix waits for an answer")
                              .arg(QLatin1String(command)));
        return false;
    }
    return true;
}

bool TimerCommands::checkTimer(qint64 seconds, const QString& title, int sound, int alarmTime)
{
    // Seconds arrive as qint64, so anything beyond int32 is refused before the cast in
    // AddCountdown; 0 and negative values are refused too.
    if (seconds < 1 || seconds > std::numeric_limits<std::int32_t>::max()) {
        refuse(ErrorInvalidArgs, QStringLiteral("seconds %1 out of range").arg(seconds));
        return false;
    }
    // size() counts UTF-16 units, not characters.
    if (title.size() > timer::MaxTitleLength) {
        refuse(ErrorInvalidArgs, QStringLiteral("title longer than %1 characters").arg(timer::MaxTitleLength));
        return false;
    }
    // Tab, newline and other control characters are refused anywhere in the title.
    for (QChar ch : title)
        if (ch.category() == QChar::Other_Control) {
            refuse(ErrorInvalidArgs, QStringLiteral("title holds a control character"));
            return false;
        }
    if (sound < -1 || sound >= SoundCount) {
        refuse(ErrorInvalidArgs, QStringLiteral("sound %1 is not -1 or 0 to 11").arg(sound));
        return false;
    }
    if (alarmTime != 0 && std::find(std::begin(AlarmTimes), std::end(AlarmTimes), alarmTime) == std::end(AlarmTimes)) {
        refuse(ErrorInvalidArgs, QStringLiteral("alarm time %1 is not 0, 10, 30, 60, 300 or 600").arg(alarmTime));
        return false;
    }
    return true;
}

bool TimerCommands::checkIndex(int index)
{
    // Indexes count from 0, as in ListTimers.
    if (index >= 0 && index < w_.TimerList->TimerL.Count()) return true;
    refuse(ErrorInvalidArgs,
           QStringLiteral("no timer %1 (there are %2)").arg(index).arg(w_.TimerList->TimerL.Count()));
    return false;
}

void TimerCommands::selectTab(int index)
{
    // An already selected tab gets no Changing/Change pair.
    if (w_.TabControl1->tabIndex() == index) return;
    // As the user's choice of a tab: the panel is stored and the title editing ends first.
    bool allow = true;
    // allow is not read afterwards: the switch goes ahead whatever the handler sets.
    w_.TabControl1Changing(allow);
    w_.TabControl1->setTabIndex(index);
    w_.TabControl1Change();
}

int TimerCommands::addTab(const QString& title, int sound, int alarmTime)
{
    // What the user was typing as a title belongs to the tab shown now.
    if (w_.SpB_Title_Edit->down()) {
        bool allow = true;
        w_.TabControl1Changing(allow);
    }
    // The returned index is whichever tab is selected after the add button's click.
    w_.SpB_TimerAdd->click();
    const int index = w_.TabControl1->tabIndex();
    // The panel's title box and alarm lists, then stored as after a choice in them.
    w_.Ed_Title->setText(title);
    if (sound >= 0) w_.Comb_Alam->setItemIndex(sound);
    // The item is found by its text, so "300" must match the list's entry.
    if (alarmTime > 0) w_.Comb_AlamStopTime->setItemIndex(w_.Comb_AlamStopTime->indexOf(QString::number(alarmTime)));
    w_.StoreTimerSettings();
    return index;
}

int TimerCommands::AddCountdown(qint64 seconds, const QString& title, int sound, int alarmTime)
{
    if (!mayChange("AddCountdown") || !checkTimer(seconds, title, sound, alarmTime)) return -1;
    log(QStringLiteral("AddCountdown %1 s %2").arg(seconds).arg(title));
    const int index = addTab(title, sound, alarmTime);
    // The cast cannot overflow because checkTimer capped seconds at the int32 maximum.
    w_.AdjustTimer(static_cast<std::int32_t>(seconds));
    // Every change made over the bus rewrites the restore file at once.
    w_.SaveRestoreFile();
    return index;
}

int TimerCommands::AddAlarm(int hour, int minute, bool daily, const QString& title, int sound, int alarmTime)
{
    // Seconds 1 only passes the range test; lock and busy checks come before the time-of-day test.
    if (!mayChange("AddAlarm") || !checkTimer(1, title, sound, alarmTime)) return -1;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        refuse(ErrorInvalidArgs, QStringLiteral("%1:%2 is no time of day").arg(hour).arg(minute));
        return -1;
    }
    log(QStringLiteral("AddAlarm %1:%2%3 %4")
            .arg(hour, 2, 10, QLatin1Char('0'))
            .arg(minute, 2, 10, QLatin1Char('0'))
            .arg(daily ? QStringLiteral(" daily") : QString())
            .arg(title));
    const int index = addTab(title, sound, alarmTime);
    // "時刻指定", the hour and minute lists, "繰返し", then "開始". The minute list holds steps of
    // five; any other minute is set as the start button would set the list's.
    w_.SpB_Mezamasi->click();
    // The hour is looked up as two digits, so 7 finds "07".
    w_.Comb_Hour->setItemIndex(w_.Comb_Hour->indexOf(QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))));
    const int minuteItem = w_.Comb_Min->indexOf(QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')));
    // A minute that is not a list item, such as 7, leaves the list as it is; StartMezamasi still
    // gets the exact time, 7:07 giving 25620 s.
    if (minuteItem >= 0) w_.Comb_Min->setItemIndex(minuteItem);
    // The button toggles, so it is clicked only when its state differs from daily.
    if (w_.SpB_Mezamasi_Kurikaesi->down() != daily) w_.SpB_Mezamasi_Kurikaesi->click();
    w_.SpB_MezamasiStart->setDown(true);
    w_.StartMezamasi(timer::Sec{hour} * 3600 + timer::Sec{minute} * 60);
    w_.ShowTimerSettings();
    w_.SaveRestoreFile();
    return index;
}

void TimerCommands::StartTimer(int index)
{
    if (!mayChange("StartTimer") || !checkIndex(index)) return;
    log(QStringLiteral("StartTimer %1").arg(index));
    selectTab(index);
    timer::TTimerRec rec;
    // The record tells whether the countdown or the alarm start button applies.
    w_.TimerList->TimerL.ReadRec(index, rec);
    (rec.Mezamasi ? w_.SpB_MezamasiStart : w_.SpB_TimerStart)->click();
    w_.SaveRestoreFile();
    // Read again after the click: a timer that is not running (state 1) by now is reported as a
    // refusal, although the restore file has already been written.
    w_.TimerList->TimerL.ReadRec(index, rec);
    if (rec.TimerState != 1)
        refuse(ErrorNotStarted, QStringLiteral("timer %1 has no time set to start with").arg(index));
}

void TimerCommands::StopTimer(int index)
{
    if (!mayChange("StopTimer") || !checkIndex(index)) return;
    log(QStringLiteral("StopTimer %1").arg(index));
    selectTab(index);
    timer::TTimerRec rec;
    w_.TimerList->TimerL.ReadRec(index, rec);
    (rec.Mezamasi ? w_.SpB_MezamasiStop : w_.SpB_TimerStop)->click();
    w_.SaveRestoreFile();
}

void TimerCommands::StopAlarm()
{
    if (!mayChange("StopAlarm")) return;
    log(QStringLiteral("StopAlarm"));
    w_.SpB_Stop->click();
}

void TimerCommands::Show()
{
    // Show needs no check, but a refusal left from an earlier call must not reach this reply.
    refused_.reset();
    // Acts as a click on the tray icon.
    w_.TrayIconMessage(QSystemTrayIcon::Trigger);
}

QList<TimerEntry> TimerCommands::List() const
{
    QList<TimerEntry> entries;
    const timer::TTimerL& list = w_.TimerList->TimerL;
    for (int i = 0; i < list.Count(); ++i) {
        timer::TTimerRec rec;
        list.ReadRec(i, rec);
        // Worked out as the engine's next second will (a run just started has no Remaining yet).
        qint64 left = 0;
        if (rec.TimerState == 1) {
            // An overdue run would give a negative time left, which is shown as 0; timers that are
            // not running report 0.
            left = std::max<qint64>(w_.TimerList->Left(rec), 0);
        }
        entries.append(TimerEntry{i, QString::fromStdString(rec.Title),
                                  rec.Mezamasi ? QStringLiteral("alarm") : QStringLiteral("countdown"),
                                  stateName(rec.TimerState), left});
    }
    return entries;
}

void TimerCommands::Quit()
{
    if (!mayChange("Quit")) return;
    log(QStringLiteral("Quit"));
    // As the answer "はい(&Y)": the close asks nothing. After the answer to the caller has gone.
    QTimer::singleShot(0, &w_, [window = &w_] {
        window->SessionEndAgreed = true;
        window->close();
    });
}

// --- the bus object ---

BusService::BusService(TF_Timer& window) : w_(window), commands_(window)
{
    RegisterBusTypes();
    // The title is read when the signal arrives, not when the bus message is delivered.
    connect(&w_, &TF_Timer::timerTimeUp, this, [this](int index) { emit TimeUp(index, titleOf(index)); });
    connect(&w_, &TF_Timer::timerAlarmEnded, this, [this](int index) { emit AlarmEnded(index, titleOf(index)); });
}

BusService::~BusService()
{
    // Only a successful Register left anything on the bus.
    if (!registered_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(BusPath));
    bus.unregisterService(QString::fromLatin1(BusName));
}

bool BusService::Register()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error_ = QStringLiteral("no session bus: ") + bus.lastError().message();
        return false;
    }
    // Public slots become the bus methods and signals become the bus signals.
    if (!bus.registerObject(QString::fromLatin1(BusPath), this,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        error_ = QStringLiteral("the object could not be put on the bus: ") + bus.lastError().message();
        return false;
    }
    if (!bus.registerService(QString::fromLatin1(BusName))) {
        error_ = QStringLiteral("the name %1 is taken: ").arg(QLatin1String(BusName)) + bus.lastError().message();
        // The object is taken off again, so a failed Register leaves nothing on the bus and
        // registered_ stays false.
        bus.unregisterObject(QString::fromLatin1(BusPath));
        return false;
    }
    registered_ = true;
    return true;
}

QString BusService::titleOf(int index) const
{
    timer::TTimerRec rec;
    // An out-of-range index gives the title of a default TTimerRec.
    if (index >= 0 && index < w_.TimerList->TimerL.Count()) w_.TimerList->TimerL.ReadRec(index, rec);
    return QString::fromStdString(rec.Title);
}

void BusService::answer()
{
    const std::optional<Refusal>& r = commands_.refused();
    // Only callers over the bus get the error; once an error reply is sent, Qt drops the slot's
    // return value.
    if (r && calledFromDBus()) sendErrorReply(r->name, r->message);
}

int BusService::AddCountdown(int seconds, const QString& title, int sound, int alarmTime)
{
    // The int seconds are widened to qint64 for the range check.
    const int index = commands_.AddCountdown(seconds, title, sound, alarmTime);
    answer();
    return index;
}

int BusService::AddAlarm(int hour, int minute, bool daily, const QString& title, int sound, int alarmTime)
{
    const int index = commands_.AddAlarm(hour, minute, daily, title, sound, alarmTime);
    answer();
    return index;
}

void BusService::StartTimer(int index)
{
    commands_.StartTimer(index);
    answer();
}

void BusService::StopTimer(int index)
{
    commands_.StopTimer(index);
    answer();
}

void BusService::StopAlarm()
{
    commands_.StopAlarm();
    answer();
}

void BusService::Show()
{
    commands_.Show();
    answer();
}

// No answer() here, because List records no refusal.
QList<TimerEntry> BusService::ListTimers() { return commands_.List(); }

void BusService::Quit()
{
    commands_.Quit();
    answer();
}

}  // namespace plovenix
