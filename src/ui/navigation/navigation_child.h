#pragma once

#include <QMdiSubWindow>

class CatalogueList;
class QMdiArea;

// What the Sections, Groups and Files windows share: an MDI child of the main window that
// holds one list filling it, cut to whole lines, has no system menu and no minimise, maximise
// or close button, and stays open when asked to close.
class NavigationChild : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit NavigationChild(const QString& caption);

protected:
    // Puts the list in the window and the window into the frame, in front and active.
    void placeInFrame(QMdiArea* frame, CatalogueList* list, const QString& listName);
    void closeEvent(QCloseEvent* event) override;
};
