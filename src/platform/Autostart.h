#pragma once
// Starting the program when the user logs in: an XDG autostart entry,
// ~/.config/autostart/<DesktopId>.desktop, that every desktop runs at login.
#include <string>

namespace platform {

// The reverse-DNS id of the program: the name of its desktop entry, icon and metadata.
inline constexpr const char* DesktopId = "io.github.plovenix.Plovenix";

// The full path of the executable running now; empty when the system cannot tell.
std::string executablePath();

// The autostart entry's path in the user's configuration folder; empty when there is none.
std::string autostartEntryPath();

// The text of an autostart entry that starts executable (an absolute path, quoted as the
// desktop entry rules want for blanks and other special characters). Lines end in LF.
std::string autostartEntryText(const std::string& executable);

// True when the autostart entry exists (whoever wrote it).
bool autostartEnabled();

// on: writes the entry for the executable running now, replacing it atomically (missing
// folders are made); off: removes it, a missing entry being fine. Throws EFCreateError with
// the entry's path when it cannot be written or removed.
void setAutostart(bool on);

}  // namespace platform
