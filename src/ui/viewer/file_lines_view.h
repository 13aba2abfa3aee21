#pragma once

#include <QString>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/search/search_pattern.h"
#include "core/viewer/syntax.h"
#include "ui/common/line_list_view.h"
#include "ui/viewer/row_formats.h"

class QInputDialog;
class QMenu;
class QAction;
class QMimeData;
class LineNumberGutter;

// The lines of a view window: the line list, with what a reader of source files needs on top.
//
// It scrolls sideways to every column of its longest line (scroll bar, Shift+wheel, Left and
// Right); a row decodes only what it shows. The user selects a range of lines (Shift+click,
// drag, Shift+arrows, Ctrl+A) and copies it (Ctrl+C, context menu), and the selection is offered
// as the X primary selection; what the program selects is still one line. A gutter numbers the
// lines, Ctrl+G goes to a line by number, Ctrl+plus/minus/0 and Ctrl+wheel zoom, Ctrl+W closes
// the window. Text and background are the palette's Text and Base.
class FileLinesView : public LineListView {
    Q_OBJECT
public:
    explicit FileLinesView(QWidget* parent = nullptr);
    ~FileLinesView() override;

    // The member's full path, for Copy path (empty: the entry is off); its extension chooses
    // the syntax colouring.
    void setMemberPath(const std::string& path);
    const std::string& memberPath() const { return memberPath_; }

    // Marks the occurrences of `pattern`: on line `line` its first one in the highlight colour,
    // every other one on screen lighter; then places the line about a third of the way down
    // (as far as the file's start lets it) and scrolls sideways so that the first is in sight.
    void showMatch(const tarnwick::SearchPattern& pattern, int line);
    // The same for any matcher (a regular expression's, say), whose occurrences may be of any
    // length.
    void showMatch(std::shared_ptr<const tarnwick::LineMatcher> matcher, int line);
    // Marks the occurrences of `matcher`, occurrence `inLine` of line `line` as the match.
    // With `jump`, or when the line is not in sight with a line above and below it, the line
    // is placed about a third of the way down; sideways the occurrence comes into sight.
    void showOccurrence(std::shared_ptr<const tarnwick::LineMatcher> matcher, int line,
                        std::size_t inLine, bool jump);
    // No marks any more.
    void clearMarks();
    // The match's bytes on its line, none with no match shown.
    std::optional<tarnwick::Occurrence> currentOccurrence() const;
    // The column of the match's first byte, -1 with no match shown.
    long long matchColumn() const;
    const tarnwick::LineMatcher* markPattern() const { return marks_.get(); }
    int matchLine() const { return matchLine_; }
    // The marked bytes of line `row` that start in [from, to): the match itself, or another
    // occurrence. Nothing without a match shown.
    using Mark = RowMark;
    std::vector<Mark> marksOnRow(int row, std::size_t from = 0, std::size_t to = SIZE_MAX) const;

    // The selected lines, decoded as they are shown, in file order, one "\n" between lines.
    QString selectedText() const;
    // Puts selectedText() on the clipboard.
    void copySelection();
    // What the X primary selection is given for the selected lines (the caller owns it; none
    // without a selection): their text, made when asked for, nothing once the lines are
    // replaced.
    QMimeData* primarySelectionOffer();
    // Selects every line (the user's Ctrl+A).
    void selectAllLines();
    // Copies the member's full path.
    void copyPath();

    // Selects line `number` (counted from 1; past the last, the last) and places it about a
    // third of the way down, shown from its first column.
    void goToLine(long long number);
    // Asks for a line number (Ctrl+G); the dialog is window-modal and returns at once.
    void askForLine();
    QInputDialog* lineDialog() const { return lineDialog_; }

    void setLineNumbersShown(bool on);
    bool lineNumbersShown() const { return lineNumbersShown_; }
    int gutterWidth() const;

    // The font's size: `steps` points above (or below) the default, within 4 to 72 points.
    void zoom(int steps);
    void resetZoom();
    static int defaultPointSize();

    QMenu* contextMenu() const { return menu_; }
    QAction* copyAction() const { return copyAction_; }
    QAction* selectAllAction() const { return selectAllAction_; }
    QAction* copyPathAction() const { return copyPathAction_; }
    QAction* lineNumbersAction() const { return lineNumbersAction_; }
    QAction* goToLineAction() const { return goToLineAction_; }
    QAction* findInFileAction() const { return findInFileAction_; }
    // The Tab width submenu's choice of `width` (2, 4 or 8), none for another.
    QAction* tabWidthAction(int width) const;

