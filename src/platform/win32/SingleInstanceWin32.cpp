// One running copy per user on Windows: a named mutex in the session's own namespace. The
// system closes a process's handles however it ends, so a crashed copy never blocks the next.
#include <windows.h>

#include "platform/SingleInstance.h"
#include "platform/win32/Win32Text.h"

namespace platform {

namespace {

HANDLE toHandle(int value) { return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(value)); }
// Kernel handles have 32 significant bits, so one fits the int the object keeps.
int fromHandle(HANDLE h) { return static_cast<int>(reinterpret_cast<INT_PTR>(h)); }

}  // namespace

std::string runtimeDir()
{
    wchar_t buf[MAX_PATH + 1] = {};
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, buf);
    std::wstring dir(buf, n > MAX_PATH ? 0 : n);
    while (dir.size() > 3 && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
    return dir.empty() ? std::string("C:\\Windows\\Temp") : win32::narrow(dir);
}

SingleInstance::SingleInstance(std::string name, std::string dir)
{
    // "Local\": the mutex belongs to this logon session, so users never meet. A folder given
    // (tests) becomes part of the name, as it chooses the lock file elsewhere.
    if (!dir.empty()) {
        for (char& c : dir)
            if (c == '\\' || c == '/' || c == ':') c = '_';
        name += "-" + dir;
    }
    path_ = "Local\\" + name;
}

SingleInstance::~SingleInstance() { release(); }

bool SingleInstance::acquire()
{
    if (fd_ >= 0) return true;
    error_.clear();
    HANDLE h = ::CreateMutexW(nullptr, FALSE, win32::widen(path_).c_str());
    if (h == nullptr) {
        // Another object of that name (not a mutex), or no rights: run unguarded and say why.
        error_ = path_ + ": " + win32::systemMessage(::GetLastError());
        return true;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(h);
        return false;
    }
    fd_ = fromHandle(h);
    return true;
}

// Starts hand nothing down on Windows: a started copy takes the mutex itself.
bool SingleInstance::adopt(int) { return false; }

void SingleInstance::release()
{
    if (fd_ < 0) return;
    // The mutex goes away with its last handle; the next copy creates it anew.
    ::CloseHandle(toHandle(fd_));
    fd_ = -1;
}

}  // namespace platform
