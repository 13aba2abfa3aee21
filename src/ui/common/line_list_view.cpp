#include "ui/common/line_list_view.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ui/common/text_lines_model.h"

namespace {

// A pixel position for Qt's int geometry: far-off rows keep their order but stay in range.
int ClampToInt(long long y) {
    return static_cast<int>(std::clamp<long long>(y, INT_MIN / 4, INT_MAX / 4));
}

long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

LineListView::LineListView(QWidget* parent)
    : QAbstractItemView(parent), model_(new TextLinesModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // A line wider than the list is cut off at its right edge, as in a list box.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFont(fixedPitchFont());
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
    updateGeometries();  // the reset lays out later; the scroll range is needed now
    verticalScrollBar()->setValue(0);
    setUpdatesEnabled(true);
}

const tarnwick::TextLines& LineListView::lines() const {
    return model_->lines();
}

std::shared_ptr<const tarnwick::TextLines> LineListView::sharedLines() const {
    return model_->sharedLines();
}

int LineListView::count() const {
    return model() ? model()->rowCount() : 0;
}

void LineListView::setLinePadding(int pixels) {
    linePadding_ = pixels;
    updateLineHeight();
}

QModelIndex LineListView::rowIndex(int n) const {
    return model()->index(n, 0, rootIndex());
}

int LineListView::rowHeight(int n) const {
    return n >= 0 && n < count() ? lineHeight_ : 0;
}

void LineListView::updateLineHeight() {
    lineHeight_ = std::max(1, QFontMetrics(font()).height() + linePadding_);
    updateGeometries();
    viewport()->update();
}

int LineListView::itemIndex() const {
    // From the ranges, not from a list of every selected index: a view window may hold a
    // selection of millions of lines.
    int first = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.isValid() && (first < 0 || range.top() < first)) first = range.top();
    return first;
}

void LineListView::setItemIndex(int n) {
    if (n < 0 || n >= count()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(rowIndex(n), QItemSelectionModel::ClearAndSelect);
}

int LineListView::topIndex() const {
    return count() == 0 ? -1 : verticalScrollBar()->value();
}

void LineListView::setTopIndex(int n) {
    if (n < 0 || n >= count()) return;
    scrollTo(rowIndex(n), QAbstractItemView::PositionAtTop);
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

int LineListView::wholeLinesShown() const {
    return std::max(1, viewport()->height() / lineHeight_);
}

long long LineListView::rowAtY(long long y) const {
    return verticalScrollBar()->value() + FloorDiv(y, lineHeight_);
}

QRect LineListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model()) return {};
    const long long y =
        static_cast<long long>(index.row() - verticalScrollBar()->value()) * lineHeight_;
    return {0, ClampToInt(y), viewport()->width(), lineHeight_};
}

QModelIndex LineListView::indexAt(const QPoint& point) const {
    if (point.y() < 0) return {};
    const long long row = rowAtY(point.y());
    return row < count() ? rowIndex(static_cast<int>(row)) : QModelIndex();
}

void LineListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const int row = index.row();
    const int top = verticalScrollBar()->value();
    const int shown = wholeLinesShown();
    int newTop = top;
    switch (hint) {
        case PositionAtTop:
            newTop = row;
            break;
        case PositionAtBottom:
            newTop = row - shown + 1;
            break;
        case PositionAtCenter:
            newTop = row - shown / 2;
            break;
        case EnsureVisible:
            if (row < top)
                newTop = row;
            else if (row >= top + shown)
                newTop = row - shown + 1;
            break;
    }
    verticalScrollBar()->setValue(newTop);  // the scroll range stops it at the last lines
}

int LineListView::verticalOffset() const {
    return ClampToInt(static_cast<long long>(verticalScrollBar()->value()) * lineHeight_);
}

