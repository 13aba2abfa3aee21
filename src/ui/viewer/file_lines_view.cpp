/*
 * Lets a reader scroll, select, copy, number and zoom the lines of a file in a read-only list. A
 * model reset runs linesReplaced, which drops all that pointed into the old rows and measures the
 * new ones; the width found is what updateSidewaysRange turns into the horizontal scroll range.
 * Mouse selection works from anchor_, the fixed end of a range, while extending_ tells
 * currentChanged to leave that anchor alone. Font, size and line count changes end in placeGutter,
 * which keeps the line numbers beside the viewport. Two counters, generation_ and measures_, tell
 * clipboard offers and postponed measuring that they belong to an earlier state.
 */
#include "ui/viewer/file_lines_view.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "ui/common/display_text.h"
#include "ui/viewer/line_number_gutter.h"
#include "ui/viewer/line_selection.h"
#include "ui/viewer/row_formats.h"
#include "ui/viewer/row_text.h"

namespace {

constexpr int kSmallestPointSize = 4;
constexpr int kLargestPointSize = 72;

}  // namespace

// The gutter is made in the initializer list because setFont below can send a FontChange straight
// to changeEvent, which places the gutter. The generation count is shared rather than a plain
// member, as an offer handed to the clipboard holds it too and may outlive the view.
FileLinesView::FileLinesView(QWidget* parent)
    : LineListView(parent),
      generation_(std::make_shared<unsigned>(0)),
      gutter_(new LineNumberGutter(this)),
      menu_(new QMenu(this)) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font = fixedPitchFont();
    font.setPointSize(defaultPointSize());
    setFont(font);
    // Text and background are the palette's, so that a dark desktop theme applies.
    setBackgroundRole(QPalette::Base);

    copyAction_ = menu_->addAction(QStringLiteral("&Copy"), this, &FileLinesView::copySelection);
    copyAction_->setShortcut(QKeySequence::Copy);
    selectAllAction_ =
        menu_->addAction(QStringLiteral("Select &all"), this, &FileLinesView::selectAllLines);
    selectAllAction_->setShortcut(QKeySequence::SelectAll);
    copyPathAction_ =
        menu_->addAction(QStringLiteral("Copy &path"), this, &FileLinesView::copyPath);
    menu_->addSeparator();
    findInFileAction_ = menu_->addAction(QStringLiteral("&Find in this file\u2026"), this,
                                         &FileLinesView::findInFileRequested);
    findInFileAction_->setShortcut(QKeySequence(Qt::Key_Slash));
    goToLineAction_ =
        menu_->addAction(QStringLiteral("&Go to line..."), this, &FileLinesView::askForLine);
    goToLineAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    lineNumbersAction_ = menu_->addAction(QStringLiteral("Line &numbers"));
    lineNumbersAction_->setCheckable(true);
    // Checked before the connection is made, so setLineNumbersShown does not run while the view is
    // still being built.
    lineNumbersAction_->setChecked(true);
    connect(lineNumbersAction_, &QAction::toggled, this, &FileLinesView::setLineNumbersShown);
    tabWidthMenu_ = menu_->addMenu(QStringLiteral("&Tab width"));
    // An action group is exclusive by default: checking one width unchecks the one before.
    auto* widths = new QActionGroup(tabWidthMenu_);
    for (const int width : {2, 4, 8}) {
        QAction* choice = tabWidthMenu_->addAction(QStringLiteral("&%1").arg(width), this,
                                                   [this, width] { setTabWidth(width); });
        choice->setCheckable(true);
        choice->setChecked(width == tabWidth_);
        choice->setData(width);
        widths->addAction(choice);
    }
    menu_->addSeparator();
    QAction* larger = menu_->addAction(QStringLiteral("Zoom &in"), this, [this] { zoom(1); });
    larger->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QAction* smaller = menu_->addAction(QStringLiteral("Zoom &out"), this, [this] { zoom(-1); });
    smaller->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QAction* normal =
        menu_->addAction(QStringLiteral("Normal si&ze"), this, &FileLinesView::resetZoom);
    normal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // The keys are the view's own (keyPressEvent); in the menu they only show.
    for (QAction* action : menu_->actions()) {
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }

    connect(model(), &QAbstractItemModel::modelReset, this, &FileLinesView::linesReplaced);
    placeGutter();
    updateGeometries();
}

