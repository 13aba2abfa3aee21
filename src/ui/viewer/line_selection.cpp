/*
 * Turns selected rows into text. The ranges are sorted and joined first, so the text follows file
 * order with no line twice. A copy builds the text at once; the primary selection keeps only the
 * ranges and builds it on request.
 */
#include "ui/viewer/line_selection.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

#include "ui/common/display_text.h"
#include "ui/common/line_list_view.h"

RowRanges SortedRanges(const QItemSelection& selection) {
    RowRanges ranges;
    for (const QItemSelectionRange& range : selection)
        if (range.isValid()) ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    RowRanges joined;
    for (const auto& range : ranges) {
        // The + 1 joins ranges that only touch: 2-4 and 5-7 become 2-7. The max keeps the longer
        // end when one lies inside another, as 3-5 in 2-9.
        if (!joined.empty() && range.first <= joined.back().second + 1)
            joined.back().second = std::max(joined.back().second, range.second);
        else
            joined.push_back(range);
    }
    return joined;
}

QString TextOfRows(const tarnwick::TextLines& lines, const RowRanges& ranges) {
    // Raw bytes plus one per line only size the reservation; the decoded text may differ in
    // length.
    std::size_t bytes = 0;
    for (const auto& [first, last] : ranges)
        for (int row = first; row <= last; ++row)
            bytes += lines[static_cast<std::size_t>(row)].size() + 1;
    QString text;
    text.reserve(static_cast<qsizetype>(bytes));
    bool firstLine = true;
    for (const auto& [first, last] : ranges) {
        for (int row = first; row <= last; ++row) {
            if (!firstLine) text += QLatin1Char('\n');
            firstLine = false;
            text += DisplayText(lines[static_cast<std::size_t>(row)]);
        }
    }
    return text;
}

void CopyRows(const tarnwick::TextLines& lines, const QItemSelection& selection) {
    if (selection.isEmpty()) return;
    QGuiApplication::clipboard()->setText(TextOfRows(lines, SortedRanges(selection)),
                                          QClipboard::Clipboard);
}

// offered_ reads the member because the parameter is already moved from; generation_ must stay
// declared before it.
SelectedLinesMime::SelectedLinesMime(LineListView* view, RowRanges ranges,
                                     std::shared_ptr<const unsigned> generation)
    : view_(view),
      ranges_(std::move(ranges)),
      generation_(std::move(generation)),
      offered_(*generation_) {}

QStringList SelectedLinesMime::formats() const {
    return {QStringLiteral("text/plain")};
}

bool SelectedLinesMime::hasFormat(const QString& type) const {
    return type == QLatin1String("text/plain");
}

QVariant SelectedLinesMime::retrieveData(const QString& type, QMetaType) const {
    // The count is compared before the ranges are used, as old row numbers could lie past the end
    // of new lines.
    if (type != QLatin1String("text/plain") || !view_ || *generation_ != offered_) return {};
    return TextOfRows(view_->lines(), ranges_);
}
