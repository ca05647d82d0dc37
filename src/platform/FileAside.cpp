#include "platform/FileAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace platform {

namespace {

// Renames without replacing: 0 on success, else the errno. Where the file system cannot rename
// that way, a hard link and the removal of the old name do the same.
int renameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

std::string moveAside(const std::string& path, const std::string& suffix)
{
    for (int n = 1; n < 1000; ++n) {
        const std::string target = path + suffix + (n == 1 ? std::string() : "-" + std::to_string(n));
        const int err = renameNoReplace(path, target);
        if (err == 0) return target;
        if (err != EEXIST) break;
    }
    throw EFCreateError(path);
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

void copyFile(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    if (!in) throw EFOpenError(from);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw EFOpenError(from);
    writeFileBytes(to, bytes);
}

}  // namespace platform
