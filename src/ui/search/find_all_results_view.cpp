/*
 * Gives a flat list the handling of a tree: keys and clicks on member rows fold them through the
 * model, while opening, copying and leaving are only emitted as signals. Each fold made here is
 * followed by TellFolding, and a new current row or focus by TellCurrentResult, so a screen reader
 * keeps up with the view. Other input goes on to QListView.
 */
#include "ui/search/find_all_results_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "ui/common/line_list_accessible.h"
#include "ui/search/find_all_accessible.h"
#include "ui/search/find_all_delegate.h"

FindAllResultsView::FindAllResultsView(QWidget* parent) : QListView(parent) {
    InstallFindAllAccessibility();
}

// Null when no model is set or it is of another type, so the handlers test the result before using
// it.
FindAllModel* FindAllResultsView::results() const {
    return qobject_cast<FindAllModel*>(model());
}

void FindAllResultsView::keyPressEvent(QKeyEvent* event) {
    FindAllModel* model = results();
    const int row = currentIndex().row();
    // The keypad's Enter carries KeypadModifier, which must not count as a held modifier. With
    // Shift, Ctrl or Alt down, the arrows and Enter pass this switch by.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (model && row >= 0 && plain) {
        const FindAllModel::Place place = model->place(row);
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                emit openRequested(row);
                return;
            case Qt::Key_Left:
                if (place.kind == FindAllModel::Kind::Member && !model->isFolded(row)) {
                    model->setFolded(row, true);
                    TellFolding(this, row);
                } else if (place.kind == FindAllModel::Kind::Match) {
                    setCurrentIndex(model->index(model->rowOf(place.member)));
                }
                // Taken even when nothing changed, as on a folded member, so QListView does not
                // act on the key too.
                return;
            case Qt::Key_Right:
                if (place.kind == FindAllModel::Kind::Member) {
                    if (model->isFolded(row)) {
                        model->setFolded(row, false);
                        TellFolding(this, row);
                    } else if (model->keptMatches(place.member) > 0)
                        setCurrentIndex(model->index(row + 1));
                }
                return;
            default:
                break;
        }
    }
    if (event->key() == Qt::Key_Escape && plain) {
        emit escapePressed();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        return;
    }
    QListView::keyPressEvent(event);
}

void FindAllResultsView::mousePressEvent(QMouseEvent* event) {
    FindAllModel* model = results();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (model && index.isValid() && event->button() == Qt::LeftButton &&
        model->kind(index.row()) == FindAllModel::Kind::Member) {
        const QRect rect = visualRect(index);
        const QFont font = index.data(Qt::FontRole).value<QFont>();
        // The arrow's width depends on the row's font. With the row's left edge at 0 and an arrow
        // 12 wide, a press at x = 13 folds and one at 14 selects as usual.
        if (event->position().x() < rect.left() + 2 + FindAllDelegate::arrowWidth(font)) {
            // The early return skips QListView's own press handling, so the row is made current
            // here.
            setCurrentIndex(index);
            model->setFolded(index.row(), !model->isFolded(index.row()));
            TellFolding(this, index.row());
            return;
        }
    }
    QListView::mousePressEvent(event);
}

void FindAllResultsView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // QListView's own would name the row by its number in a flat list.
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid()) TellCurrentResult(this);
}

void FindAllResultsView::selectionChanged(const QItemSelection& selected,
                                          const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    // A lone selected row is the current one, told as the focus; more are told as a change.
    if (!selectionModel() || !AccessibleEventsHeard()) return;
    // A selection is held as ranges of adjacent rows, so heights are summed: rows 2 to 4 and row 7
    // give 3 + 1 = 4.
    long long rows = 0;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        if (range.isValid()) rows += range.height();
    if (rows > 1) {
        QAccessibleEvent event(this, QAccessible::SelectionWithin);
        SendAccessibleEvent(&event);
    }
}

void FindAllResultsView::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    // After Qt has told a reader of the list itself, the row the keyboard is on.
    QTimer::singleShot(0, this, [this] { TellCurrentResult(this); });
}
