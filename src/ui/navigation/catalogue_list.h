#pragma once

#include <QTableView>

#include "common/text_lines.h"

class TextLinesModel;

// The list box of a navigation window: a single-selection view over a list of byte lines that
// tells the user's choices apart from the program's. Click is raised only when the user picks
// a line with the mouse or the keyboard; selecting from the program raises nothing.
//
// It is a table of one column without headers or grid, shown as a plain list: a list view
// lays out every row after each load (40 ms for a million Files lines), while a table with
// one fixed row height needs no layout at all.
class CatalogueList : public QTableView {
    Q_OBJECT
public:
    explicit CatalogueList(QWidget* parent = nullptr);

    // Replaces all lines; afterwards no line is selected and line 0 is the top line.
    void setLines(tarnwick::TextLines lines);
    const tarnwick::TextLines& lines() const;
    int count() const;
    // Every line is one row of this height.
    int lineHeight() const;

    // The selected line, -1 for none.
    int itemIndex() const;
    // Selects line n by program. An index outside the list selects none, as a list box does.
    void setItemIndex(int n);
    // The first visible line (-1 when the list is empty), and scrolling so that n is it.
    int topIndex() const;
    void setTopIndex(int n);
    // Makes n the selected line, then the selected line the top line.
    void selectAndBringToTop(int n);

signals:
    void Click();
    void DblClick();
    // Every typed character, Return and Enter as 13.
    void KeyPress(int ch);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    TextLinesModel* model_;
    bool choosingWithMouse_ = false;
};
