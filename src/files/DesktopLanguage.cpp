#include "files/DesktopLanguage.h"

#include <cstdlib>
#include <string_view>

namespace files {

std::int32_t DesktopLanguage()
{
#ifdef _WIN32
    // The Windows build keeps the program's own language at a first start for now.
    return 0;
#else
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // "C.UTF-8" and the like: a locale for programs, not a language a user chose.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX") return 0;
    return language == "ja" ? 0 : 1;
#endif
}

}  // namespace files
