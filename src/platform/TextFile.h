#pragma once
// Text files and the program folder: the file services every data file goes through.
//
// On disk a text file is UTF-8 with CR LF after every line. Files from a Japanese Windows
// system (code page 932) load too, and so do files that mix both line by line (one edited
// in two editors): good text is never garbled by a bad byte elsewhere. In memory every text
// is UTF-8.
#include <cstddef>
#include <functional>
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

// Bytes as read from a file to UTF-8, line ends kept: see decodeLines.
std::string decodeText(const std::string& bytes);

// A text file's lines in UTF-8, and the lines (counted from 1) that held bytes neither UTF-8
// nor CP932 can read.
struct TextLines {
    std::vector<std::string> lines;
    std::vector<std::size_t> unreadable;
};

// Bytes as read from a file to UTF-8 lines. A leading UTF-8 byte-order mark is dropped. A text
// that is valid UTF-8 is UTF-8; one that is valid CP932 is CP932; otherwise each line that is
// valid UTF-8 stays UTF-8 and every other line is read as CP932. Bytes neither can read, and
// NUL bytes, become U+FFFD and their line is listed in unreadable. Lines split as splitLines.
TextLines decodeLines(const std::string& bytes);

// Replaces every ill-formed piece of a UTF-8 text by U+FFFD; valid text comes back as it was.
std::string toValidUtf8(const std::string& text);

// The most a data file may hold unless its reader says otherwise: far above any help text,
// and small enough that the program stays responsive.
inline constexpr std::size_t DefaultReadLimit = 4u * 1024 * 1024;

// A size limit as the user reads it: "1 MiB", "64 KiB", "100 バイト".
std::string limitText(std::size_t bytes);

// Reads and decodes a whole regular file of at most maxBytes bytes. Throws EFTooLargeError
// for a larger file and EFOpenError when the path is no regular file or cannot be read (a
// FIFO is refused without waiting for a writer). Reports nothing.
TextLines readTextFile(const std::string& path, std::size_t maxBytes = DefaultReadLimit);

// The user's text about unreadable lines of a file: which file, which lines, and that they
// read as U+FFFD. Empty when lines is empty.
std::string unreadableLinesText(const std::string& path, const std::vector<std::size_t>& lines);

// Who tells the user about unreadable bytes found by readTextLines (the application installs
// one that shows a box). Each file is reported once as long as it is not changed.
using UnreadableReporter = std::function<void(const std::string& text)>;
void setUnreadableReporter(UnreadableReporter reporter);

// True when bytes is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(const std::string& bytes);

// Reads the whole file and splits it into lines (readTextFile), telling the reporter about
// lines with unreadable bytes. Throws EFOpenError(path) when the file cannot be opened or
// read, EFTooLargeError when it holds more than maxBytes.
std::vector<std::string> readTextLines(const std::string& path);
std::vector<std::string> readTextLines(const std::string& path, std::size_t maxBytes);

// Replaces the file with the lines, each followed by CR LF. Atomic: the text goes to a new
// file in the same folder, is flushed to the disk and then renamed over the old one, so a
// failed or interrupted write leaves the old file whole and no stray file behind.
// An existing file that this process may not write (a read-only file) is refused like a
// read-only folder. The file keeps the permission bits of the file it replaces. A path that
// is a symbolic link stays one: the file it points to is replaced, beside itself.
// Throws EFCreateError(path) on any failure, with the system's reason.
void writeTextLines(const std::string& path, const std::vector<std::string>& lines);
// The same for bytes written as they are.
void writeFileBytes(const std::string& path, const std::string& bytes);

// The file a save of path replaces: path itself, or where its chain of symbolic links ends
// (which need not exist yet). Throws EFCreateError for a chain that loops.
std::string saveTarget(const std::string& path);

// The temporary file of a save that was cut short: ".<name>.<pid>.<n>.<t>.tmp". Gives the
// data file's name and the pid of the process that made it, or false for any other name.
bool parseTempName(const std::string& fileName, std::string& dataName, long& pid);

// Removes the temporary files that saves of the named data files left in folder when their
// process was killed: only names of the form above, only regular files, and only when the
// process that made them is gone. Gives how many were removed.
int removeStrayTempFiles(const std::string& folder, const std::vector<std::string>& dataNames);

}  // namespace platform
