#include "core/TimerCore.h"

#include <algorithm>
#include <charconv>

#include "platform/qt/desktop/Notifier.h"
#include "timer/RunStart.h"
#include "platform/qt/desktop/WindowTimer.h"

namespace core {

namespace {

const QString StopKey = QStringLiteral("stop");
const QString SnoozeActionKey = QStringLiteral("snooze");

QString titleOf(const TTimerRec& rec) { return QString::fromStdString(rec.Title); }

}  // namespace

platform::Notice TimerView::lateTimeUpNotice(const TTimerRec& rec, Sec, Sec) { return timeUpNotice(rec); }

// A time-up processed this long after it was due is told with the time it was due.
constexpr Sec LateTimeUp = 60;

bool SnoozeHolds(const TTimerRec& rec) { return (rec.Mezamasi && rec.Kurikaesi) || rec.TimerState >= 3; }

TimerCore::TimerCore(QObject* parent) : QObject(parent), Engine(this)
{
    Tick = new platform::WindowTimer(this, 500, true);
    connect(Tick, &platform::WindowTimer::timer, this, [this] { ProcessSecond(); });
}

TimerCore::~TimerCore() { Engine.SetEvents(nullptr); }

bool TimerCore::ProcessSecond()
{
    if (view_) view_->beforeSecond();
    if (!Engine.Tick()) return false;
    afterSecond();
    if (view_) view_->secondProcessed();
    return true;
}

std::optional<TTimerRec> TimerCore::Record(TimerId id) const
{
    const int index = IndexOf(id);
    if (index < 0) return std::nullopt;
    TTimerRec rec;
    Engine.TimerL.ReadRec(index, rec);
    return rec;
}

void TimerCore::changed()
{
    if (view_) view_->secondProcessed();
}

// --- operations by identity ---

TTimerRec TimerCore::prepared(const std::string& title, int sound, int alarmTime) const
{
    // The defaults of a new tab: "Beep断続音2", 30 seconds.
    TTimerRec rec;
    rec.AlarmType = 2;
    rec.AlarmTime = 30;
    rec.Title = title;
    if (sound >= 0) rec.AlarmType = sound;
    if (alarmTime > 0) rec.AlarmTime = alarmTime;
    return rec;
}

TimerId TimerCore::insertNew(const TTimerRec& rec)
{
    const int count = Engine.TimerL.Count();
    int at = view_ ? view_->placeForNewTimer() : 0;
    if (at < 0 || at > count) at = 0;
    Engine.TimerL.InsertRec(at, rec);
    const TimerId id = Engine.TimerL.IdOf(at);
    if (view_) view_->timerInserted(at);
    // The first second of the run counts at once (its time left shows in the list).
    Engine.Tick();
    changed();
    return id;
}

TimerId TimerCore::AddCountdown(Sec seconds, const std::string& title, int sound, int alarmTime)
{
    Engine.Tick();
    TTimerRec rec = prepared(title, sound, alarmTime);
    rec.Duration = seconds;
    timer::StartRunNow(rec);
    return insertNew(rec);
}

TimerId TimerCore::AddAlarm(Sec timeOfDay, bool daily, const std::string& title, int sound, int alarmTime,
                            timer::WeekDays days)
{
    Engine.Tick();
    TTimerRec rec = prepared(title, sound, alarmTime);
    rec.Mezamasi = true;
    rec.Kurikaesi = daily;
    rec.Days = days;
    rec.SetTime = timeOfDay;
    timer::StartRunNow(rec);
    return insertNew(rec);
}

Refused TimerCore::Start(TimerId id)
{
    const int index = IndexOf(id);
    if (index < 0) return Refused::NoSuchTimer;
    Engine.Tick();
    TTimerRec rec;
    Engine.TimerL.ReadRec(index, rec);
    if (rec.TimerState == 1) return Refused::None;
    // Stopped, timed-up and ended countdowns run their full length again; a new one has none.
    if (!rec.Mezamasi && (rec.TimerState == 0 || rec.Duration <= 0)) return Refused::NothingToStart;
    const bool ringing = rec.AlarmState == 1;
    timer::StartRunNow(rec);
    Engine.TimerL.WriteRec(index, rec);
    std::erase_if(Snoozes, [id](const Snooze& s) { return s.id == id; });
    if (ringing) emit alarmEnded(id, titleOf(rec));
    Engine.Tick();
    changed();
    return Refused::None;
}

Refused TimerCore::Stop(TimerId id)
{
    const int index = IndexOf(id);
    if (index < 0) return Refused::NoSuchTimer;
    // As the stop buttons: the player is silenced, whatever timer it sounds for.
    if (view_) view_->silence();
    TTimerRec rec;
    Engine.TimerL.ReadRec(index, rec);
    const bool ringing = rec.AlarmState == 1;
    if (rec.TimerState > 0) {
        rec.TimerState = 2;
        rec.AlarmState = 0;
        Engine.TimerL.WriteRec(index, rec);
    }
    std::erase_if(Snoozes, [id](const Snooze& s) { return s.id == id; });
    if (ringing) {
        closeNoticesOf(id);
        emit alarmEnded(id, titleOf(rec));
    }
    changed();
    return Refused::None;
}

Refused TimerCore::Remove(TimerId id)
{
    const int index = IndexOf(id);
    if (index < 0) return Refused::NoSuchTimer;
    if (Engine.TimerL.Count() <= 1) return Refused::LastTimer;
    TTimerRec rec;
    Engine.TimerL.ReadRec(index, rec);
    Engine.TimerL.Delete(index);
    std::erase_if(Snoozes, [id](const Snooze& s) { return s.id == id; });
    if (view_) view_->timerRemoved(index);
    if (rec.AlarmState == 1) {
        closeNoticesOf(id);
        emit alarmEnded(id, titleOf(rec));
        soundForTheRest();
    }
    changed();
    return Refused::None;
}

void TimerCore::endAlarmNow(int index)
{
    TTimerRec rec;
    Engine.TimerL.ReadRec(index, rec);
    if (rec.AlarmState != 1) return;
    Engine.EndAlarmPeriod(rec);
    Engine.TimerL.WriteRec(index, rec);
    emit alarmEnded(Engine.TimerL.IdOf(index), titleOf(rec));
}

void TimerCore::StopAlarm()
{
    if (view_) view_->silence();
    for (int i = 0; i < Engine.TimerL.Count(); ++i) endAlarmNow(i);
    CloseTimeUpNotices();
    if (view_) view_->alarmsOver();
    changed();
}

Sec TimerCore::SecondsLeft(const TTimerRec& rec) const
{
    if (rec.TimerState != 1) return 0;
    return std::max<Sec>(Engine.Left(rec), 0);
}

std::vector<TimerInfo> TimerCore::List() const
{
    std::vector<TimerInfo> out;
    const timer::TTimerL& list = Engine.TimerL;
    for (int i = 0; i < list.Count(); ++i) {
        TimerInfo info;
        info.id = list.IdOf(i);
        info.index = i;
        list.ReadRec(i, info.rec);
        info.secondsLeft = SecondsLeft(info.rec);
        out.push_back(std::move(info));
    }
    return out;
}

bool TimerCore::AlarmOn() const
{
    const timer::TTimerL& list = Engine.TimerL;
    for (int i = 0; i < list.Count(); ++i) {
        TTimerRec rec;
        list.ReadRec(i, rec);
        if (rec.AlarmState == 1) return true;
    }
    return false;
}

// --- snoozes ---

const TimerCore::Snooze* TimerCore::SnoozeOf(TimerId id) const
{
    for (const Snooze& s : Snoozes)
        if (s.id == id) return &s;
    return nullptr;
}

void TimerCore::SnoozeTimer(TimerId id)
{
    const int index = IndexOf(id);
    if (index < 0) return;
    TTimerRec rec;
    Engine.TimerL.ReadRec(index, rec);
    endAlarmNow(index);
    closeNoticesOf(id);
    std::erase_if(Snoozes, [id](const Snooze& s) { return s.id == id; });
    // Counted as a countdown from the press: never sooner than the minutes it says.
    Snoozes.push_back({id, timer::RunStartSec(timer::NowWithOffset()) + Sec(60) * SnoozeMinutes});
    if (view_) {
        const Sec now = timer::NowSec();
        view_->log(QString::fromStdString(timer::DateText(now) + ' ' + timer::TimeText(now) + "Snooze ") +
                   titleOf(rec));
    }
    // Its sound may have been the one playing; with no alarm left the display ends too.
    if (rec.AlarmState == 1 || !AlarmOn()) soundForTheRest();
    changed();
}

void TimerCore::soundForTheRest()
{
    // Another alarm that still sounds goes on with its own sound (the one of the latest time-up); with
    // none left the player stops and the forced display ends.
    int latest = -1;
    Sec latestStart = 0;
    TTimerRec other;
    for (int i = 0; i < Engine.TimerL.Count(); ++i) {
        TTimerRec r;
        Engine.TimerL.ReadRec(i, r);
        if (r.AlarmState == 1 && (latest < 0 || r.AlarmStart >= latestStart)) {
            latest = i;
            latestStart = r.AlarmStart;
            other = r;
        }
    }
    if (view_ == nullptr) return;
    if (latest < 0) {
        view_->silence();
        view_->alarmsOver();
    } else {
        view_->playSound(other.AlarmType, false);
    }
}

void TimerCore::SnoozeRinging()
{
    std::vector<TimerId> targets;
    for (int i = 0; i < Engine.TimerL.Count(); ++i) {
        TTimerRec rec;
        Engine.TimerL.ReadRec(i, rec);
        if (rec.AlarmState == 1) targets.push_back(Engine.TimerL.IdOf(i));
    }
    // After the alarm period, the one the forced display still shows.
    if (targets.empty() && ForcedDisplay && IndexOf(LastTimeUp) >= 0) targets.push_back(LastTimeUp);
    for (TimerId id : targets) SnoozeTimer(id);
}

std::vector<std::string> TimerCore::LinesWithSnoozes() const
{
    // The snooze rides on its timer's line as one more item, and the days after it, which copies that
    // know nothing of them skip: the file stays readable by them.
    std::vector<std::string> lines = Engine.TimerL.Lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        TTimerRec rec;
        try {
            timer::DecodeTimerLine(line, rec);
        } catch (const std::exception&) {
            continue;
        }
        const Snooze* snooze = SnoozeOf(Engine.TimerL.IdOf(static_cast<int>(i)));
        if (snooze == nullptr && rec.Days == timer::EveryDay) continue;
        line = timer::EncodeRestoreTimerLine(rec, snooze ? std::optional<Sec>(snooze->due) : std::nullopt);
    }
    return lines;
}

