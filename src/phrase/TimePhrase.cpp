// The reader works on code points with two faces: the character as typed (kept for the title and
// for the word a refusal names) and a plain face for matching, where full-width ASCII forms are
// their ASCII twins, the ideographic blank is a blank and capitals are small letters.
#include "phrase/TimePhrase.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace phrase {

namespace {

// One decoded character. plain starts as the code point and Read replaces it with its plain face.
// begin and end are its byte span in the text, so original() can return what was typed.
struct Char {
    char32_t plain = 0;
    std::size_t begin = 0;  // bytes of the original text
    std::size_t end = 0;
};

// UTF-8 to code points; false for anything ill-formed (overlong, surrogates, beyond U+10FFFF).
bool decode(std::string_view text, std::vector<Char>& out)
{
    // The lead byte gives the length and its payload bits, and each continuation byte adds six
    // more bits. E3 81 82 gives 3, then 3<<6|1 = 193, then 193<<6|2 = 0x3042. C0, C1 and F5 upward
    // are refused as leads, which rules out two-byte overlong forms.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        std::size_t len = 0;
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            cp = b0 & 0x1F;
            len = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            cp = b0 & 0x0F;
            len = 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            cp = b0 & 0x07;
            len = 4;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is ill-formed.
        if (i + len > text.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong three- and four-byte forms, F4 leads that reach past U+10FFFF, and surrogate
        // halves are refused once the value is built.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(Char{cp, i, i + len});
        i += len;
    }
    return true;
}

bool isControl(char32_t c)
{
    // Covers C0 controls, DEL, the C1 range, and the Unicode line and paragraph separators.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

char32_t plainOf(char32_t c)
{
    // FF01..FF5E sit 0xFEE0 above ASCII 0x21..0x7E. Width is folded before case, so a full-width
    // capital such as FF21 ends as 'a'.
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // full-width ASCII
    if (c == 0x3000) c = U' ';
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    return c;
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isLetter(char32_t c) { return c >= U'a' && c <= U'z'; }
bool isBlank(char32_t c) { return c == U' '; }

// The scanner over one text.
class Reader {
public:
    Reader(std::string_view text, std::vector<Char> chars) : text_(text), c_(std::move(chars)) {}

    Reading run();

private:
    struct Found {
        bool timeOfDay = false;
        long long seconds = 0;
    };

    // Past the end it gives 0, which no digit, letter, blank or word test accepts, so every
    // lookahead may run off the end without a bounds check.
    char32_t at(std::size_t i) const { return i < c_.size() ? c_[i].plain : 0; }
    // The original text of characters [from, to).
    std::string original(std::size_t from, std::size_t to) const
    {
        // An empty range returns at once; otherwise to must not exceed the character count, since
        // to - 1 is indexed.
        if (from >= to) return {};
        return std::string(text_.substr(c_[from].begin, c_[to - 1].end - c_[from].begin));
    }
    std::size_t skipBlanks(std::size_t i) const
    {
        while (isBlank(at(i))) ++i;
        return i;
    }
    // Whether the plain text at i reads `word` (ASCII or Japanese) and, for an English word, ends
    // there (no letter follows).
    bool matches(std::size_t i, std::u32string_view word) const
    {
        // Only an English word needs a boundary, and only at its end: "min" fails on "mint", while
        // a Japanese word matches whatever follows it.
        for (std::size_t k = 0; k < word.size(); ++k)
            if (at(i + k) != word[k]) return false;
        return !isLetter(word.back()) || !isLetter(at(i + word.size()));
    }
    // The longest of the words that matches at i: its length, or 0.
    template <std::size_t N>
    std::size_t oneOf(std::size_t i, const std::array<std::u32string_view, N>& words) const
    {
        // The first match wins and its length is returned, so the result doubles as a truth value.
        for (std::u32string_view w : words)  // longest first
            if (matches(i, w)) return w.size();
        return 0;
    }
    // The word a refusal names: from `from` to the end of the letters that follow `to`.
    std::string wordFrom(std::size_t from, std::size_t to) const
    {
        // Running on over letters and digits quotes the whole token, so "5kg" is named rather than
        // "5".
        std::size_t end = to;
        while (end < c_.size() && (isLetter(at(end)) || isDigit(at(end)))) ++end;
        return original(from, end);
    }
    // The repetition keyword at i: its length, or 0.
    std::size_t dailyAt(std::size_t i) const;
    // A digit run at i: its value (capped) and where it ends.
    std::size_t number(std::size_t i, long long& value, std::size_t& digits) const;
    // A time expression starting at i (a digit or 午前/午後); sets `end`. False with refusal_ set.
    bool expression(std::size_t i, std::size_t& end, Found& found);
    bool duration(std::size_t start, std::size_t i, long long first, std::size_t& end, Found& found);
    bool timeOfDay(std::size_t start, long long hour, long long minute, int half, std::size_t end, Found& found);
    // am/pm after a time: 0 none, 1 am, 2 pm; its length in len.
    int meridiemAt(std::size_t i, std::size_t& len) const;
    Reading refuse(Problem p, std::string word = {})
    {
        refusal_ = Refusal{p, std::move(word)};
        return Reading{std::nullopt, refusal_};
    }
    bool fail(Problem p, std::string word)
    {
        refusal_ = Refusal{p, std::move(word)};
        return false;
    }

    std::string_view text_;
    std::vector<Char> c_;
    Refusal refusal_;
};

std::size_t Reader::dailyAt(std::size_t i) const
{
    // An English word begins a word.
    const bool wordStart = i == 0 || !isLetter(at(i - 1));
    // 毎日 needs no word start, but the English forms do, so a longer word ending in "daily" is not
    // taken. "every" and "day" need at least one blank between them, and the returned length
    // covers the blanks: "every  day" gives 10.
    if (matches(i, U"毎日")) return 2;
    if (!wordStart) return 0;
    if (std::size_t n = oneOf<2>(i, {U"everyday", U"daily"})) return n;
    if (matches(i, U"every")) {
        const std::size_t j = skipBlanks(i + 5);
        if (j > i + 5 && matches(j, U"day")) return j + 3 - i;
    }
    return 0;
}

std::size_t Reader::number(std::size_t i, long long& value, std::size_t& digits) const
{
    // Accumulation stops once the value reaches 1,000,000,000 while digits keeps counting. The
    // value therefore stays below 10^10, and callers judge overlong numbers by the digit count.
    value = 0;
    digits = 0;
    while (isDigit(at(i))) {
        if (value < 1'000'000'000) value = value * 10 + static_cast<long long>(at(i) - U'0');
        ++digits;
        ++i;
    }
    return i;
}

int Reader::meridiemAt(std::size_t i, std::size_t& len) const
{
    static constexpr std::array<std::u32string_view, 2> am{U"a.m.", U"am"};
    static constexpr std::array<std::u32string_view, 2> pm{U"p.m.", U"pm"};
    // The assignment inside each test leaves len at 0 when neither form matches.
    if ((len = oneOf(i, am))) return 1;
    if ((len = oneOf(i, pm))) return 2;
    return 0;
}

bool Reader::expression(std::size_t start, std::size_t& end, Found& found)
{
    std::size_t i = start;
    int prefix = 0;  // 午前 1, 午後 2
    if (matches(i, U"午前")) prefix = 1;
    if (matches(i, U"午後")) prefix = 2;
    // 午前 or 午後 must be followed, after any blanks, by a digit; otherwise the prefix itself is
    // named.
    if (prefix) {
        i = skipBlanks(i + 2);
        if (!isDigit(at(i))) return fail(Problem::NotUnderstood, original(start, start + 2));
    }
    long long first = 0;
    std::size_t digits = 0;
    i = number(i, first, digits);
    const std::size_t afterFirst = i;

    // h:mm or h:mm:ss
    if (at(i) == U':') {
        // h:mm:ss is always a countdown, so a 午前/午後 prefix is refused, and both later parts need
        // exactly two digits.
        long long second = 0, third = 0;
        std::size_t d2 = 0, d3 = 0;
        std::size_t j = number(i + 1, second, d2);
        if (d2 != 2) return fail(Problem::NotUnderstood, wordFrom(start, j));
        if (at(j) == U':') {
            const std::size_t k = number(j + 1, third, d3);
            if (d3 != 2 || prefix) return fail(Problem::NotUnderstood, wordFrom(start, k));
            if (second > 59 || third > 59) return fail(Problem::TooLongCountdown, wordFrom(start, k));
            end = k;
            if (isLetter(at(end)) || isDigit(at(end))) return fail(Problem::NotUnderstood, wordFrom(start, end));
            // More than six hour digits is refused as too long, whatever the capped value says.
            // Otherwise 1:30:00 gives 3600 + 1800 + 0 = 5400.
            const long long total = digits > 6 ? MaxCountdown + 1 : first * 3600 + second * 60 + third;
            if (total < 1) return fail(Problem::TooShort, original(start, end));
            if (total > MaxCountdown) return fail(Problem::TooLongCountdown, original(start, end));
            found = Found{false, total};
            return true;
        }
        // h:mm is a time of day, and am/pm may follow after blanks unless a prefix was given. A
        // letter or digit right after the time or the suffix makes the token unreadable. 7:05 pm
        // gives hour 7, minute 5 and half 2, that is 68700 seconds.
        std::size_t len = 0;
        const std::size_t m = skipBlanks(j);
        const int suffix = prefix ? 0 : meridiemAt(m, len);
        end = suffix ? m + len : j;
        if (isLetter(at(end)) || isDigit(at(end))) return fail(Problem::NotUnderstood, wordFrom(start, end));
        if (digits > 2 || second > 59) return fail(Problem::BadTimeOfDay, original(start, end));
        return timeOfDay(start, first, second, prefix ? prefix : suffix, end, found);
    }
    // 7時, 7時半, 7時15分 (but 7時間 is a duration)
    if (at(i) == U'時' && at(i + 1) != U'間') {
        // 7時 leaves the minute at 0 and 7時半 gives 30. Digits after 時 must end in 分 and be at most
        // two digits, up to 59.
        long long minute = 0;
        std::size_t j = i + 1;
        if (at(j) == U'半') {
            minute = 30;
            ++j;
        } else if (isDigit(at(j))) {
            std::size_t d = 0;
            const std::size_t k = number(j, minute, d);
            if (at(k) != U'分') return fail(Problem::NoUnit, wordFrom(start, k));
            if (d > 2 || minute > 59) return fail(Problem::BadTimeOfDay, original(start, k + 1));
            j = k + 1;
        }
        end = j;
        // Three or more hour digits is no time of day, even when the value is small: 007時 is
        // refused.
        if (digits > 2) return fail(Problem::BadTimeOfDay, original(start, end));
        return timeOfDay(start, first, minute, prefix, end, found);
    }
    // 7am, 7 pm
    {
        // A bare hour with am/pm: 7am gives 25200 seconds and 12am gives 0. matches() already
        // keeps a letter from following the suffix, so only a following digit is checked.
        std::size_t len = 0;
        const std::size_t m = skipBlanks(i);
        if (const int suffix = prefix ? 0 : meridiemAt(m, len)) {
            end = m + len;
            if (isDigit(at(end))) return fail(Problem::NotUnderstood, wordFrom(start, end));
            if (digits > 2) return fail(Problem::BadTimeOfDay, original(start, end));
            return timeOfDay(start, first, 0, suffix, end, found);
        }
    }
    // A prefix with a bare number, such as 午後3, has no reading; the prefix and digits are named.
    if (prefix) return fail(Problem::NoUnit, wordFrom(start, afterFirst));
    // The digit count is checked after the duration is read, so the refusal names the whole
    // duration.
    if (!duration(start, i, first, end, found)) return false;
    if (digits > 9) return fail(Problem::TooLongCountdown, original(start, end));
    return true;
}

// Reads number-unit pairs whose units must strictly shrink, adding value times 3600, 60 or 1: "1h
// 30min" gives 3600 + 1800 = 5400.
bool Reader::duration(std::size_t start, std::size_t i, long long value, std::size_t& end, Found& found)
{
    // Units from the largest down; rank 3 hours, 2 minutes, 1 seconds.
    static constexpr std::array<std::u32string_view, 5> hours{U"hours", U"hour", U"hrs", U"hr", U"h"};
    static constexpr std::array<std::u32string_view, 6> minutes{U"minutes", U"minute", U"mins", U"min", U"m", U"分"};
    static constexpr std::array<std::u32string_view, 6> seconds{U"seconds", U"second", U"secs", U"sec", U"s", U"秒"};
    long long total = 0;
    // 4 is above every rank, so the first unit is always accepted.
    int lastRank = 4;
    std::size_t numberStart = start;
    for (;;) {
        const std::size_t u = skipBlanks(i);
        int rank = 0;
        std::size_t len = 0;
        // 時間 is tried before the English hour words. 時 alone is in no list, so "3 時" has no unit
        // here.
        if (matches(u, U"時間")) {
            rank = 3;
            len = 2;
        } else if ((len = oneOf(u, hours))) {
            rank = 3;
        } else if ((len = oneOf(u, minutes))) {
            rank = 2;
        } else if ((len = oneOf(u, seconds))) {
            rank = 1;
        }
        if (rank == 0) {
            // "3" alone, "5 steps": no unit (a following number without unit is the caller's)
            if (isLetter(at(u)) || u == i) return fail(Problem::NoUnit, wordFrom(numberStart, u == i ? i : u));
            return fail(Problem::NoUnit, original(numberStart, i));
        }
        // A unit not smaller than the last one refuses. In "3 min 2 h", the "2 h" continues the
        // duration, and then rank 3 after rank 2 names "2 h".
        if (rank >= lastRank) return fail(Problem::SecondTime, wordFrom(numberStart, u + len));
        const long long unit = rank == 3 ? 3600 : rank == 2 ? 60 : 1;
        total += value * unit;
        lastRank = rank;
        std::size_t next = u + len;
        // 時間半, 分半: half of the unit, and nothing smaller follows
        if (rank > 1 && at(next) == U'半') {
            total += unit / 2;
            lastRank = 1;
            ++next;
        }
        end = next;
        // Another number with a smaller unit continues the duration; anything else ends it.
        const std::size_t n = skipBlanks(next);
        // A following number is taken only when a unit follows it and it is not a clock time. In
        // "3分 14:30" the clock time is left to run(), which refuses it as a second time.
        if (!isDigit(at(n)) || lastRank == 1) break;
        long long v = 0;
        std::size_t d = 0;
        const std::size_t afterNumber = number(n, v, d);
        const std::size_t u2 = skipBlanks(afterNumber);
        const bool unitFollows = matches(u2, U"時間") || oneOf(u2, hours) || oneOf(u2, minutes) || oneOf(u2, seconds);
        if (!unitFollows || at(afterNumber) == U':' || at(afterNumber) == U'時') break;
        // Later numbers are checked for length here; the first one is checked by expression()
        // after the return.
        if (d > 9) return fail(Problem::TooLongCountdown, wordFrom(n, afterNumber));
        numberStart = n;
        value = v;
        i = afterNumber;
    }
    // 3分後: "after" belongs to the time
    if (at(end) == U'後') ++end;
    if (total < 1) return fail(Problem::TooShort, original(start, end));
    if (total > MaxCountdown) return fail(Problem::TooLongCountdown, original(start, end));
    found = Found{false, total};
    return true;
}

bool Reader::timeOfDay(std::size_t start, long long hour, long long minute, int half, std::size_t end, Found& found)
{
    // half: 0 a 24-hour clock, 1 before noon, 2 after noon (the hour then 0 to 12)
    if (minute > 59 || hour > (half ? 12 : 23)) return fail(Problem::BadTimeOfDay, original(start, end));
    // Twelve-hour values fold to 24-hour: 12 am gives 0, 12 pm stays 12 and 7 pm gives 19.
    if (half) hour = hour % 12 + (half == 2 ? 12 : 0);
    found = Found{true, hour * 3600 + minute * 60};
    return true;
}

// Blanks collapsed to one, none at either end.
std::string tidy(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ') {
            blank = true;
            ++i;
            continue;
        }
        if (text.compare(i, 3, "\xE3\x80\x80") == 0) {  // the ideographic blank
            blank = true;
            i += 3;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += text[i++];
    }
    return out;
}

std::size_t characters(std::string_view text)
{
    // Counts the bytes that are not continuation bytes. This equals the code point count because
    // the text passed decode().
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// A connecting word at the end of the title text before a time: "tea in" -> "tea".
void dropConnector(std::string& before)
{
    // Works on the tidied text and folds only ASCII capitals. When the last word is no connector,
    // before is left exactly as it was. Otherwise it becomes the tidied text without that word, or
    // empty when that was the only word.
    const std::string t = tidy(before);
    const std::size_t cut = t.find_last_of(' ');
    std::string last = t.substr(cut == std::string::npos ? 0 : cut + 1);
    for (char& ch : last)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (last == "in" || last == "at" || last == "for" || last == "after")
        before = cut == std::string::npos ? std::string() : t.substr(0, cut);
}

Reading Reader::run()
{
    // Title text is gathered in pieces split at the time, then tidied and joined with single
    // blanks: "tea 3 min strong" gives "tea strong".
    std::vector<std::string> pieces{std::string()};
    std::optional<Found> time;
    std::string timeWord;
    bool daily = false;
    std::string dailyWord;
    std::size_t i = 0;
    while (i < c_.size()) {
        // The keyword becomes a blank in the title, so the words on either side stay apart.
        // Repeats are allowed, and the first one is kept for a refusal.
        if (const std::size_t n = dailyAt(i)) {
            daily = true;
            if (dailyWord.empty()) dailyWord = original(i, i + n);
            pieces.back() += ' ';
            i += n;
            continue;
        }
        // Only a letter before the digits decides this, so a number that starts a token, as in
        // 3min, is still read as a time.
        if (isDigit(at(i)) && i > 0 && isLetter(at(i - 1))) {
            // "mp3", "room101": digits glued to a word are part of the word
            std::size_t end = i;
            while (isDigit(at(end)) || isLetter(at(end))) ++end;
            pieces.back() += original(i, end);
            i = end;
            continue;
        }
        // A prefix starts a time only when a digit follows after blanks; otherwise 午前 or 午後 stays
        // in the title.
        const bool meridiem = (matches(i, U"午前") || matches(i, U"午後")) && isDigit(at(skipBlanks(i + 2)));
        if (isDigit(at(i)) || meridiem) {
            std::size_t end = i;
            Found found;
            // The second time is read in full before the duplicate check, so a malformed one is
            // refused for its own problem.
            if (!expression(i, end, found)) return Reading{std::nullopt, refusal_};
            if (time) return refuse(Problem::SecondTime, original(i, end));
            time = found;
            timeWord = original(i, end);
            // Only the text just before the time loses its connector.
            dropConnector(pieces.back());
            // 14:30に, 3分で: the particle belongs to the time
            if (at(end) == U'に' || at(end) == U'で') ++end;
            pieces.emplace_back();
            i = end;
            continue;
        }
        pieces.back() += original(i, i + 1);
        ++i;
    }
    if (!time) return refuse(Problem::NoTime);
    // 毎日 or "every day" needs a time of day; with a countdown, the keyword as typed is named.
    if (daily && !time->timeOfDay) return refuse(Problem::DailyCountdown, dailyWord);

    std::string title;
    for (const std::string& p : pieces) {
        const std::string t = tidy(p);
        if (t.empty()) continue;
        if (!title.empty()) title += ' ';
        title += t;
    }
    // The title length is counted in code points, after tidying.
    if (characters(title) > static_cast<std::size_t>(MaxTitle)) return refuse(Problem::TitleTooLong);
    return Reading{Timer{time->timeOfDay, time->seconds, daily, title}, {}};
}

// Callers pass minutes and seconds from 0 to 59, so two digits always suffice.
std::string twoDigits(long long n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

}  // namespace

Reading Read(std::string_view text)
{
    std::vector<Char> chars;
    // The checks run in this order: well-formed UTF-8, the length in code points, control
    // characters, then all-blank. An empty text passes the first three and is refused as Empty,
    // since blank starts true.
    if (!decode(text, chars)) return Reading{std::nullopt, Refusal{Problem::BadText, {}}};
    if (chars.size() > static_cast<std::size_t>(MaxText)) return Reading{std::nullopt, Refusal{Problem::TextTooLong, {}}};
    bool blank = true;
    for (Char& c : chars) {
        if (isControl(c.plain)) return Reading{std::nullopt, Refusal{Problem::ControlCharacter, {}}};
        // The plain face is taken after the control test, so a text made only of ideographic
        // blanks is also Empty.
        c.plain = plainOf(c.plain);
        if (!isBlank(c.plain)) blank = false;
    }
    if (blank) return Reading{std::nullopt, Refusal{Problem::Empty, {}}};
    return Reader(text, std::move(chars)).run();
}

std::string LengthText(long long seconds)
{
    // Hours appear only when non-zero and are not padded: 5400 gives 1:30:00 and 210 gives 3:30.
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0) return std::to_string(h) + ':' + twoDigits(m) + ':' + twoDigits(s);
    return std::to_string(m) + ':' + twoDigits(s);
}

std::string Describe(const Timer& timer, Language language)
{
    const bool ja = language == Language::Japanese;
    std::string out;
    if (timer.timeOfDay) {
        out = ja ? "時刻指定 " : "Alarm ";
        // The hour is not padded: 25500 seconds shows as 7:05.
        out += std::to_string(timer.seconds / 3600) + ':' + twoDigits(timer.seconds / 60 % 60);
        if (timer.daily) out += ja ? " 毎日" : " every day";
    } else {
        out = (ja ? "カウントダウン " : "Countdown ") + LengthText(timer.seconds);
    }
    if (!timer.title.empty()) out += ja ? " 「" + timer.title + "」" : " “" + timer.title + "”";
    return out;
}

std::string Explain(const Refusal& r, Language language)
{
    const bool ja = language == Language::Japanese;
    // w is built for every problem, but only the cases that quote a word use it.
    const std::string w = ja ? "「" + r.word + "」" : "\"" + r.word + "\"";
    const std::string most = LengthText(MaxCountdown);
    switch (r.problem) {
        case Problem::None:
            return {};
        case Problem::Empty:
            return ja ? "時間を入力してください（例: 紅茶 3分、会議 14:30）"
                      : "type a time (for example: tea 3 min, meeting 14:30)";
        case Problem::TextTooLong:
            return ja ? "長すぎます（" + std::to_string(MaxText) + "文字まで）"
                      : "the text is too long (at most " + std::to_string(MaxText) + " characters)";
        case Problem::BadText:
            return ja ? "読めない文字があります" : "the text is not readable (not UTF-8)";
        case Problem::ControlCharacter:
            return ja ? "制御文字（タブ、改行など）は使えません"
                      : "control characters (tabs, line ends) are not taken";
        case Problem::NoTime:
            return ja ? "時間がありません（例: 紅茶 3分、会議 14:30）"
                      : "no time in the text (for example: tea 3 min, meeting 14:30)";
        case Problem::NoUnit:
            return ja ? w + "の単位がわかりません（秒、分、時間、時）"
                      : "no unit understood in " + w + " (s, min, h, or a time such as 14:30)";
        case Problem::NotUnderstood:
            return ja ? w + "が読めません" : w + " is not understood";
        case Problem::SecondTime:
            return ja ? w + ": 時間は一つだけにしてください" : w + ": give only one time";
        case Problem::TooShort:
            return ja ? w + ": 1秒以上にしてください" : w + ": a countdown needs at least 1 second";
        case Problem::TooLongCountdown:
            return ja ? w + ": " + most + "までです" : w + ": a countdown is at most " + most;
        case Problem::BadTimeOfDay:
            return ja ? w + "という時刻はありません（0:00〜23:59）" : w + " is no time of day (0:00 to 23:59)";
        case Problem::DailyCountdown:
            return ja ? w + "は時刻と一緒に使います（例: 毎日 7時）"
                      : w + " goes with a time of day (for example: every day 7am)";
        case Problem::TitleTooLong:
            return ja ? "タイトルが長すぎます（" + std::to_string(MaxTitle) + "文字まで）"
                      : "the title is too long (at most " + std::to_string(MaxTitle) + " characters)";
    }
    return {};
}

}  // namespace phrase
