#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

// What one row of a view window shows of its line, scrolled sideways to a column.
//
// A line up to kWholeLineBytes is decoded whole (DisplayText), and its columns are its
// characters. A longer one is decoded only in a window of bytes around the column, wide enough
// for the row, so that any byte of a line of any length can be shown at the cost of the row's
// width; there a column is a byte (for UTF-8 text a little wider than its characters).
struct RowText {
    static constexpr std::size_t kWholeLineBytes = 16 * 1024;

    // The characters from the column on, at most the row's width; a tab shows as one blank.
    QString text;
    // The line's bytes and where the decoded ones begin and end.
    std::string_view line;
    std::size_t firstByte = 0;
    std::size_t endByte = 0;
    // Characters decoded from firstByte that lie left of the column (not in text).
    qsizetype skipped = 0;
    // Whether the decoded bytes are UTF-8 with characters of more than one byte.
    bool multiByte = false;

    // The index in text of the character that holds byte b of the line, for b in
    // [firstByte, endByte]: negative left of the column, past text.size() right of the row.
    qsizetype IndexOfByte(std::size_t b) const;

    // The row of `line` from `column` on, at most `columns` characters.
    static RowText At(std::string_view line, long long column, int columns);
    // The column at which byte b of the line is drawn.
    static long long ColumnOfByte(std::string_view line, std::size_t b);
};
