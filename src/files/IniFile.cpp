/*
 * Parses settings text into sections kept in file order, each with its entries in order, edits
 * them in memory and serialises them back. The constructor reads through SetLines; the Read calls
 * go through findEntry, the Write calls through sectionForWrite, and UpdateFile writes what
 * Lines() gives. Section and key names are matched by sameName, which folds only ASCII letters.
 * ParseInteger is shared by ReadInteger and by callers that parse a value read as a string.
 */
#include "files/IniFile.h"

#include "files/Limits.h"

#include <algorithm>
#include <climits>

#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace files {

namespace {

std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Only A to Z are folded; every other byte must match exactly.
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

TIniFile::TIniFile(std::string path) : path_(std::move(path))
{
    // A missing file, or a folder of that name, leaves no sections.
    if (platform::pathKind(path_) == platform::PathKind::File)
        SetLines(platform::readTextLines(path_, SettingsFileLimit));
}

void TIniFile::SetLines(const std::vector<std::string>& lines)
{
    sections_.clear();
    Section* current = nullptr;
    for (const auto& raw : lines) {
        const std::string line = trim(raw);
        // Comments and empty lines are never stored, so Lines() cannot write them back.
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const auto close = line.find(']');
            // Without "]" the rest of the line is the name, and text after "]" is dropped; "[
            // Timer ] x" gives "Timer".
            const std::string name = trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            auto it = std::find_if(sections_.begin(), sections_.end(),
                                   [&](const Section& s) { return sameName(s.name, name); });
            if (it == sections_.end()) {
                sections_.push_back({name, {}});
                // current is always taken after the push_back, so a reallocation never leaves it
                // pointing into an old buffer.
                current = &sections_.back();
            } else {
                current = &*it;  // a repeated section continues the first one
            }
            continue;
        }
        // Lines before the first section are dropped.
        if (!current) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            current->entries.push_back({line, {}, true});
        else
            current->entries.push_back({trim(line.substr(0, eq)), trim(line.substr(eq + 1)), false});
    }
}

std::vector<std::string> TIniFile::Lines() const
{
    std::vector<std::string> out;
    for (const auto& s : sections_) {
        out.push_back("[" + s.name + "]");
        for (const auto& e : s.entries) out.push_back(e.plain ? e.key : e.key + "=" + e.value);
        // The empty line after each section.
        out.emplace_back();
    }
    return out;
}

const TIniFile::Section* TIniFile::findSection(const std::string& name) const
{
    for (const auto& s : sections_)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

TIniFile::Section& TIniFile::sectionForWrite(const std::string& name)
{
    for (auto& s : sections_)
        if (sameName(s.name, name)) return s;
    sections_.push_back({name, {}});
    return sections_.back();
}

const TIniFile::Entry* TIniFile::findEntry(const std::string& section, const std::string& key) const
{
    const Section* s = findSection(section);
    if (!s) return nullptr;
    for (const auto& e : s->entries)
        if (!e.plain && sameName(e.key, key)) return &e;
    return nullptr;
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    for (auto& s : sections_) {
        if (!sameName(s.name, section)) continue;
        // SetLines merges repeated sections, so there is one to visit; every entry with that key
        // in it goes.
        std::erase_if(s.entries, [&](const Entry& e) { return !e.plain && sameName(e.key, key); });
        return;
    }
}

bool TIniFile::SectionExists(const std::string& section) const { return findSection(section) != nullptr; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    return findEntry(section, key) != nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    const Entry* e = findEntry(section, key);
    return e ? e->value : def;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const
{
    const Entry* e = findEntry(section, key);
    if (!e) return def;
    return ParseInteger(e->value).value_or(def);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    // def becomes 1 or 0, so a value such as "yes", which ParseInteger refuses, gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    std::string v = value;
    // Line breaks become blanks and the ends are trimmed, so " x\n" is stored as "x", exactly what
    // ReadString later returns.
    std::replace_if(
        v.begin(), v.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    v = trim(v);
    Section& s = sectionForWrite(section);
    for (auto& e : s.entries) {
        // The first entry with this key takes the new value in place.
        if (!e.plain && sameName(e.key, key)) {
            e.value = v;
            return;
        }
    }
    s.entries.push_back({key, v, false});
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::UpdateFile() const
{
    // Only a default-constructed file has an empty path; it throws before anything is written.
    if (path_.empty()) throw platform::EFCreateError(path_);
    platform::writeTextLines(path_, Lines());
}

std::optional<std::int32_t> TIniFile::ParseInteger(const std::string& text)
{
    const std::string t = trim(text);
    size_t i = 0;
    // The prefix needs at least one character after it; "$" alone falls through to the decimal
    // path and fails there.
    if (t.size() > 1 && t[0] == '$')
        i = 1;
    else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        i = 2;
    if (i > 0) {
        // More than 8 digits is refused; "$FFFFFFFF" is 4294967295 and casts to -1.
        if (t.size() - i > 8) return std::nullopt;
        std::uint32_t v = 0;
        for (; i < t.size(); ++i) {
            const int d = hexDigit(t[i]);
            if (d < 0) return std::nullopt;
            v = v * 16 + static_cast<std::uint32_t>(d);
        }
        return static_cast<std::int32_t>(v);
    }
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        i = 1;
    }
    // An empty text or a lone sign gives nullopt.
    if (i >= t.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        v = v * 10 + (t[i] - '0');
        // The bound 2147483648 lets "-2147483648" through and stops longer digit strings before
        // int64 overflows; "+2147483648" is refused by the range check below.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace files
