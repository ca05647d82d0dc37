#include "platform/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

#include "platform/Errors.h"

namespace platform {

PathKind pathKind(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return PathKind::None;
    if (S_ISREG(st.st_mode)) return PathKind::File;
    if (S_ISDIR(st.st_mode)) return PathKind::Folder;
    return PathKind::None;  // devices, pipes and sockets are no data files
}

std::string executableFolder()
{
    std::string buf(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return {};
    buf.resize(static_cast<size_t>(n));
    const auto slash = buf.rfind('/');
    if (slash == std::string::npos) return {};
    return buf.substr(0, slash + 1);
}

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

// Writes U+FFFD for every byte sequence CP932 does not define (ICU's own substitute for some
// of them is U+001A, which a trim takes for a blank) and notes that it did.
void substituteReplacement(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                           UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason > UCNV_IRREGULAR) return;  // reset, close or clone: nothing to write
    *static_cast<bool*>(const_cast<void*>(context)) = true;
    static const UChar replacement = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

constexpr const char* Replacement = "\xEF\xBF\xBD";

// CP932 bytes to UTF-8; replaced is set when a byte could not be read (NUL included).
std::string cp932ToUtf8(const std::string& bytes, bool& replaced)
{
    replaced = false;
    if (bytes.empty()) return {};
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open("windows-31j", &err), &ucnv_close);
    if (U_FAILURE(err)) {
        replaced = true;
        return toValidUtf8(bytes);
    }
    ucnv_setToUCallBack(conv.get(), substituteReplacement, &replaced, nullptr, nullptr, &err);
    // Every CP932 byte sequence yields at most one UTF-16 unit per byte.
    std::u16string wide(bytes.size() + 1, u'\0');
    const int32_t wlen =
        ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    if (U_FAILURE(err)) {
        replaced = true;
        return toValidUtf8(bytes);
    }
    for (int32_t i = 0; i < wlen; ++i) {
        if (wide[static_cast<size_t>(i)] == 0) {
            wide[static_cast<size_t>(i)] = 0xFFFD;
            replaced = true;
        }
    }
    int32_t ulen = 0;
    err = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &ulen, reinterpret_cast<const UChar*>(wide.data()), wlen, &err);
    std::string out(static_cast<size_t>(ulen), '\0');
    err = U_ZERO_ERROR;
    u_strToUTF8(out.data(), ulen, &ulen, reinterpret_cast<const UChar*>(wide.data()), wlen, &err);
    if (U_FAILURE(err)) {
        replaced = true;
        return toValidUtf8(bytes);
    }
    return out;
}

// One line that is not all valid text: UTF-8 when it is that apart from NUL bytes, else CP932.
std::string decodeLine(const std::string& line, bool& replaced)
{
    replaced = false;
    if (line.find('\0') == std::string::npos) {
        if (isValidUtf8(line)) return line;
        return cp932ToUtf8(line, replaced);
    }
    // NUL stands in place, so a character cannot be formed across it.
    std::string nulAsBlank = line;
    std::replace(nulAsBlank.begin(), nulAsBlank.end(), '\0', ' ');
    if (!isValidUtf8(nulAsBlank)) return cp932ToUtf8(line, replaced);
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

// Closes a descriptor and removes a half-written file unless the write went through.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        if (fd >= 0) ::close(fd);
        if (!path.empty()) ::unlink(path.c_str());
    }
    int fd = -1;
    std::string path;
};

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string uniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    const auto t = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::to_string(::getpid()) + "." + std::to_string(counter++) + "." + std::to_string(t % 1000000);
}

}  // namespace

std::string toValidUtf8(const std::string& text)
{
    if (isValidUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t pos = 0;
    while (pos < length) {
        const int32_t start = pos;
        UChar32 cp = 0;
        // Moves past one character, or past one ill-formed piece (its maximal subpart), the
        // same pieces the cell count counts as one cell each.
        U8_NEXT(s, pos, length, cp);
        if (cp < 0)
            out += Replacement;
        else
            out.append(text, static_cast<size_t>(start), static_cast<size_t>(pos - start));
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
    // O_NONBLOCK: a FIFO planted under a data file's name must not hang the program; it is
    // refused below as no regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw EFOpenError(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EFOpenError(path);
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        throw EFTooLargeError(path, limitText(maxBytes));
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        bytes.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() > maxBytes) {
            ::close(fd);
            throw EFTooLargeError(path, limitText(maxBytes));
        }
    }
    ::close(fd);
    if (!ok) throw EFOpenError(path);
    ReadResult r;
    r.text = decodeLines(bytes);
    r.version = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(bytes.size()) +
                ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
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

std::string saveTarget(const std::string& path)
{
    std::string p = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) throw EFCreateError(path, std::strerror(errno));
        target.resize(static_cast<size_t>(n));
        if (target.front() != '/') {
            const auto slash = p.rfind('/');
            target = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + target;
        }
        p = target;
    }
    throw EFCreateError(path, std::strerror(ELOOP));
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

void writeFileBytes(const std::string& requested, const std::string& text)
{
    // Through a symbolic link the link stays, and the file it names is replaced beside itself.
    const std::string path = saveTarget(requested);
    const auto fail = [&](int err) { throw EFCreateError(requested, std::strerror(err)); };
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) fail(EISDIR);

    // Renaming would quietly replace a file the user made read-only; refuse it as a direct
    // write would.
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) fail(EISDIR);
    if (exists && !S_ISREG(old.st_mode)) fail(EINVAL);
    if (exists && ::access(path.c_str(), W_OK) != 0) fail(errno);

    TempFile tmp;
    int openErr = 0;
    for (int attempt = 0; attempt < 100 && tmp.fd < 0; ++attempt) {
        const std::string candidate = folder + (folder == "." ? "/." : ".") + name + "." + uniqueSuffix() + ".tmp";
        tmp.fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (tmp.fd >= 0) {
            tmp.path = candidate;
        } else {
            openErr = errno;
            if (openErr != EEXIST) break;
        }
    }
    if (tmp.fd < 0) fail(openErr);
    if (!writeAll(tmp.fd, text) || ::fsync(tmp.fd) != 0) fail(errno);
    if (exists) (void)::fchmod(tmp.fd, old.st_mode & 07777);
    const int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0) fail(errno);
    if (::rename(tmp.path.c_str(), path.c_str()) != 0) fail(errno);
    tmp.path.clear();

    // Make the rename itself survive a power cut; the data is already safe either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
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

int removeStrayTempFiles(const std::string& folder, const std::vector<std::string>& dataNames)
{
    struct CloseDir {
        void operator()(DIR* d) const { ::closedir(d); }
    };
    const std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) return 0;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<std::string> stray;
    while (const dirent* ent = ::readdir(dir.get())) {
        std::string dataName;
        long pid = 0;
        if (!parseTempName(ent->d_name, dataName, pid)) continue;
        if (std::find(dataNames.begin(), dataNames.end(), dataName) == dataNames.end()) continue;
        // A save under way in a running copy keeps its file; kill answers EPERM for a process
        // of another user, which is alive too.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const std::string path = prefix + ent->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        stray.push_back(path);
    }
    int removed = 0;
    for (const std::string& path : stray)
        if (::unlink(path.c_str()) == 0) ++removed;
    return removed;
}

}  // namespace platform
