// The formats of a drawn row: tokens and marks merged, in the row's UTF-16 positions.
#include "ui/viewer/row_formats.h"

#include <gtest/gtest.h>

#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/support/ui_test_support.h"
#include "tests/ui/viewer/palettes.h"

namespace {

using tarnwick::SyntaxToken;
using tarnwick::TokenKind;
using tarnwick_test::Wcag;

// The kinds are kept as plain ints because the expected ranges mix them with kMatchKind and
// kOtherMarkKind, and FormatOf takes either sort through one int parameter.
constexpr int kKeyword = static_cast<int>(TokenKind::Keyword);
constexpr int kComment = static_cast<int>(TokenKind::Comment);
constexpr int kString = static_cast<int>(TokenKind::String);
constexpr int kNumber = static_cast<int>(TokenKind::Number);

// A range counts UTF-16 positions from the left edge of the shown text, not bytes of the line.
struct Range {
    int start;
    int length;
    int kind;
};

// Tokens and marks go in as byte offsets into `line`; `expected` comes out in positions of the cut
// row. In the four-byte case the token's 6 bytes (quote, 4-byte character, quote) become 1 + 2 + 1
// = 4 positions, and the mark at byte 7 lands on position 5.
struct FormatsCase {
    const char* name;
    std::string line;
    long long column;
    bool selected;
    std::vector<SyntaxToken> tokens;
    // True in a mark's last field makes it the match (kMatchKind), false another occurrence
    // (kOtherMarkKind).
    std::vector<RowMark> marks;
    // Listed in row order, without overlaps; text that is neither token nor mark has no entry.
    std::vector<Range> expected;
};

TEST(RowFormats, tokensAndMarksBecomeRangesOfTheRowsCharacters) {
    // Where a mark and a token overlap, the token gives way: "return" covers 0 to 6 and the mark 3
    // to 8, so the keyword keeps 0 to 3 and the mark stays whole. With column 2, the keyword at 0
    // to 3 has one character left, at 0, and the mark at 4 moves to 2.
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
    const RowColours colours = RowColours::From(QPalette(), QPalette::Active);
    for (const FormatsCase& c : cases) {
        const RowText shown = RowText::At(c.line, c.column, 80);
        const QList<QTextLayout::FormatRange> formats =
            RowFormats(shown, c.tokens, c.marks, colours, c.selected);
        // The loop below indexes `formats` by the expected count, so a different size has to end
        // the test here.
        ASSERT_EQ(formats.size(), static_cast<qsizetype>(c.expected.size())) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const QTextLayout::FormatRange& got = formats[static_cast<qsizetype>(i)];
            EXPECT_EQ(got.start, c.expected[i].start) << c.name << " range " << i;
            EXPECT_EQ(got.length, c.expected[i].length) << c.name << " range " << i;
            // Both sides use the same colours, so this checks which kind won the range; the
            // colours themselves are measured in the next test.
            EXPECT_EQ(got.format, FormatOf(c.expected[i].kind, colours, c.selected))
                << c.name << " range " << i;
        }
    }
}

// ---- every colour reads on what it is drawn on

TEST(RowColours, everyTokenAndBothMarksReachTheLeastContrastOnSelectedAndUnselectedRows) {
    // Comes before the palettes are built, since a default QPalette takes the application's
    // palette when there is one.
    tarnwick_test::EnsureApplication();
    // The factory hands ownership to the caller and returns null for a style it doesn't know.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(fusion);
    // Qt6ctScheme only records a failure when its file won't open and still returns a palette, so
    // the Base colour is asserted before anything is measured against it.
    const QPalette darker =
        tarnwick_test::Qt6ctScheme(QStringLiteral("viewer/palettes/qt6ct_darker.conf"));
    // The scheme whose strings were drawn at 1.4:1 in its link colour.
    ASSERT_EQ(darker.color(QPalette::Active, QPalette::Base), QColor(0x3d, 0x3d, 0x3d));
    const std::pair<const char*, QPalette> palettes[] = {
        {"Qt's default", QPalette()},
        {"Fusion light", fusion->standardPalette()},
        {"qt6ct darker", darker},
        {"high-contrast black", tarnwick_test::HighContrastBlack()},
    };
    const std::pair<const char*, int> kinds[] = {
        {"keyword", kKeyword},
        {"comment", kComment},
        {"string", kString},
        {"number", kNumber},
        {"preprocessor", static_cast<int>(TokenKind::Preprocessor)},
        {"match", kMatchKind},
        {"other occurrence", kOtherMarkKind},
    };
    for (const auto& [paletteName, palette] : palettes) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const RowColours colours = RowColours::From(palette, group);
            for (const bool selected : {false, true}) {
                const std::string where = std::string(paletteName) +
                                          (group == QPalette::Active ? ", active" : ", inactive") +
                                          (selected ? ", selected row" : ", unselected row");
                // 4.5 is the WCAG minimum for normal text; the frame, being a graphic and not
                // text, is held to 3.0.
                EXPECT_GE(Wcag(colours.foreground(selected), colours.background(selected)), 4.5)
                    << where << ": plain text";
                EXPECT_GE(Wcag(colours.frameOn(selected), colours.background(selected)), 3.0)
                    << where << ": the current line's frame";
                for (const auto& [kindName, kind] : kinds) {
                    const QTextCharFormat format = FormatOf(kind, colours, selected);
                    // Without the property, foreground() would return a default brush, which is
                    // black, and the ratio would describe a colour nobody set.
                    ASSERT_TRUE(format.hasProperty(QTextFormat::ForegroundBrush))
                        << where << ": " << kindName;
                    // A format with a background of its own is read against that, any other
                    // against the row's.
                    const QColor background = format.hasProperty(QTextFormat::BackgroundBrush)
                                                  ? format.background().color()
                                                  : colours.background(selected);
                    EXPECT_GE(Wcag(format.foreground().color(), background), 4.5)
                        << where << ": " << kindName << " "
                        << format.foreground().color().name().toStdString() << " on "
                        << background.name().toStdString();
                }
            }
        }
    }
}

TEST(RowColours, theTokenKindsStayApartAndAReadableColourIsKept) {
    tarnwick_test::EnsureApplication();
    const RowColours light = RowColours::From(QPalette(), QPalette::Active);
    // Compares each of the 10 pairs of the five token colours once.
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) EXPECT_NE(light.tokens[a], light.tokens[b]) << a << b;
    // A colour that reads already is not touched; one that does not moves only in lightness.
    EXPECT_EQ(ReadableOn(QColor(0, 0, 0x80), Qt::white), QColor(0, 0, 0x80));
    // This red starts at about 1.4:1 on the grey, so it has to be moved.
    const QColor red = ReadableOn(QColor(0xa7, 0x0b, 0x06), QColor(0x3d, 0x3d, 0x3d));
    EXPECT_GE(ContrastRatio(red, QColor(0x3d, 0x3d, 0x3d)), kLeastContrast);
    // Hue runs from 0 to 1 and this red sits near 0.005, so a slip below 0 would read as almost 1
    // and fail; 0.02 leaves room for channel rounding.
    EXPECT_NEAR(red.hslHueF(), QColor(0xa7, 0x0b, 0x06).hslHueF(), 0.02);
    // Pins the program's own ratio to a known value: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
}

}  // namespace
