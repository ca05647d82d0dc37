#pragma once
// One running copy per user: an exclusive advisory lock on a file named after the
// program's GUID (on Windows a mutex of that name in the session's namespace). The kernel
// drops the lock when the holding process ends, however it ends, so a crashed copy never
// blocks the next start.
#include <string>

namespace platform {

// The name every copy of the program locks.
inline constexpr const char* SingleInstanceGuid = "{3F9A2C71-84D6-4E0B-9A1D-6C52B7E8F403}";

// $XDG_RUNTIME_DIR when it names an absolute folder, else $TMPDIR, else /tmp. No trailing '/'.
std::string runtimeDir();

class SingleInstance final {
public:
    // The lock file lives in dir (runtimeDir() when empty). In the private runtime folder the
    // file is "<name>.lock"; in a shared temp folder the user id is added, so users never meet.
    explicit SingleInstance(std::string name = SingleInstanceGuid, std::string dir = {});
    ~SingleInstance();  // releases the lock
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process may run: it holds the lock now (also when it already held it),
    // or no lock could be made at all (unwritable folder, a foreign file in the way) - then
    // the program runs unguarded and error() says why. False only while another process
    // holds the lock.
    bool acquire();

    // Takes over a lock that the process which started this one took and handed down as the open
    // descriptor `fd`: true when fd is this lock's file and holds its lock; fd is this object's then.
    // Otherwise fd is closed and nothing changes.
    bool adopt(int fd);

    // The descriptor of the held lock, -1 when none is held (to hand it down to a started process).
    int handle() const { return fd_; }

    // True while this object holds the lock.
    bool held() const { return fd_ >= 0; }

    // Gives the lock up; acquire() may take it again.
    void release();

    // Why the last acquire() could not make a lock; empty when it could.
    const std::string& error() const { return error_; }

    // The full path of the lock file (on Windows the mutex's name).
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string error_;
    int fd_ = -1;
};

}  // namespace platform
