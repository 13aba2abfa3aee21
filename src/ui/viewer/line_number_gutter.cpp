/*
 * Paints row numbers from the view's own scroll position, line height, font and palette, read at
 * each paint. It keeps no copy of them, so the strip has to be repainted whenever one of them
 * changes.
 */
#include "ui/viewer/line_number_gutter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "ui/common/line_list_view.h"
#include "ui/viewer/row_formats.h"

namespace {

constexpr int kGutterPadding = 4;  // pixels either side of the line numbers

}  // namespace

LineNumberGutter::LineNumberGutter(LineListView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("LineNumbers"));
}

QColor LineNumberGutter::StripColour(const QPalette& colours) {
    return Mix(colours.color(QPalette::Base), colours.color(QPalette::Text), 0.93);
}

QColor LineNumberGutter::NumberColour(const QPalette& colours) {
    // Quieter than the text, as far as reading it allows.
    return ReadableOn(Mix(colours.color(QPalette::Text), colours.color(QPalette::Base), 0.5),
                      StripColour(colours));
}

// For 1000 lines and a digit 8 pixels wide: 4 digits, so 4 * 8 + 2 * 4 = 40. An empty view gets
// room for one digit.
int LineNumberGutter::WidthFor(int lines, int digitWidth) {
    int digits = 1;
    for (int n = std::max(1, lines); n >= 10; n /= 10) ++digits;
    return digits * digitWidth + 2 * kGutterPadding;
}

void LineNumberGutter::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPalette& colours = view_->palette();
    const QColor background = StripColour(colours);
    painter.fillRect(event->rect(), background);
    painter.setFont(view_->font());
    painter.setPen(NumberColour(colours));
    const int height = view_->lineHeight();
    const long long top = view_->verticalScrollBar()->value();
    // Only rows under the area to repaint are drawn. With top 100, height 20 and an area from y 40
    // to 99, these are rows 102 to 104. The line height must not be zero.
    const long long first = top + std::max(0, event->rect().top()) / height;
    // In an empty view this is -1, so the loop draws nothing.
    const long long last =
        std::min<long long>(view_->count() - 1, top + event->rect().bottom() / height);
    for (long long row = first; row <= last; ++row) {
        const QRect rect(0, static_cast<int>((row - top) * height), width() - kGutterPadding,
                         height);
        painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, QString::number(row + 1));
    }
}
