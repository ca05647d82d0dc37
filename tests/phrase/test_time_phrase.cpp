// Phrases in both languages against the timer they make, and phrases that must make nothing.
#include <gtest/gtest.h>

#include <string>

#include "phrase/TimePhrase.h"

namespace {

using phrase::Language;
using phrase::Problem;
using phrase::Read;

// One phrase the reader must accept and the timer it must make. timeOfDay chooses an alarm over a
// countdown, seconds is the countdown's length or the alarm's seconds after midnight, title is
// what remains of the text once the time words are taken out, and daily is set only for alarms
// with a daily word.
struct Made {
    const char* text;
    bool timeOfDay;
    long long seconds;
    const char* title;
    bool daily;
};

// Seconds in an hour and in a minute, so a row can spell its value: 2 * H + 5 * M + 10 = 7200 +
// 300 + 10 = 7510.
constexpr long long H = 3600, M = 60;

// Some rows pin a rule rather than a form. "午前12時" is 0 and "午後0時" is 12 * H. "午後のお茶 4時" stays 4 *
// H because 午後 is part of the title there. "mp3 check" keeps its digits in the title. Full-width
// text is read, but the title keeps its full-width letters.
const Made made[] = {
    // durations, Japanese
    {"紅茶 3分", false, 3 * M, "紅茶", false},
    {"3分 紅茶", false, 3 * M, "紅茶", false},
    {"紅茶3分", false, 3 * M, "紅茶", false},
    {"１時間３０分 会議", false, H + 30 * M, "会議", false},  // full-width digits
    {"1時間半", false, H + 30 * M, "", false},
    {"パスタ 7分半", false, 7 * M + 30, "パスタ", false},
    {"45秒", false, 45, "", false},
    {"2時間5分10秒 煮込み", false, 2 * H + 5 * M + 10, "煮込み", false},
    {"3分後にお茶", false, 3 * M, "お茶", false},
    {"99時間59分59秒", false, 99 * H + 59 * M + 59, "", false},
    // durations, English
    {"3 min tea", false, 3 * M, "tea", false},
    {"tea 3 min", false, 3 * M, "tea", false},
    {"tea in 3 minutes", false, 3 * M, "tea", false},
    {"90s", false, 90, "", false},
    {"1h30m stretch", false, H + 30 * M, "stretch", false},
    {"1 hr 5 min 20 sec", false, H + 5 * M + 20, "", false},
    {"2 hours", false, 2 * H, "", false},
    {"1:30:00 bread", false, H + 30 * M, "bread", false},
    {"ＴＥＡ ３ＭＩＮ", false, 3 * M, "ＴＥＡ", false},  // full-width letters, the title as typed
    {"pasta for 10 Min", false, 10 * M, "pasta", false},
    {"mp3 check 5 sec", false, 5, "mp3 check", false},
    // times of day, Japanese
    {"会議 14:30", true, 14 * H + 30 * M, "会議", false},
    {"14：30 会議", true, 14 * H + 30 * M, "会議", false},  // full-width colon
    {"7時 起床", true, 7 * H, "起床", false},
    {"7時半", true, 7 * H + 30 * M, "", false},
    {"19時15分 薬", true, 19 * H + 15 * M, "薬", false},
    {"午前7時", true, 7 * H, "", false},
    {"午後3時 おやつ", true, 15 * H, "おやつ", false},
    {"午後 3時半", true, 15 * H + 30 * M, "", false},
    {"午後0時", true, 12 * H, "", false},
    {"午前12時", true, 0, "", false},
    {"14:30に会議", true, 14 * H + 30 * M, "会議", false},
    {"毎日 7時半 起床", true, 7 * H + 30 * M, "起床", true},
    {"薬 毎日21時", true, 21 * H, "薬", true},
    {"午後のお茶 4時", true, 4 * H, "午後のお茶", false},
    // times of day, English
    {"meeting at 14:30", true, 14 * H + 30 * M, "meeting", false},
    {"7am wake up", true, 7 * H, "wake up", false},
    {"lunch 12 pm", true, 12 * H, "lunch", false},
    {"12am", true, 0, "", false},
    {"standup 9:15am every day", true, 9 * H + 15 * M, "standup", true},
    {"call mom 7:30 p.m.", true, 19 * H + 30 * M, "call mom", false},
    {"daily 6:00 walk", true, 6 * H, "walk", true},
    {"Everyday 23:59", true, 23 * H + 59 * M, "", true},
    {"０７：０５", true, 7 * H + 5 * M, "", false},
};

TEST(TimePhrase, MakesWhatThePhraseSays)
{
    // ASSERT_TRUE inside the loop leaves the whole test on the first phrase that makes no timer,
    // so later rows go unchecked until that one passes.
    for (const Made& m : made) {
        SCOPED_TRACE(m.text);
        const phrase::Reading r = Read(m.text);
        // On failure, the refusal is explained in English, naming the problem the reader found
        // instead.
        ASSERT_TRUE(r.timer.has_value()) << phrase::Explain(r.refusal, Language::English);
        EXPECT_EQ(r.refusal.problem, Problem::None);
        EXPECT_EQ(r.timer->timeOfDay, m.timeOfDay);
        // For an alarm this is the seconds after midnight. For example, 14:30 is 14 * 3600 + 30 *
        // 60 = 52200.
        EXPECT_EQ(r.timer->seconds, m.seconds);
        EXPECT_EQ(r.timer->title, m.title);
        EXPECT_EQ(r.timer->daily, m.daily);
    }
}

// A phrase that must make no timer. problem is the refusal expected. word is the part of the text
// the refusal must name, and a nullptr row expects an empty word.
struct Refused {
    std::string text;
    Problem problem;
    const char* word;  // nullptr: no word named
};

// A 't' and 256 'x' make a 257-character title. The trailing " 3 min" is a valid duration, so only
// the title's length is left to refuse.
const std::string longTitle = "t" + std::string(256, 'x') + " 3 min";  // 257 characters
// The same limit counted in characters rather than bytes. There are 257 characters of three UTF-8
// bytes each (771 bytes), followed by a valid duration.
const std::string longJapaneseTitle = [] {
    std::string s;
    for (int i = 0; i < 257; ++i) s += "茶";
    return s + "3分";
}();

// The named word is often only part of the phrase. "紅茶 3" names "3", "1:3:00" names "1:3", and "0
// sec tea" names "0 sec". For SecondTime it is the later time, and for DailyCountdown it is the
// daily word.
const Refused refused[] = {
    {"", Problem::Empty, nullptr},
    {"   　 ", Problem::Empty, nullptr},
    {std::string(10000, 'a'), Problem::TextTooLong, nullptr},
    {"tea\t3 min", Problem::ControlCharacter, nullptr},
    {"tea 3 min\n", Problem::ControlCharacter, nullptr},
    {std::string("tea \0 3 min", 11), Problem::ControlCharacter, nullptr},
    {"tea \xC2\x85 3 min", Problem::ControlCharacter, nullptr},  // C1 next line
    {"\xFF\xFE 3 min", Problem::BadText, nullptr},
    {"\xE3\x81", Problem::BadText, nullptr},      // cut in the middle of a character
    {"\xC0\xB1 min", Problem::BadText, nullptr},  // overlong
    {longTitle, Problem::TitleTooLong, nullptr},
    {longJapaneseTitle, Problem::TitleTooLong, nullptr},
    {"紅茶", Problem::NoTime, nullptr},
    {"tea time", Problem::NoTime, nullptr},
    {"紅茶 3", Problem::NoUnit, "3"},
    {"5 steps", Problem::NoUnit, "5 steps"},
    {"3 minz", Problem::NoUnit, "3 minz"},
    {"3個 卵", Problem::NoUnit, "3"},
    {"7時5 朝", Problem::NoUnit, "7時5"},
    {"7:5", Problem::NotUnderstood, "7:5"},
    {"14:30abc", Problem::NotUnderstood, "14:30abc"},
    {"1:3:00", Problem::NotUnderstood, "1:3"},
    {"3分 5分", Problem::SecondTime, "5分"},
    {"14:30 3 min", Problem::SecondTime, "3 min"},
    {"3 min 2 h", Problem::SecondTime, "2 h"},
    {"1時間 会議 30分", Problem::SecondTime, "30分"},
    {"0分", Problem::TooShort, "0分"},
    {"0:00:00", Problem::TooShort, "0:00:00"},
    {"0 sec tea", Problem::TooShort, "0 sec"},
    {"99999時間", Problem::TooLongCountdown, "99999時間"},
    {"100 h", Problem::TooLongCountdown, "100 h"},
    {"99:60:00", Problem::TooLongCountdown, "99:60:00"},
    {"12345678901234567890 s", Problem::TooLongCountdown, "12345678901234567890 s"},
    {"25:00", Problem::BadTimeOfDay, "25:00"},
    {"14:60", Problem::BadTimeOfDay, "14:60"},
    {"24時", Problem::BadTimeOfDay, "24時"},
    {"午後13時", Problem::BadTimeOfDay, "午後13時"},
    {"13pm", Problem::BadTimeOfDay, "13pm"},
    {"7時75分", Problem::BadTimeOfDay, "7時75分"},
    {"毎日 3分", Problem::DailyCountdown, "毎日"},
    {"every day 5 min", Problem::DailyCountdown, "every day"},
};

TEST(TimePhrase, RefusesNamingTheProblemAndMakesNothing)
{
    for (const Refused& r : refused) {
        // The trace is cut to 80 bytes so the 10000-byte row does not flood the output. substr
        // counts bytes, not characters.
        SCOPED_TRACE(r.text.size() > 80 ? r.text.substr(0, 80) + "..." : r.text);
        const phrase::Reading reading = Read(r.text);
        EXPECT_FALSE(reading.timer.has_value());
        EXPECT_EQ(reading.refusal.problem, r.problem) << phrase::Explain(reading.refusal, Language::English);
        // The word is compared as text. Rows with nullptr require the refusal's word to be empty.
        EXPECT_EQ(reading.refusal.word, r.word ? r.word : "");
        // one line in each language, naming the word
        for (Language l : {Language::Japanese, Language::English}) {
            // Each explanation must be one non-empty line in both languages, and it must contain
            // the named word exactly as it was typed.
            const std::string line = phrase::Explain(reading.refusal, l);
            EXPECT_FALSE(line.empty());
            EXPECT_EQ(line.find('\n'), std::string::npos);
            if (r.word) {
                EXPECT_NE(line.find(r.word), std::string::npos) << line;
            }
        }
    }
}

TEST(TimePhrase, DescribesWhatWasMade)
{
    struct Case {
        const char* text;
        const char* japanese;
        const char* english;
    };
    // A countdown shows m:ss under an hour and h:mm:ss from an hour up, so 90 s gives 1:30 and
    // 5400 s gives 1:30:00. The title is quoted with 「」 in Japanese and curly quotes in English,
    // whatever its script, and an empty title adds nothing.
    const Case cases[] = {
        {"紅茶 3分", "カウントダウン 3:00 「紅茶」", "Countdown 3:00 “紅茶”"},
        {"90s", "カウントダウン 1:30", "Countdown 1:30"},
        {"1h30m bread", "カウントダウン 1:30:00 「bread」", "Countdown 1:30:00 “bread”"},
        {"毎日 7時半 起床", "時刻指定 7:30 毎日 「起床」", "Alarm 7:30 every day “起床”"},
        {"meeting 14:05", "時刻指定 14:05 「meeting」", "Alarm 14:05 “meeting”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const phrase::Reading r = Read(c.text);
        ASSERT_TRUE(r.timer.has_value());
        EXPECT_EQ(phrase::Describe(*r.timer, Language::Japanese), c.japanese);
        EXPECT_EQ(phrase::Describe(*r.timer, Language::English), c.english);
    }
}

}  // namespace
