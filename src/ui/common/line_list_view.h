#pragma once

#include <QAbstractItemView>

#include <memory>

#include "core/common/text_lines.h"

class TextLinesModel;

// A list box over byte lines, one line per row: its lines, its selected line and its top line.
// Selecting or scrolling from the program raises no signal of its own.
//
// It keeps nothing per row: every row is one line high, so the rows on screen follow from the
// top line alone, and only they are painted, each from the model as it is drawn. The vertical
// scroll bar counts lines, not pixels, so any number of lines a model can hold is reached (a
// pixel height of 200 million lines would not fit an int). There is no horizontal scrolling
// (a row spans the list's width and a longer line is cut at its right edge) unless a subclass
// gives the horizontal scroll bar a range. The rows are those of its own TextLinesModel, or of
// any list model set in its place.
class LineListView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit LineListView(QWidget* parent = nullptr);

    // Courier New where it is installed, else the platform's fixed-pitch font.
    static QFont fixedPitchFont();

    // Replaces all lines in one model reset, with repainting held until the end; afterwards no
    // line is selected and line 0 is the top line.
    void setLines(tarnwick::TextLines lines);
    const tarnwick::TextLines& lines() const;
    // The lines, kept alive for work off the UI thread (see TextLinesModel::sharedLines).
    std::shared_ptr<const tarnwick::TextLines> sharedLines() const;
    int count() const;

    // Every line is one row of the font's height plus `pixels` (0 unless set).
    void setLinePadding(int pixels);
    int lineHeight() const { return lineHeight_; }
    // The height of row n: lineHeight() for every line of the list, 0 outside it.
    int rowHeight(int n) const;

    // The selected line, -1 for none (the first one where a subclass lets several be selected).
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

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    // Sets the horizontal scroll bar's range whenever the geometry is laid out: none here.
    virtual void updateSidewaysRange();
    // The paint's rows are painted by one loop: beginRows is told which rows it will paint
    // (first > last for none) and may change the options every row starts from; paintRow
    // paints a row over its row background (the delegate's item, here).
    virtual void beginRows(QPainter& painter, QStyleOptionViewItem& base, long long first,
                           long long last);
    virtual void paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index);

    QModelIndex rowIndex(int n) const;
    // Whole lines that fit the viewport, at least one.
    int wholeLinesShown() const;
    // The row at viewport height y (which may lie above or below the viewport), not clamped.
    long long rowAtY(long long y) const;

private:
    void updateLineHeight();
    void cutToWholeLines();

    TextLinesModel* model_;
    int lineHeight_ = 1;
    int linePadding_ = 0;
    bool integralHeight_ = false;
};
