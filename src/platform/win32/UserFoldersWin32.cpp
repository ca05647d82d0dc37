// The folders of a copy on Windows: %APPDATA% for one that cannot write beside itself.
#include <windows.h>
#include <shlobj.h>

#include "platform/UserFolders.h"
#include "platform/win32/Win32Text.h"

namespace platform {

namespace {

bool isFolder(const std::wstring& path)
{
    const DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool folderWritable(const std::string& folder)
{
    if (folder.empty() || !isFolder(win32::widePath(folder))) return false;
    // The folder's rights (Program Files, a read-only share) show only in trying: a file that
    // is gone again when its handle closes.
    std::string probe = folder;
    if (!isSeparator(probe.back())) probe += '\\';
    probe += ".plovenix-write-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
             std::to_string(::GetTickCount64());
    const HANDLE h = ::CreateFileW(win32::widePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
}

namespace {

// A known folder of the user's, else the environment variable that names it; ending in '\\'.
std::string knownFolder(REFKNOWNFOLDERID id, const wchar_t* variable)
{
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        folder = win32::narrow(path);
    ::CoTaskMemFree(path);
    if (folder.empty()) {
        wchar_t buf[32768];
        const DWORD n = ::GetEnvironmentVariableW(variable, buf, 32768);
        if (n > 0 && n < 32768) folder = win32::narrow(std::wstring_view(buf, n));
    }
    if (folder.empty()) return {};
    if (!isSeparator(folder.back())) folder += '\\';
    return folder;
}

}  // namespace

std::string userConfigFolder() { return knownFolder(FOLDERID_RoamingAppData, L"APPDATA"); }

std::string userCacheFolder() { return knownFolder(FOLDERID_LocalAppData, L"LOCALAPPDATA"); }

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
    // Each parent in turn; a drive root ("C:\") and a share ("\\server\share\") are there already.
    std::size_t first = 1;
    if (folder.size() >= 2 && folder[1] == ':') first = 3;
    if (folder.size() >= 2 && isSeparator(folder[0]) && isSeparator(folder[1])) {
        const auto server = folder.find_first_of("\\/", 2);
        const auto share = server == std::string::npos ? server : folder.find_first_of("\\/", server + 1);
        first = share == std::string::npos ? folder.size() : share + 1;
    }
    for (std::size_t i = first; i <= folder.size(); ++i) {
        if (i != folder.size() && !isSeparator(folder[i])) continue;
        const std::string part = folder.substr(0, i);
        if (part.empty() || isSeparator(part.back())) continue;
        if (!::CreateDirectoryW(win32::widePath(part).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            why = part + ": " + win32::systemMessage(::GetLastError());
            return false;
        }
    }
    if (isFolder(win32::widePath(folder))) return true;
    why = folder + ": " + win32::systemMessage(ERROR_DIRECTORY);
    return false;
}

}  // namespace platform
