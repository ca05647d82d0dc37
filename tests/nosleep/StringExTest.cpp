#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "nosleep/StringEx.h"

namespace nosleep {
namespace {

// Full-width Ａ Ｂ, wide あ い う, half-width ｱ ｲ ｳ.
const std::string FullAB = "ＡＢ";
const std::string Aiu = "あいう";
const std::string HalfKana = "ｱｲｳ";

struct Case {
    const char* name;
    std::function<void(TStringEx&, std::size_t)> op;
    std::size_t n;
    std::string input;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << "(" << c.n << ") of '" << c.input << "'"; }

class StringExCase : public ::testing::TestWithParam<Case> {};

TEST_P(StringExCase, GivesExpectedText)
{
    const Case& c = GetParam();
    TStringEx se;
    SetStr(se, c.input);
    c.op(se, c.n);
    EXPECT_EQ(se.Str, c.expected) << c.name << "(" << c.n << ") of '" << c.input << "'";
}

const auto fitLeft = [](TStringEx& s, std::size_t n) { FitLeft(s, n); };
const auto fitRight = [](TStringEx& s, std::size_t n) { FitRight(s, n); };
const auto keepLeft = [](TStringEx& s, std::size_t n) { KeepLeft(s, n); };
const auto keepRight = [](TStringEx& s, std::size_t n) { KeepRight(s, n); };
const auto dropRight = [](TStringEx& s, std::size_t n) { DropRight(s, n); };

INSTANTIATE_TEST_SUITE_P(
    Helpers, StringExCase,
    ::testing::Values(Case{"FitLeft", fitLeft, 5, "abc", "abc  "}, Case{"FitRight", fitRight, 5, "abc", "  abc"},
                      Case{"FitLeft", fitLeft, 3, "abcdef", "abc"}, Case{"FitRight", fitRight, 3, "abcdef", "def"},
                      Case{"FitLeft", fitLeft, 0, "abc", ""}, Case{"FitRight", fitRight, 0, "abc", ""},
                      Case{"KeepLeft", keepLeft, 0, "abc", ""}, Case{"KeepRight", keepRight, 0, "abc", ""},
                      Case{"KeepLeft", keepLeft, 5, "abc", "abc"}, Case{"KeepRight", keepRight, 5, "abc", "abc"},
                      Case{"DropRight", dropRight, 0, "abc", "abc"}, Case{"DropRight", dropRight, 1, "1234", "123"},
                      Case{"DropRight", dropRight, 1, "", ""}, Case{"DropRight", dropRight, 5, "abc", ""},
                      // Two full-width characters are four cells.
                      Case{"FitLeft", fitLeft, 6, FullAB, FullAB + "  "}, Case{"FitRight", fitRight, 4, FullAB, FullAB},
                      Case{"FitRight", fitRight, 6, FullAB, "  " + FullAB},
                      // A cut through a two-cell character cuts before it and fills the cell with a blank.
                      Case{"FitLeft", fitLeft, 3, FullAB, "Ａ "}, Case{"FitRight", fitRight, 3, FullAB, " Ｂ"},
                      Case{"KeepLeft", keepLeft, 3, Aiu, "あ "}, Case{"KeepRight", keepRight, 3, Aiu, " う"},
                      Case{"KeepLeft", keepLeft, 4, Aiu, "あい"}, Case{"KeepRight", keepRight, 1, Aiu, " "},
                      Case{"DropRight", dropRight, 1, "あい", "あ "}, Case{"DropRight", dropRight, 3, "あい", " "},
                      Case{"KeepLeft", keepLeft, 2, "aあb", "a "}, Case{"KeepRight", keepRight, 2, "aあb", " b"},
                      Case{"KeepLeft", keepLeft, 3, "aあb", "aあ"}, Case{"KeepLeft", keepLeft, 5, "aあb", "aあb"},
                      // Half-width katakana take one cell each.
                      Case{"FitLeft", fitLeft, 2, HalfKana, "ｱｲ"}, Case{"FitRight", fitRight, 5, HalfKana, "  ｱｲｳ"},
                      Case{"KeepRight", keepRight, 3, HalfKana, HalfKana},
                      // Bytes that are not UTF-8 are one cell each and come out as U+FFFD, so
                      // that they cannot join bytes of the next column into another character.
                      Case{"FitLeft", fitLeft, 3,
                           "\xff\xfe"
                           "ab",
                           "\xEF\xBF\xBD\xEF\xBF\xBD"
                           "a"},
                      Case{"FitRight", fitRight, 2, "ab\xff", "b\xEF\xBF\xBD"}));

// Str keeps its value through the Get helpers, and r keeps the caller's text when Str is too short.
TEST(StringExGet, LeavesStrAndShortResultAlone)
{
    struct GetCase {
        bool right;
        std::size_t n;
        std::string str;
        std::string expected;  // "keep" when r must keep what the caller put there
    };
    const std::vector<GetCase> cases{
        {true, 2, "abc", "bc"},   {true, 3, "abc", "abc"},   {true, 4, "abc", "keep"},  {true, 0, "abc", ""},
        {false, 1, "abc", "ab"},  {false, 3, "abc", ""},     {false, 4, "abc", "keep"}, {false, 0, "abc", "abc"},
        {true, 3, "あい", " い"}, {false, 1, "あい", "あ "}, {false, 2, "あい", "あ"},
    };
    for (const GetCase& c : cases) {
        TStringEx se;
        SetStr(se, c.str);
        std::string r = "keep";
        if (c.right)
            GetRight(se, c.n, r);
        else
            GetWithoutRight(se, c.n, r);
        EXPECT_EQ(r, c.expected) << (c.right ? "GetRight(" : "GetWithoutRight(") << c.n << ") of " << c.str;
        EXPECT_EQ(se.Str, c.str);
    }
}

// Whatever the text, a fitted column has exactly the width asked for.
TEST(StringExColumns, FitAndAddGiveExactWidths)
{
    // Ill-formed bytes too: pieces that could join with the bytes of the next column.
    const std::vector<std::string> texts{"",       "x",          "12345678901234", "あいうえおか", "aあｱＢc",
                                         "ＡＢＣＤＥＦ", "\xB1\xEF", "\xE3\x81",        "\xEF\xBF",    "\xF0\x9F\x98",
                                         "a\x82\xa0"};
    for (const std::string& v : texts) {
        for (std::size_t n = 0; n <= 14; ++n) {
            TStringEx l, r;
            SetStr(l, v);
            SetStr(r, v);
            FitLeft(l, n);
            FitRight(r, n);
            EXPECT_EQ(Cells(l.Str), n) << "FitLeft(" << n << ") of " << v;
            EXPECT_EQ(Cells(r.Str), n) << "FitRight(" << n << ") of " << v;
        }
        TStringEx line;
        SetStr(line, "ｱいＵ");
        FitLeft(line, 26);
        AddRight(line, 10, v);
        EXPECT_EQ(Cells(line.Str), 36u) << "AddRight(10) of " << v;
        AddLeft(line, 7, v);
        EXPECT_EQ(Cells(line.Str), 43u) << "AddLeft(7) of " << v;
    }
}

// The row of the fault report: "x", then AddLeft and AddRight of width 2 with bytes B1 EF.
TEST(StringExColumns, IllFormedBytesAtAColumnEdgeKeepTheRowWidth)
{
    TStringEx se;
    SetStr(se, "x");
    AddLeft(se, 2, "\xB1\xEF");
    AddRight(se, 2, "\xB1\xEF");
    EXPECT_EQ(Cells(se.Str), 5u);
    EXPECT_EQ(se.Str, "x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(StringExColumns, AddAppendsAlignedColumns)
{
    TStringEx se;
    SetStr(se, "ab");
    FitLeft(se, 4);
    AddLeft(se, 5, "あい");
    AddRight(se, 6, "ｱ12");
    EXPECT_EQ(se.Str, "ab  あい    ｱ12");  // あい is 4 cells of 5, ｱ12 is 3 of 6
}

}  // namespace
}  // namespace nosleep
