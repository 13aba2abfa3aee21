#include "ui/search/find_all_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

int FindAllDelegate::arrowWidth(const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(QLatin1Char('M')) * 2;
}

FindAllModel::Shown FindAllDelegate::paintedText(const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) {
    const auto* model = qobject_cast<const FindAllModel*>(index.model());
    if (!model) return {};
    const QFont font = index.data(Qt::FontRole).value<QFont>();
    const QFontMetrics metrics(font);
    const int column = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    const int columns = std::max(8, (option.rect.width() - arrowWidth(font)) / column);
    FindAllModel::Shown shown = model->shown(index.row(), columns);
    // A row wider than the list (a long line, or any row at a large scale) ends in "…" where
    // it is cut; the tip has the whole of it.
    const int room = option.rect.width() - 4 - arrowWidth(font);
    if (metrics.horizontalAdvance(shown.text) <= room) return shown;
    const QString elided = metrics.elidedText(shown.text, Qt::ElideRight, std::max(0, room));
    const int kept = static_cast<int>(std::max<qsizetype>(0, elided.size() - 1));
    shown.text = shown.text.left(kept) + QChar(0x2026);
    QList<QPoint> marks;
    for (const QPoint& mark : shown.marks)
        if (mark.x() < kept) marks.append({mark.x(), std::min(mark.y(), kept - mark.x())});
    shown.marks = marks;
    return shown;
}

void FindAllDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const FindAllModel::Shown shown = paintedText(option, index);
    const QWidget* widget = o.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const bool selected = o.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        o.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    // The whole row takes the selection's colour, and the focus frame as the style draws it.
    if (selected) painter->fillRect(o.rect, o.palette.brush(group, QPalette::Highlight));
    if (o.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(o);
        focus.backgroundColor =
            o.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    const auto kind = static_cast<FindAllModel::Kind>(index.data(FindAllModel::kKindRole).toInt());
    // A line of context is grey, as an editor's search shows the lines around a match.
    const QColor ink =
        o.palette.color(group, selected                              ? QPalette::HighlightedText
                               : kind == FindAllModel::Kind::Context ? QPalette::PlaceholderText
                                                                     : QPalette::Text);
    const QFontMetrics metrics(o.font);
    QRect area = o.rect.adjusted(2, 0, -2, 0);

    painter->save();
    painter->setFont(o.font);
    painter->setClipRect(o.rect);
    const int arrow = arrowWidth(o.font);
    if (kind == FindAllModel::Kind::Member) {
        // The fold arrow, drawn in the row's own ink: a style's branch indicator may fade or
        // vanish in an inactive window, and the arrow is what a click folds by.
        const bool folded = index.data(FindAllModel::kFoldedRole).toBool();
        const qreal size = std::max(4, metrics.height() / 3);
        const QPointF middle(area.left() + arrow / 2.0, o.rect.top() + o.rect.height() / 2.0);
        QPolygonF triangle;
        if (folded)
            triangle << middle + QPointF(-size / 2, -size) << middle + QPointF(size / 2 + 1, 0)
                     << middle + QPointF(-size / 2, size);
        else
            triangle << middle + QPointF(-size, -size / 2) << middle + QPointF(size, -size / 2)
                     << middle + QPointF(0, size / 2 + 1);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        painter->drawPolygon(triangle);
        painter->setRenderHint(QPainter::Antialiasing, false);
    }
    area.setLeft(area.left() + arrow);

    // Marks behind the text: on a selected row they take the window's base colour, so that
    // the text over them, in the base's own text colour, reads as on an unselected row.
    const QString& text = shown.text;
    for (const QPoint& mark : shown.marks) {
        const int x = area.left() + metrics.horizontalAdvance(text.left(mark.x()));
        const int width = std::max(2, metrics.horizontalAdvance(text.mid(mark.x(), mark.y())));
        const QRect box(x, o.rect.top() + 1, width, o.rect.height() - 2);
        QColor fill = selected ? o.palette.color(group, QPalette::Base)
                               : o.palette.color(group, QPalette::Highlight);
        if (!selected) fill.setAlpha(90);
        painter->fillRect(box, fill);
    }
    painter->setPen(ink);
    const int baseline =
        o.rect.top() + (o.rect.height() + metrics.ascent() - metrics.descent()) / 2;
    painter->drawText(QPoint(area.left(), baseline), text);
    if (selected) {
        // The marked characters again, in the base's text colour.
        painter->setPen(o.palette.color(group, QPalette::Text));
        for (const QPoint& mark : shown.marks) {
            const int x = area.left() + metrics.horizontalAdvance(text.left(mark.x()));
            painter->drawText(QPoint(x, baseline), text.mid(mark.x(), mark.y()));
        }
    }
    painter->restore();
}
