/*
 * Answers a yes-or-no question once per identity: cachedAnswer reads the cache file whole and
 * compares it byte for byte with the identity line followed by "yes" or "no". Only on a mismatch
 * does it call ask() and have keep write the new text through a temporary file that is renamed
 * over the old one.
 */
#include "platform/AnswerCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "platform/UserFolders.h"

namespace platform {

namespace {

// The file holds the identity on its first line and "yes" or "no" on its second.
constexpr std::string_view Yes = "yes\n", No = "no\n";

std::string readSmallFile(const std::string& file)
{
    std::string text;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buf[4096];
    // Anything longer than a path and a few numbers is not this file.
    for (ssize_t n; text.size() <= sizeof buf && (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    ::close(fd);
    return text;
}

bool writeWhole(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) return false;
        text.remove_prefix(size_t(n));
    }
    return true;
}

void keep(const std::string& file, const std::string& text)
{
    const auto slash = file.rfind('/');
    if (slash == std::string::npos || !makeFolders(file.substr(0, slash))) return;
    // The process id keeps two processes from sharing one temporary file; O_EXCL makes the open
    // fail if that name already exists, and then nothing is kept.
    const std::string temp = file + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const bool written = writeWhole(fd, text);
    // The temporary file is removed unless it was written whole, closed and renamed, so a failed
    // write never replaces the old file.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), file.c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace

bool cachedAnswer(const std::string& file, const std::string& identity, bool (*ask)())
{
    // An identity holding a line break would spill into the answer line, so such an identity, like
    // an empty one, is asked every time.
    if (file.empty() || identity.empty() || identity.find('\n') != std::string::npos) return ask();
    const std::string head = identity + "\n";
    const std::string text = readSmallFile(file);
    if (text == head + std::string(Yes)) return true;
    if (text == head + std::string(No)) return false;
    const bool answer = ask();
    keep(file, head + std::string(answer ? Yes : No));
    return answer;
}

}  // namespace platform
