#pragma once
// What the text services share between their common part (TextFile.cpp, TextCells.cpp) and
// each system's part: the file calls, the CP932 decoder and the UTF-8 reader. Used only inside
// src/platform.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::detail {

// Reads the character of UTF-8 that starts at byte i and moves i past it; gives its code point.
// For an ill-formed piece, moves past its maximal subpart (at least one byte) and gives -1.
std::int32_t utf8Next(std::string_view text, std::size_t& i);

// CP932 bytes to UTF-8; replaced is set when a byte could not be read (NUL included), which
// becomes U+FFFD.
std::string cp932ToUtf8(const std::string& bytes, bool& replaced);

// The bytes of the regular file at path, at most maxBytes of them, and in version a text that
// tells this content of the file from a later one. Throws EFTooLargeError for a larger file
// and EFOpenError when the path is no regular file or cannot be read (a FIFO is refused
// without waiting for a writer).
std::string readFileBytes(const std::string& path, std::size_t maxBytes, std::string& version);

}  // namespace platform::detail
