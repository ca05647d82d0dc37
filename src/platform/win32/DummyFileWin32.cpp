// The dummy folder and file of the sleep prevention on Windows. A link (symbolic link or
// junction) planted at the path is refused, never followed.
#include <windows.h>

#include "platform/DummyFile.h"
#include "platform/Errors.h"
#include "platform/win32/Win32Text.h"

namespace platform {

namespace {

// The system message, wrapped in full-width parentheses, to append to an error text.
std::string reason(DWORD err) { return "（" + win32::systemMessage(err) + "）"; }

bool isLink(const std::string& path)
{
    const DWORD a = ::GetFileAttributesW(win32::widePath(path).c_str());
    // Any reparse point counts as a link; a missing path gives false.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

[[noreturn]] void linkRefused(const std::string& path)
{
    throw Error(path + " はシンボリックリンクです。リンク先には書き込みません");
}

}  // namespace

void createFolder(const std::string& path)
{
    if (::CreateDirectoryW(win32::widePath(path).c_str(), nullptr)) return;
    const DWORD err = ::GetLastError();
    // CreateDirectoryW also reports ERROR_ALREADY_EXISTS when a link sits at the path, which then
    // gets the link error; an existing plain folder ends in the general error.
    if (err == ERROR_ALREADY_EXISTS && isLink(path)) linkRefused(path);
    throw Error("フォルダ " + path + " を作成できません" + reason(err));
}

void removeFolder(const std::string& path)
{
    // Refused before RemoveDirectoryW is tried; a non-empty folder fails in the removal itself.
    if (isLink(path)) linkRefused(path);
    if (::RemoveDirectoryW(win32::widePath(path).c_str())) return;
    throw Error("フォルダ " + path + " を削除できません" + reason(::GetLastError()));
}

// OPEN_ALWAYS creates the file or opens it without emptying it, so nothing is lost until the
// checks below pass.
void writeDummyFile(const std::string& path, const std::vector<std::string>& lines)
{
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, which is then refused below.
    const HANDLE h = ::CreateFileW(win32::widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = ::GetLastError();
        throw Error("ファイル " + path + " を作成できません" + reason(err));
    }
    // Closes the handle on every throw below.
    struct Closer {
        HANDLE h;
        ~Closer()
        {
            if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        }
    } closer{h};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info)) throw Error("ファイル " + path + " を作成できません" + reason(::GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) linkRefused(path);
    // A directory or a non-disk handle such as a device name is not written to.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || ::GetFileType(h) != FILE_TYPE_DISK)
        throw Error("ファイル " + path + " を作成できません（通常のファイルではありません）");
    // Emptied only now that it is known to be a regular file of its own.
    if (!::SetEndOfFile(h)) throw Error("ファイル " + path + " を作成できません" + reason(::GetLastError()));
    std::string text;
    // Every line, the last included, ends in CRLF; no lines leave an empty file and skip
    // WriteFile.
    for (const std::string& line : lines) text += line + "\r\n";
    DWORD written = 0;
    // A short write counts as failure.
    if (!text.empty() && (!::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
                          written != text.size()))
        throw Error("ファイル " + path + " を作成できません" + reason(::GetLastError()));
    // Disarmed first, so the handle is not closed twice and a failing close is reported.
    closer.h = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(h)) throw Error("ファイル " + path + " を作成できません" + reason(::GetLastError()));
}

// Returns false on any failure, a missing file included, without the system error.
bool deleteFile(const std::string& path) { return ::DeleteFileW(win32::widePath(path).c_str()) != 0; }

}  // namespace platform
