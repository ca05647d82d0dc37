#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// An absolute folder from an environment variable, without trailing '/', or empty.
std::string folderFromEnv(const char* var)
{
    const char* v = std::getenv(var);
    if (v == nullptr || v[0] != '/') return {};
    struct stat st {};
    if (::stat(v, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    std::string dir = v;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string joinPath(const std::string& dir, const std::string& file)
{
    return dir == "/" ? "/" + file : dir + "/" + file;
}

}  // namespace

std::string runtimeDir()
{
    std::string dir = folderFromEnv("XDG_RUNTIME_DIR");
    if (dir.empty()) dir = folderFromEnv("TMPDIR");
    return dir.empty() ? std::string("/tmp") : dir;
}

SingleInstance::SingleInstance(std::string name, std::string dir)
{
    if (!dir.empty()) {
        path_ = joinPath(dir, name + ".lock");
        return;
    }
    const std::string priv = folderFromEnv("XDG_RUNTIME_DIR");
    if (!priv.empty()) {
        path_ = joinPath(priv, name + ".lock");
    } else {
        // A temp folder is shared by every user: one lock per user, as each desktop session
        // runs its own copy.
        path_ = joinPath(runtimeDir(), name + "-" + std::to_string(::geteuid()) + ".lock");
    }
}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::acquire()
{
    if (fd_ >= 0) return true;
    error_.clear();

    // O_NOFOLLOW: a link planted under our name must not make us create or lock another file.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = path_ + ": " + std::strerror(errno);
        return true;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        // Someone else's file: locking it would let its owner keep us from starting.
        error_ = path_ + ": not a lock file of this user";
        ::close(fd);
        return true;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        fd_ = fd;
        return true;
    }
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return false;
    error_ = path_ + ": " + std::strerror(err);
    return true;
}

bool SingleInstance::adopt(int fd)
{
    if (fd < 0) return false;
    struct stat held {}, named {};
    // The same file as the name, ours, and its lock on this very descriptor (a lock taken through
    // another open of the file would refuse this one).
    const bool ours = fd_ < 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
                      ::lstat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                      held.st_ino == named.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!ours) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    fd_ = fd;
    error_.clear();
    return true;
}

void SingleInstance::release()
{
    if (fd_ < 0) return;
    // Closing the only descriptor drops the lock. The file stays: removing it would let a
    // starting copy lock a file that a third copy has just replaced.
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
