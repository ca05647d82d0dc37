// Settings file: any lines parse; writing them out and parsing again gives the same lines
// (a fixed point), and every value reads back as an integer or its default without failing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "files/IniFile.h"
#include "files/Settings.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    files::TIniFile ini;
    ini.SetLines(platform::decodeLines(bytes).lines);
    const std::vector<std::string> once = ini.Lines();
    files::TIniFile again;
    again.SetLines(once);
    FUZZ_CHECK(again.Lines() == once);

    files::TMainSettings s;
    s.Read(ini);
    FUZZ_CHECK(s.kankaku >= 1 && s.kankaku <= 9);
    FUZZ_CHECK(s.Width >= 0 && s.Width <= 32767);
    FUZZ_CHECK(s.Language == 0 || s.Language == 1);
    (void)files::TIniFile::ParseInteger(bytes);
    return 0;
}
