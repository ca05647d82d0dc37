#pragma once
// The reader of time phrases: what a user types to make a timer ("紅茶 3分", "会議 14:30",
// "3 min tea", "毎日 7時半 起床", "standup 9:15am every day"), in Japanese or English, read into
// the timer it means, or refused with the one word that could not be read. The quick-entry box,
// `--new` and the bus's AddFromText all read through here, so the three take the same phrases.
//
// Plain C++ on UTF-8 text; no toolkit.
//
// What is read:
//   durations   a number with a unit: 秒 分 時間 (and 半 after 時間 or 分: "1時間半", "3分半"),
//               s sec secs second(s), m min mins minute(s), h hr hrs hour(s); several units from
//               the largest down ("1時間30分", "1h30m", "1 hr 5 min"); or h:mm:ss ("1:30:00")
//   times of day "14:30", "7時", "7時半", "7時15分", with 午前/午後 before or am/pm after
//               ("午後3時", "7am", "7:30 pm"); the alarm aims at the next such time
//   repetition  毎日, "every day", "everyday", "daily": a time of day every day
//   title       everything else, before or after the time; a connecting "in", "at", "for" or
//               "after" just before the time, and 後 / に / で just after it, are left out
// Digits, letters, the colon and the blank may be full-width. A number needs its unit: "紅茶 3"
// is refused, and so is a second time, a duration with 毎日, and anything out of range.
#include <optional>
#include <string>
#include <string_view>

namespace phrase {

// The longest countdown the window can show: 99:59:59.
inline constexpr long long MaxCountdown = 99LL * 3600 + 59 * 60 + 59;
// The longest title, in characters (code points), as the timer list takes it.
inline constexpr int MaxTitle = 256;
// The longest text read at all, in characters: a title at its longest with room for the time.
inline constexpr int MaxText = 512;

enum class Language { Japanese, English };

// The timer a phrase means.
struct Timer {
    bool timeOfDay = false;  // false: a countdown
    long long seconds = 0;   // countdown: its length (1 to MaxCountdown); time of day: since midnight
    bool daily = false;      // time of day only
    std::string title;       // UTF-8, possibly empty (the new timer's default title then)
    bool operator==(const Timer&) const = default;
};

enum class Problem {
    None,
    Empty,             // nothing but blanks
    TextTooLong,       // more than MaxText characters
    BadText,           // not UTF-8
    ControlCharacter,  // a tab, a line end or another control character
    NoTime,            // no duration and no time of day
    NoUnit,            // a number without a unit the reader knows (word)
    NotUnderstood,     // a word glued to a time that is no unit (word)
    SecondTime,        // a second duration or time of day (word)
    TooShort,          // a countdown of 0 seconds (word)
    TooLongCountdown,  // a countdown over 99:59:59 (word)
    BadTimeOfDay,      // an hour or minute that no clock shows, "25:00", "午後13時" (word)
    DailyCountdown,    // 毎日 with a duration (word: the repetition)
    TitleTooLong,      // the title over MaxTitle characters
};

struct Refusal {
    Problem problem = Problem::None;
    std::string word;  // the part of the text meant, as typed; empty for problems of the whole text
};

// Either a timer or a refusal, never both.
struct Reading {
    std::optional<Timer> timer;
    Refusal refusal;
};

Reading Read(std::string_view text);

// What was made, for the preview and the answer: "カウントダウン 3:00 「紅茶」",
// "時刻指定 7:30 毎日 「起床」", "Countdown 1:30:00 “tea”", "Alarm 14:30 every day “meeting”".
std::string Describe(const Timer& timer, Language language);

// One line saying what could not be read: "「3」に単位がありません（分、秒、時間、…）",
// "no unit after \"3\" (min, s, h, ...)".
std::string Explain(const Refusal& refusal, Language language);

// A countdown's length as the description writes it: "0:05", "3:00", "1:30:00".
std::string LengthText(long long seconds);

}  // namespace phrase
