#pragma once

#include <QCoreApplication>
#include <QWindow>

#include "ui/viewer/viewfile.h"

// Shows the window in front and draws it at once, as the user first sees it.
inline void ShowAndDraw(TViewFileForm* window) {
    window->show();
    window->raise();
    while (!window->windowHandle()->isExposed()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    window->repaint();
}
