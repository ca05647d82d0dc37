// Starting the program when the user logs on, on Windows: a value named after the program under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run holding its quoted command line.
#include <windows.h>

#include "platform/Autostart.h"
#include "platform/Errors.h"
#include "platform/win32/Win32Text.h"

namespace platform {

namespace {

// Opened under HKEY_CURRENT_USER, so the entry is per user.
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kValueName = L"Plovenix";

}  // namespace

std::string executablePath()
{
    std::wstring buf(32768, L'\0');
    const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // A result equal to the buffer size means the path was cut short; that, like failure, gives an
    // empty string.
    if (n == 0 || n >= buf.size()) return {};
    buf.resize(n);
    return win32::narrow(buf);
}

// A readable name of the entry for the errors of setAutostart; its last part is a literal matching
// kValueName.
std::string autostartEntryPath() { return "HKEY_CURRENT_USER\\" + win32::narrow(kRunKey) + "\\Plovenix"; }

std::string autostartEntryText(const std::string& executable)
{
    // Quoted, so a path with blanks ("C:\Program Files\...") stays one argument.
    return "\"" + executable + "\"";
}

bool autostartEnabled()
{
    DWORD type = 0;
    // Only asks whether a REG_SZ value exists: its path is not compared with executablePath, and a
    // value of another type reads as not enabled.
    const LSTATUS rc = ::RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ | RRF_NOEXPAND, &type,
                                      nullptr, nullptr);
    return rc == ERROR_SUCCESS;
}

void setAutostart(bool on)
{
    const std::string where = autostartEntryPath();
    HKEY key = nullptr;
    // Creates the Run key if it is missing.
    LSTATUS rc = ::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_QUERY_VALUE,
                                   nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) throw EFCreateError(where, win32::systemMessage(static_cast<DWORD>(rc)));
    if (on) {
        const std::string exe = executablePath();
        if (exe.empty()) {
            ::RegCloseKey(key);
            throw EFCreateError(where);
        }
        const std::wstring text = win32::widen(autostartEntryText(exe));
        rc = ::RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    } else {
        rc = ::RegDeleteValueW(key, kValueName);
        // Disabling when already disabled succeeds.
        if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_SUCCESS;  // no entry: nothing to remove
    }
    ::RegCloseKey(key);
    // Set and delete failures end in the same error, after the key is closed.
    if (rc != ERROR_SUCCESS) throw EFCreateError(where, win32::systemMessage(static_cast<DWORD>(rc)));
}

}  // namespace platform