    // Tabs are drawn to the next multiple of this width (kDefaultTabWidth until the context
    // menu's Tab width chooses another, for this window and this run).
    void setTabWidth(int width);
    int tabWidth() const { return tabWidth_; }
    // The column at which byte `b` of line `row` is drawn, tabs expanded.
    long long columnOf(int row, std::size_t b) const;

    // Whole columns of text the viewport shows.
    int columnsShown() const;
    int columnWidth() const;

    // The language the rows are coloured in; Plain for none (also for a member above
    // kMostColouredBytes, and on rows longer than RowText::kWholeLineBytes).
    tarnwick::SyntaxLanguage colouring() const;
    static constexpr std::size_t kMostColouredBytes = 16 * 1024 * 1024;
    // The lexer's states at line starts, kept for the lines shown (none without colouring).
    const tarnwick::SyntaxCheckpoints* checkpoints() const { return checkpoints_.get(); }

signals:
    // The user asked for the window's find bar (/ or the context menu).
    void findInFileRequested();

protected:
    void beginRows(QPainter& painter, QStyleOptionViewItem& base, long long first,
                   long long last) override;
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                  const QModelIndex& index) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateSidewaysRange() override;
    bool viewportEvent(QEvent* event) override;

private:
    // What one paint shares between its rows.
    struct PaintPass {
        RowColours colours;
        long long column = 0;
        int columns = 0;
        // The lexer's state at the next row's start, and the tokens of the row being painted.
        tarnwick::LineState state{0};
        std::vector<tarnwick::SyntaxToken> tokens;
    };
    // Pixels between a row's left edge and its first character.
    static constexpr int kTextMargin = 2;

    void drawRowText(QPainter& painter, const QRect& textRect, const QString& text,
                     const QList<QTextLayout::FormatRange>& formats, const QColor& colour) const;
    bool controlKey(QKeyEvent* event);
    bool extendingKey(QKeyEvent* event);
    static std::optional<CursorAction> ExtendingMove(int key);
    void linesReplaced();
    void measureWidest();
    void restartColouring();
    void revealMatch();
    bool inContext(int row) const;
    void placeInContext(int row);
    void extendSelectionTo(int row);
    void offerPrimarySelection();
    void placeGutter();

    std::string memberPath_;
    std::shared_ptr<const tarnwick::LineMatcher> marks_;
    // How far before a long row's shown part a mark may start and still reach into it.
    std::size_t markReach_ = 0;
    int matchLine_ = -1;
    std::size_t matchInLine_ = 0;  // which of its line's occurrences the match is
    bool placeNeeded_ = false;     // the match's line is to be placed a third down
    bool revealPending_ = false;
    std::size_t widest_ = 0;  // columns of the widest line measured so far
    int tabWidth_ = tarnwick::kDefaultTabWidth;
    std::size_t measured_ = 0;  // lines measured so far
    unsigned measures_ = 0;     // counts the measures started, so that only the latest goes on
    int anchor_ = -1;
    bool extending_ = false;
    bool dragging_ = false;
    bool lineNumbersShown_ = true;
    int zoomSteps_ = 0;
    int zoomWheel_ = 0;      // wheel turn toward the next zoom step, in eighths of a degree
    int sidewaysWheel_ = 0;  // the same toward the next column
    // Counts line replacements; the primary selection's offer holds the count it was made at.
    std::shared_ptr<unsigned> generation_;
    LineNumberGutter* gutter_;
    QMenu* menu_;
    QAction* copyAction_;
    QAction* selectAllAction_;
    QAction* copyPathAction_;
    QAction* lineNumbersAction_;
    QAction* goToLineAction_;
    QAction* findInFileAction_;
    QMenu* tabWidthMenu_;
    QInputDialog* lineDialog_ = nullptr;
    tarnwick::SyntaxLanguage language_ = tarnwick::SyntaxLanguage::Plain;
    std::unique_ptr<tarnwick::SyntaxCheckpoints> checkpoints_;
    std::unique_ptr<PaintPass> pass_;
};
