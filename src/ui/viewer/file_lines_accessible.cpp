#include "ui/viewer/file_lines_accessible.h"

#include <QAccessibleEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <climits>

#include "ui/common/text_lines_model.h"
#include "ui/viewer/file_lines_view.h"

namespace {

// Pixels between a row's left edge and its first character, as the view draws it.
constexpr int kTextMargin = 2;

// Offsets are summed as long long and narrowed here, so a sum above INT_MAX becomes INT_MAX
// instead of wrapping to a negative offset.
int ToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

// One line as a text of its own, so that Qt's own character, word and sentence boundaries can
// be found in it (they are searched in the whole text otherwise, which for a large file is
// far too much to decode at every step of the caret).
class OneLine : public QAccessibleTextInterface {
public:
    explicit OneLine(QString text) : text_(std::move(text)) {}

    // Only text() and characterCount() answer from the line. The others are pure virtual in the
    // interface and give empty answers.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return text_.mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(text_.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int*, int*) const override { return {}; }

private:
    QString text_;
};

// The class name is what makes the cast below valid; for any other object nullptr leaves Qt to try
// its other factories.
QAccessibleInterface* FileLinesFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("FileLinesView") && object && object->isWidgetType())
        return new FileLinesAccessible(static_cast<FileLinesView*>(object));
    return nullptr;
}

}  // namespace

// The role is that of a text field, and state() then marks it read-only and multi-line.
FileLinesAccessible::FileLinesAccessible(FileLinesView* view)
    : LineListAccessible(view, QAccessible::EditableText) {}

FileLinesView* FileLinesAccessible::fileLines() const {
    return static_cast<FileLinesView*>(view());
}

QString FileLinesAccessible::rowDescription(int row) const {
    return QStringLiteral("Line %1").arg(row + 1);
}

void* FileLinesAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The class has two bases, and the caller casts the void pointer straight to the text
    // interface. The cast to that base moves the address to its part of the object, which a bare
    // this would not do.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return LineListAccessible::interface_cast(type);
}

