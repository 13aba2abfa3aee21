#include "ui/common/line_list_view.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>

#include "ui/common/text_lines_model.h"

LineListView::LineListView(QWidget* parent) : QTableView(parent), model_(new TextLinesModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // A line wider than the list is cut off at its right edge, as in a list box.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(fixedPitchFont());

    QHeaderView* columns = horizontalHeader();
    columns->hide();
    columns->setStretchLastSection(true);
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    updateLineHeight();
}

QFont LineListView::fixedPitchFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The collections were laid out for Courier New; where it is installed, use it.
    if (QFontDatabase::families().contains(QStringLiteral("Courier New"))) {
        font.setFamily(QStringLiteral("Courier New"));
        return font;
    }
    // Fontconfig may name as the platform's fixed font a family it does not know as fixed
    // pitch (Noto Sans Mono); then take the first scalable family that is.
    if (QFontInfo(font).fixedPitch()) return font;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family) && QFontDatabase::isSmoothlyScalable(family)) {
            font.setFamily(family);
            break;
        }
    }
    return font;
}

void LineListView::setLines(tarnwick::TextLines lines) {
    setUpdatesEnabled(false);
    model_->setLines(std::move(lines));
    scrollToTop();
    setUpdatesEnabled(true);
}

const tarnwick::TextLines& LineListView::lines() const {
    return model_->lines();
}

int LineListView::count() const {
    return model_->rowCount();
}

void LineListView::setLinePadding(int pixels) {
    linePadding_ = pixels;
    updateLineHeight();
}

int LineListView::lineHeight() const {
    return verticalHeader()->defaultSectionSize();
}

void LineListView::updateLineHeight() {
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + linePadding_);
    updateGeometries();
}

int LineListView::itemIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void LineListView::setItemIndex(int n) {
    if (n < 0 || n >= count()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(n), QItemSelectionModel::ClearAndSelect);
}

int LineListView::topIndex() const {
    if (count() == 0) return -1;
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void LineListView::setTopIndex(int n) {
    if (n < 0 || n >= count()) return;
    scrollTo(model_->index(n), QAbstractItemView::PositionAtTop);
}

void LineListView::selectAndBringToTop(int n) {
    setItemIndex(n);
    setTopIndex(itemIndex());
}

void LineListView::setIntegralHeight(bool on) {
    integralHeight_ = on;
    // The strip below the last whole line is outside the viewport; fill it as the list's own.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(on);
    updateGeometries();
}

void LineListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateLineHeight();
}

void LineListView::updateGeometries() {
    // The table sets the viewport margins for its headers here, the bottom one back to 0.
    QTableView::updateGeometries();
    cutToWholeLines();
}

void LineListView::cutToWholeLines() {
    const QMargins margins = viewportMargins();
    const int height = viewport()->height() + margins.bottom();
    // A list lower than one line shows what it can of that line rather than nothing.
    const int cut =
        integralHeight_ && lineHeight() > 0 && height >= lineHeight() ? height % lineHeight() : 0;
    if (cut != margins.bottom())
        setViewportMargins(margins.left(), margins.top(), margins.right(), cut);
}

QModelIndex LineListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Home and End go to the first and last line, as in a list; a table would go sideways.
    if (action == MoveHome) return model_->index(0);
    if (action == MoveEnd) return model_->index(count() - 1);
    return QTableView::moveCursor(action, modifiers);
}
