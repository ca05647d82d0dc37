// Character widths and UTF-8 reading without ICU: the East Asian Width table is built in.
#include <algorithm>
#include <iterator>

#include "platform/TextCells.h"
#include "platform/TextInternals.h"

namespace platform {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

constexpr Range kWide[] = {
#include "platform/win32/WideRanges.inc"
};

}  // namespace

int codePointCells(char32_t cp)
{
    if (cp < 0x1100) return 1;
    const auto it = std::upper_bound(std::begin(kWide), std::end(kWide), cp,
                                     [](char32_t c, const Range& r) { return c < r.first; });
    return it != std::begin(kWide) && cp <= std::prev(it)->last ? 2 : 1;
}

std::int32_t detail::utf8Next(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i++);
    if (lead < 0x80) return static_cast<std::int32_t>(lead);
    std::size_t trail;
    unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
    std::int32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        cp = static_cast<std::int32_t>(lead & 0x1F);
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        cp = static_cast<std::int32_t>(lead & 0x0F);
        if (lead == 0xE0) lo = 0xA0;       // no overlong forms
        else if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        cp = static_cast<std::int32_t>(lead & 0x07);
        if (lead == 0xF0) lo = 0x90;
        else if (lead == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        return -1;  // a trail byte or a byte that never occurs: one piece of its own
    }
    // The maximal subpart: the lead and every trail byte that still fits, so a piece that is cut
    // off ends before the byte that does not belong to it.
    for (std::size_t k = 0; k < trail; ++k) {
        if (i >= text.size()) return -1;
        const unsigned b = byte(i);
        if (k == 0 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return -1;
        cp = (cp << 6) | static_cast<std::int32_t>(b & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace platform
