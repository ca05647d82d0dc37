#include "platform/TextFile.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/Errors.h"
#include "platform/TextInternals.h"

namespace platform {

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text, start, i - start);
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.emplace_back(text, start, n - start);
    return lines;
}

bool isValidUtf8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;  // no overlong forms
            else if (c == 0xED)
                hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;  // nothing past U+10FFFF
        } else {
            return false;
        }
        if (i + len > n) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k < len; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += len;
    }
    return true;
}

namespace {

constexpr const char* Replacement = "\xEF\xBF\xBD";

// One line that is not all valid text: UTF-8 when it is that apart from NUL bytes, else CP932.
std::string decodeLine(const std::string& line, bool& replaced)
{
    replaced = false;
    if (line.find('\0') == std::string::npos) {
        if (isValidUtf8(line)) return line;
        return detail::cp932ToUtf8(line, replaced);
    }
    // NUL stands in place, so a character cannot be formed across it.
    std::string nulAsBlank = line;
    std::replace(nulAsBlank.begin(), nulAsBlank.end(), '\0', ' ');
    if (!isValidUtf8(nulAsBlank)) return detail::cp932ToUtf8(line, replaced);
    replaced = true;
    std::string out;
    for (const char c : line) {
        if (c == '\0')
            out += Replacement;
        else
            out += c;
    }
    return out;
}

std::string withoutBom(const std::string& bytes)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
    return bytes;
}

}  // namespace

std::string toValidUtf8(const std::string& text)
{
    if (isValidUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        // Moves past one character, or past one ill-formed piece (its maximal subpart), the
        // same pieces the cell count counts as one cell each.
        const std::int32_t cp = detail::utf8Next(text, pos);
        if (cp < 0)
            out += Replacement;
        else
            out.append(text, start, pos - start);
    }
    return out;
}

TextLines decodeLines(const std::string& raw)
{
    const std::string bytes = withoutBom(raw);
    TextLines result;
    if (bytes.find('\0') == std::string::npos && isValidUtf8(bytes)) {
        result.lines = splitLines(bytes);
        return result;
    }
    // Line by line, so one bad byte costs one line at most. CR and LF are single bytes in both
    // encodings and never part of a CP932 character, so the raw bytes split where the text
    // does. A line that is valid UTF-8 stays UTF-8 even where its bytes would also pass as
    // CP932: Japanese in UTF-8 nearly always does, and reading it as CP932 garbles it, while
    // real CP932 text is rarely valid UTF-8. A file that is CP932 throughout reads as CP932.
    result.lines = splitLines(bytes);
    bool replaced = false;
    for (size_t i = 0; i < result.lines.size(); ++i) {
        result.lines[i] = decodeLine(result.lines[i], replaced);
        if (replaced) result.unreadable.push_back(i + 1);
    }
    return result;
}

std::string decodeText(const std::string& raw)
{
    const std::string bytes = withoutBom(raw);
    const TextLines t = decodeLines(bytes);
    std::string text;
    size_t pos = 0;  // where the line ends of the raw bytes are read from
    for (const std::string& line : t.lines) {
        text += line;
        // Skip the raw line and copy its end.
        while (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n') ++pos;
        if (pos < bytes.size()) {
            if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') {
                text += "\r\n";
                pos += 2;
            } else {
                text += bytes[pos++];
            }
        }
    }
    return text;
}

std::string limitText(std::size_t bytes)
{
    constexpr std::size_t KiB = 1024, MiB = 1024 * 1024;
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
    return std::to_string(bytes) + " バイト";
}

namespace {

struct ReadResult {
    TextLines text;
    std::string version;  // what tells this content of the file from a later one
};

ReadResult readFile(const std::string& path, std::size_t maxBytes)
{
    ReadResult r;
    const std::string bytes = detail::readFileBytes(path, maxBytes, r.version);
    r.text = decodeLines(bytes);
    return r;
}

std::mutex reporterMutex;
UnreadableReporter unreadableReporter;
std::set<std::string> reportedVersions;

}  // namespace

TextLines readTextFile(const std::string& path, std::size_t maxBytes) { return readFile(path, maxBytes).text; }

std::string unreadableLinesText(const std::string& path, const std::vector<std::size_t>& lines)
{
    if (lines.empty()) return {};
    std::string list;
    constexpr size_t Shown = 10;
    for (size_t i = 0; i < lines.size() && i < Shown; ++i) {
        if (i > 0) list += ", ";
        list += std::to_string(lines[i]);
    }
    // "3, 5 行目に" or, past the first ten, "1, …, 10 行目ほか 6 行に".
    list += " 行目";
    if (lines.size() > Shown) list += "ほか " + std::to_string(lines.size() - Shown) + " 行";
    return "ファイル " + path + " の " + list + "に読めない文字があります。\n読めない文字は " + Replacement +
           " として読み込みます。";
}

void setUnreadableReporter(UnreadableReporter reporter)
{
    const std::lock_guard lock(reporterMutex);
    unreadableReporter = std::move(reporter);
    reportedVersions.clear();
}

std::vector<std::string> readTextLines(const std::string& path) { return readTextLines(path, DefaultReadLimit); }

std::vector<std::string> readTextLines(const std::string& path, std::size_t maxBytes)
{
    ReadResult r = readFile(path, maxBytes);
    if (!r.text.unreadable.empty()) {
        UnreadableReporter report;
        {
            const std::lock_guard lock(reporterMutex);
            // Two readers of one file (the settings file at start) tell the user once.
            if (unreadableReporter && reportedVersions.insert(path + "|" + r.version).second)
                report = unreadableReporter;
        }
        if (report) report(unreadableLinesText(path, r.text.unreadable));
    }
    return std::move(r.text.lines);
}

void writeTextLines(const std::string& requested, const std::vector<std::string>& lines)
{
    size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }
    writeFileBytes(requested, text);
}

bool parseTempName(const std::string& fileName, std::string& dataName, long& pid)
{
    static const std::string suffix = ".tmp";
    if (fileName.size() < 1 + suffix.size() || fileName.front() != '.' ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    std::string rest = fileName.substr(1, fileName.size() - 1 - suffix.size());
    // Three numbers from the end: pid, counter, clock.
    std::string numbers[3];
    for (int k = 2; k >= 0; --k) {
        const auto dot = rest.rfind('.');
        if (dot == std::string::npos) return false;
        numbers[k] = rest.substr(dot + 1);
        rest.resize(dot);
        if (numbers[k].empty() || numbers[k].size() > 19) return false;
        for (const char c : numbers[k])
            if (c < '0' || c > '9') return false;
    }
    if (rest.empty() || numbers[0].size() > 9) return false;
    dataName = rest;
    pid = std::stol(numbers[0]);
    return pid > 0;
}

}  // namespace platform
