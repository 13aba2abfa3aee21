/*
 * Passes single lines of differing length and encoding through a TextLines into a TextLinesModel
 * and compares the display text of row 0 with the expected text. The limit counts bytes, yet a
 * UTF-8 character may not be shown in part, so several cases place one at the cut. The stored line
 * is read back too, since only the display may be shortened.
 */
#include "ui/common/text_lines_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr auto kLimit = static_cast<qsizetype>(TextLinesModel::kMaxDisplayedBytes);

std::string Repeat(qsizetype count, char c) {
    return std::string(static_cast<std::size_t>(count), c);
}

TEST(TextLinesModel, rowShowsAtMostTheFirstPartOfAVeryLongLineAndKeepsItsBytes) {
    const std::string e = "\xc3\xa9";             // é in UTF-8
    const std::string euro = "\xe2\x82\xac";      // € in UTF-8
    const std::string clef = "\xf0\x9d\x84\x9e";  // U+1D11E in UTF-8
    struct Case {
        const char* what;
        std::string line;
        // Decoded text, so its length can be below the byte count: e plus kLimit - 3 letters is
        // kLimit - 1 bytes but kLimit - 2 characters.
        QString shown;
    };
    // In the two-byte case, e and the letters fill kLimit - 1 bytes, so the second e has one byte
    // on each side of the cut and is dropped whole.
    const Case cases[] = {
        {"short line", "int main(void) {", "int main(void) {"},
        {"line of exactly the limit", Repeat(kLimit, 'a'), QString(kLimit, 'a')},
        {"one megabyte of ASCII", Repeat(1 << 20, 'x'), QString(kLimit, 'x')},
        {"UTF-8, two-byte character across the cut",
         e + Repeat(kLimit - 3, 'a') + e + Repeat(100, 'b'),
         QString::fromStdString(e + Repeat(kLimit - 3, 'a'))},
        {"UTF-8, three-byte character across the cut",
         e + Repeat(kLimit - 3, 'a') + euro + Repeat(100, 'b'),
         QString::fromStdString(e + Repeat(kLimit - 3, 'a'))},
        {"UTF-8, four-byte character whose last byte is the first one cut",
         e + Repeat(kLimit - 5, 'a') + clef + Repeat(100, 'b'),
         QString::fromStdString(e + Repeat(kLimit - 5, 'a'))},
        {"UTF-8, character ending at the cut", e + Repeat(kLimit - 5, 'a') + euro + "b",
         QString::fromStdString(e + Repeat(kLimit - 5, 'a') + euro)},
        {"UTF-8 up to the cut, a Windows-1252 byte after it", e + Repeat(kLimit, 'a') + "\xe9",
         QString::fromStdString(e + Repeat(kLimit - 2, 'a'))},
        {"Windows-1252", "\xe9t\xe9" + Repeat(kLimit, '\xe9'),
         QString::fromUtf8("\u00e9t\u00e9") + QString(kLimit - 3, QChar(0xe9))},
    };
    for (const Case& c : cases) {
        tarnwick::TextLines lines;
        lines.append(c.line);
        TextLinesModel model;
        model.setLines(lines);
        const QString shown = model.data(model.index(0), Qt::DisplayRole).toString();
        // Whole 16 KiB texts would drown the failure message; their ends tell enough.
        EXPECT_TRUE(shown == c.shown)
            << c.what << ": " << shown.size() << " characters \"" << qPrintable(shown.left(4))
            << "..." << qPrintable(shown.right(4)) << "\", expected " << c.shown.size();
        // Covers the bytes past the cut as well, which the display text leaves out.
        EXPECT_TRUE(model.lines()[0] == c.line) << c.what << ": stored line changed";
    }
}

}  // namespace