void TimerCore::TakeSnoozesFromLines()
{
    timer::TTimerL& list = Engine.TimerL;
    for (int i = 0; i < list.Count(); ++i) {
        TTimerRec rec;
        std::optional<Sec> due;
        try {
            timer::DecodeRestoreTimerLine(list.Line(i), rec, due);
        } catch (const std::exception&) {
            continue;
        }
        // The line keeps its items (the days among them) and its identity.
        list.WriteRec(i, rec);
        if (due) Snoozes.push_back({list.IdOf(i), *due});
    }
}

std::string TimerCore::SnoozeKey() const
{
    std::string key;
    for (const Snooze& s : Snoozes) key += "\nS" + std::to_string(IndexOf(s.id)) + ',' + std::to_string(s.due);
    return key;
}

// --- notices ---

platform::Notifier& TimerCore::notifier()
{
    if (notifierInUse_ == nullptr) {
        // Made at the first notice: the session bus is not needed for the window to appear.
        ownNotifier_ = platform::desktopNotifier(this);
        notifierInUse_ = ownNotifier_.get();
    }
    if (!notifierInUse_->onAction)
        notifierInUse_->onAction = [this](int handle, const QString& key) { noticeAction(handle, key); };
    return *notifierInUse_;
}

void TimerCore::notifyTimeUp(TimerId id)
{
    const std::optional<TTimerRec> rec = Record(id);
    if (!rec || view_ == nullptr) return;
    const auto late = std::find_if(late_.begin(), late_.end(), [id](const auto& l) { return l.first == id; });
    platform::Notice notice = late == late_.end()
                                  ? view_->timeUpNotice(*rec)
                                  : view_->lateTimeUpNotice(*rec, Engine.TickNow - late->second, late->second);
    if (late != late_.end()) late_.erase(late);
    notices_.push_back({notifier().notify(notice), id});
}

