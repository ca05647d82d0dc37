#include "timer/TimerL.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/Errors.h"

namespace timer {

namespace {

constexpr int ItemCount = 13;

bool isBlank(unsigned char c) { return c >= 1 && c <= 32; }

// Splits a line by the comma-text rule of the string list.
std::vector<std::string> splitCommaText(const std::string& s)
{
    std::vector<std::string> items;
    const std::size_t n = s.size();
    std::size_t p = 0;
    auto skipBlanks = [&] {
        while (p < n && isBlank(static_cast<unsigned char>(s[p]))) ++p;
    };
    skipBlanks();
    while (p < n) {
        std::string item;
        if (s[p] == '"') {
            ++p;
            while (p < n) {
                if (s[p] == '"') {
                    if (p + 1 < n && s[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;  // the closing quote
                    break;
                }
                item += s[p++];
            }
        } else {
            while (p < n && s[p] != ',' && static_cast<unsigned char>(s[p]) > 32) item += s[p++];
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (p < n && s[p] == ',') {
            ++p;
            skipBlanks();
        }
    }
    return items;
}

template <typename Int>
Int toInt(const std::string& text)
{
    Int value{};
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || ptr != last || first == last)
        throw platform::EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

std::string quoted(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

std::string EncodeTimerLine(const TTimerRec& r)
{
    auto num = [](auto v) { return '"' + std::to_string(v) + '"'; };
    auto flag = [](bool b) { return std::string(b ? "\"1\"" : "\"0\""); };
    std::string line = quoted(r.Title);
    for (const std::string& item :
         {flag(r.Mezamasi), flag(r.Kurikaesi), num(r.SetTime), num(r.StartTime), num(r.Duration), num(r.Remaining),
          num(r.TimerState), num(r.AlarmStart), num(r.AlarmTime), num(r.AlarmRemaining), num(r.AlarmType),
          num(r.AlarmState)}) {
        line += ',';
        line += item;
    }
    return line;
}

void DecodeTimerLine(const std::string& line, TTimerRec& rec)
{
    TTimerL::ClearRec(rec);
    const std::vector<std::string> items = splitCommaText(line);
    auto item = [&](int i) -> const std::string& {
        if (i >= static_cast<int>(items.size()))
            throw platform::EListError("List index out of bounds (" + std::to_string(i) + ")");
        return items[static_cast<std::size_t>(i)];
    };
    rec.Title = item(0);
    rec.Mezamasi = item(1) == "1";
    rec.Kurikaesi = item(2) == "1";
    rec.SetTime = toInt<Sec>(item(3));
    rec.StartTime = toInt<Sec>(item(4));
    rec.Duration = toInt<Sec>(item(5));
    rec.Remaining = toInt<Sec>(item(6));
    rec.TimerState = toInt<std::int32_t>(item(7));
    rec.AlarmStart = toInt<Sec>(item(8));
    rec.AlarmTime = toInt<Sec>(item(9));
    rec.AlarmRemaining = toInt<Sec>(item(10));
    rec.AlarmType = toInt<std::int32_t>(item(11));
    rec.AlarmState = toInt<std::int32_t>(item(ItemCount - 1));
}

void TTimerL::checkIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw platform::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TTimerL::Delete(int index)
{
    checkIndex(index, Count());
    Lines.erase(Lines.begin() + index);
}

void TTimerL::Move(int from, int to)
{
    checkIndex(from, Count());
    checkIndex(to, Count());
    std::string line = std::move(Lines[static_cast<std::size_t>(from)]);
    Lines.erase(Lines.begin() + from);
    Lines.insert(Lines.begin() + to, std::move(line));
}

const std::string& TTimerL::Line(int index) const
{
    checkIndex(index, Count());
    return Lines[static_cast<std::size_t>(index)];
}

void TTimerL::ReadRec(int index, TTimerRec& rec) const
{
    ClearRec(rec);
    DecodeTimerLine(Line(index), rec);
}

void TTimerL::WriteRec(int index, const TTimerRec& rec)
{
    checkIndex(index, Count());
    Lines[static_cast<std::size_t>(index)] = EncodeTimerLine(rec);
}

int TTimerL::AddRec(const TTimerRec& rec)
{
    Lines.emplace_back();
    const int index = Count() - 1;
    WriteRec(index, rec);
    return index;
}

void TTimerL::InsertRec(int index, const TTimerRec& rec)
{
    checkIndex(index, Count() + 1);
    Lines.insert(Lines.begin() + index, std::string());
    WriteRec(index, rec);
}

void TTimerL::SelectRec(int index)
{
    TTimerRec rec;
    ReadRec(index, rec);
    Current = std::move(rec);
    CurrentIndex = index;
}

void TTimerL::StoreRec()
{
    if (CurrentIndex != -1) WriteRec(CurrentIndex, Current);
}

}  // namespace timer
