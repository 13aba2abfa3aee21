/*
 * Shows the list of results to screen readers as a tree whose rows are direct children, with each
 * row's depth told by a level. A request for a row goes through the model's place for it to a
 * cache keyed by member and match, which hands out a registered interface or makes one. That
 * interface looks up its present row in the model at each call, so it survives folding, and turns
 * invalid once the model's generation moves on. The free functions at the end send focus and
 * folding events through the same interfaces. The factory has to be installed before Qt first
 * makes an interface for the view, because Qt keeps the one it made.
 */
#include "ui/search/find_all_accessible.h"

#include <QAccessible>
#include <QPointer>
#include <QTimer>

#include <QListView>
#include "ui/common/line_list_accessible.h"
#include "ui/common/spoken_notice.h"
#include "ui/search/find_all_model.h"
#include "ui/search/find_text.h"

namespace {

using Kind = FindAllModel::Kind;

// Null for a null view and for a view with another model, so callers need one check for both.
FindAllModel* Results(const QListView* view) {
    return view ? qobject_cast<FindAllModel*>(view->model()) : nullptr;
}

// One row of the results: a member's (match -1), one under it (match from 0), or a problem's
// (member -1, match its number). Kept by what it shows, not by its row number, which folding
// changes; no longer valid once the results are replaced.
class FindAllItemAccessible : public QAccessibleInterface {
public:
    FindAllItemAccessible(FindAllResultsAccessible* tree, QListView* view, std::int64_t member,
                          std::int64_t match, std::uint64_t generation)
        : tree_(tree), view_(view), member_(member), match_(match), generation_(generation) {}

    FindAllModel* model() const { return Results(view_); }
    bool isMemberRow() const { return member_ >= 0 && match_ < 0; }

    // The row the view shows this at; -1 when folded away or gone.
    int row() const {
        // The view pointer reads null once the view is destroyed; that ends here as -1, before the
        // other methods reach for the view.
        const FindAllModel* m = model();
        if (!m || m->generation() != generation_) return -1;
        if (member_ >= 0) {
            if (member_ >= m->memberCount()) return -1;
            // A member's own row passes this test, as its match of -1 is below any count.
            if (match_ >= m->keptMatches(member_)) return -1;
            return m->rowOf(member_, match_);
        }
        if (match_ < 0 || match_ >= m->problemCount()) return -1;
        // Problems take the last rows of the list: with 12 rows and 2 problems, problem 0 is at
        // row 10 and problem 1 at row 11.
        return m->rowCount() - static_cast<int>(m->problemCount()) + static_cast<int>(match_);
    }

    bool isValid() const override { return row() >= 0; }
    // With no QObject behind it, Qt does not drop this interface by itself; the tree deletes it by
    // its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return tree_->window(); }

    // Rows are the list's children, every one: Orca reads a row that has children of its own as
    // the text of its children, not as itself.
    QAccessibleInterface* parent() const override { return tree_; }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Problem rows are at level 1 beside the member rows, since their member is -1.
    int level() const { return member_ >= 0 && match_ >= 0 ? 2 : 1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text type) const override {
        const int r = row();
        if (type != QAccessible::Name || r < 0) return {};
        const FindAllModel* m = model();
        const QString shown = m->shown(r).text;
        if (member_ < 0 || match_ < 0) return shown;
        // The row's text after its line number ("      12: ", "      11- " for context).
        QString text = shown.trimmed();
        // One number and one separator are cut, so digits of the line itself stay: "12: 34: x"
        // becomes " 34: x", and the number is passed to the phrase from the model instead.
        int at = 0;
        while (at < text.size() && text[at].isDigit()) ++at;
        if (at < text.size() && (text[at] == QLatin1Char(':') || text[at] == QLatin1Char('-')))
            ++at;
        text = text.mid(at);
        return MatchPhrase(m->memberName(member_), static_cast<int>(m->lineOf(member_, match_)),
                           text);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const int r = row();
        if (r < 0) return {};
        const QRect inViewport = view_->visualRect(view_->model()->index(r, 0));
        // visualRect answers in viewport coordinates, while accessibility wants screen
        // coordinates.
        return {view_->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size()};
    }

    QAccessible::Role role() const override { return QAccessible::TreeItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        const int r = row();
        if (r < 0) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.multiSelectable = true;
        if (view_->selectionModel() && view_->selectionModel()->isRowSelected(r, {}))
            state.selected = true;
        // The current row counts as focused just while the list has the keyboard focus; it stays
        // current without it.
        if (r == view_->currentIndex().row() && view_->hasFocus()) state.focused = true;
        if (isMemberRow()) {
            state.expandable = true;
            if (model()->isFolded(r))
                state.collapsed = true;
            else
                state.expanded = true;
        }
        if (!view_->isVisible() ||
            !view_->viewport()->rect().intersects(view_->visualRect(view_->model()->index(r, 0))))
            state.offscreen = true;
        return state;
    }

private:
    // A plain pointer is enough: the tree deletes its registered items in its own destructor.
    FindAllResultsAccessible* tree_;
    QPointer<QListView> view_;
    std::int64_t member_;
    std::int64_t match_;
    std::uint64_t generation_;
};

// Qt asks the factories about an object's class and then its base classes; null leaves the object
// to the others. The match on the class name is what the cast to QListView relies on.
QAccessibleInterface* FindAllFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("FindAllResultsView") && object && object->isWidgetType())
        return new FindAllResultsAccessible(static_cast<QListView*>(object));
    return nullptr;
}

