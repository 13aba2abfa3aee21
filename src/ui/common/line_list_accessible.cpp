#include "ui/common/line_list_accessible.h"

#include <QAccessibleEvent>
#include <QItemSelection>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "ui/common/line_list_view.h"
#include "ui/common/test_hooks.h"

namespace {

// One line of the list. It holds no text: it reads its line from the view each time it is
// asked, so a row kept by a screen reader across a scroll or a new load reads what row n is
// now, and is no longer valid once the list is shorter than n.
class LineRowAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    LineRowAccessible(LineListAccessible* list, LineListView* view, int row)
        : list_(list), view_(view), row_(row) {}

    // No lower bound is tested because child() makes rows from 0 up. The view may be gone, hence
    // the null test first.
    bool isValid() const override { return view_ && row_ < view_->count(); }
    // A row has no QObject, so Qt cannot delete its interface along with one; the list deletes it
    // by id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_->window(); }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override {
        if (!isValid()) return {};
        switch (type) {
            case QAccessible::Name:
                return list_->rowText(row_);
            case QAccessible::Description:
                return list_->rowDescription(row_);
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect inViewport = view_->visualRect(view_->model()->index(row_, 0));
        // Accessible rectangles are in screen coordinates, while visualRect() answers in those of
        // the viewport.
        return {view_->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size()};
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        if (isSelected()) state.selected = true;
        if (row_ == view_->currentIndex().row() && view_->hasFocus() && list_->rowsTakeFocus())
            state.focused = true;
        const int top = view_->topIndex();
        const int shown = std::max(1, view_->viewport()->height() / view_->lineHeight());
        if (row_ < top || row_ >= top + shown) state.offscreen = true;
        if (!view_->isVisible()) state.invisible = true;
        if (view_->selectionMode() == QAbstractItemView::ExtendedSelection ||
            view_->selectionMode() == QAbstractItemView::MultiSelection)
            state.multiSelectable = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The caller gets an untyped pointer, so it must already point to the table cell base,
        // whose address differs from that of the other base.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && list_->isRowSelected(row_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return list_; }

    int row() const { return row_; }
    const LineListAccessible* list() const { return list_; }

private:
    // A plain pointer is enough, since the list's destructor deletes its rows. The view can go
    // earlier, so it is held by a QPointer.
    LineListAccessible* list_;
    QPointer<LineListView> view_;
    int row_;
};

// Qt tries an object's own class name first and then those of its bases, so a subclass of
// LineListView gets this interface too unless another factory answers sooner.
QAccessibleInterface* LineListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("LineListView") && object && object->isWidgetType())
        return new LineListAccessible(static_cast<LineListView*>(object));
    return nullptr;
}

AccessibleEventSink EventSink = nullptr;
bool SendingOwn = false;
QAccessible::UpdateHandler EarlierHandler = nullptr;

// Qt's item view tells a reader of each move of its current index and selection by itself, as
// the focus or selection of a row; a line list's interface tells of them in its own way (a view
// window's lines as a caret, the focus only while the keyboard is in the list, a large
// selection at once), so that a reader hears each change once. Qt's are not passed on.
bool IsItemViewEventOfALineList(QAccessibleEvent* event) {
    switch (event->type()) {
        case QAccessible::Focus:
        case QAccessible::Selection:
        case QAccessible::SelectionAdd:
        case QAccessible::SelectionRemove:
        case QAccessible::SelectionWithin:
            break;
        default:
            return false;
    }
    if (qobject_cast<LineListView*>(event->object()))
        return event->type() != QAccessible::Focus || event->child() >= 0;
    if (event->object()) return false;
    return dynamic_cast<LineRowAccessible*>(event->accessibleInterface()) != nullptr;
}

void PassOn(QAccessibleEvent* event);

void Deliver(QAccessibleEvent* event) {
    if (EarlierHandler) {
        EarlierHandler(event);
    } else {
        // Qt hands an event to the platform's bridge only while no handler is installed.
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(PassOn);
    }
}

void PassOn(QAccessibleEvent* event) {
    if (!SendingOwn && IsItemViewEventOfALineList(event)) return;
    Deliver(event);
}

// The event names the view and a child number, from which the receiver finds the row through
// child().
void SendRowEvent(LineListView* view, QAccessible::Event type, int row) {
    QAccessibleEvent event(view, type);
    event.setChild(row);
    SendAccessibleEvent(&event);
}

