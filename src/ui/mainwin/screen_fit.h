#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window of the program stands so that all of it, frame included, lies on the screen's
// available area: at a large scale (QT_SCALE_FACTOR=2 halves the room), on a small screen, or
// where a place remembered from a larger screen no longer fits.
//
// `inside` is the window without its frame, `frame` the frame the window system adds (or is
// expected to add) around it, `available` the screen's area for windows. A window wider or
// higher than the room is made as small as the room, but not below `minimum`; one the program
// placed (`placed`) whose frame reaches past any edge of the area is moved as little as needed
// for its whole frame to lie inside, and where it is still wider or higher than the room its
// top left corner (the title bar) stays on the area. A window that lies wholly on the area is
// left alone; one the window manager places is only made smaller. The result is the new
// inside.
//   FitOnScreen({87,58 640x480}, {4,24,4,4}, {0,0 640x512}, {}, true) -> {4,28 632x480}
//   FitOnScreen({100,450 200x100}, {4,24,4,4}, {0,0 640x512}, {}, true) -> {100,408 200x100}
//   FitOnScreen({-50,-30 200x100}, {4,24,4,4}, {0,0 640x512}, {}, true) -> {4,24 200x100}
QRect FitOnScreen(const QRect& inside, const QMargins& frame, const QRect& available,
                  const QSize& minimum, bool placed);

// From now on, every top-level window of the program is fitted on its screen as it is shown
// (see FitOnScreen), before the window system maps it. Installed once, on the application.
void KeepWindowsOnScreen();
