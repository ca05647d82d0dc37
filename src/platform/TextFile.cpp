#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>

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

std::string cp932ToUtf8(const std::string& bytes)
{
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open("windows-31j", &err), &ucnv_close);
    if (U_FAILURE(err)) return bytes;
    // Every CP932 byte sequence yields at most one UTF-16 unit per byte.
    std::u16string wide(bytes.size() + 1, u'\0');
    const int32_t wlen =
        ucnv_toUChars(conv.get(), reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                      bytes.data(), static_cast<int32_t>(bytes.size()), &err);
    if (U_FAILURE(err)) return bytes;
    int32_t ulen = 0;
    err = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &ulen, reinterpret_cast<const UChar*>(wide.data()), wlen, &err);
    std::string out(static_cast<size_t>(ulen), '\0');
    err = U_ZERO_ERROR;
    u_strToUTF8(out.data(), ulen, &ulen, reinterpret_cast<const UChar*>(wide.data()), wlen, &err);
    if (U_FAILURE(err)) return bytes;
    return out;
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

std::string decodeText(const std::string& bytes)
{
    std::string text = bytes;
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (isValidUtf8(text)) return text;
    return cp932ToUtf8(text);
}

std::vector<std::string> readTextLines(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EFOpenError(path);
    std::string bytes;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    char buf[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) throw EFOpenError(path);
    return splitLines(decodeText(bytes));
}

void writeTextLines(const std::string& path, const std::vector<std::string>& lines)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) throw EFCreateError(path);

    // Renaming would quietly replace a file the user made read-only; refuse it as a direct
    // write would.
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && (S_ISDIR(old.st_mode) || ::access(path.c_str(), W_OK) != 0)) throw EFCreateError(path);

    size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto& l : lines) {
        text += l;
        text += "\r\n";
    }

    TempFile tmp;
    for (int attempt = 0; attempt < 100 && tmp.fd < 0; ++attempt) {
        const std::string candidate = folder + "." + name + "." + uniqueSuffix() + ".tmp";
        tmp.fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (tmp.fd >= 0)
            tmp.path = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (tmp.fd < 0) throw EFCreateError(path);
    if (!writeAll(tmp.fd, text) || ::fsync(tmp.fd) != 0) throw EFCreateError(path);
    if (exists) (void)::fchmod(tmp.fd, old.st_mode & 07777);
    const int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0) throw EFCreateError(path);
    if (::rename(tmp.path.c_str(), path.c_str()) != 0) throw EFCreateError(path);
    tmp.path.clear();

    // Make the rename itself survive a power cut; the data is already safe either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

}  // namespace platform
