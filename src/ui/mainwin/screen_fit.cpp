#include "ui/mainwin/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The frame of a window that has none yet: that of another window of the program that has one,
// or else a usual title bar and border.
QMargins ExpectedFrame(const QWidget* window) {
    const auto frameOf = [](const QWidget* w) {
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    };
    if (const QMargins own = frameOf(window); !own.isNull()) return own;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible())
            if (const QMargins margins = frameOf(other); !margins.isNull()) return margins;
    // About a title bar and a thin border, in device pixels, at the window's scale.
    const double ratio = window->screen() ? window->screen()->devicePixelRatio() : 1.0;
    const auto scaled = [ratio](int pixels) { return static_cast<int>(std::ceil(pixels / ratio)); };
    return {scaled(4), scaled(32), scaled(4), scaled(8)};
}

bool IsPlacedWindow(const QWidget* widget) {
    if (!widget->isWindow()) return false;
    switch (widget->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool:
            break;
        default:
            return false;  // popups, tool tips, the splash screen: Qt places those itself
    }
    return !(widget->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

class ScreenFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (IsPlacedWindow(window)) Fit(window);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void Fit(QWidget* window) {
        const QRect inside = window->geometry();
        QScreen* screen = QGuiApplication::screenAt(inside.center());
        if (!screen) screen = window->screen();
        if (!screen) return;
        const bool placed = window->testAttribute(Qt::WA_Moved);
        const QRect fitted = FitOnScreen(inside, ExpectedFrame(window), screen->availableGeometry(),
                                         window->minimumSize(), placed);
        if (fitted == inside) return;
        if (placed)
            window->setGeometry(fitted);
        else
            window->resize(fitted.size());
    }
};

}  // namespace

QRect FitOnScreen(const QRect& inside, const QMargins& frame, const QRect& available,
                  const QSize& minimum, bool placed) {
    const int roomWidth = available.width() - frame.left() - frame.right();
    const int roomHeight = available.height() - frame.top() - frame.bottom();
    // A window that fits and lies wholly on the area stays where it was put. One that sticks
    // out at any edge is moved in as it is shown: at a large scale a window placed for a larger
    // screen has its status line or its buttons past the bottom edge though it would fit.
    const bool tooLarge = inside.width() > roomWidth || inside.height() > roomHeight;
    if (!tooLarge && (!placed || available.contains(inside.marginsAdded(frame)))) return inside;
    QRect fitted = inside;
    fitted.setWidth(std::max(std::min(inside.width(), roomWidth), minimum.width()));
    fitted.setHeight(std::max(std::min(inside.height(), roomHeight), minimum.height()));
    if (!placed) return fitted;
    // The frame's edges inside the room; the top left wins where the window is still too big.
    const int right = available.right() - frame.right() - fitted.width() + 1;
    const int bottom = available.bottom() - frame.bottom() - fitted.height() + 1;
    const int left = available.left() + frame.left();
    const int top = available.top() + frame.top();
    fitted.moveTo(std::max(left, std::min(fitted.left(), right)),
                  std::max(top, std::min(fitted.top(), bottom)));
    return fitted;
}

void KeepWindowsOnScreen() {
    static ScreenFit* const fit = [] {
        auto* filter = new ScreenFit(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    (void)fit;
}