QAccessible::State FileLinesAccessible::state() const {
    QAccessible::State state = LineListAccessible::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// ---- where lines start

int FileLinesAccessible::lineLength(int line) const {
    // The result must match the length of lineText() to the character, since startOf() adds these
    // lengths up and text() cuts its joined lines by them. A line of 80 ASCII bytes gives 80
    // without being decoded, which keeps counting a large file fast.
    const std::string_view bytes = fileLines()->lines()[static_cast<std::size_t>(line)];
    const std::string_view shown = bytes.substr(0, TextLinesModel::kMaxDisplayedBytes);
    // ASCII decodes one character a byte; anything else is measured as the row decodes it.
    if (std::all_of(shown.begin(), shown.end(), [](char c) { return (c & 0x80) == 0; }))
        return static_cast<int>(shown.size());
    return static_cast<int>(lineText(line).size());
}

long long FileLinesAccessible::startOf(int line) const {
    const int count = childCount();
    // The line count itself is allowed and gives the length of the whole text; characterCount()
    // and the end of the last line depend on that.
    line = std::clamp(line, 0, count);
    if (starts_.isEmpty()) starts_.append(0);
    const int block = line / kStride;
    while (starts_.size() <= block) {
        const int first = static_cast<int>(starts_.size() - 1) * kStride;
        const int end = std::min(count, first + kStride);
        long long start = starts_.last();
        for (int i = first; i < end; ++i) start += lineLength(i) + 1;
        starts_.append(start);
    }
    long long start = starts_[block];
    for (int i = block * kStride; i < line; ++i) start += lineLength(i) + 1;
    return start;
}

int FileLinesAccessible::offsetOfLine(int line) const {
    return ToInt(startOf(line));
}

int FileLinesAccessible::lineAtOffset(int offset) const {
    const int count = childCount();
    if (count == 0) return 0;
    if (offset <= 0) return 0;
    // The block that holds the offset: counted on until its start lies past the offset.
    startOf(0);
    const qsizetype lastBlock = count / kStride;
    // Each turn adds one block. Without the bound on lastBlock an offset past the end would loop
    // forever, because startOf() stops adding entries at the line count.
    while (starts_.last() <= offset && starts_.size() - 1 < lastBlock)
        startOf(static_cast<int>(starts_.size()) * kStride);
    // The entry before the first start past the offset is the block wanted. There is one, as
    // starts_[0] is 0 and the offset is above 0 here.
    const auto after = std::upper_bound(starts_.cbegin(), starts_.cend(), offset);
    int line = static_cast<int>(after - starts_.cbegin() - 1) * kStride;
    long long start = starts_[line / kStride];
    while (line < count - 1 && start + lineLength(line) + 1 <= offset) {
        start += lineLength(line) + 1;
        ++line;
    }
    return std::min(line, count - 1);
}

QString FileLinesAccessible::lineText(int line) const {
    return rowText(line);
}

// The first call measures all the lines; later ones measure just those after the last kept start.
int FileLinesAccessible::characterCount() const {
    return ToInt(startOf(childCount()));
}

// A negative endOffset means the end of the text. Whole lines are joined from the one that holds
// the start, and the range is then cut out of them: with "ab" and "c", text(1, 4) joins both lines
// from offset 0 and returns "b", a line end and "c".
QString FileLinesAccessible::text(int startOffset, int endOffset) const {
    const int count = characterCount();
    const int start = std::clamp(startOffset, 0, count);
    int end = std::clamp(endOffset < 0 ? count : endOffset, start, count);
    // Added as long long, because a start near INT_MAX plus kMostTextAtOnce would overflow an int.
    end =
        static_cast<int>(std::min<long long>(end, static_cast<long long>(start) + kMostTextAtOnce));
    if (start == end) return {};
    int line = lineAtOffset(start);
    const long long first = startOf(line);
    QString text;
    for (long long at = first; at < end && line < childCount(); ++line) {
        const QString shown = lineText(line);
        text += shown;
        text += QLatin1Char('\n');
        at += shown.size() + 1;
    }
    return text.mid(static_cast<qsizetype>(start - first), end - start);
}

// Line and paragraph are the same unit here and are answered from the line starts. Smaller units
// are looked for by Qt's default search in a OneLine, which holds this line and its end, so a word
// or sentence found never runs on into the next line.
QString FileLinesAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = count;
        return text(0, count);
    }
    if (offset < 0 || offset > count || childCount() == 0) return {};
    // The offset just past the last character is a valid place for the caret and counts as being
    // on the last line.
    const int line = lineAtOffset(std::min(offset, count - 1));
    const int start = offsetOfLine(line);
    const int end = offsetOfLine(line + 1);
    if (boundaryType == QAccessible::LineBoundary ||
        boundaryType == QAccessible::ParagraphBoundary) {
        *startOffset = start;
        *endOffset = end;
        return text(start, end);
    }
    const OneLine one(lineText(line) + QLatin1Char('\n'));
    const QString found = one.QAccessibleTextInterface::textAtOffset(offset - start, boundaryType,
                                                                     startOffset, endOffset);
    // The search counted from the start of the line, so its offsets are moved into the whole text.
    // A -1 means nothing was found and has to stay -1.
    if (*startOffset >= 0) *startOffset += start;
    if (*endOffset >= 0) *endOffset += start;
    return found;
}

QString FileLinesAccessible::textBeforeOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset <= 0 || offset > count || boundaryType == QAccessible::NoBoundary) return {};
    const int line = lineAtOffset(std::min(offset, count - 1));
    const int start = offsetOfLine(line);
    if (boundaryType == QAccessible::LineBoundary ||
        boundaryType == QAccessible::ParagraphBoundary) {
        if (line == 0 && offset < count) return {};
        // At the very end of the text the caret stands after the last line, so the line before it
        // is that line and not the one above.
        const int before = offset >= count ? line : line - 1;
        return textAtOffset(offsetOfLine(before), boundaryType, startOffset, endOffset);
    }
    const OneLine one(lineText(line) + QLatin1Char('\n'));
    const QString found = one.QAccessibleTextInterface::textBeforeOffset(
        offset - start, boundaryType, startOffset, endOffset);
    if (*startOffset >= 0) *startOffset += start;
    if (*endOffset >= 0) *endOffset += start;
    return found;
}

