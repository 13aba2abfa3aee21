#pragma once

#include <QStyledItemDelegate>

// Draws a line as the file has it, on one row: tabs are not expanded to tab stops (a tab takes
// the width of one blank), nothing wraps or elides, and a line wider than the row is cut at
// its right edge. Every row is one text line high.
class PlainLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PlainLineDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
