#include "ui/navigation/navigation_child.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "ui/navigation/catalogue_list.h"

NavigationChild::NavigationChild(const QString& caption)
    : QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption);
    setSystemMenu(nullptr);
}

void NavigationChild::placeInFrame(QMdiArea* frame, CatalogueList* list, const QString& listName) {
    list->setObjectName(listName);
    // Screen readers name the list after its window: "Sections", "Groups", "Files".
    list->setAccessibleName(windowTitle());
    list->setIntegralHeight(true);
    setWidget(list);
    frame->addSubWindow(this);
    // A new child comes to the front and becomes the active one.
    show();
    frame->setActiveSubWindow(this);
}

void NavigationChild::closeEvent(QCloseEvent* event) {
    event->ignore();
}
