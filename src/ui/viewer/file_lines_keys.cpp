// The keys of a view window beyond a list box's own.

#include <QKeyEvent>
#include <QScrollBar>

#include <optional>

#include "ui/viewer/file_lines_view.h"

namespace {

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta;
}

}  // namespace

// The move a Shift+key extends the selection by, if it is one.
std::optional<QAbstractItemView::CursorAction> FileLinesView::ExtendingMove(int key) {
    switch (key) {
        case Qt::Key_Up:
            return MoveUp;
        case Qt::Key_Down:
            return MoveDown;
        case Qt::Key_PageUp:
            return MovePageUp;
        case Qt::Key_PageDown:
            return MovePageDown;
        case Qt::Key_Home:
            return MoveHome;
        case Qt::Key_End:
            return MoveEnd;
        default:
            return std::nullopt;
    }
}

void FileLinesView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAllLines();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) && controlKey(event)) return;
    // As in less and a pager; by the character, which some layouts type with Shift.
    if (event->text() == QLatin1String("/") &&
        !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        emit findInFileRequested();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return;
        case Qt::Key_Right:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return;
        default:
            break;
    }
    if ((modifiers & Qt::ShiftModifier) && extendingKey(event)) return;
    LineListView::keyPressEvent(event);
    // A move without Shift starts the next range at the line it reached (Shift itself, going
    // down before the arrow, changes nothing).
    if (!IsModifierKey(event->key()) && !(modifiers & Qt::ShiftModifier) &&
        currentIndex().isValid())
        anchor_ = currentIndex().row();
}

bool FileLinesView::controlKey(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_G:
            askForLine();
            return true;
        case Qt::Key_W:
            window()->close();
            return true;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom(1);
            return true;
        case Qt::Key_Minus:
            zoom(-1);
            return true;
        case Qt::Key_0:
            resetZoom();
            return true;
        default:
            return false;
    }
}

bool FileLinesView::extendingKey(QKeyEvent* event) {
    const std::optional<CursorAction> action = ExtendingMove(event->key());
    if (!action) return false;
    const QModelIndex next = moveCursor(*action, event->modifiers());
    if (next.isValid()) {
        extendSelectionTo(next.row());
        scrollTo(next);
        offerPrimarySelection();
    }
    return true;
}
