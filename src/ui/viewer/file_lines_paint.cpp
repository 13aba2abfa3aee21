// How a view window draws its rows: the colouring's tokens and the marks over each row's text.

#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <vector>

#include "ui/viewer/file_lines_view.h"
#include "ui/viewer/row_formats.h"
#include "ui/viewer/row_text.h"

namespace {

// A row's layout line is made far wider than the row, so that the shown part of a line, wide
// glyphs included, is never wrapped: the painter's clip cuts it at the edge instead.
constexpr double kLayoutWidthTimesRow = 4.0;
constexpr double kLayoutWidthSlack = 1000;

}  // namespace

void FileLinesView::beginRows(QPainter& painter, QStyleOptionViewItem& base, long long first,
                              long long last) {
    revealPending_ = placeNeeded_ = false;
    if (!pass_) pass_ = std::make_unique<PaintPass>();
    painter.setFont(font());
    pass_->column = horizontalScrollBar()->value();
    pass_->columns = columnsShown() + 2;
    // The lexer's state at the first row comes from the checkpoints; each row hands its end
    // state to the next.
    pass_->state = checkpoints_ && first <= last
                       ? checkpoints_->StateAt(lines(), static_cast<std::size_t>(first))
                       : tarnwick::LineState{0};
    const QPalette::ColorGroup group = !(base.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (base.state & QStyle::State_Active) ? QPalette::Active
                                                                             : QPalette::Inactive;
    pass_->colours = RowColours::From(base.palette, group);
    pass_->tokens.clear();
    // The style paints the selected row in the highlight chosen for its text.
    base.palette.setColor(QPalette::Highlight, pass_->colours.highlight);
}

void FileLinesView::paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    PaintPass& pass = *pass_;
    const int row = index.row();
    const bool selected = option.state & QStyle::State_Selected;
    style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, this);

    const std::string_view line = lines()[static_cast<std::size_t>(row)];
    const RowText shown = RowText::At(line, pass.column, pass.columns, tabWidth_);
    const bool colouredWhole = checkpoints_ && line.size() <= RowText::kWholeLineBytes;
    if (checkpoints_) {
        pass.tokens.clear();
        pass.state = tarnwick::ColourLine(language_, line, pass.state, pass.tokens);
        // Only a row decoded whole is coloured: a window into a longer one could start inside
        // a comment or string that the lexer would have to find from the start.
        if (!colouredWhole) pass.tokens.clear();
    }
    std::vector<Mark> marks;
    if (marks_ && !shown.text.isEmpty()) {
        const std::size_t from = shown.firstByte - std::min(shown.firstByte, markReach_);
        marks = marksOnRow(row, from, shown.endByte);
    }
    const QList<QTextLayout::FormatRange> formats =
        RowFormats(shown, pass.tokens, marks, pass.colours, selected);
    drawRowText(painter, option.rect.adjusted(kTextMargin, 0, 0, 0), shown.text, formats,
                pass.colours.foreground(selected));

    if (option.state & QStyle::State_HasFocus) {
        // Drawn here rather than by the style, whose faint frame is lost on many themes.
        painter.save();
        painter.setPen(QPen(pass.colours.frameOn(selected), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

void FileLinesView::drawRowText(QPainter& painter, const QRect& textRect, const QString& text,
                                const QList<QTextLayout::FormatRange>& formats,
                                const QColor& colour) const {
    painter.setPen(colour);
    if (formats.isEmpty()) {
        // drawText clips at the rectangle.
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return;
    }
    QTextLayout layout(text, font(), viewport());
    QTextOption noWrap;
    noWrap.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(noWrap);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid())
        textLine.setLineWidth(textRect.width() * kLayoutWidthTimesRow + kLayoutWidthSlack);
    layout.endLayout();
    painter.save();
    painter.setClipRect(textRect);
    const int height = textRect.height();
    layout.draw(&painter, QPointF(textRect.left(),
                                  textRect.top() + (height - QFontMetrics(font()).height()) / 2.0));
    painter.restore();
}
