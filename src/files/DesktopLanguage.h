#pragma once
// The language of the user's desktop, for a first start: Plovenix.ini without a Language key
// starts in Japanese on a Japanese desktop and in English on any other. A language once saved is
// kept whatever the desktop says.
#include <cstdint>

namespace files {

// 0 Japanese, 1 English. On POSIX systems the locale of messages (LC_ALL, else LC_MESSAGES, else
// LANG, the first that is set): "ja..." is Japanese; "C", "POSIX" and no locale at all name no
// language and keep the program's own, Japanese; any other is English. On Windows it is not asked
// yet: always Japanese.
std::int32_t DesktopLanguage();

}  // namespace files
