#pragma once

#include <QStyledItemDelegate>

#include "ui/search/find_all_model.h"

// Paints a row as FindAllModel::shown gives it: every occurrence marked, readable on a
// selected row too, a member row with its fold arrow; the text is cut to the row's width
// around the first mark, and ends in "…" where it is still too wide (its tip has it whole).
class FindAllDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // What paint draws for `index` in `option`'s rectangle.
    static FindAllModel::Shown paintedText(const QStyleOptionViewItem& option,
                                           const QModelIndex& index);
    // The width of the fold arrow at a member row's left.
    static int arrowWidth(const QFont& font);
};
