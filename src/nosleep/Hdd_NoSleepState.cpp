/*
 * Keeps the window's marks, interval, access type, automatic start, run flag and status text
 * behind setters that bring the input into range, return silently when the stored value already
 * equals it, and otherwise store it and emit the matching signal with the new value.
 */
#include "nosleep/Hdd_NoSleepState.h"

#include <algorithm>

bool THddNoSleepState::IsChosen(int line) const
{
    return line >= 0 && line < static_cast<int>(chosen_.size()) && chosen_[static_cast<std::size_t>(line)];
}

void THddNoSleepState::SetSurvey(std::vector<bool> chosen)
{
    chosen_ = std::move(chosen);
    emit drivesChanged();
}

void THddNoSleepState::SetChosen(int line, bool on)
{
    if (line < 0 || line >= static_cast<int>(chosen_.size()) || IsChosen(line) == on) return;
    chosen_[static_cast<std::size_t>(line)] = on;
    emit chosenChanged(line, on);
}

void THddNoSleepState::SetInterval(int minutes)
{
    // The value is clamped before the comparison: with the interval at 99, SetInterval(150)
    // becomes 99 and emits nothing.
    minutes = std::clamp(minutes, MinInterval, MaxInterval);
    if (minutes == interval_) return;
    interval_ = minutes;
    emit intervalChanged(minutes);
}

void THddNoSleepState::SetAccessType(int type)
{
    if (type < 1 || type > 3) type = 1;
    if (type == accessType_) return;
    accessType_ = type;
    emit accessTypeChanged(type);
}

void THddNoSleepState::SetAutoStart(bool on)
{
    if (on == autoStart_) return;
    autoStart_ = on;
    emit autoStartChanged(on);
}

void THddNoSleepState::SetRunning(bool on)
{
    if (on == running_) return;
    running_ = on;
    emit runningChanged(on);
}

void THddNoSleepState::SetStatusText(const QString& text)
{
    if (text == statusText_) return;
    statusText_ = text;
    emit statusTextChanged(text);
}
