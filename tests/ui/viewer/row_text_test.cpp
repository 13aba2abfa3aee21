// What a row of a view window shows of its line when scrolled sideways.
#include "ui/viewer/row_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RowText, aLineOfUpToSixteenKilobytesScrollsByItsCharacters) {
    const RowText ascii = RowText::At("hello world", 6, 3);
    EXPECT_EQ(ascii.text, "wor");
    EXPECT_EQ(ascii.IndexOfByte(6), 0);
    EXPECT_EQ(ascii.IndexOfByte(8), 2);
    EXPECT_LT(ascii.IndexOfByte(0), 0);

    // UTF-8: two bytes of é are one column.
    const std::string utf8 = "a\xc3\xa9 b";
    EXPECT_EQ(RowText::ColumnOfByte(utf8, 4), 3);
    const RowText shown = RowText::At(utf8, 1, 10);
    EXPECT_EQ(shown.text, QString::fromUtf8("\u00e9 b"));
    EXPECT_EQ(shown.IndexOfByte(4), 2);

    // A four-byte character (outside the BMP) is two UTF-16 units: two columns.
    const std::string emoji = "\xf0\x9f\x98\x80 x";
    EXPECT_EQ(RowText::ColumnOfByte(emoji, 5), 3);
    EXPECT_EQ(RowText::At(emoji, 0, 10).IndexOfByte(5), 3);

    // Windows-1252: a byte a column.
    const std::string cp1252 = "\xe9t\xe9 x";
    EXPECT_EQ(RowText::ColumnOfByte(cp1252, 4), 4);
    EXPECT_EQ(RowText::At(cp1252, 2, 10).text, QString::fromUtf8("\u00e9 x"));
}

TEST(RowText, aLongerLineDecodesOnlyAWindowAtTheColumn) {
    std::string line(20000, 'a');
    line[19000] = 'Z';
    const RowText shown = RowText::At(line, 18990, 20);
    EXPECT_EQ(shown.text.size(), 20);
    EXPECT_EQ(shown.text.at(10), QLatin1Char('Z'));
    EXPECT_EQ(shown.IndexOfByte(19000), 10);
    EXPECT_LE(shown.endByte - shown.firstByte, 20u * 4 + 8);
    EXPECT_EQ(RowText::ColumnOfByte(line, 19000), 19000);

    // A column inside a UTF-8 character starts the window at that character.
    std::string accents;
    for (int i = 0; i < 10000; ++i) accents += "\xc3\xa9";
    const RowText inside = RowText::At(accents, 1001, 4);
    EXPECT_EQ(inside.firstByte, 1000u);
    EXPECT_EQ(inside.text, QString::fromUtf8("\u00e9\u00e9\u00e9\u00e9"));

    // Past the end there is nothing to draw.
    EXPECT_TRUE(RowText::At(line, 30000, 10).text.isEmpty());
}

TEST(RowText, aTabShowsAsOneBlank) {
    EXPECT_EQ(RowText::At("\tx\ty", 0, 10).text, " x y");
}

}  // namespace
