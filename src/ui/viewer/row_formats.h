#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QTextCharFormat>
#include <QTextLayout>

#include <cstddef>
#include <vector>

#include "core/viewer/syntax.h"
#include "ui/viewer/row_text.h"

// How the characters of a view's row are drawn: the colouring's tokens and the search's marks
// merged into text formats. No widget: the palette and the row's text are all it needs.

// a * shareOfA + b * (1 - shareOfA), channel by channel.
QColor Mix(const QColor& a, const QColor& b, double shareOfA);

// Marked bytes of a line: the match itself, or another occurrence of the search.
struct RowMark {
    std::size_t start;
    std::size_t length;
    bool isMatch;
    bool operator==(const RowMark&) const = default;
};

// What a drawn character gets past the token kinds (TokenKind's values).
constexpr int kMatchKind = 100;
constexpr int kOtherMarkKind = 101;

// The look of a token kind or a mark on a row of palette group `group`.
QTextCharFormat FormatOf(int kind, const QPalette& colours, QPalette::ColorGroup group,
                         bool selected);

// The formats of the row `shown`: each token's colour (on an unselected row), the marks over
// them; ranges of equal look joined, none for plain text. Tokens and marks are in the line's
// bytes.
QList<QTextLayout::FormatRange> RowFormats(const RowText& shown,
                                           const std::vector<tarnwick::SyntaxToken>& tokens,
                                           const std::vector<RowMark>& marks,
                                           const QPalette& colours, QPalette::ColorGroup group,
                                           bool selected);
