// Fixed-column strings: whatever the bytes, a fitted column is exactly its width in cells,
// AddLeft and AddRight grow a row by exactly the column's width, and the row is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "nosleep/StringEx.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    // The first bytes choose the widths, the rest is cut into the texts at byte 0x00.
    const std::size_t w1 = data[0] % 40, w2 = data[1] % 40;
    std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t cut = rest.find('\0');
    const std::string a = rest.substr(0, cut);
    const std::string b = cut == std::string::npos ? std::string() : rest.substr(cut + 1);

    nosleep::TStringEx row;
    nosleep::SetStr(row, a);
    nosleep::FitLeft(row, w1);
    FUZZ_CHECK(nosleep::Cells(row.Str) == w1);
    nosleep::AddLeft(row, w2, b);
    FUZZ_CHECK(nosleep::Cells(row.Str) == w1 + w2);
    nosleep::AddRight(row, w1, b);
    FUZZ_CHECK(nosleep::Cells(row.Str) == 2 * w1 + w2);
    nosleep::AddRight(row, w2, a);
    FUZZ_CHECK(nosleep::Cells(row.Str) == 2 * w1 + 2 * w2);
    FUZZ_CHECK(platform::isValidUtf8(row.Str));

    nosleep::TStringEx r;
    nosleep::SetStr(r, b);
    nosleep::FitRight(r, w2);
    FUZZ_CHECK(nosleep::Cells(r.Str) == w2);
    nosleep::DropRight(r, w1 % (w2 + 1));
    FUZZ_CHECK(nosleep::Cells(r.Str) == w2 - w1 % (w2 + 1));
    return 0;
}
