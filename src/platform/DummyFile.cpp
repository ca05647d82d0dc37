#include "platform/DummyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"

namespace platform {

namespace {

std::string reason(int err) { return std::string("（") + std::strerror(err) + "）"; }

bool isLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

[[noreturn]] void linkRefused(const std::string& path)
{
    throw Error(path + " はシンボリックリンクです。リンク先には書き込みません");
}

// Closes fd on every way out of the write.
struct Fd {
    int fd;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

void createFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) == 0) return;
    const int err = errno;
    if (err == EEXIST && isLink(path)) linkRefused(path);
    throw Error("フォルダ " + path + " を作成できません" + reason(err));
}

void removeFolder(const std::string& path)
{
    if (isLink(path)) linkRefused(path);
    if (::rmdir(path.c_str()) == 0) return;
    throw Error("フォルダ " + path + " を削除できません" + reason(errno));
}

void writeDummyFile(const std::string& path, const std::vector<std::string>& lines)
{
    // O_NOFOLLOW refuses a link at path itself; O_NONBLOCK keeps a fifo planted there from
    // blocking the program (it has no effect on a regular file).
    Fd f{::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666)};
    if (f.fd < 0) {
        const int err = errno;
        if (err == ELOOP && isLink(path)) linkRefused(path);
        throw Error("ファイル " + path + " を作成できません" + reason(err));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) throw Error("ファイル " + path + " を作成できません" + reason(errno));
    if (!S_ISREG(st.st_mode)) throw Error("ファイル " + path + " を作成できません（通常のファイルではありません）");
    // Truncated only now that it is known to be a regular file of its own.
    if (::ftruncate(f.fd, 0) != 0) throw Error("ファイル " + path + " を作成できません" + reason(errno));

    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(f.fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error("ファイル " + path + " を作成できません" + reason(errno));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    const int fd = f.fd;
    f.fd = -1;
    // A full disk may only show itself when the data is handed over at close.
    if (::close(fd) != 0) throw Error("ファイル " + path + " を作成できません" + reason(errno));
}

bool deleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace platform
