#pragma once

#include <QString>

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/viewer/tab_stops.h"

// What one row of a view window shows of its line, scrolled sideways to a column.
//
// A line up to kWholeLineBytes is decoded whole (DisplayText), and its columns are its
// characters with each tab expanded to the next tab stop. A longer one is decoded only in a window
// of bytes around the column, wide enough for the row, so that any byte of a line of any length can
// be shown at the cost of the row's width; there a column is a byte (for UTF-8 text a little wider
// than its characters) and a tab one blank: finding a tab's column would mean reading the line from
// its start.
struct RowText {
    static constexpr std::size_t kWholeLineBytes = 16 * 1024;

    // The characters from the column on, at most the row's width; tabs drawn as blanks.
    QString text;
    // The line's bytes and where the decoded ones begin and end.
    std::string_view line;
    std::size_t firstByte = 0;
    std::size_t endByte = 0;
    // Columns decoded from firstByte that lie left of the column (not in text).
    qsizetype skipped = 0;
    // For a line with tabs: the column of each decoded unit and of the end (empty without).
    std::vector<long long> unitColumns;
    // Whether the decoded bytes are UTF-8 with characters of more than one byte.
    bool multiByte = false;

    // The index in text of the column where byte b of the line is drawn, for b in
    // [firstByte, endByte]: negative left of the column, past text.size() right of the row.
    qsizetype IndexOfByte(std::size_t b) const;

    // The row of `line` from `column` on, at most `columns` columns.
    static RowText At(std::string_view line, long long column, int columns,
                      int tabWidth = tarnwick::kDefaultTabWidth);
    // The column at which byte b of the line is drawn.
    static long long ColumnOfByte(std::string_view line, std::size_t b,
                                  int tabWidth = tarnwick::kDefaultTabWidth);
    // The columns the line takes, at most: a byte a column, tabs expanded, as the sideways
    // scroll range counts it without decoding every line.
    static long long WidthOf(std::string_view line, int tabWidth = tarnwick::kDefaultTabWidth);
};
