#pragma once

#include <QList>

#include "ui/common/line_list_accessible.h"

class FileLinesView;

// What a screen reader is told about a view window's lines: read-only text, the member's lines
// one after another with "\n" after each, whose caret stands at the start of the current line
// and whose selections are the selected lines; and, as for any line list, the lines as rows, each
// described by its line number. The text keeps the focus: the current row is its active
// descendant, and a move of the current line is told as a move of the caret.
//
// The one line a plain Up or Down leaves selected is the current line itself, the list box's
// mark of where it stands: it is the caret's line, not a selection of text (a reader speaks a
// text with a selection as "selected" and "unselected" at every caret move, never the line).
// Any other selection (several lines, or a line other than the current one) is the text's
// selections, range for range.
//
// A line reads as its row shows it (decoded, at most TextLinesModel::kMaxDisplayedBytes of it).
// Where a line starts in the text is counted only when asked, up to the line asked for, and
// kept at every kStride-th line, so that a file nobody reads costs nothing and one that is read
// costs a few bytes per thousand lines. Offsets are ints, as Qt's text interface has them: text
// beyond INT_MAX characters cannot be reached.
class FileLinesAccessible : public LineListAccessible, public QAccessibleTextInterface {
public:
    explicit FileLinesAccessible(FileLinesView* view);

    FileLinesView* fileLines() const;

    QString rowDescription(int row) const override;
    void currentRowChanged(int row, int previous) override;
    void keyboardEntered() override {}
    bool rowsTakeFocus() const override { return false; }
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    // The interface's text(QAccessible::Text) stays reachable beside the text interface's.
    using LineListAccessible::text;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // The line at text offset `offset` (the last one past the end), and where line n starts.
    int lineAtOffset(int offset) const;
    int offsetOfLine(int line) const;

    static constexpr int kStride = 256;
    // The most characters one call of text() hands out: the whole of a very large file would
    // not fit one message to the screen reader.
    static constexpr int kMostTextAtOnce = 4 * 1024 * 1024;

protected:
    void linesReplaced() override {
        starts_.clear();
        toldSelections_.clear();
    }

private:
    // Tells the reader of the text's selections if they are no longer those last told, now or
    // once the event that changed them is done.
    void tellSelections();
    void tellSelectionsSoon();
    // The characters line n reads as, its "\n" not counted.
    int lineLength(int line) const;
    // Counts line starts up to line n (at most the line count).
    long long startOf(int line) const;
    QString lineText(int line) const;
    // The selected lines as [first, last] ranges in line order, as the text's selections.
    QList<std::pair<int, int>> selectedLineRanges() const;

    // starts_[k]: where line k * kStride starts in the text.
    mutable QList<long long> starts_;
    // The selections last told to the reader, so that a change that leaves them as they were is
    // not told.
    QList<std::pair<int, int>> toldSelections_;
    bool tellPending_ = false;
};

// Makes Qt build a FileLinesAccessible for every FileLinesView; installed once, before the
// first view is asked for.
void InstallFileLinesAccessibility();
