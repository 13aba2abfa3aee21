#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

class LineListView;

// The strip left of a view's rows that numbers them, from 1, row for row with the view: same
// font, same line height, same top line.
class LineNumberGutter : public QWidget {
public:
    explicit LineNumberGutter(LineListView* view);

    // The width that holds the number of the last of `lines` lines, `digitWidth` a digit.
    static int WidthFor(int lines, int digitWidth);
    // The strip's background and its numbers' colour in `colours`.
    static QColor StripColour(const QPalette& colours);
    static QColor NumberColour(const QPalette& colours);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LineListView* view_;
};
