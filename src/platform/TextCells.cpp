#include "platform/TextCells.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace platform {

namespace {

// Width of the character starting at byte i, which moves past it.
int nextCells(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return 1;
    }
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    auto pos = static_cast<int32_t>(i);
    UChar32 cp = 0;
    U8_NEXT(s, pos, length, cp);
    i = static_cast<std::size_t>(pos);
    return cp < 0 ? 1 : codePointCells(static_cast<char32_t>(cp));
}

}  // namespace

int codePointCells(char32_t cp)
{
    // Nothing below the Hangul Jamo block is wide; spare the property lookup for it.
    if (cp < 0x1100) return 1;
    const int eaw = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_EAST_ASIAN_WIDTH);
    return eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH ? 2 : 1;
}

std::size_t textCells(std::string_view text)
{
    std::size_t cells = 0;
    for (std::size_t i = 0; i < text.size();) cells += static_cast<std::size_t>(nextCells(text, i));
    return cells;
}

CellSpan leadingCells(std::string_view text, std::size_t cells)
{
    CellSpan span;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i;
        const auto w = static_cast<std::size_t>(nextCells(text, next));
        if (span.cells + w > cells) break;
        span.cells += w;
        span.bytes = next;
        i = next;
    }
    return span;
}

CellSpan trailingCells(std::string_view text, std::size_t cells)
{
    // UTF-8 is read forwards only, so skip the characters that must go instead: the
    // shortest beginning that leaves at most `cells` cells behind.
    const std::size_t total = textCells(text);
    if (total <= cells) return CellSpan{text.size(), total};
    const std::size_t drop = total - cells;
    std::size_t dropped = 0;
    std::size_t i = 0;
    while (i < text.size() && dropped < drop) dropped += static_cast<std::size_t>(nextCells(text, i));
    return CellSpan{text.size() - i, total - dropped};
}

}  // namespace platform
