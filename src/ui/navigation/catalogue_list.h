#pragma once

#include "ui/common/line_list_view.h"

// The list box of a navigation window, which tells the user's choices apart from the
// program's: Click is raised only when the user picks a line with the mouse or the keyboard;
// selecting from the program raises nothing.
class CatalogueList : public LineListView {
    Q_OBJECT
public:
    explicit CatalogueList(QWidget* parent = nullptr);

    // Painted in grey over the empty list, never a line of it: the count stays 0 and no line
    // can be selected.
    void setPlaceholderText(const QString& text);
    QString placeholderText() const { return placeholderText_; }
    // Whether the placeholder is drawn now.
    bool showsPlaceholder() const { return count() == 0 && !placeholderText_.isEmpty(); }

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
    void paintEvent(QPaintEvent* event) override;

private:
    bool choosingWithMouse_ = false;
    QString placeholderText_;
};
