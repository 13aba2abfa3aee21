// The search's marks in a view window and the match brought into sight.

#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "ui/viewer/file_lines_view.h"
#include "ui/viewer/row_text.h"

void FileLinesView::showMatch(const tarnwick::SearchPattern& pattern, int line) {
    showMatch(std::make_shared<const tarnwick::SearchPattern>(pattern), line);
    markReach_ = pattern.bytes().size() * 2 + 4;
}

void FileLinesView::showMatch(std::shared_ptr<const tarnwick::LineMatcher> matcher, int line) {
    showOccurrence(std::move(matcher), line, 0, true);
}

void FileLinesView::showOccurrence(std::shared_ptr<const tarnwick::LineMatcher> matcher, int line,
                                   std::size_t inLine, bool jump) {
    marks_ = std::move(matcher);
    // A regular expression's occurrence has no length known beforehand: a mark that starts
    // further back than this before a long row's shown part is not drawn in it.
    markReach_ = 1024;
    matchLine_ = line;
    matchInLine_ = inLine;
    placeNeeded_ = jump || !inContext(line);
    revealPending_ = true;
    revealMatch();
    viewport()->update();
}

void FileLinesView::clearMarks() {
    marks_.reset();
    matchLine_ = -1;
    revealPending_ = placeNeeded_ = false;
    viewport()->update();
}

std::optional<tarnwick::Occurrence> FileLinesView::currentOccurrence() const {
    if (!marks_ || matchLine_ < 0 || matchLine_ >= count()) return std::nullopt;
    const std::string_view line = lines()[static_cast<std::size_t>(matchLine_)];
    const auto found = marks_->OccurrencesIn(line, 0, line.size(), matchInLine_ + 1);
    if (found.size() <= matchInLine_) return std::nullopt;
    return found[matchInLine_];
}

long long FileLinesView::matchColumn() const {
    const auto match = currentOccurrence();
    return match ? columnOf(matchLine_, match->start) : -1;
}

std::vector<FileLinesView::Mark> FileLinesView::marksOnRow(int row, std::size_t from,
                                                           std::size_t to) const {
    std::vector<Mark> marks;
    if (!marks_ || row < 0 || row >= count()) return marks;
    const std::string_view line = lines()[static_cast<std::size_t>(row)];
    std::size_t matchStart = std::string_view::npos;
    if (row == matchLine_)
        if (const auto match = currentOccurrence()) matchStart = match->start;
    for (const auto& found : marks_->OccurrencesIn(line, from, std::min(to, line.size())))
        marks.push_back({found.start, found.length, found.start == matchStart});
    return marks;
}

bool FileLinesView::inContext(int row) const {
    // In sight with a line of its file above and below it where there is one.
    const int top = verticalScrollBar()->value();
    const int shown = wholeLinesShown();
    const bool above = row > top || top == 0;
    const bool below = row < top + shown - 1 || row == count() - 1;
    return row >= top && row < top + shown && above && below;
}

void FileLinesView::placeInContext(int row) {
    // About a third of the way down: the lines that lead to it are what a reader reads it by.
    verticalScrollBar()->setValue(std::max(0, row - wholeLinesShown() / 3));
}

void FileLinesView::revealMatch() {
    if (!marks_ || matchLine_ < 0 || matchLine_ >= count()) return;
    if (placeNeeded_) placeInContext(matchLine_);
    const auto match = currentOccurrence();
    if (!match) return;
    const long long start = columnOf(matchLine_, match->start);
    const long long end = columnOf(matchLine_, match->start + match->length);
    const int shown = columnsShown();
    QScrollBar* bar = horizontalScrollBar();
    const long long now = bar->value();
    // Some text before it stays in sight, so that it is read in its place.
    const long long before = std::min<long long>(8, shown / 4);
    if (start >= now + std::min(before, start) && end <= now + shown) return;
    // A match that fits from the first column shows with the line's start; any other stands
    // a quarter of the width in from the left edge, or further left where it is long.
    long long column = end <= shown ? 0 : std::max(0LL, start - shown / 4);
    if (end - column > shown) column = std::max(0LL, std::min(start - before, end - shown));
    bar->setValue(static_cast<int>(std::min<long long>(column, INT_MAX)));
}