FileLinesView::~FileLinesView() = default;

int FileLinesView::defaultPointSize() {
    // A font sized in pixels reports a point size of -1; the lower bound of 9 covers that case as
    // well as very small system fonts.
    return std::max(9, QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSize());
}

int FileLinesView::columnWidth() const {
    return std::max(1, QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')));
}

int FileLinesView::columnsShown() const {
    // The font's advance is rarely a whole number of pixels: counted by the rounded one, a
    // wide row would claim columns it cannot show, and the last ones would stay out of reach.
    const qreal advance =
        std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M')));
    // With a viewport of 802 pixels and an advance of 8.4 this gives 800 / 8.4, so 95 columns; an
    // advance rounded to 8 would claim 100. The result is at least 1, also before the view has a
    // size.
    return std::max(1, static_cast<int>((viewport()->width() - kTextMargin) / advance));
}

void FileLinesView::setMemberPath(const std::string& path) {
    memberPath_ = path;
    // For "src/a.cpp" the name starts after the slash, at 4. Without a slash rfind gives npos, and
    // npos + 1 wraps to 0, so the whole path is the name.
    language_ = tarnwick::LanguageOfName(std::string_view(path).substr(path.rfind('/') + 1));
    restartColouring();
    viewport()->update();
}

tarnwick::SyntaxLanguage FileLinesView::colouring() const {
    return checkpoints_ ? language_ : tarnwick::SyntaxLanguage::Plain;
}

// Checkpoints hold lexer states for one set of lines in one language, so a change of either starts
// with new ones. Both setMemberPath and linesReplaced come here, and so the two may happen in
// either order.
void FileLinesView::restartColouring() {
    // Above the limit the first paint far down could lex many megabytes to find its state.
    if (language_ == tarnwick::SyntaxLanguage::Plain || count() == 0 ||
        lines().bufferSize() > kMostColouredBytes)
        checkpoints_.reset();
    else
        checkpoints_ = std::make_unique<tarnwick::SyntaxCheckpoints>(language_);
}

void FileLinesView::linesReplaced() {
    restartColouring();
    widest_ = 0;
    measured_ = 0;
    // Offers made for the old lines hold the earlier count and can tell by it that their rows are
    // gone.
    ++*generation_;
    // Raised before measuring starts, so that a postponed pass over the old lines finds another
    // number and stops.
    ++measures_;
    measureWidest();
    marks_.reset();
    matchLine_ = -1;
    revealPending_ = placeNeeded_ = false;
    anchor_ = -1;
    horizontalScrollBar()->setValue(0);
    placeGutter();
}

void FileLinesView::measureWidest() {
    // The scroll range needs the longest line. Up to kMeasuredAtOnce lines are measured at
    // once; a longer list goes on in later turns of the event loop, widening the range as it
    // goes, so that opening 200 million lines does not wait for it.
    constexpr std::size_t kMeasuredAtOnce = 8'000'000;
    const tarnwick::TextLines& all = lines();
    const std::size_t end = std::min(all.size(), measured_ + kMeasuredAtOnce);
    std::size_t widest = widest_;
    // Goes on from measured_, where the last pass ended, and keeps the widest line found so far.
    // At 8 million lines a pass, 200 million lines take 25 passes.
    for (std::size_t i = measured_; i < end; ++i) {
        const std::string_view line = all[i];
        // A line cannot be wider than a tab stop a byte: most need no look at their bytes.
        if (line.size() * static_cast<std::size_t>(tabWidth_) <= widest) continue;
        widest = std::max(widest, static_cast<std::size_t>(RowText::WidthOf(line, tabWidth_)));
    }
    widest_ = widest;
    measured_ = end;
    if (end == all.size()) return;
    // The view is the timer's context, so a pass still waiting is dropped when the view is
    // destroyed. The captured number ends a pass that a tab width change or new lines have
    // overtaken.
    QTimer::singleShot(0, this, [this, measure = measures_] {
        if (measure != measures_) return;
        measureWidest();
        updateGeometries();
        // The scroll bar cannot go beyond its range, so a match far to the right may come within
        // reach only after the range has grown.
        revealMatch();
    });
}

void FileLinesView::setTabWidth(int width) {
    tabWidth_ = std::max(1, width);
    // setChecked emits toggled, while the menu entries are connected to triggered, so marking the
    // choice does not call this method again.
    for (QAction* choice : tabWidthMenu_->actions())
        if (choice->data().toInt() == tabWidth_ && !choice->isChecked()) choice->setChecked(true);
    // Every line holding a tab may have changed its width, and the widest may now be narrower, so
    // measuring starts from nothing.
    widest_ = 0;
    measured_ = 0;
    ++measures_;  // a measure under way starts over
    measureWidest();
    updateGeometries();
    revealMatch();
    viewport()->update();
}

QAction* FileLinesView::tabWidthAction(int width) const {
    for (QAction* choice : tabWidthMenu_->actions())
        if (choice->data().toInt() == width) return choice;
    return nullptr;
}

long long FileLinesView::columnOf(int row, std::size_t b) const {
    if (row < 0 || row >= count()) return 0;
    return RowText::ColumnOfByte(lines()[static_cast<std::size_t>(row)], b, tabWidth_);
}

void FileLinesView::updateSidewaysRange() {
    QScrollBar* bar = horizontalScrollBar();
    const int shown = columnsShown();
    // The range is in columns and leaves one free column after the longest line: with 120 columns
    // and 80 shown it ends at 41, where columns 41 to 120 are in sight. A longest line shorter
    // than the view gives 0.
    const long long most = std::max<long long>(0, static_cast<long long>(widest_) + 1 - shown);
    bar->setRange(0, static_cast<int>(std::min<long long>(most, INT_MAX)));
    bar->setSingleStep(1);
    bar->setPageStep(shown);
}

// ---- the gutter

int FileLinesView::gutterWidth() const {
    return lineNumbersShown_ ? LineNumberGutter::WidthFor(count(), columnWidth()) : 0;
}

void FileLinesView::setLineNumbersShown(bool on) {
    lineNumbersShown_ = on;
    // A changed check mark emits toggled, which calls this method once more with the same value;
    // that call finds the action in agreement and goes no deeper.
    if (lineNumbersAction_->isChecked() != on) lineNumbersAction_->setChecked(on);
    placeGutter();
}

void FileLinesView::placeGutter() {
    const int width = gutterWidth();
    const QMargins margins = viewportMargins();
    // New margins resize the viewport, and its resize event leads back here through viewportEvent.
    // Setting them only when the width differs ends that circle.
    if (margins.left() != width)
        setViewportMargins(width, margins.top(), margins.right(), margins.bottom());
    // Read after the margins are set, when the viewport has already moved right; the gutter then
    // fills the strip left of it.
    const QRect rows = viewport()->geometry();
    gutter_->setGeometry(rows.left() - width, rows.top(), width, rows.height());
    gutter_->setVisible(width > 0);
    gutter_->update();
}

// ---- selection and copy

void FileLinesView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    LineListView::currentChanged(current, previous);
    // While a range is being extended the current line moves but the anchor must stay, or the
    // range would shrink to the line just reached.
    if (!extending_) anchor_ = current.isValid() ? current.row() : -1;
}

