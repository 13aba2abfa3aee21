#include "ui/search/find_all_results_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/search/find_all_delegate.h"

FindAllResultsView::FindAllResultsView(QWidget* parent) : QListView(parent) {}

FindAllModel* FindAllResultsView::results() const {
    return qobject_cast<FindAllModel*>(model());
}

void FindAllResultsView::keyPressEvent(QKeyEvent* event) {
    FindAllModel* model = results();
    const int row = currentIndex().row();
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
                } else if (place.kind == FindAllModel::Kind::Match) {
                    setCurrentIndex(model->index(model->rowOf(place.member)));
                }
                return;
            case Qt::Key_Right:
                if (place.kind == FindAllModel::Kind::Member) {
                    if (model->isFolded(row))
                        model->setFolded(row, false);
                    else if (model->keptMatches(place.member) > 0)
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
        if (event->position().x() < rect.left() + 2 + FindAllDelegate::arrowWidth(font)) {
            setCurrentIndex(index);
            model->setFolded(index.row(), !model->isFolded(index.row()));
            return;
        }
    }
    QListView::mousePressEvent(event);
}