// Adds up range heights without visiting the rows, so a selection of a million lines costs no more
// than its number of ranges.
long long RowsIn(const QItemSelection& selection) {
    long long rows = 0;
    for (const QItemSelectionRange& range : selection)
        if (range.isValid()) rows += range.height();
    return rows;
}

// Follows a view for its interface: the moves of its current line and selection, a new set of
// lines, and the keyboard coming into it.
class LineListWatch : public QObject {
public:
    LineListWatch(LineListAccessible* list, LineListView* view) : list_(list) {
        QItemSelectionModel* selection = view->selectionModel();
        connect(selection, &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current, const QModelIndex& previous) {
                    if (Heard())
                        list_->currentRowChanged(current.isValid() ? current.row() : -1,
                                                 previous.isValid() ? previous.row() : -1);
                });
        connect(selection, &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection& selected, const QItemSelection& deselected) {
                    if (Heard()) list_->selectionChanged(selected, deselected);
                });
        connect(view->model(), &QAbstractItemModel::modelReset, this, &LineListWatch::replaced);
        connect(view->model(), &QAbstractItemModel::rowsRemoved, this, &LineListWatch::replaced);
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A reader coming into the list hears the line it is on, after Qt has told it of the
        // list itself.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, this, [this, view = QPointer<QWidget>(list_->view())] {
                if (view && view->hasFocus() && Heard()) list_->keyboardEntered();
            });
        return QObject::eventFilter(watched, event);
    }

private:
    void replaced() { list_->modelChange(nullptr); }
    // Whether a reader listens, and to this interface: one Qt made for the view while the view
    // was still being built (as the base class it then was) is not the one Qt hands out, and
    // tells nothing.
    bool Heard() const {
        return AccessibleEventsHeard() &&
               QAccessible::queryAccessibleInterface(list_->view()) == list_;
    }

    LineListAccessible* list_;
};

}  // namespace

LineListAccessible::LineListAccessible(LineListView* view, QAccessible::Role role)
    : QAccessibleWidget(view, role), watch_(std::make_unique<LineListWatch>(this, view)) {}

// The watch goes first, so that no signal reaches the list while it is being taken down. The rows
// follow, as they hold a pointer to it.
LineListAccessible::~LineListAccessible() {
    watch_.reset();
    for (QAccessible::Id id : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(id);
}

LineListView* LineListAccessible::view() const {
    return static_cast<LineListView*>(widget());
}

void LineListAccessible::forgetRows() {
    // The map is emptied before the deletions, so a lookup made during them cannot find an id that
    // is going away.
    const QHash<int, QAccessible::Id> rows = std::exchange(rows_, {});
    for (QAccessible::Id id : rows) QAccessible::deleteAccessibleInterface(id);
}

QString LineListAccessible::rowText(int row) const {
    return view()->model()->index(row, 0).data(Qt::DisplayRole).toString();
}

QString LineListAccessible::rowDescription(int) const {
    return {};
}

void* LineListAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int LineListAccessible::childCount() const {
    return view()->count();
}

// Gives the same interface for a row until forgetRows(). Registering hands the new object to Qt's
// cache, and rows_ keeps the id needed to find and delete it later.
QAccessibleInterface* LineListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    if (auto found = rows_.constFind(index); found != rows_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* row = new LineRowAccessible(const_cast<LineListAccessible*>(this), view(), index);
    rows_.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

// The cast gives null for a null pointer or another kind of interface. A row of another list, or
// one now past the end, also gives -1.
int LineListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const LineRowAccessible*>(child);
    return row && row->list() == this && row->isValid() ? row->row() : -1;
}

QAccessibleInterface* LineListAccessible::childAt(int x, int y) const {
    const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
    // A point on a scroll bar or the frame is outside the viewport and belongs to no line.
    if (!view()->viewport()->rect().contains(inViewport)) return nullptr;
    const QModelIndex index = view()->indexAt(inViewport);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* LineListAccessible::focusChild() const {
    if (!view()->hasFocus()) return nullptr;
    const QModelIndex current = view()->currentIndex();
    return current.isValid() ? child(current.row()) : nullptr;
}

QAccessibleInterface* LineListAccessible::cellAt(int row, int column) const {
    return column == 0 ? child(row) : nullptr;
}

QList<QAccessibleInterface*> LineListAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (int row : selectedRows()) cells << child(row);
    return cells;
}

// Not cut at kMostListedRows, so it can be larger than the length of selectedRows(). The limit of
// childCount() also makes the result fit an int.
int LineListAccessible::selectedRowCount() const {
    return static_cast<int>(
        std::min<long long>(RowsIn(view()->selectionModel()->selection()), childCount()));
}

QList<int> LineListAccessible::selectedRows() const {
    // In line order, from the ranges: never a list of every selected index.
    const QItemSelection selection = view()->selectionModel()->selection();
    QList<QItemSelectionRange> ranges(selection.cbegin(), selection.cend());
    // Ranges come in no promised order: 40 to 42 followed by 5 to 6 must be listed as 5, 6, 40,
    // 41, 42. Sorting first also means that the cut at kMostListedRows keeps the topmost lines.
    std::sort(ranges.begin(), ranges.end(),
              [](const auto& a, const auto& b) { return a.top() < b.top(); });
    QList<int> rows;
    for (const QItemSelectionRange& range : ranges) {
        if (!range.isValid()) continue;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (rows.size() >= kMostListedRows) return rows;
            rows << row;
        }
    }
    return rows;
}

