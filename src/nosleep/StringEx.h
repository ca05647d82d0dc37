#pragma once
// Text helpers for fixed-column lines drawn in a fixed-pitch font. Widths are counted in
// cells: a wide or full-width character takes two, every other character one. A cut never
// splits a two-cell character: it cuts before it and fills the freed cell with a blank,
// so every column keeps the width asked for.
#include <cstddef>
#include <string>

namespace nosleep {

struct TStringEx {
    std::string Str;  // the working text every helper reads and changes
    // Carried with the record for callers' own use; no helper touches them.
    std::string Str2;
    std::string Str3;
    std::string Str4;
    std::string Str5;
};

// Cells of a text.
std::size_t Cells(const std::string& s);

// Str becomes s.
void SetStr(TStringEx& se, const std::string& s);
// When Str has at least n cells, it becomes its first n cells; otherwise it stays.
void KeepLeft(TStringEx& se, std::size_t n);
// When Str has at least n cells, it becomes its last n cells; otherwise it stays.
void KeepRight(TStringEx& se, std::size_t n);
// When Str has at least n cells, r receives its last n cells; otherwise r is untouched.
void GetRight(const TStringEx& se, std::size_t n, std::string& r);
// When Str has at least n cells, r receives all but its last n cells; otherwise r is untouched.
void GetWithoutRight(const TStringEx& se, std::size_t n, std::string& r);
// Str loses its last n cells; a text of fewer than n cells becomes empty.
void DropRight(TStringEx& se, std::size_t n);
// Str left-aligned in exactly n cells: padded with blanks, or losing its end.
void FitLeft(TStringEx& se, std::size_t n);
// Str right-aligned in exactly n cells: blanks before it, or losing its beginning.
void FitRight(TStringEx& se, std::size_t n);
// Appends v left-aligned in a column of n cells.
void AddLeft(TStringEx& se, std::size_t n, const std::string& v);
// Appends v right-aligned in a column of n cells.
void AddRight(TStringEx& se, std::size_t n, const std::string& v);

}  // namespace nosleep