void FileLinesView::extendSelectionTo(int row) {
    if (row < 0 || row >= count()) return;
    // Without an anchor that is still a line, the range starts at the row itself.
    if (anchor_ < 0 || anchor_ >= count()) anchor_ = row;
    extending_ = true;
    // The whole range is set anew each time: from anchor 10, reaching row 15 selects 10 to 15, and
    // going back to row 7 selects 7 to 10 with 11 to 15 dropped.
    selectionModel()->select(
        QItemSelection(rowIndex(std::min(anchor_, row)), rowIndex(std::max(anchor_, row))),
        QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current line without touching the selection just made.
    selectionModel()->setCurrentIndex(rowIndex(row), QItemSelectionModel::NoUpdate);
    extending_ = false;
}

void FileLinesView::selectAllLines() {
    if (count() == 0) return;
    extending_ = true;
    selectionModel()->select(QItemSelection(rowIndex(0), rowIndex(count() - 1)),
                             QItemSelectionModel::ClearAndSelect);
    // An existing current line stays where it is; the first line becomes current only when there
    // is none.
    if (!currentIndex().isValid())
        selectionModel()->setCurrentIndex(rowIndex(0), QItemSelectionModel::NoUpdate);
    extending_ = false;
    offerPrimarySelection();
}

QString FileLinesView::selectedText() const {
    return TextOfRows(lines(), SortedRanges(selectionModel()->selection()));
}

void FileLinesView::copySelection() {
    CopyRows(lines(), selectionModel()->selection(), this);
}

void FileLinesView::copyPath() {
    if (memberPath_.empty()) return;
    QGuiApplication::clipboard()->setText(DisplayText(memberPath_), QClipboard::Clipboard);
}

void FileLinesView::offerPrimarySelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a primary selection stop here. Where there is one, an empty selection
    // leaves its present content in place, and a new offer passes into the clipboard's ownership.
    if (!clipboard->supportsSelection()) return;
    if (QMimeData* offer = primarySelectionOffer())
        clipboard->setMimeData(offer, QClipboard::Selection);
}