// The interface Qt hands out for `view` while a reader listens; null when none does.
FindAllResultsAccessible* Heard(QListView* view) {
    // Asked first, because the query below would create the interface if the view had none yet.
    if (!view || !AccessibleEventsHeard()) return nullptr;
    return dynamic_cast<FindAllResultsAccessible*>(QAccessible::queryAccessibleInterface(view));
}

std::uint64_t GenerationOf(const QListView* view) {
    const FindAllModel* model = Results(view);
    return model ? model->generation() : 0;
}

}  // namespace

FindAllResultsAccessible::FindAllResultsAccessible(QListView* view)
    : QAccessibleWidget(view, QAccessible::Tree) {}

FindAllResultsAccessible::~FindAllResultsAccessible() {
    forgetItems();
}

QListView* FindAllResultsAccessible::view() const {
    return static_cast<QListView*>(widget());
}

void FindAllResultsAccessible::forgetItems() {
    // The map is emptied before the first deletion, so no lookup made meanwhile can find an id
    // that is about to go.
    const auto items = std::exchange(items_, {});
    for (QAccessible::Id id : items) QAccessible::deleteAccessibleInterface(id);
}

// Gives the same interface for the same result as long as it is valid. One whose row is folded
// away stays in the cache and is handed out again after unfolding.
QAccessibleInterface* FindAllResultsAccessible::item(std::int64_t member,
                                                     std::int64_t match) const {
    const std::uint64_t generation = GenerationOf(view());
    const QPair<qint64, qint64> key(member, match);
    if (const auto found = items_.constFind(key); found != items_.cend()) {
        QAccessibleInterface* iface = QAccessible::accessibleInterface(*found);
        if (iface && iface->isValid()) return iface;
    }
    auto* made = new FindAllItemAccessible(const_cast<FindAllResultsAccessible*>(this), view(),
                                           member, match, generation);
    // Not yet registered, so a plain delete is right here; once registered, the interface belongs
    // to Qt and goes by its id.
    if (!made->isValid()) {
        delete made;
        return nullptr;
    }
    // The old entry is from replaced results. The insert below overwrites its id, after which
    // nothing could delete it.
    if (const auto old = items_.constFind(key); old != items_.cend())
        QAccessible::deleteAccessibleInterface(*old);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(made);
    items_.insert(key, id);
    return made;
}

QAccessibleInterface* FindAllResultsAccessible::rowInterface(int row) const {
    const FindAllModel* model = Results(view());
    // Also catches the -1 that an invalid current index gives, so callers may pass that row
    // unchecked.
    if (!model || row < 0 || row >= model->rowCount()) return nullptr;
    const FindAllModel::Place p = model->place(row);
    if (p.kind == Kind::Missing || p.kind == Kind::Unreadable) return item(-1, p.match);
    // A context row is keyed by its match number like a matching line; a member row gets -1
    // whatever its place holds.
    return item(p.member, p.kind == Kind::Member ? -1 : p.match);
}

int FindAllResultsAccessible::childCount() const {
    const FindAllModel* model = Results(view());
    return model ? model->rowCount() : 0;
}

QAccessibleInterface* FindAllResultsAccessible::child(int index) const {
    return rowInterface(index);
}

// Gives -1 for an interface of another kind as well as for a row that is folded away or replaced.
int FindAllResultsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const FindAllItemAccessible*>(child);
    return item ? item->row() : -1;
}

// 0 means not a valid row of this list; real rows give 1 or 2.
int FindAllResultsAccessible::level(const QAccessibleInterface* row) {
    const auto* item = dynamic_cast<const FindAllItemAccessible*>(row);
    return item && item->isValid() ? item->level() : 0;
}

QAccessibleInterface* FindAllResultsAccessible::childAt(int x, int y) const {
    const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(inViewport);
    // A point on the blank area below the last row hits no index and gives null.
    return index.isValid() ? rowInterface(index.row()) : nullptr;
}

QAccessibleInterface* FindAllResultsAccessible::focusChild() const {
    if (!view()->hasFocus()) return nullptr;
    return rowInterface(view()->currentIndex().row());
}

// The focus event names the row, not the list, so the reader speaks the result the user moved to.
void TellCurrentResult(QListView* view) {
    FindAllResultsAccessible* tree = Heard(view);
    if (!tree || !view->hasFocus()) return;
    if (QAccessibleInterface* row = tree->rowInterface(view->currentIndex().row())) {
        QAccessibleEvent event(row, QAccessible::Focus);
        SendAccessibleEvent(&event);
    }
}

// Call it after the model has folded or unfolded the row: the spoken word is read from the state
// the model has now.
void TellFolding(QListView* view, int row) {
    FindAllResultsAccessible* tree = Heard(view);
    if (!tree) return;
    QAccessibleInterface* item = tree->rowInterface(row);
    if (!item) return;
    QAccessible::State changed;
    // These bits say which states changed, not their new values; one folding flips both.
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(item, changed);
    SendAccessibleEvent(&event);
    // Qt 6.4's bridge passes no change of expanded or collapsed on, and a reader does not speak
    // the row again for its focus told again: a notice says the new state.
    if (row == view->currentIndex().row() && view->hasFocus())
        SayToScreenReader(view->window(), item->state().collapsed ? QStringLiteral("collapsed")
                                                                  : QStringLiteral("expanded"));
}

void InstallFindAllAccessibility() {
    // The static's initializer runs once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(FindAllFactory);
        return true;
    }();
    (void)installed;
}
