#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// The first places of the two find dialogs, on the screen: both over the main window's client
// area `area` at its right edge, where the lists' lines are mostly empty, and apart, so that
// neither hides the other. Find text stands at the top, over the Sections list; Locate file
// below it, over the Groups list, ending above the Files list (whose top is `filesTop`) where
// the height allows, so that the line it finds there stays in sight. `frame` is the window
// frame the window system is expected to add around a dialog of `size`. The result is the
// frame's top-left corner, as QWidget::move takes it.
QPoint FindTextDialogPlace(const QRect& area, const QSize& size, const QMargins& frame);
QPoint LocateFileDialogPlace(const QRect& area, int filesTop, const QSize& size,
                             const QMargins& frame);
