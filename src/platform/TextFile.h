#pragma once
// Text files and the program folder: the file services every data file goes through.
//
// On disk a text file is UTF-8 with CR LF after every line. Files from a Japanese Windows
// system (code page 932) load too: when the bytes are not valid UTF-8 they are read as CP932.
// In memory every text is UTF-8.
#include <string>
#include <vector>

namespace platform {

// What a path names right now.
enum class PathKind { None, File, Folder };

// Follows symbolic links; a path that cannot be examined counts as None.
PathKind pathKind(const std::string& path);

// The folder of the running executable, ending in exactly one "/". Empty when the system
// cannot tell (no /proc), so callers fall back to bare file names.
std::string executableFolder();

// Splits text into lines: a line ends at CR, LF or CR LF, and a missing end on the last
// line is accepted. An empty text has no lines.
std::vector<std::string> splitLines(const std::string& text);

// Bytes as read from a file to UTF-8: a leading UTF-8 byte-order mark is dropped; bytes that
// are not valid UTF-8 are taken as CP932, byte sequences CP932 does not define becoming
// replacement characters.
std::string decodeText(const std::string& bytes);

// True when bytes is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(const std::string& bytes);

// Reads the whole file and splits it into lines (decodeText, then splitLines).
// Throws EFOpenError(path) when the file cannot be opened or read.
std::vector<std::string> readTextLines(const std::string& path);

// Replaces the file with the lines, each followed by CR LF. Atomic: the text goes to a new
// file in the same folder, is flushed to the disk and then renamed over the old one, so a
// failed or interrupted write leaves the old file whole and no stray file behind.
// An existing file that this process may not write (a read-only file) is refused like a
// read-only folder. The file keeps the permission bits of the file it replaces.
// Throws EFCreateError(path) on any failure.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace platform