QMimeData* FileLinesView::primarySelectionOffer() {
    RowRanges ranges = SortedRanges(selectionModel()->selection());
    if (ranges.empty()) return nullptr;
    // The offer gets the ranges as they are now, so a later change of the selection does not alter
    // it. No text is built at this point.
    return new SelectedLinesMime(this, std::move(ranges), generation_);
}

// ---- go to line and zoom

void FileLinesView::goToLine(long long number) {
    if (count() == 0) return;
    // Clamped before the cast, so that a huge number cannot wrap: in a file of 500 lines, 0 goes
    // to row 0 and 900 to row 499.
    const int row = static_cast<int>(std::clamp<long long>(number, 1, count()) - 1);
    setItemIndex(row);
    placeInContext(row);
    // From its start, as an editor's cursor goes to a line's first column.
    horizontalScrollBar()->setValue(0);
}

void FileLinesView::askForLine() {
    if (count() == 0) return;
    // The dialog is made once and used again, so its signal is connected a single time; the label
    // and value below are renewed at each opening.
    if (!lineDialog_) {
        lineDialog_ = new QInputDialog(this, Qt::Dialog);
        lineDialog_->setObjectName(QStringLiteral("GoToLine"));
        lineDialog_->setWindowTitle(QStringLiteral("Go to line"));
        lineDialog_->setInputMode(QInputDialog::IntInput);
        lineDialog_->setWindowModality(Qt::WindowModal);
        connect(lineDialog_, &QInputDialog::intValueSelected, this,
                [this](int number) { goToLine(number); });
    }
    // Numbers past the last line are accepted, and goToLine takes them to the last. The range
    // comes before the value, which the dialog would otherwise cut to the range it had.
    lineDialog_->setIntRange(1, INT_MAX);
    lineDialog_->setLabelText(QStringLiteral("Line number (1 to %1):").arg(count()));
    lineDialog_->setIntValue(std::max(0, itemIndex()) + 1);
    lineDialog_->open();
}

void FileLinesView::zoom(int steps) {
    const int normal = defaultPointSize();
    // The steps are stored clamped, so turning on at a limit saves up nothing and the first step
    // back takes effect. With a default of 10 points they run from -6 to 62.
    zoomSteps_ =
        std::clamp(zoomSteps_ + steps, kSmallestPointSize - normal, kLargestPointSize - normal);
    QFont larger = font();
    larger.setPointSize(normal + zoomSteps_);
    setFont(larger);
}

void FileLinesView::resetZoom() {
    zoomSteps_ = 0;
    zoom(0);
}

// ---- events

void FileLinesView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // The right button opens the menu over the selection as it is.
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    // Shift wins over Ctrl. With no anchor yet, a Shift+click falls through to the branches below
    // and sets one.
    if ((event->modifiers() & Qt::ShiftModifier) && anchor_ >= 0) {
        extendSelectionTo(index.row());
    } else if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+click adds the line to the selection, or takes it out, as Ctrl+Space does.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::Toggle);
        anchor_ = index.row();
    } else {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        anchor_ = index.row();  // also when the line was current already
    }
    // Reached only by a left press on a line, so a press in the empty space below the text starts
    // no drag.
    dragging_ = true;
}

