#include "ui/viewer/row_text.h"

#include <algorithm>

#include "ui/common/display_text.h"

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// UTF-16 units of the UTF-8 characters that begin in bytes: one per character, two for those
// of four bytes.
qsizetype Utf16Units(std::string_view bytes) {
    qsizetype units = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    return units;
}

std::u16string_view Units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

qsizetype RowText::IndexOfByte(std::size_t b) const {
    b = std::clamp(b, firstByte, endByte);
    const std::string_view before = line.substr(firstByte, b - firstByte);
    const qsizetype decoded =
        multiByte ? Utf16Units(before) : static_cast<qsizetype>(before.size());
    if (!unitColumns.empty())
        return static_cast<qsizetype>(unitColumns[std::min<std::size_t>(
                   static_cast<std::size_t>(decoded), unitColumns.size() - 1)]) -
               skipped;
    return decoded - skipped;
}

RowText RowText::At(std::string_view line, long long column, int columns, int tabWidth) {
    RowText row;
    row.line = line;
    column = std::max(0LL, column);
    columns = std::max(0, columns);
    QString decoded;
    if (line.size() <= kWholeLineBytes) {
        decoded = DisplayText(line);
        row.endByte = line.size();
        row.multiByte = decoded.size() != static_cast<qsizetype>(line.size());
        if (decoded.contains(QLatin1Char('\t'))) {
            const std::u16string expanded =
                tarnwick::ExpandTabs(Units(decoded), tabWidth, 0, &row.unitColumns);
            decoded = QString::fromUtf16(expanded.data(), static_cast<qsizetype>(expanded.size()));
        }
        row.skipped = static_cast<qsizetype>(std::min<long long>(column, decoded.size()));
    } else {
        // Start at the column's byte, or a little before it at the start of the UTF-8
        // character that holds it; end past the row's width, at the end of a character.
        std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(column), line.size());
        for (int back = 0;
             back < 3 && start > 0 && start < line.size() && IsContinuation(line[start]); ++back)
            --start;
        std::size_t end = std::min(line.size(), start + 4 * static_cast<std::size_t>(columns) + 4);
        for (int ahead = 0; ahead < 3 && end < line.size() && IsContinuation(line[end]); ++ahead)
            ++end;
        decoded = DisplayText(line.substr(start, end - start));
        row.firstByte = start;
        row.endByte = end;
    }
    if (line.size() > kWholeLineBytes)
        row.multiByte = decoded.size() != static_cast<qsizetype>(row.endByte - row.firstByte);
    // Bytes a line decodes one to one are skipped up to the column; in UTF-8 the window starts
    // at the character that holds it.
    if (line.size() > kWholeLineBytes && !row.multiByte)
        row.skipped = std::min<qsizetype>(
            static_cast<qsizetype>(column) - static_cast<qsizetype>(row.firstByte), decoded.size());
    row.text = decoded.mid(row.skipped, columns);
    // A long row's tabs, not expanded, show as blanks.
    row.text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return row;
}

long long RowText::ColumnOfByte(std::string_view line, std::size_t b, int tabWidth) {
    b = std::min(b, line.size());
    if (line.size() > kWholeLineBytes) return static_cast<long long>(b);
    const QString decoded = DisplayText(line);
    // A line that is not valid UTF-8 is shown a byte a character (Windows-1252).
    const qsizetype units = decoded.size() == static_cast<qsizetype>(line.size())
                                ? static_cast<qsizetype>(b)
                                : Utf16Units(line.substr(0, b));
    return tarnwick::ColumnAfter(Units(decoded).substr(0, static_cast<std::size_t>(units)),
                                 tabWidth);
}

long long RowText::WidthOf(std::string_view line, int tabWidth) {
    if (line.size() > kWholeLineBytes || line.find('\t') == std::string_view::npos)
        return static_cast<long long>(line.size());
    return tarnwick::ColumnAfter(line, tabWidth);
}
