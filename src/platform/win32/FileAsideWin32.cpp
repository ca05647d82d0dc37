// Putting a file out of the way and copying one, on Windows.
#include <windows.h>

#include "platform/Errors.h"
#include "platform/FileAside.h"
#include "platform/TextFile.h"
#include "platform/TextInternals.h"
#include "platform/win32/Win32Text.h"

namespace platform {

// Renames path to path+suffix, then path+suffix-2 and so on up to -999, and returns the name that
// was used. For example "a.txt" with ".bak" tries "a.txt.bak" first and then "a.txt.bak-2". It
// throws EFCreateError when no name works.
std::string moveAside(const std::string& path, const std::string& suffix)
{
    const std::wstring from = win32::widePath(path);
    for (int n = 1; n < 1000; ++n) {
        const std::string target = path + suffix + (n == 1 ? std::string() : "-" + std::to_string(n));
        // Without MOVEFILE_REPLACE_EXISTING an existing file is never replaced.
        if (::MoveFileExW(from.c_str(), win32::widePath(target).c_str(), MOVEFILE_WRITE_THROUGH)) return target;
        const DWORD err = ::GetLastError();
        // Only a name that is already taken moves on to the next number. Any other failure, such
        // as a missing source or no rights, ends the search and throws.
        if (err != ERROR_ALREADY_EXISTS && err != ERROR_FILE_EXISTS) break;
    }
    throw EFCreateError(path);
}

// Returns true when the file is gone afterwards, including when it never existed or its folder is
// missing.
bool removeFile(const std::string& path)
{
    if (::DeleteFileW(win32::widePath(path).c_str())) return true;
    const DWORD err = ::GetLastError();
    return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
}

void copyFile(const std::string& from, const std::string& to)
{
    std::string version;
    std::string bytes;
    try {
        // The limit is the largest size_t, and the version string is not used. Should the size
        // still exceed the limit, it is reported as a failure to open the source.
        bytes = detail::readFileBytes(from, static_cast<std::size_t>(-1), version);
    } catch (const EFTooLargeError&) {
        throw EFOpenError(from);
    }
    // The copy goes through writeFileBytes, so `to` is replaced through a flushed temporary file
    // and a rename.
    writeFileBytes(to, bytes);
}

}  // namespace platform
