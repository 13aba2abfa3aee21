#include "ui/viewer/row_formats.h"

#include <algorithm>

QColor Mix(const QColor& a, const QColor& b, double shareOfA) {
    return QColor::fromRgbF(static_cast<float>(a.redF() * shareOfA + b.redF() * (1 - shareOfA)),
                            static_cast<float>(a.greenF() * shareOfA + b.greenF() * (1 - shareOfA)),
                            static_cast<float>(a.blueF() * shareOfA + b.blueF() * (1 - shareOfA)));
}

// The colouring reads on light and dark themes alike. The match stands out as the selection
// does, inverted on a selected row; the other occurrences get a lighter shade of the same
// colour.
QTextCharFormat FormatOf(int kind, const QPalette& colours, QPalette::ColorGroup group,
                         bool selected) {
    const QColor text = colours.color(group, QPalette::Text);
    const QColor base = colours.color(group, QPalette::Base);
    const QColor link = colours.color(group, QPalette::Link);
    const QColor visited = colours.color(group, QPalette::LinkVisited);
    const QColor highlight = colours.color(group, QPalette::Highlight);
    const QColor highlighted = colours.color(group, QPalette::HighlightedText);
    QTextCharFormat format;
    switch (kind) {
        case kMatchKind:
            format.setBackground(selected ? highlighted : highlight);
            format.setForeground(selected ? highlight : highlighted);
            break;
        case kOtherMarkKind:
            format.setBackground(selected ? Mix(highlighted, highlight, 0.55)
                                          : Mix(highlight, base, 0.3));
            format.setForeground(selected ? highlight : text);
            break;
        case static_cast<int>(tarnwick::TokenKind::Keyword):
            format.setForeground(link);
            break;
        case static_cast<int>(tarnwick::TokenKind::Comment):
            format.setForeground(Mix(text, base, 0.55));
            break;
        case static_cast<int>(tarnwick::TokenKind::String):
            format.setForeground(visited);
            break;
        case static_cast<int>(tarnwick::TokenKind::Number):
            format.setForeground(Mix(visited, text, 0.6));
            break;
        case static_cast<int>(tarnwick::TokenKind::Preprocessor):
            format.setForeground(Mix(link, text, 0.6));
            break;
        default:
            break;
    }
    return format;
}

QList<QTextLayout::FormatRange> RowFormats(const RowText& shown,
                                           const std::vector<tarnwick::SyntaxToken>& tokens,
                                           const std::vector<RowMark>& marks,
                                           const QPalette& colours, QPalette::ColorGroup group,
                                           bool selected) {
    // What each drawn character gets: a token kind, a mark, or nothing (-1).
    std::vector<int> kinds;
    auto paintOver = [&](std::size_t start, std::size_t length, int kind) {
        const qsizetype from =
            std::clamp<qsizetype>(shown.IndexOfByte(start), 0, shown.text.size());
        const qsizetype to =
            std::clamp<qsizetype>(shown.IndexOfByte(start + length), 0, shown.text.size());
        if (from >= to) return;
        if (kinds.empty()) kinds.assign(static_cast<std::size_t>(shown.text.size()), -1);
        std::fill(kinds.begin() + from, kinds.begin() + to, kind);
    };
    // A selected row shows the selection's colours; only the marks stand out on it.
    if (!selected)
        for (const tarnwick::SyntaxToken& token : tokens)
            paintOver(token.start, token.length, static_cast<int>(token.kind));
    for (const RowMark& found : marks)
        paintOver(found.start, found.length, found.isMatch ? kMatchKind : kOtherMarkKind);

    QList<QTextLayout::FormatRange> formats;
    for (std::size_t i = 0; i < kinds.size();) {
        std::size_t end = i + 1;
        while (end < kinds.size() && kinds[end] == kinds[i]) ++end;
        if (kinds[i] >= 0) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(i);
            range.length = static_cast<int>(end - i);
            range.format = FormatOf(kinds[i], colours, group, selected);
            formats.append(range);
        }
        i = end;
    }
    return formats;
}
