#pragma once
// Widths of text in cells of the fixed-pitch list font. Wide and full-width characters
// (East Asian Width W and F) take two cells, every other character one, half-width
// katakana included. Texts are UTF-8; a byte sequence that is not valid UTF-8 counts as
// one cell per ill-formed piece and is never altered, so cutting keeps every byte intact.
#include <cstddef>
#include <string_view>

namespace platform {

// Cells one code point takes: 2 or 1.
int codePointCells(char32_t cp);

// Cells of the whole text.
std::size_t textCells(std::string_view text);

// A cut of a text: how many bytes it keeps and how many cells those bytes take.
struct CellSpan {
    std::size_t bytes = 0;
    std::size_t cells = 0;
};

// The longest beginning of text that takes at most `cells` cells. It is one cell short
// of `cells` exactly when the next character is a two-cell one that would not fit.
CellSpan leadingCells(std::string_view text, std::size_t cells);

// The longest end of text that takes at most `cells` cells (bytes counted from the end).
// One cell short when the character before it is a two-cell one that would not fit.
CellSpan trailingCells(std::string_view text, std::size_t cells);

}  // namespace platform
