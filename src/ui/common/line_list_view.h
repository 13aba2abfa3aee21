#pragma once

#include <QTableView>

#include "core/common/text_lines.h"

class TextLinesModel;

// A list box over byte lines, one line per row: its lines, its selected line and its top line.
// Selecting or scrolling from the program raises no signal of its own.
//
// It is a table of one column without headers or grid, shown as a plain list: a list view lays
// out every row before it first paints (40 ms for a million lines), while a table with one
// fixed row height needs no layout at all. The one column always spans the list's width.
class LineListView : public QTableView {
    Q_OBJECT
public:
    explicit LineListView(QWidget* parent = nullptr);

    // Courier New where it is installed, else the platform's fixed-pitch font.
    static QFont fixedPitchFont();

    // Replaces all lines in one model reset, with repainting held until the end; afterwards no
    // line is selected and line 0 is the top line.
    void setLines(tarnwick::TextLines lines);
    const tarnwick::TextLines& lines() const;
    int count() const;

    // Every line is one row of the font's height plus `pixels` (0 unless set).
    void setLinePadding(int pixels);
    int lineHeight() const;

    // The selected line, -1 for none.
    int itemIndex() const;
    // Selects line n by program. An index outside the list selects none, as a list box does.
    void setItemIndex(int n);
    // The first visible line (-1 when the list is empty), and scrolling so that n is it.
    int topIndex() const;
    void setTopIndex(int n);
    // Makes n the selected line, then the selected line the top line.
    void selectAndBringToTop(int n);

    // With integral height the lines show in a height cut to whole lines, so that no line shows
    // only in part; the strip left below the last whole line keeps the list's background.
    void setIntegralHeight(bool on);
    bool integralHeight() const { return integralHeight_; }

protected:
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void updateLineHeight();
    void cutToWholeLines();

    TextLinesModel* model_;
    int linePadding_ = 0;
    bool integralHeight_ = false;
};
