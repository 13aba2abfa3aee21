/*
 * Turns a selection into sorted row ranges and those into text, by two routes. CopyRows() builds
 * the text at once for the clipboard, while SelectedLinesMime keeps only the ranges and builds it
 * on request. Both check the size with CopyFits() first. The ranges are plain row numbers, so they
 * must be used with the lines they were taken from.
 */
#include "ui/viewer/line_selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include <algorithm>
#include <new>

#include "core/common/usable_memory.h"

#include "ui/common/display_text.h"
#include "ui/common/line_list_view.h"

RowRanges SortedRanges(const QItemSelection& selection) {
    RowRanges ranges;
    for (const QItemSelectionRange& range : selection)
        if (range.isValid()) ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    RowRanges joined;
    for (const auto& range : ranges) {
        // The + 1 joins neighbours: (1,3), (4,4) and (5,7) become (1,7). The larger end is kept
        // because a range may lie inside the one before, as (2,3) does in (1,9).
        if (!joined.empty() && range.first <= joined.back().second + 1)
            joined.back().second = std::max(joined.back().second, range.second);
        else
            joined.push_back(range);
    }
    return joined;
}

std::size_t BytesOfRows(const tarnwick::TextLines& lines, const RowRanges& ranges) {
    std::size_t bytes = 0;
    for (const auto& [first, last] : ranges)
        for (int row = first; row <= last; ++row)
            bytes += lines[static_cast<std::size_t>(row)].size() + 1;
    return bytes;
}

bool CopyFits(std::size_t bytes) {
    // Dividing the memory, rather than multiplying the bytes, cannot overflow.
    return bytes <= tarnwick::UsableMemory() / kCopyBytesPerByte;
}

QString TextOfRows(const tarnwick::TextLines& lines, const RowRanges& ranges) {
    const std::size_t bytes = BytesOfRows(lines, ranges);
    QString text;
    // Reserved in one go, since growing step by step could hold the old and the new buffer at
    // once.
    text.reserve(static_cast<qsizetype>(bytes));
    // A flag rather than a test for empty text: if the first line is empty, its line break must
    // still be added.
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

namespace {

// The memory figure is read again here, so it may differ a little from the one that the check
// used.
void SayTooLargeToCopy(QWidget* parent, std::size_t bytes) {
    constexpr double kMegabyte = 1024.0 * 1024.0;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Copy"),
                    QStringLiteral("The selected lines are too large to copy."), QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("CopyTooLargeBox"));
    box.setInformativeText(
        QStringLiteral("Copying %1 MB of text would take about %2 MB of memory; %3 MB can still "
                       "be used. Select fewer lines, or copy the file itself (Copy path).")
            .arg(bytes / kMegabyte, 0, 'f', 1)
            .arg(static_cast<double>(bytes) * kCopyBytesPerByte / kMegabyte, 0, 'f', 0)
            .arg(static_cast<double>(tarnwick::UsableMemory()) / kMegabyte, 0, 'f', 0));
    box.exec();
}

}  // namespace

void CopyRows(const tarnwick::TextLines& lines, const QItemSelection& selection, QWidget* parent) {
    if (selection.isEmpty()) return;
    const RowRanges ranges = SortedRanges(selection);
    const std::size_t bytes = BytesOfRows(lines, ranges);
    if (!CopyFits(bytes)) {
        SayTooLargeToCopy(parent, bytes);
        return;
    }
    try {
        QGuiApplication::clipboard()->setText(TextOfRows(lines, ranges), QClipboard::Clipboard);
    } catch (const std::bad_alloc&) {  // the memory left went to another program meanwhile
        SayTooLargeToCopy(parent, bytes);
    }
}

// offered_ reads through generation_, which must not be null and must stay declared before it, as
// members are initialised in that order.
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
    // The view pointer turns null when the view is destroyed. A changed generation means the row
    // numbers may now point at other lines or past the end, so this test comes before any line is
    // read.
    if (type != QLatin1String("text/plain") || !view_ || *generation_ != offered_) return {};
    // Another program asked: too large a text is not offered rather than not had.
    if (!CopyFits(BytesOfRows(view_->lines(), ranges_))) return {};
    return TextOfRows(view_->lines(), ranges_);
}
