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

TEST(RowText, aTabIsDrawnToTheNextTabStopAndItsBytesMapToTheirColumns) {
    struct Case {
        const char* line;
        int tabWidth;
        long long column;
        const char* text;
        std::size_t byte;      // a byte of the line
        long long byteColumn;  // where it is drawn
    } cases[] = {
        {"\tx\ty", 8, 0, "        x       y", 3, 16},
        {"\tx\ty", 4, 0, "    x   y", 3, 8},
        {"\tx\ty", 2, 0, "  x y", 3, 4},
        {"ab\tc", 4, 0, "ab  c", 3, 4},
        // Scrolled into a tab's blanks: what is left of them shows.
        {"\tx\ty", 8, 6, "  x       y", 1, 8},
        // After a character of two bytes the tab still ends at its stop.
        {"\xc3\xa9\tz", 4, 0, "\u00e9   z", 3, 4},
    };
    for (const Case& c : cases) {
        const RowText shown = RowText::At(c.line, c.column, 40, c.tabWidth);
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text)) << c.line << " at " << c.tabWidth;
        EXPECT_EQ(RowText::ColumnOfByte(c.line, c.byte, c.tabWidth), c.byteColumn) << c.line;
        EXPECT_EQ(shown.IndexOfByte(c.byte), c.byteColumn - c.column) << c.line;
        // The scroll range's measure never falls short of what is drawn.
        EXPECT_GE(RowText::WidthOf(c.line, c.tabWidth),
                  RowText::At(c.line, 0, 1000, c.tabWidth).text.size())
            << c.line;
    }
    EXPECT_EQ(RowText::WidthOf("\tx\ty", 8), 17);
    EXPECT_EQ(RowText::WidthOf("\tx\ty", 4), 9);
}

TEST(RowText, aTabInALineTooLongToDecodeWholeStaysOneBlank) {
    const std::string line = std::string(20000, 'a') + "\tb";
    EXPECT_EQ(RowText::At(line, 19998, 10).text, "aa b");
    EXPECT_EQ(RowText::ColumnOfByte(line, 20001), 20001);
    EXPECT_EQ(RowText::WidthOf(line), 20002);
}

}  // namespace
