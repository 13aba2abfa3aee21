#pragma once

#include <QListView>

#include "ui/search/find_all_model.h"

// The results list: Left and Right fold and unfold a member (Left on a line goes to its
// member), a click on a member's arrow folds it, Enter opens, Escape goes back to the text.
class FindAllResultsView : public QListView {
    Q_OBJECT
public:
    explicit FindAllResultsView(QWidget* parent = nullptr);
    FindAllModel* results() const;

signals:
    void openRequested(int row);
    void escapePressed();
    void copyRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A reader is told of the current row as a row of a tree, not as QListView tells it.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
};
