// Text-file decoding: any bytes give valid UTF-8 lines with no NUL; the unreadable lines are
// real line numbers in order; and the decoded text, written as the program writes it, decodes
// to the same lines with nothing unreadable (a fixed point).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const platform::TextLines t = platform::decodeLines(bytes);
    std::string written;
    for (const std::string& line : t.lines) {
        FUZZ_CHECK(platform::isValidUtf8(line));
        FUZZ_CHECK(line.find('\0') == std::string::npos);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        written += line + "\r\n";
    }
    for (std::size_t i = 0; i < t.unreadable.size(); ++i) {
        FUZZ_CHECK(t.unreadable[i] >= 1 && t.unreadable[i] <= t.lines.size());
        if (i > 0) FUZZ_CHECK(t.unreadable[i - 1] < t.unreadable[i]);
    }
    // A byte-order mark left at the start of the text would be taken off on reading.
    if (written.rfind("\xEF\xBB\xBF", 0) == 0) return 0;
    const platform::TextLines back = platform::decodeLines(written);
    FUZZ_CHECK(back.lines == t.lines);
    FUZZ_CHECK(back.unreadable.empty());
    FUZZ_CHECK(platform::decodeText(written) == written);
    return 0;
}