QString FileLinesAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    // Nothing follows the end of the text, so an offset equal to the count is turned away here,
    // though textAtOffset() accepts it.
    if (offset < 0 || offset >= count || boundaryType == QAccessible::NoBoundary) return {};
    const int line = lineAtOffset(offset);
    const int start = offsetOfLine(line);
    if (boundaryType == QAccessible::LineBoundary ||
        boundaryType == QAccessible::ParagraphBoundary) {
        if (line + 1 >= childCount()) return {};
        return textAtOffset(offsetOfLine(line + 1), boundaryType, startOffset, endOffset);
    }
    const OneLine one(lineText(line) + QLatin1Char('\n'));
    const QString found = one.QAccessibleTextInterface::textAfterOffset(
        offset - start, boundaryType, startOffset, endOffset);
    if (*startOffset >= 0) *startOffset += start;
    if (*endOffset >= 0) *endOffset += start;
    return found;
}

// ---- caret and selection

int FileLinesAccessible::cursorPosition() const {
    const QModelIndex current = view()->currentIndex();
    return current.isValid() ? offsetOfLine(current.row()) : 0;
}

void FileLinesAccessible::setCursorPosition(int position) {
    if (childCount() == 0) return;
    // The caret goes by lines: the line that holds the position becomes the current one.
    selectRow(lineAtOffset(position));
    view()->scrollTo(view()->currentIndex());
}

QList<std::pair<int, int>> FileLinesAccessible::selectedLineRanges() const {
    QList<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& range : view()->selectionModel()->selection())
        if (range.isValid()) ranges.append({range.top(), range.bottom()});
    std::sort(ranges.begin(), ranges.end());
    // Ranges that touch are one stretch of text.
    QList<std::pair<int, int>> merged;
    for (const auto& range : ranges) {
        if (!merged.isEmpty() && range.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, range.second);
        else
            merged.append(range);
    }
    // The current line alone is where the caret stands, not a selection.
    const int current = view()->currentIndex().row();
    if (merged.size() == 1 && merged[0].first == current && merged[0].second == current) return {};
    return merged;
}

int FileLinesAccessible::selectionCount() const {
    return static_cast<int>(selectedLineRanges().size());
}

void FileLinesAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const QList<std::pair<int, int>> ranges = selectedLineRanges();
    if (selectionIndex < 0 || selectionIndex >= ranges.size()) return;
    // Whole lines, each with its line end.
    *startOffset = offsetOfLine(ranges[selectionIndex].first);
    *endOffset = offsetOfLine(ranges[selectionIndex].second + 1);
}

void FileLinesAccessible::addSelection(int startOffset, int endOffset) {
    if (childCount() == 0 || endOffset <= startOffset) return;
    const QModelIndex first = view()->model()->index(lineAtOffset(startOffset), 0);
    const QModelIndex last = view()->model()->index(lineAtOffset(endOffset - 1), 0);
    view()->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
}

void FileLinesAccessible::removeSelection(int selectionIndex) {
    // The index is a position in the merged list as it is now, so a change of the selection can
    // put another range behind the same index.
    const QList<std::pair<int, int>> ranges = selectedLineRanges();
    if (selectionIndex < 0 || selectionIndex >= ranges.size()) return;
    const QModelIndex first = view()->model()->index(ranges[selectionIndex].first, 0);
    const QModelIndex last = view()->model()->index(ranges[selectionIndex].second, 0);
    view()->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Deselect);
}

// An index with no range behind it removes nothing, and the call then only adds the new range.
void FileLinesAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    removeSelection(selectionIndex);
    addSelection(startOffset, endOffset);
}

