// The formats of a drawn row: tokens and marks merged, in the row's UTF-16 positions.
#include "ui/viewer/row_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarnwick::SyntaxToken;
using tarnwick::TokenKind;

constexpr int kKeyword = static_cast<int>(TokenKind::Keyword);
constexpr int kComment = static_cast<int>(TokenKind::Comment);
constexpr int kString = static_cast<int>(TokenKind::String);
constexpr int kNumber = static_cast<int>(TokenKind::Number);

struct Range {
    int start;
    int length;
    int kind;
};

struct FormatsCase {
    const char* name;
    std::string line;
    long long column;
    bool selected;
    std::vector<SyntaxToken> tokens;
    std::vector<RowMark> marks;
    std::vector<Range> expected;
};

TEST(RowFormats, tokensAndMarksBecomeRangesOfTheRowsCharacters) {
    const std::vector<FormatsCase> cases = {
        {"plain text has no formats", "just words", 0, false, {}, {}, {}},
        {"each token its own range",
         "int x = 1; // c",
         0,
         false,
         {{0, 3, TokenKind::Keyword}, {8, 1, TokenKind::Number}, {11, 4, TokenKind::Comment}},
         {},
         {{0, 3, kKeyword}, {8, 1, kNumber}, {11, 4, kComment}}},
        {"a mark paints over the token it falls in",
         "return value;",
         0,
         false,
         {{0, 6, TokenKind::Keyword}},
         {{3, 5, true}},
         {{0, 3, kKeyword}, {3, 5, kMatchKind}}},
        {"touching tokens of one kind are one range",
         "\"a\"\"b\"",
         0,
         false,
         {{0, 3, TokenKind::String}, {3, 3, TokenKind::String}},
         {},
         {{0, 6, kString}}},
        {"a selected row drops the tokens and keeps the marks",
         "int x; /* x */",
         0,
         true,
         {{0, 3, TokenKind::Keyword}, {7, 7, TokenKind::Comment}},
         {{4, 1, true}, {10, 1, false}},
         {{4, 1, kMatchKind}, {10, 1, kOtherMarkKind}}},
        {"two-byte characters count one position",
         "/* \xc3\xa9 */ int",
         0,
         false,
         {{0, 8, TokenKind::Comment}, {9, 3, TokenKind::Keyword}},
         {},
         {{0, 7, kComment}, {8, 3, kKeyword}}},
        {"four-byte characters count two positions",
         "\"\xf0\x9f\x98\x80\" x",
         0,
         false,
         {{0, 6, TokenKind::String}},
         {{7, 1, true}},
         {{0, 4, kString}, {5, 1, kMatchKind}}},
        {"scrolled sideways, what lies left of the column is cut",
         "int main",
         2,
         false,
         {{0, 3, TokenKind::Keyword}},
         {{4, 4, false}},
         {{0, 1, kKeyword}, {2, 4, kOtherMarkKind}}},
    };
    const QPalette colours;
    for (const FormatsCase& c : cases) {
        const RowText shown = RowText::At(c.line, c.column, 80);
        const QList<QTextLayout::FormatRange> formats =
            RowFormats(shown, c.tokens, c.marks, colours, QPalette::Active, c.selected);
        ASSERT_EQ(formats.size(), static_cast<qsizetype>(c.expected.size())) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const QTextLayout::FormatRange& got = formats[static_cast<qsizetype>(i)];
            EXPECT_EQ(got.start, c.expected[i].start) << c.name << " range " << i;
            EXPECT_EQ(got.length, c.expected[i].length) << c.name << " range " << i;
            EXPECT_EQ(got.format,
                      FormatOf(c.expected[i].kind, colours, QPalette::Active, c.selected))
                << c.name << " range " << i;
        }
    }
}

}  // namespace
