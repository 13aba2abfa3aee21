#pragma once

// What Find all tells a screen reader. Its results are a tree: a member's row at the first
// level, its matching lines and their context under it, the missing and unreadable members'
// rows at the first level after them; a member's row can be expanded and collapsed. A result's
// row is read as "NAME line N: text", the way the view window's notice says a match.

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>
#include <cstdint>

class QListView;

// The results list: its children are its rows, as the view shows them, each a tree item of level
// 1 (a member's, a problem's) or 2 (a line under its member). The current row is the focus
// while the list has the keyboard.
class FindAllResultsAccessible : public QAccessibleWidget {
public:
    explicit FindAllResultsAccessible(QListView* view);
    ~FindAllResultsAccessible() override;

    QListView* view() const;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // A row's level in the tree: 1 or 2; 0 for what is no row of the results.
    static int level(const QAccessibleInterface* row);
    // The interface of the list's row `row` (as the view numbers them); null for none.
    QAccessibleInterface* rowInterface(int row) const;
    // The interface of a member's row (match -1), of one of its rows (match from 0), or of the
    // n-th problem's row (member -1, match n).
    QAccessibleInterface* item(std::int64_t member, std::int64_t match) const;

private:
    void forgetItems();

    mutable QHash<QPair<qint64, qint64>, QAccessible::Id> items_;
};

// Tells a reader of what the view does that Qt's list would tell as a flat list: the current
// row's focus, a member folded or unfolded.
void TellCurrentResult(QListView* view);
void TellFolding(QListView* view, int row);

// Makes Qt build a FindAllResultsAccessible for the results list. Installed once, before the
// list is first asked for.
void InstallFindAllAccessibility();
