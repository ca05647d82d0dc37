// Time phrase: any text gives either a timer inside the ranges the timers core takes, or a refusal
// that explains itself in one line in both languages; never both, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "phrase/TimePhrase.h"

namespace {

bool wellFormedTitle(const std::string& title)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const auto b = static_cast<unsigned char>(title[i]);
        if (b < 0x20 || b == 0x7F) return false;
        if ((b & 0xC0) != 0x80) ++characters;
    }
    // no blank at either end; the title is UTF-8 the reader itself takes
    if (!title.empty() && (title.front() == ' ' || title.back() == ' ')) return false;
    return characters <= static_cast<std::size_t>(phrase::MaxTitle) &&
           phrase::Read(title).refusal.problem != phrase::Problem::BadText;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const phrase::Reading r = phrase::Read(text);
    for (phrase::Language l : {phrase::Language::Japanese, phrase::Language::English}) {
        if (r.timer) {
            FUZZ_CHECK(!phrase::Describe(*r.timer, l).empty());
        } else {
            const std::string line = phrase::Explain(r.refusal, l);
            FUZZ_CHECK(!line.empty() && line.find('\n') == std::string::npos);
        }
    }
    if (!r.timer) {
        FUZZ_CHECK(r.refusal.problem != phrase::Problem::None);
        return 0;
    }
    FUZZ_CHECK(r.refusal.problem == phrase::Problem::None);
    const phrase::Timer& t = *r.timer;
    if (t.timeOfDay) {
        FUZZ_CHECK(t.seconds >= 0 && t.seconds < 24 * 3600 && t.seconds % 60 == 0);
    } else {
        FUZZ_CHECK(t.seconds >= 1 && t.seconds <= phrase::MaxCountdown);
        FUZZ_CHECK(!t.daily);
    }
    FUZZ_CHECK(t.title.size() <= text.size());
    FUZZ_CHECK(wellFormedTitle(t.title));
    return 0;
}