void TimerCore::CloseTimeUpNotices()
{
    if (notices_.empty()) return;
    const std::vector<NoticeEntry> shown = std::move(notices_);
    notices_.clear();
    for (const NoticeEntry& n : shown) notifier().close(n.handle);
}

void TimerCore::closeNoticesOf(TimerId id)
{
    std::vector<int> handles;
    std::erase_if(notices_, [&](const NoticeEntry& n) {
        if (n.id != id) return false;
        handles.push_back(n.handle);
        return true;
    });
    for (int h : handles) notifier().close(h);
}

void TimerCore::noticeAction(int handle, const QString& key)
{
    const auto it =
        std::find_if(notices_.begin(), notices_.end(), [&](const NoticeEntry& n) { return n.handle == handle; });
    if (it == notices_.end()) return;
    const TimerId which = it->id;
    if (key == StopKey) {
        StopAlarm();
    } else if (key == SnoozeActionKey) {
        SnoozeTimer(which);
    }
}

// --- the second ---

void TimerCore::TimeUp(int index, int alarmType)
{
    // Started once the second is over (PassDone): a later time-up of this second replaces it before a
    // step of it sounds, and another timer's alarm end in this second cannot silence it.
    sound_ = {SoundRequest::TimeUpSound, alarmType};
    TTimerRec rec;
    Engine.TimerL.ReadRec(index, rec);
    const TimerId id = Engine.TimerL.IdOf(index);
    LastTimeUp = id;
    // The engine's time-up (a snooze's has its alarm under way already): after a sleep or a start
    // after the program was off it comes late, and its notice says when it was due.
    std::erase_if(late_, [id](const auto& l) { return l.first == id; });
    if (rec.TimerState == 1 && rec.AlarmState != 1) {
        const Sec ran = rec.Mezamasi ? Engine.TickNow - rec.StartTime : Engine.Elapsed(rec.StartTime);
        const Sec late = ran - rec.Duration;
        if (late >= LateTimeUp) late_.emplace_back(id, late);
    }
    // Told once the sound has started, which must not wait for the session bus.
    pendingNotices_.push_back(id);
    if (view_) view_->showTimeUp(index, rec);
    emit timeUp(id, titleOf(rec));
}