QModelIndex LineListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int last = count() - 1;
    if (last < 0) return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return rowIndex(0);
    const int row = current.row();
    const long long rowY = static_cast<long long>(row - verticalScrollBar()->value()) * lineHeight_;
    long long next = row;
    switch (action) {
        case MoveUp:
        case MovePrevious:
            next = row - 1;
            break;
        case MoveDown:
        case MoveNext:
            next = row + 1;
            break;
        // A page is the list's height: the line a list's height above the current line's
        // bottom edge, or below its top edge.
        case MovePageUp:
            next = rowAtY(rowY + lineHeight_ - 1 - viewport()->height());
            break;
        case MovePageDown:
            next = rowAtY(rowY + viewport()->height());
            break;
        case MoveHome:
            next = 0;
            break;
        case MoveEnd:
            next = last;
            break;
        case MoveLeft:
        case MoveRight:
            break;
    }
    return rowIndex(static_cast<int>(std::clamp<long long>(next, 0, last)));
}

void LineListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const long long last = count() - 1;
    const long long first = std::max<long long>(0, rowAtY(rect.top()));
    const long long end = std::min(last, rowAtY(rect.bottom()));
    if (first > end) {
        selectionModel()->select(QItemSelection(), command);
        return;
    }
    selectionModel()->select(
        QItemSelection(rowIndex(static_cast<int>(first)), rowIndex(static_cast<int>(end))),
        command);
}

QRegion LineListView::visualRegionForSelection(const QItemSelection& selection) const {
    const long long top = verticalScrollBar()->value();
    const long long bottom = top + wholeLinesShown();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        const long long first = std::max<long long>(range.top(), top);
        const long long last = std::min<long long>(range.bottom(), bottom);
        if (first > last) continue;
        region += QRect(0, ClampToInt((first - top) * lineHeight_), viewport()->width(),
                        ClampToInt((last - first + 1) * lineHeight_));
    }
    return region;
}

void LineListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const bool focus = (hasFocus() || viewport()->hasFocus()) && currentIndex().isValid();
    const QRect area = event->rect();
    const int width = viewport()->width();
    const long long top = verticalScrollBar()->value();
    const long long first = top + std::max(0, area.top()) / lineHeight_;
    const long long last = std::min<long long>(count() - 1, top + area.bottom() / lineHeight_);
    beginRows(painter, base, first, last);
    for (long long row = first; row <= last; ++row) {
        const QModelIndex index = rowIndex(static_cast<int>(row));
        QStyleOptionViewItem option = base;
        option.rect = QRect(0, static_cast<int>((row - top) * lineHeight_), width, lineHeight_);
        if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
        if (focus && index == currentIndex()) option.state |= QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
        paintRow(painter, option, index);
    }
}

void LineListView::beginRows(QPainter&, QStyleOptionViewItem&, long long, long long) {}

void LineListView::paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) {
    itemDelegateForIndex(index)->paint(&painter, option, index);
}

void LineListView::scrollContentsBy(int, int dy) {
    // dy counts lines: move what is already drawn where that is a shift of part of the rows.
    if (dy != 0 && std::abs(dy) < wholeLinesShown())
        viewport()->scroll(0, dy * lineHeight_);
    else
        viewport()->update();
}

void LineListView::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateLineHeight();
}

void LineListView::updateGeometries() {
    cutToWholeLines();
    // Line by line: the top line's place is the scroll bar's value, whatever the count.
    const int shown = wholeLinesShown();
    QScrollBar* bar = verticalScrollBar();
    bar->setSingleStep(1);
    bar->setPageStep(shown);
    bar->setRange(0, std::max(0, count() - shown));
    updateSidewaysRange();
    QAbstractItemView::updateGeometries();
}

void LineListView::updateSidewaysRange() {
    horizontalScrollBar()->setRange(0, 0);
}

void LineListView::cutToWholeLines() {
    const QMargins margins = viewportMargins();
    const int height = viewport()->height() + margins.bottom();
    // A list lower than one line shows what it can of that line rather than nothing.
    const int cut = integralHeight_ && height >= lineHeight_ ? height % lineHeight_ : 0;
    if (cut != margins.bottom())
        setViewportMargins(margins.left(), margins.top(), margins.right(), cut);
}
