/*
 * Converts between the program's UTF-8 text and the UTF-16 of the wide Windows calls, gives the
 * system's message for an error code, and turns '/' into '\' in paths. widen and narrow first ask
 * the converter for the length, then convert into a string of exactly that size; systemMessage and
 * widePath build on them.
 */
#include "platform/win32/Win32Text.h"

namespace platform::win32 {

std::wstring widen(std::string_view utf8)
{
    if (utf8.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16)
{
    if (utf16.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr,
                          nullptr);
    return out;
}

std::string systemMessage(DWORD err)
{
    wchar_t* text = nullptr;
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD n = ::FormatMessageW(flags, nullptr, err, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                               reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // No English text for this code: language 0 lets the system pick one by its own search order.
    if (n == 0) n = ::FormatMessageW(flags, nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (n != 0 && text != nullptr) {
        std::wstring_view w(text, n);
        // Drops the trailing line end, spaces and full stop, so "Access is denied.\r\n" becomes
        // "Access is denied".
        while (!w.empty() && (w.back() == L'\r' || w.back() == L'\n' || w.back() == L' ' || w.back() == L'.'))
            w.remove_suffix(1);
        message = narrow(w);
    }
    if (text != nullptr) ::LocalFree(text);
    // Neither lookup gave text, so the bare code is reported, e.g. "system error 5".
    if (message.empty()) message = "system error " + std::to_string(err);
    return message;
}

std::wstring widePath(const std::string& path)
{
    std::wstring w = widen(path);
    for (wchar_t& c : w)
        if (c == L'/') c = L'\\';
    return w;
}

}  // namespace platform::win32
