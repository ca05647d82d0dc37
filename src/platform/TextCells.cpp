#include "platform/TextCells.h"

#include "platform/TextInternals.h"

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
    const std::int32_t cp = detail::utf8Next(text, i);
    return cp < 0 ? 1 : codePointCells(static_cast<char32_t>(cp));
}

}  // namespace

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
