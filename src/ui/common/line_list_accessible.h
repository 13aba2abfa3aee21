#pragma once

#include <QAccessibleWidget>
#include <QHash>

#include <memory>

class LineListView;
class QItemSelection;

// What a screen reader is told about a LineListView: a list whose children are its rows, one
// list item per line, named by the line's text as the row shows it, with selected and focused
// states, and the table interface (one column) through which a reader asks for rows by number
// and for the selected ones.
//
// A row's interface is made only when it is asked for and kept until the lines are replaced, so
// a list of millions of lines costs nothing while no assistive technology asks, and as much as
// the rows it reads when one does. Rows are numbered as the view's: row n is line n. The
// interface itself is made by Qt only when something asks for the list; from then on it follows
// the view's current line and selection (of the selection model the view has then) and tells
// of their moves, so the view does nothing for a reader while none listens.
class LineListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit LineListAccessible(LineListView* view, QAccessible::Role role = QAccessible::List);
    ~LineListAccessible() override;

    LineListAccessible(const LineListAccessible&) = delete;
    LineListAccessible& operator=(const LineListAccessible&) = delete;

    LineListView* view() const;

    // The text row n is read as (the line as the row shows it), and what is said after it.
    virtual QString rowText(int row) const;
    QString rowDescription(int row) const override;

    // Told while events are heard: the current row has moved from `previous` to `row` (-1:
    // none), or rows have been selected and others deselected.
    virtual void currentRowChanged(int row, int previous);
    // Told when the keyboard comes into the list: by default, that the current row moved there.
    virtual void keyboardEntered();
    // Whether the current row is the focus while the list has the keyboard (a view window's
    // lines keep the focus on the text and have the row as their active descendant).
    virtual bool rowsTakeFocus() const { return true; }
    virtual void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return selectedRowCount(); }
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override { return 1; }
    int rowCount() const override { return childCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // The most rows selectedRows() and selectedCells() list (a view window may have millions
    // selected); selectedRowCount() is always the whole count.
    static constexpr int kMostListedRows = 10000;
    // Past this many rows, a selection change is told as one change within the list rather
    // than row by row.
    static constexpr int kMostRowEvents = 32;

protected:
    // Called when the lines are replaced, after the rows' interfaces are gone.
    virtual void linesReplaced() {}

private:
    void forgetRows();

    mutable QHash<int, QAccessible::Id> rows_;
    // Watches the view for as long as the interface lives.
    std::unique_ptr<QObject> watch_;
};

// Makes Qt build a LineListAccessible for every LineListView (the views derived from it
// included, unless a factory answers for them first). Installed once, before the first list is
// asked for.
void InstallLineListAccessibility();

// Sends an event of a list to Qt, which passes it on to the assistive technology that listens,
// if any (or, while a test has set one, to its sink: ui/common/test_hooks.h). Once the lists'
// interfaces are installed, the events Qt's item view sends by itself for a line list's rows
// (focus and selection) are not passed on: the list's interface sends its own.
void SendAccessibleEvent(QAccessibleEvent* event);
// Whether an event sent now would reach anyone.
bool AccessibleEventsHeard();