bool LineListAccessible::isRowSelected(int row) const {
    return row >= 0 && row < childCount() &&
           view()->selectionModel()->isSelected(view()->model()->index(row, 0));
}

bool LineListAccessible::selectRow(int row) {
    // As a click on the line: it becomes the one selected line and the current one.
    if (row < 0 || row >= childCount()) return false;
    view()->setItemIndex(row);
    return true;
}

// Takes the row out of the selection and leaves the current line where it is. A row that is not
// selected or does not exist gives false.
bool LineListAccessible::unselectRow(int row) {
    if (!isRowSelected(row)) return false;
    view()->selectionModel()->select(view()->model()->index(row, 0), QItemSelectionModel::Deselect);
    return true;
}

void LineListAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // Qt tells of a new set of lines only while accessibility is active; the watch tells always.
    forgetRows();
    // Called after the old rows are forgotten, so a row asked for from here on gets a new
    // interface.
    linesReplaced();
}

void LineListAccessible::keyboardEntered() {
    currentRowChanged(view()->currentIndex().row(), -1);
}

void LineListAccessible::currentRowChanged(int row, int) {
    // Focus follows the current line only while the list has the keyboard: a line the program
    // selects in a list the user is not in (Locate file's find) is told as a selection.
    if (row >= 0 && view()->hasFocus()) SendRowEvent(view(), QAccessible::Focus, row);
}

void LineListAccessible::selectionChanged(const QItemSelection& selected,
                                          const QItemSelection& deselected) {
    LineListView* list = view();
    if (RowsIn(selected) + RowsIn(deselected) > kMostRowEvents) {
        QAccessibleEvent event(list, QAccessible::SelectionWithin);
        SendAccessibleEvent(&event);
        return;
    }
    // An invalid range has top and bottom both -1 and would pass once through the loop, hence the
    // isValid() test. Deselected rows may lie past the end of a list that has become shorter, and
    // those are skipped.
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); range.isValid() && row <= range.bottom(); ++row)
            if (row < childCount()) SendRowEvent(list, QAccessible::SelectionRemove, row);
    const bool single = list->selectionMode() == QAbstractItemView::SingleSelection;
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); range.isValid() && row <= range.bottom(); ++row)
            SendRowEvent(list, single ? QAccessible::Selection : QAccessible::SelectionAdd, row);
}

void InstallLineListAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(LineListFactory);
        EarlierHandler = QAccessible::installUpdateHandler(PassOn);
        return true;
    }();
    (void)installed;
}

// A null sink sends events to Qt again.
void SetAccessibleEventSinkForTesting(AccessibleEventSink sink) {
    EventSink = sink;
}

void SendAccessibleEvent(QAccessibleEvent* event) {
    if (EventSink) {
        EventSink(event);
        return;
    }
    // Through Qt, as its own events go, and past the filter of its item views' own.
    const bool earlier = std::exchange(SendingOwn, true);
    QAccessible::updateAccessibility(event);
    SendingOwn = earlier;
}

bool PassesItsOwnEventOnForTesting(QAccessibleEvent* event) {
    return !IsItemViewEventOfALineList(event);
}

// The watch asks this before reporting a current line or selection, which spares the work when
// nobody listens. A test sink counts as a listener even if Qt's accessibility is inactive.
bool AccessibleEventsHeard() {
    return EventSink || QAccessible::isActive();
}
