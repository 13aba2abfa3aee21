#include "ui/mainwin/dialog_places.h"

#include <algorithm>

namespace {

constexpr int kGap = 8;

QSize Outer(const QSize& size, const QMargins& frame) {
    return size.grownBy(frame);
}

// Right-aligned in `area`, but never left of its left edge.
int RightAligned(const QRect& area, const QSize& outer) {
    return std::max(area.left(), area.right() + 1 - kGap - outer.width());
}

}  // namespace

QPoint FindTextDialogPlace(const QRect& area, const QSize& size, const QMargins& frame) {
    return {RightAligned(area, Outer(size, frame)), area.top() + kGap};
}

QPoint LocateFileDialogPlace(const QRect& area, int filesTop, const QSize& size,
                             const QMargins& frame) {
    const QSize outer = Outer(size, frame);
    const QPoint findText = FindTextDialogPlace(area, size, frame);
    // At least a title bar below Find text's place, so that both captions show.
    const int belowFindText = findText.y() + std::max(frame.top(), 1) + 3 * kGap;
    const int aboveFiles = filesTop - kGap - outer.height();
    return {RightAligned(area, outer) - 4 * kGap, std::max(belowFindText, aboveFiles)};
}
