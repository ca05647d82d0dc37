#include "nosleep/StringEx.h"

#include "platform/TextCells.h"
#include "platform/TextFile.h"

namespace nosleep {

namespace {

// The first n cells of s; s must have at least n cells.
std::string leftCells(const std::string& s, std::size_t n)
{
    const platform::CellSpan span = platform::leadingCells(s, n);
    std::string out = s.substr(0, span.bytes);
    out.append(n - span.cells, ' ');
    return out;
}

// The last n cells of s; s must have at least n cells.
std::string rightCells(const std::string& s, std::size_t n)
{
    const platform::CellSpan span = platform::trailingCells(s, n);
    std::string out(n - span.cells, ' ');
    out.append(s, s.size() - span.bytes, span.bytes);
    return out;
}

}  // namespace

std::size_t Cells(const std::string& s) { return platform::textCells(s); }

void SetStr(TStringEx& se, const std::string& s) { se.Str = s; }

// Texts are held as valid UTF-8, each ill-formed piece as U+FFFD (one cell, as the piece
// counted). Otherwise two ill-formed pieces meeting at a column's edge could read as one
// character and the row would lose a cell.
void KeepLeft(TStringEx& se, std::size_t n)
{
    se.Str = platform::toValidUtf8(se.Str);
    if (Cells(se.Str) >= n) se.Str = leftCells(se.Str, n);
}

void KeepRight(TStringEx& se, std::size_t n)
{
    se.Str = platform::toValidUtf8(se.Str);
    if (Cells(se.Str) >= n) se.Str = rightCells(se.Str, n);
}

void GetRight(const TStringEx& se, std::size_t n, std::string& r)
{
    if (Cells(se.Str) >= n) r = rightCells(se.Str, n);
}

void GetWithoutRight(const TStringEx& se, std::size_t n, std::string& r)
{
    const std::size_t cells = Cells(se.Str);
    if (cells >= n) r = leftCells(se.Str, cells - n);
}

void DropRight(TStringEx& se, std::size_t n)
{
    std::string r;
    GetWithoutRight(se, n, r);
    se.Str = r;
}

void FitLeft(TStringEx& se, std::size_t n)
{
    se.Str.append(n, ' ');
    KeepLeft(se, n);
}

void FitRight(TStringEx& se, std::size_t n)
{
    se.Str.insert(0, n, ' ');
    KeepRight(se, n);
}

void AddLeft(TStringEx& se, std::size_t n, const std::string& v)
{
    TStringEx column;
    SetStr(column, v);
    FitLeft(column, n);
    se.Str = platform::toValidUtf8(se.Str) + column.Str;
}

void AddRight(TStringEx& se, std::size_t n, const std::string& v)
{
    TStringEx column;
    SetStr(column, v);
    FitRight(column, n);
    se.Str = platform::toValidUtf8(se.Str) + column.Str;
}

}  // namespace nosleep
