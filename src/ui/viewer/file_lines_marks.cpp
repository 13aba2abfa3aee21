// The search's marks in a view window and the match brought into sight.

#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <utility>

#include "ui/viewer/file_lines_view.h"
#include "ui/viewer/row_text.h"

void FileLinesView::showMatch(const tarnwick::SearchPattern& pattern, int line) {
    showMatch(std::make_shared<const tarnwick::SearchPattern>(pattern), line);
    markReach_ = pattern.bytes().size() * 2 + 4;
}

void FileLinesView::showMatch(std::shared_ptr<const tarnwick::LineMatcher> matcher, int line) {
    marks_ = std::move(matcher);
    // A regular expression's occurrence has no length known beforehand: a mark that starts
    // further back than this before a long row's shown part is not drawn in it.
    markReach_ = 1024;
    matchLine_ = line;
    revealPending_ = true;
    revealMatch();
    viewport()->update();
}

long long FileLinesView::matchColumn() const {
    if (!marks_ || matchLine_ < 0 || matchLine_ >= count()) return -1;
    const std::string_view line = lines()[static_cast<std::size_t>(matchLine_)];
    const auto first = marks_->OccurrencesIn(line, 0, line.size(), 1);
    return first.empty() ? -1 : RowText::ColumnOfByte(line, first.front().start, tabWidth_);
}

std::vector<FileLinesView::Mark> FileLinesView::marksOnRow(int row, std::size_t from,
                                                           std::size_t to) const {
    std::vector<Mark> marks;
    if (!marks_ || row < 0 || row >= count()) return marks;
    const std::string_view line = lines()[static_cast<std::size_t>(row)];
    std::size_t matchStart = std::string_view::npos;
    if (row == matchLine_) {
        const auto match = marks_->OccurrencesIn(line, 0, line.size(), 1);
        if (!match.empty()) matchStart = match.front().start;
    }
    for (const auto& found : marks_->OccurrencesIn(line, from, std::min(to, line.size())))
        marks.push_back({found.start, found.length, found.start == matchStart});
    return marks;
}

void FileLinesView::revealMatch() {
    if (!marks_ || matchLine_ < 0 || matchLine_ >= count()) return;
    const std::string_view line = lines()[static_cast<std::size_t>(matchLine_)];
    const auto first = marks_->OccurrencesIn(line, 0, line.size(), 1);
    if (first.empty()) return;
    const long long start = RowText::ColumnOfByte(line, first.front().start, tabWidth_);
    const long long end =
        RowText::ColumnOfByte(line, first.front().start + first.front().length, tabWidth_);
    const int shown = columnsShown();
    QScrollBar* bar = horizontalScrollBar();
    const long long now = bar->value();
    if (start >= now && end <= now + shown) return;
    // A match that fits from the first column shows with the line's start; any other stands
    // a quarter of the width in from the left edge.
    const long long column = end <= shown ? 0 : std::max(0LL, start - shown / 4);
    bar->setValue(static_cast<int>(std::min<long long>(column, INT_MAX)));
}
