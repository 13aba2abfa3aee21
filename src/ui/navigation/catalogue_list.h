#pragma once

#include "ui/common/line_list_view.h"

// The list box of a navigation window, which tells the user's choices apart from the
// program's: Click is raised only when the user picks a line with the mouse or the keyboard;
// selecting from the program raises nothing.
class CatalogueList : public LineListView {
    Q_OBJECT
public:
    explicit CatalogueList(QWidget* parent = nullptr);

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

private:
    bool choosingWithMouse_ = false;
};
