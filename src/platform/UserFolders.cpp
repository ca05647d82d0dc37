#include "platform/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>

namespace platform {

namespace {

std::string withSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// $name when it is an absolute path, else the home folder ($HOME, else the password database)
// followed by inHome.
std::string xdgFolder(const char* name, const char* inHome)
{
    const char* xdg = std::getenv(name);
    // XDG base directories: a relative path is to be ignored.
    if (xdg != nullptr && xdg[0] == '/') return withSlash(xdg);
    std::string home;
    if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::geteuid());
               pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') {
        home = pw->pw_dir;
    }
    if (home.empty()) return {};
    return withSlash(home) + inHome;
}

}  // namespace

bool folderWritable(const std::string& folder)
{
    // access() answers for the real user and knows about read-only mounts (EROFS), which the
    // permission bits alone do not show to root.
    return isFolder(folder) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string userConfigFolder() { return xdgFolder("XDG_CONFIG_HOME", ".config/"); }

std::string userCacheFolder() { return xdgFolder("XDG_CACHE_HOME", ".cache/"); }

bool makeFolders(const std::string& folder)
{
    std::string why;
    return makeFolders(folder, why);
}

bool makeFolders(const std::string& folder, std::string& why)
{
    if (folder.empty()) {
        why = "no folder";
        return false;
    }
    // Each parent in turn, so a missing ~/.config is made too.
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i != folder.size() && folder[i] != '/') continue;
        const std::string part = folder.substr(0, i);
        if (part.empty() || part.back() == '/') continue;
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
    }
    if (isFolder(folder)) return true;
    why = folder + ": " + std::strerror(ENOTDIR);
    return false;
}

}  // namespace platform
