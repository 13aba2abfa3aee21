#include "navigation/catalogue_list.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "common/text_lines_model.h"

namespace {

QFont ListFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The collections were laid out for Courier New; where it is installed, use it.
    if (QFontDatabase::families().contains(QStringLiteral("Courier New")))
        font.setFamily(QStringLiteral("Courier New"));
    return font;
}

}  // namespace

CatalogueList::CatalogueList(QWidget* parent)
    : QTableView(parent), model_(new TextLinesModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFont(ListFont());
    // A line wider than the list is cut off at its right edge, as in a list box.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QHeaderView* columns = horizontalHeader();
    columns->hide();
    columns->setStretchLastSection(true);
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(QFontMetrics(font()).height() + 2);
}

int CatalogueList::lineHeight() const {
    return verticalHeader()->defaultSectionSize();
}

void CatalogueList::setLines(tarnwick::TextLines lines) {
    model_->setLines(std::move(lines));
    scrollToTop();
}

const tarnwick::TextLines& CatalogueList::lines() const {
    return model_->lines();
}

int CatalogueList::count() const {
    return model_->rowCount();
}

int CatalogueList::itemIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void CatalogueList::setItemIndex(int n) {
    if (n < 0 || n >= count()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(n), QItemSelectionModel::ClearAndSelect);
}

int CatalogueList::topIndex() const {
    if (count() == 0) return -1;
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void CatalogueList::setTopIndex(int n) {
    if (n < 0 || n >= count()) return;
    scrollTo(model_->index(n), QAbstractItemView::PositionAtTop);
}

void CatalogueList::selectAndBringToTop(int n) {
    setItemIndex(n);
    setTopIndex(itemIndex());
}

QItemSelectionModel::SelectionFlags CatalogueList::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    // A list box keeps its line when the user clicks below the last line or Ctrl-clicks the
    // selected one; only the program clears a selection.
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event) & ~QItemSelectionModel::Deselect;
}

void CatalogueList::mousePressEvent(QMouseEvent* event) {
    // Only the left button chooses a line.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    choosingWithMouse_ = indexAt(event->position().toPoint()).isValid();
    QTableView::mousePressEvent(event);
}

void CatalogueList::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Dragging with the button down moves the choice along; it is reported on release.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index != currentIndex()) {
        choosingWithMouse_ = true;
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
}

void CatalogueList::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !choosingWithMouse_) return;
    choosingWithMouse_ = false;
    // Every click on a line is a choice, also of the line already selected.
    if (itemIndex() >= 0) emit Click();
}

void CatalogueList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    // The first click of the pair has selected the line under the pointer.
    if (indexAt(event->position().toPoint()).isValid()) emit DblClick();
}

void CatalogueList::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    if (enter) {
        emit KeyPress(13);
    } else if (!text.isEmpty() && text.at(0).isPrint()) {
        emit KeyPress(text.at(0).unicode());
    }
    const int before = itemIndex();
    QTableView::keyPressEvent(event);
    const int after = itemIndex();
    if (after >= 0 && after != before) emit Click();
}

QModelIndex CatalogueList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Home and End go to the first and last line, as in a list; a table would go sideways.
    if (action == MoveHome) return model_->index(0);
    if (action == MoveEnd) return model_->index(count() - 1);
    return QTableView::moveCursor(action, modifiers);
}
