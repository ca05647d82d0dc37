// The Windows build has no ICU and counts cells from a table of wide characters; it must say what
// ICU says for every code point.
#include <gtest/gtest.h>

#include <unicode/uchar.h>

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

constexpr Range kWide[] = {
#include "platform/win32/WideRanges.inc"
};

bool inTable(char32_t cp)
{
    for (const Range& r : kWide)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

}  // namespace

TEST(WideRanges, MatchIcuForEveryCodePoint)
{
    int differences = 0;
    for (char32_t cp = 0x1100; cp < 0x110000 && differences < 10; ++cp) {
        const int eaw = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_EAST_ASIAN_WIDTH);
        const bool wide = eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH;
        if (wide != inTable(cp)) {
            ++differences;
            ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(cp) << (wide ? " is wide in ICU" : " is not wide in ICU");
        }
    }
    // Below U+1100 nothing is wide, so the table may start there.
    for (char32_t cp = 0; cp < 0x1100; ++cp) {
        const int eaw = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_EAST_ASIAN_WIDTH);
        EXPECT_FALSE(eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH) << std::hex << static_cast<unsigned>(cp);
    }
}
