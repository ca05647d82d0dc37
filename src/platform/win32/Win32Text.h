#pragma once
// UTF-8 (the program's texts) to UTF-16 (the system's) and back, and the system's words for an
// error code. Used only by the Windows sources of src/platform.
#include <windows.h>

#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The system's message for err (a GetLastError() value), in English where the system has it,
// without the line end.
std::string systemMessage(DWORD err);

// A path for the wide file calls: '/' becomes '\'.
std::wstring widePath(const std::string& path);

}  // namespace platform::win32