void FileLinesView::mouseMoveEvent(QMouseEvent* event) {
    // The button is checked as well as the flag, since a release that never reached the view would
    // leave dragging_ set and let plain moves select.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        LineListView::mouseMoveEvent(event);
        return;
    }
    const int y = event->position().toPoint().y();
    QScrollBar* bar = verticalScrollBar();
    long long row;
    if (y < 0) {
        // Past an edge the lines scroll by one a move, so a drag reaches any line.
        bar->setValue(bar->value() - 1);
        row = bar->value();
    } else if (y >= viewport()->height()) {
        bar->setValue(bar->value() + 1);
        // The bar stops at its end, so this is the last whole row in sight after the scroll. With
        // 5 lines in a view of 40 it comes to 39, which the clamp below brings to row 4.
        row = static_cast<long long>(bar->value()) + wholeLinesShown() - 1;
    } else {
        row = rowAtY(y);
    }
    extendSelectionTo(static_cast<int>(std::clamp<long long>(row, 0, count() - 1)));
}

void FileLinesView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        // Offered once the drag is over, not at each move, so the primary selection is not
        // replaced for every line passed.
        offerPrimarySelection();
        return;
    }
    LineListView::mouseReleaseEvent(event);
}

void FileLinesView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Some systems report a wheel turned with a modifier held as sideways movement, so x counts
    // when y is 0.
    const int notches = delta.y() != 0 ? delta.y() : delta.x();
    // A fine-grained wheel or touchpad sends parts of a notch (120); they add up.
    if (event->modifiers() & Qt::ControlModifier) {
        zoomWheel_ += delta.y();
        // Three turns of 50 add up to 150: one step, with 30 kept for the next. Division rounds
        // toward zero, so turning the other way keeps its rest in the same manner.
        const int steps = zoomWheel_ / 120;
        zoomWheel_ -= steps * 120;
        if (steps != 0) zoom(steps);
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ShiftModifier) {
        QScrollBar* bar = horizontalScrollBar();
        // At three lines a notch, one notch adds 120 * 3 * 2 = 720, which is 6 columns. Turning up
        // is positive and moves left.
        sidewaysWheel_ += notches * QApplication::wheelScrollLines() * 2;
        const int columns = sidewaysWheel_ / 120;
        sidewaysWheel_ -= columns * 120;
        bar->setValue(bar->value() - columns);
        event->accept();
        return;
    }
    LineListView::wheelEvent(event);
}

void FileLinesView::contextMenuEvent(QContextMenuEvent* event) {
    // The entries are brought up to date as the menu opens. Keys reach the same methods through
    // keyPressEvent, past these entries, so those methods have to cope with an empty list or path
    // themselves.
    copyAction_->setEnabled(!selectionModel()->selection().isEmpty());
    selectAllAction_->setEnabled(count() > 0);
    goToLineAction_->setEnabled(count() > 0);
    findInFileAction_->setEnabled(count() > 0);
    copyPathAction_->setEnabled(!memberPath_.empty());
    menu_->popup(event->globalPos());
    event->accept();
}

void FileLinesView::changeEvent(QEvent* event) {
    LineListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The gutter's width depends on the width of a character, and the sideways range on how
        // many columns fit.
        placeGutter();
        updateGeometries();
        viewport()->update();
    }
}

void FileLinesView::resizeEvent(QResizeEvent* event) {
    LineListView::resizeEvent(event);
    placeGutter();
    // A match may be shown before the view has its final size, so it is sought again at each
    // resize until the first paint clears the flag; later resizes leave the reader's position
    // alone.
    if (revealPending_) revealMatch();
}

bool FileLinesView::viewportEvent(QEvent* event) {
    // The viewport changes height when the horizontal scroll bar comes or goes.
    if (event->type() == QEvent::Resize) placeGutter();
    return LineListView::viewportEvent(event);
}

void FileLinesView::scrollContentsBy(int dx, int dy) {
    // The horizontal bar counts columns, not pixels, and rows are drawn from its value, so a
    // sideways move repaints the whole viewport. That covers a vertical move in the same call too.
    if (dx != 0)
        viewport()->update();
    else
        LineListView::scrollContentsBy(dx, dy);
    // Line numbers depend on the vertical position alone.
    if (dy != 0) gutter_->update();
}
