// A timer said in words, from the bus and the command line: the time-phrase reader decides what it
// is, the timers core makes it as AddCountdown and AddAlarm do.
#include "phrase/TimePhrase.h"
#include "remote/BusService.h"

namespace plovenix {

static_assert(phrase::MaxCountdown == core::MaxCountdown, "the reader and the core agree on the longest countdown");
static_assert(phrase::MaxTitle == timer::MaxTitleLength, "the reader and the timer list agree on the longest title");

quint64 TimerCommands::AddFromText(const QString& text)
{
    if (!mayChange("AddFromText")) return 0;
    const phrase::Reading reading = phrase::Read(text.toStdString());
    if (!reading.timer) {
        refuse(ErrorInvalidArgs, QString::fromStdString(phrase::Explain(reading.refusal, phrase::Language::English)));
        return 0;
    }
    log(QStringLiteral("AddFromText ") + text);
    const phrase::Timer& t = *reading.timer;
    const QString title = QString::fromStdString(t.title);
    if (!t.timeOfDay) return AddCountdown(t.seconds, title, -1, 0);
    return AddAlarm(static_cast<int>(t.seconds / 3600), static_cast<int>(t.seconds / 60 % 60), t.daily, title, -1, 0);
}

quint64 BusService::AddFromText(const QString& text)
{
    const quint64 id = commands_.AddFromText(text);
    answer();
    return id;
}

}  // namespace plovenix
