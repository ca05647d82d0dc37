// Timer line: any text either fails with the program's own errors, or decodes to a record whose
// line decodes back to the same record and encodes to the same line (a fixed point); the same for
// the restore file's form of the line, with its snooze and days after the 13 items. The
// record's numbers stay inside the ranges the decoder accepts, so the engine's arithmetic cannot
// overflow. The alarm type is any 32-bit number: a type without a sound loads and sounds nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "platform/Errors.h"
#include "timer/TimerL.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    timer::TTimerRec rec;
    try {
        timer::DecodeTimerLine(line, rec);
    } catch (const platform::Error&) {
        return 0;
    }
    FUZZ_CHECK(rec.SetTime >= 0 && rec.SetTime < timer::SecPerDay);
    FUZZ_CHECK(rec.StartTime >= timer::MinTime && rec.StartTime <= timer::MaxTime);
    FUZZ_CHECK(rec.Duration >= 0 && rec.Duration <= timer::MaxSpan);
    FUZZ_CHECK(rec.Remaining >= 0 && rec.Remaining <= timer::MaxSpan);
    FUZZ_CHECK(rec.TimerState >= 0 && rec.TimerState <= 4);
    FUZZ_CHECK(rec.AlarmStart >= timer::MinTime && rec.AlarmStart <= timer::MaxTime);
    FUZZ_CHECK(rec.AlarmTime >= -timer::MaxSpan && rec.AlarmTime <= timer::MaxSpan);
    FUZZ_CHECK(rec.AlarmRemaining >= 0 && rec.AlarmRemaining <= timer::MaxSpan);
    FUZZ_CHECK(rec.AlarmState >= 0 && rec.AlarmState <= 2);
    const std::string encoded = timer::EncodeTimerLine(rec);
    timer::TTimerRec back;
    timer::DecodeTimerLine(encoded, back);  // must not throw
    FUZZ_CHECK(back == rec);
    FUZZ_CHECK(timer::EncodeTimerLine(back) == encoded);
    FUZZ_CHECK(rec.Days != 0 && rec.Days <= timer::EveryDay);

    // The restore file's form: the same 13 items, its own snooze and days.
    timer::TTimerRec restored;
    std::optional<timer::Sec> snooze;
    timer::DecodeRestoreTimerLine(line, restored, snooze);  // the 13 items decoded above: must not throw
    FUZZ_CHECK(restored.Days != 0 && restored.Days <= timer::EveryDay);
    const std::string restoreLine = timer::EncodeRestoreTimerLine(restored, snooze);
    timer::TTimerRec restoredBack;
    std::optional<timer::Sec> snoozeBack;
    timer::DecodeRestoreTimerLine(restoreLine, restoredBack, snoozeBack);
    FUZZ_CHECK(restoredBack == restored && snoozeBack == snooze);
    FUZZ_CHECK(timer::EncodeRestoreTimerLine(restoredBack, snoozeBack) == restoreLine);
    return 0;
}
