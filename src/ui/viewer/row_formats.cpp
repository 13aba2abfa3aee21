#include "ui/viewer/row_formats.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

QColor Mix(const QColor& a, const QColor& b, double shareOfA) {
    return QColor::fromRgbF(static_cast<float>(a.redF() * shareOfA + b.redF() * (1 - shareOfA)),
                            static_cast<float>(a.greenF() * shareOfA + b.greenF() * (1 - shareOfA)),
                            static_cast<float>(a.blueF() * shareOfA + b.blueF() * (1 - shareOfA)));
}

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& c) {
    // As drawn: eight bits a channel.
    const QColor drawn(c.rgb());
    return 0.2126 * Linear(drawn.redF()) + 0.7152 * Linear(drawn.greenF()) +
           0.0722 * Linear(drawn.blueF());
}

// Hue and saturation of each token kind's colour (TokenKind order), and the lightness it has
// where Base lets it. Comments are the text's colour faded toward Base instead.
struct Hue {
    float hue;
    float saturation;
};
constexpr Hue kTokenHues[5] = {
    {0.60f, 0.85f},  // keyword: blue
    {0.0f, 0.0f},    // comment (unused)
    {0.02f, 0.80f},  // string: red
    {0.80f, 0.60f},  // number: purple
    {0.35f, 0.65f},  // preprocessor: green
};
constexpr float kTokenLightness = 0.40f;

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double ratio) {
    if (ContrastRatio(wanted, background) >= ratio) return wanted;
    // Toward white or black, whichever stands further from the background: one of them always
    // reaches the ratio. Along that way the contrast only grows once past the background's own
    // lightness, so the first lightness that reads is found by halving.
    const bool lighter =
        ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background);
    float hue = 0, saturation = 0, lightness = 0;
    wanted.getHslF(&hue, &saturation, &lightness);
    hue = std::max(hue, 0.0f);
    float fails = lightness;
    float reads = lighter ? 1.0f : 0.0f;
    for (int i = 0; i < 24; ++i) {
        const float middle = (fails + reads) / 2;
        if (ContrastRatio(QColor::fromHslF(hue, saturation, middle), background) >= ratio)
            reads = middle;
        else
            fails = middle;
    }
    const QColor found = QColor(QColor::fromHslF(hue, saturation, reads).rgb());
    if (ContrastRatio(found, background) >= ratio) return found;
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

namespace {

// Of the candidates, the first that reads on `background`; else black or white, the better.
QColor TextOn(const QColor& background, std::initializer_list<QColor> candidates) {
    for (const QColor& c : candidates)
        if (ContrastRatio(c, background) >= kLeastContrast) return c;
    return ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background)
               ? QColor(Qt::white)
               : QColor(Qt::black);
}

// The match's background and text: the highlight where it stands out from the page by
// kLeastMarkContrast, else the first shade of its hue, stepping away from the page's
// lightness, that does and carries text that reads.
void ChooseMatch(RowColours& row) {
    if (ContrastRatio(row.highlight, row.base) >= kLeastMarkContrast) {
        row.matchBackground = row.highlight;
        row.matchText = row.highlightedText;
        return;
    }
    const bool lighter = ContrastRatio(Qt::white, row.base) >= ContrastRatio(Qt::black, row.base);
    float hue = 0, saturation = 0, lightness = 0;
    row.highlight.getHslF(&hue, &saturation, &lightness);
    hue = std::max(hue, 0.0f);
    for (int step = 0; step <= 100; ++step) {
        const float l = std::clamp(lightness + (lighter ? 0.01f : -0.01f) * step, 0.0f, 1.0f);
        const QColor shade = QColor(QColor::fromHslF(hue, saturation, l).rgb());
        if (ContrastRatio(shade, row.base) < kLeastMarkContrast) continue;
        const QColor text = TextOn(shade, {row.highlightedText, row.text, row.base});
        if (ContrastRatio(text, shade) < kLeastContrast) continue;
        row.matchBackground = shade;
        row.matchText = text;
        return;
    }
    row.matchBackground = lighter ? QColor(Qt::white) : QColor(Qt::black);
    row.matchText = lighter ? QColor(Qt::black) : QColor(Qt::white);
}

// The other occurrences: the least of the match's colour over the page that still keeps
// kOtherMarkContrast from it, so that the match stays the strongest mark.
void ChooseOtherMarks(RowColours& row) {
    row.otherBackground = row.matchBackground;
    for (int step = 1; step <= 50; ++step) {
        const QColor shade = QColor(Mix(row.matchBackground, row.base, step / 50.0).rgb());
        if (ContrastRatio(shade, row.base) >= kOtherMarkContrast) {
            row.otherBackground = shade;
            break;
        }
    }
    row.otherText = ReadableOn(row.text, row.otherBackground);
}

}  // namespace

RowColours RowColours::From(const QPalette& colours, QPalette::ColorGroup group) {
    RowColours row;
    row.base = colours.color(group, QPalette::Base);
    row.text = ReadableOn(colours.color(group, QPalette::Text), row.base);
    row.highlightedText = colours.color(group, QPalette::HighlightedText);
    // The selection keeps the theme's text colour; its background gives way.
    row.highlight = ReadableOn(colours.color(group, QPalette::Highlight), row.highlightedText);
    for (int kind = 0; kind < 5; ++kind)
        row.tokens[kind] = ReadableOn(
            QColor::fromHslF(kTokenHues[kind].hue, kTokenHues[kind].saturation, kTokenLightness),
            row.base);
    row.tokens[static_cast<int>(tarnwick::TokenKind::Comment)] =
        ReadableOn(Mix(row.text, row.base, 0.55), row.base);
    ChooseMatch(row);
    ChooseOtherMarks(row);
    row.frame = ReadableOn(row.highlight, row.base, kLeastMarkContrast);
    row.selectedFrame = ReadableOn(row.highlightedText, row.highlight, kLeastMarkContrast);
    return row;
}

// The match stands out as the selection does, inverted on a selected row; the other
// occurrences get a lighter shade of the same colour.
QTextCharFormat FormatOf(int kind, const RowColours& colours, bool selected) {
    QTextCharFormat format;
    if (kind == kMatchKind) {
        format.setBackground(selected ? colours.highlightedText : colours.matchBackground);
        format.setForeground(selected ? colours.highlight : colours.matchText);
    } else if (kind == kOtherMarkKind) {
        if (!selected) {
            format.setBackground(colours.otherBackground);
            format.setForeground(colours.otherText);
            return format;
        }
        const QColor background = Mix(colours.highlightedText, colours.highlight, 0.55);
        format.setBackground(background);
        format.setForeground(ReadableOn(colours.highlight, background));
    } else if (kind >= 0 && kind < 5) {
        // Tokens are coloured on unselected rows only.
        format.setForeground(selected ? colours.highlightedText : colours.tokens[kind]);
    }
    return format;
}

QList<QTextLayout::FormatRange> RowFormats(const RowText& shown,
                                           const std::vector<tarnwick::SyntaxToken>& tokens,
                                           const std::vector<RowMark>& marks,
                                           const RowColours& colours, bool selected) {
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
            range.format = FormatOf(kinds[i], colours, selected);
            formats.append(range);
        }
        i = end;
    }
    return formats;
}
