// The file calls of the text services on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "platform/TextInternals.h"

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

namespace {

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

std::string detail::readFileBytes(const std::string& path, std::size_t maxBytes, std::string& version)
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
    version = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(bytes.size()) +
                ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    return bytes;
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