void TimerCore::AlarmOver()
{
    // Only the sound ends; the window stays top-most until the user acknowledges it. A time-up of this
    // same second keeps its sound: that alarm has only begun.
    if (sound_.kind != SoundRequest::TimeUpSound) sound_ = {SoundRequest::Stop, 0};
}

void TimerCore::AlarmOverAt(int index)
{
    TTimerRec rec;
    Engine.TimerL.ReadRec(index, rec);
    emit alarmEnded(Engine.TimerL.IdOf(index), titleOf(rec));
}

void TimerCore::Jihou()
{
    // Whatever sounds now (an alarm, an earlier signal) ends after its current step for good; an alarm
    // that starts in this very second is not cut short by the signal.
    if (sound_.kind != SoundRequest::TimeUpSound) sound_ = {SoundRequest::Signal, 7};
    if (view_) {
        const Sec now = timer::NowSec();
        view_->log(QString::fromStdString(timer::DateText(now) + ' ' + timer::TimeText(now) + " 時報"));
    }
}

void TimerCore::PassDone()
{
    const SoundRequest request = sound_;
    sound_ = {};
    if (view_) {
        switch (request.kind) {
            case SoundRequest::None:
                break;
            case SoundRequest::Stop:
                view_->silence();
                break;
            case SoundRequest::Signal:
            case SoundRequest::TimeUpSound:
                view_->playSound(request.soundType, request.kind == SoundRequest::TimeUpSound);
                break;
        }
    }
    std::vector<TimerId> pending;
    pending.swap(pendingNotices_);
    for (TimerId id : pending) notifyTimeUp(id);
}

void TimerCore::afterSecond()
{
    // Snoozes that came due: the same time-up again, with its own alarm period.
    bool rang = false;
    for (std::size_t k = 0; k < Snoozes.size();) {
        if (Snoozes[k].due > Engine.TickNow) {
            ++k;
            continue;
        }
        const TimerId id = Snoozes[k].id;
        Snoozes.erase(Snoozes.begin() + static_cast<std::ptrdiff_t>(k));
        const int index = IndexOf(id);
        if (index < 0) continue;  // deleted meanwhile
        TTimerRec rec;
        Engine.TimerL.ReadRec(index, rec);
        if (!SnoozeHolds(rec)) continue;  // started again or cleared meanwhile
        if (!(rec.Mezamasi && rec.Kurikaesi && rec.TimerState == 1)) rec.TimerState = 3;
        rec.AlarmState = 1;
        rec.AlarmStart = Engine.TickNow;
        rec.AlarmRemaining = timer::AlarmPeriod(rec.AlarmTime);
        Engine.TimerL.WriteRec(index, rec);
        TimeUp(index, rec.AlarmType);
        rang = true;
    }
    if (rang) PassDone();

    // One minute before the end, once per run.
    if (!Warn1Min || view_ == nullptr) return;
    const timer::TTimerL& list = Engine.TimerL;
    for (int i = 0; i < list.Count(); ++i) {
        TTimerRec rec;
        list.ReadRec(i, rec);
        if (rec.TimerState != 1 || rec.Remaining <= 0 || rec.Remaining > 60 || rec.Duration <= 60) continue;
        const Warned run{list.IdOf(i), rec.StartTime, rec.Duration};
        if (std::any_of(warned_.begin(), warned_.end(), [&](const Warned& w) {
                return w.id == run.id && w.start == run.start && w.duration == run.duration;
            }))
            continue;
        if (warned_.size() >= 256) warned_.erase(warned_.begin());
        warned_.push_back(run);
        notifier().notify(view_->warningNotice(rec));
    }
}

}  // namespace core