void FileLinesAccessible::currentRowChanged(int row, int previous) {
    // The lines are read as one text whose caret is the current line: the view keeps the
    // focus, and the reader is told where the caret went and which row it is on. The current
    // line may have become or stopped being the lone selected line, which is no selection.
    // Nor is the caret told while the keyboard is elsewhere, or when it is first placed (the
    // view places it as the keyboard comes in, before Qt tells of the focus): a reader told of
    // a caret before the focus reaches the text takes it as the focus and speaks neither; coming
    // into the text, it reads the caret's line anyway.
    if (row < 0) return;
    tellSelectionsSoon();
    if (!view()->hasFocus() || previous < 0) return;
    QAccessibleTextCursorEvent caret(view(), offsetOfLine(row));
    SendAccessibleEvent(&caret);
    QAccessibleEvent descendant(view(), QAccessible::ActiveDescendantChanged);
    descendant.setChild(row);
    SendAccessibleEvent(&descendant);
}

void FileLinesAccessible::selectionChanged(const QItemSelection& selected,
                                           const QItemSelection& deselected) {
    // Each row that was taken out of the selection or put into it is told, also when none stays
    // selected; the text's selections only when they changed.
    LineListAccessible::selectionChanged(selected, deselected);
    tellSelectionsSoon();
}

void FileLinesAccessible::tellSelectionsSoon() {
    // Once a key's whole change is done: a key may select, then move the current line, and the
    // reader hears of the selections they leave once.
    if (tellPending_) return;
    tellPending_ = true;
    QTimer::singleShot(0, view(), [view = QPointer<QObject>(view())] {
        if (auto* lines = dynamic_cast<FileLinesAccessible*>(
                view ? QAccessible::queryAccessibleInterface(view) : nullptr)) {
            lines->tellPending_ = false;
            lines->tellSelections();
        }
    });
}

void FileLinesAccessible::tellSelections() {
    QList<std::pair<int, int>> now = selectedLineRanges();
    if (now == toldSelections_) return;
    toldSelections_ = std::move(now);
    int start = -1;
    int end = -1;
    selection(0, &start, &end);
    if (start < 0) start = end = cursorPosition();
    QAccessibleTextSelectionEvent event(view(), start, end);
    SendAccessibleEvent(&event);
}

// ---- the screen

QRect FileLinesAccessible::characterRect(int offset) const {
    if (offset < 0 || offset >= characterCount()) return {};
    const int line = lineAtOffset(offset);
    const QRect row = view()->visualRect(view()->model()->index(line, 0));
    if (!view()->viewport()->rect().intersects(row)) return {};
    const int width = fileLines()->columnWidth();
    // The horizontal scroll bar counts columns, so its value is the first column in sight; a
    // character scrolled off to the left gets a negative column. With a column width of 8 and the
    // bar at 10, the character at 12 in its line starts at pixel 2 + 2 * 8 = 18.
    const long long column =
        offset - offsetOfLine(line) - fileLines()->horizontalScrollBar()->value();
    const QPoint at(kTextMargin + static_cast<int>(column) * width, row.top());
    return {view()->viewport()->mapToGlobal(at), QSize(width, row.height())};
}

int FileLinesAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inViewport = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(inViewport)) return -1;
    const QModelIndex index = view()->indexAt(inViewport);
    if (!index.isValid()) return -1;
    // The margin counts as the first column in sight. A point to the right of the text is held to
    // the line's length, which is the offset of its line end.
    const long long column = fileLines()->horizontalScrollBar()->value() +
                             std::max(0, inViewport.x() - kTextMargin) / fileLines()->columnWidth();
    return ToInt(startOf(index.row()) + std::min<long long>(column, lineLength(index.row())));
}

void FileLinesAccessible::scrollToSubstring(int startIndex, int) {
    if (childCount() == 0) return;
    view()->scrollTo(view()->model()->index(lineAtOffset(startIndex), 0));
}

QString FileLinesAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // No attributes of its own: the run is the line.
    const int line = lineAtOffset(offset);
    *startOffset = offsetOfLine(line);
    *endOffset = offsetOfLine(line + 1);
    return {};
}

void InstallFileLinesAccessibility() {
    // The initialiser of a function's static runs once, so calling this again does not install a
    // second factory.
    static const bool installed = [] {
        QAccessible::installFactory(FileLinesFactory);
        return true;
    }();
    (void)installed;
}
