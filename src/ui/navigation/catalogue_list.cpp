#include "ui/navigation/catalogue_list.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CatalogueList::CatalogueList(QWidget* parent) : LineListView(parent) {
    // A list box line is two pixels taller than its characters.
    setLinePadding(2);
}

QItemSelectionModel::SelectionFlags CatalogueList::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    // A list box keeps its line when the user clicks below the last line or Ctrl-clicks the
    // selected one; only the program clears a selection.
    if (!index.isValid()) return QItemSelectionModel::NoUpdate;
    return LineListView::selectionCommand(index, event) & ~QItemSelectionModel::Deselect;
}

void CatalogueList::mousePressEvent(QMouseEvent* event) {
    // Only the left button chooses a line.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    choosingWithMouse_ = indexAt(event->position().toPoint()).isValid();
    LineListView::mousePressEvent(event);
}

void CatalogueList::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        LineListView::mouseMoveEvent(event);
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
    LineListView::mouseReleaseEvent(event);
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
    LineListView::mouseDoubleClickEvent(event);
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
    LineListView::keyPressEvent(event);
    const int after = itemIndex();
    if (after >= 0 && after != before) emit Click();
}

void CatalogueList::setPlaceholderText(const QString& text) {
    placeholderText_ = text;
    viewport()->update();
}

void CatalogueList::paintEvent(QPaintEvent* event) {
    LineListView::paintEvent(event);
    if (!showsPlaceholder()) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = fontMetrics().averageCharWidth();
    painter.drawText(viewport()->rect().adjusted(margin, margin / 2, -margin, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholderText_);
}
