// CP932 through the system's code page 932.
#include <windows.h>

#include "platform/TextInternals.h"
#include "platform/win32/Win32Text.h"

namespace platform {

namespace {

bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

std::string detail::cp932ToUtf8(const std::string& bytes, bool& replaced)
{
    replaced = false;
    std::wstring wide;
    wide.reserve(bytes.size());
    // Character by character, so that one byte the code page does not define costs that
    // character only: it becomes U+FFFD, and the bytes after it are read as they are.
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t len = 1;
        if (isLead(b) && i + 1 < bytes.size() && isTrail(static_cast<unsigned char>(bytes[i + 1]))) len = 2;
        wchar_t out[2] = {};
        const int n = b == 0 ? 0
                             : ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data() + i,
                                                     static_cast<int>(len), out, 2);
        if (n == 1 && out[0] != 0) {
            wide += out[0];
        } else {
            wide += L'\xFFFD';
            replaced = true;
        }
        i += len;
    }
    return win32::narrow(wide);
}

}  // namespace platform
