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

// The contrast of two colours as the web's accessibility guidelines define it, from 1 (equal
// luminance) to 21 (black on white), and the least they ask of normal text.
double ContrastRatio(const QColor& a, const QColor& b);
constexpr double kLeastContrast = 4.5;

// `wanted` where it reads on `background` (`ratio`, kLeastContrast for text), else the colour of
// its hue and saturation whose lightness is the nearest that does.
QColor ReadableOn(const QColor& wanted, const QColor& background, double ratio = kLeastContrast);

// What a mark or a frame must reach against what it is drawn on: the web guidelines' figure for
// anything that is not text, and what the other occurrences' shade keeps from the page.
constexpr double kLeastMarkContrast = 3.0;
constexpr double kOtherMarkContrast = 1.7;

// The colours of a view's rows in one palette group, each chosen for its contrast with what it
// is drawn on: the theme's Base and Text, its Highlight made dark or light enough for its
// HighlightedText, and a hue of its own per token kind at the lightness that reads on Base.
struct RowColours {
    QColor base;
    QColor text;
    QColor highlight;
    QColor highlightedText;
    QColor tokens[5];  // by TokenKind
    // The match on an unselected row: the highlight where it stands out from the page, else
    // a shade of its hue that does, with text that reads on it.
    QColor matchBackground;
    QColor matchText;
    // The other occurrences: the match's colour faded toward the page, still apart from it.
    QColor otherBackground;
    QColor otherText;
    // The current line's frame on an unselected and on a selected row.
    QColor frame;
    QColor selectedFrame;

    static RowColours From(const QPalette& colours, QPalette::ColorGroup group);
    // What a row is drawn on, and its plain text.
    const QColor& background(bool selected) const { return selected ? highlight : base; }
    const QColor& foreground(bool selected) const { return selected ? highlightedText : text; }
    const QColor& frameOn(bool selected) const { return selected ? selectedFrame : frame; }
};

// The look of a token kind or a mark on a selected or unselected row.
QTextCharFormat FormatOf(int kind, const RowColours& colours, bool selected);

// The formats of the row `shown`: each token's colour (on an unselected row), the marks over
// them; ranges of equal look joined, none for plain text. Tokens and marks are in the line's
// bytes.
QList<QTextLayout::FormatRange> RowFormats(const RowText& shown,
                                           const std::vector<tarnwick::SyntaxToken>& tokens,
                                           const std::vector<RowMark>& marks,
                                           const RowColours& colours, bool selected);
