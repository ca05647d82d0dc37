// Character widths and UTF-8 reading from ICU.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/TextCells.h"
#include "platform/TextInternals.h"

namespace platform {

int codePointCells(char32_t cp)
{
    // Nothing below the Hangul Jamo block is wide; spare the property lookup for it.
    if (cp < 0x1100) return 1;
    const int eaw = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_EAST_ASIAN_WIDTH);
    return eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH ? 2 : 1;
}

std::int32_t detail::utf8Next(std::string_view text, std::size_t& i)
{
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    auto pos = static_cast<int32_t>(i);
    UChar32 cp = 0;
    U8_NEXT(s, pos, length, cp);
    i = static_cast<std::size_t>(pos);
    return cp;
}

}  // namespace platform
