#pragma once

#include <QItemSelection>
#include <QMimeData>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "core/common/text_lines.h"

class LineListView;

// The selected lines of a view: ranges of rows, their text as shown, the copy and the X
// primary selection.

// First and last row of each range, in line order, ranges that overlap or touch joined.
using RowRanges = std::vector<std::pair<int, int>>;
RowRanges SortedRanges(const QItemSelection& selection);

// The rows' lines decoded as they are shown, one "\n" between lines and between ranges.
QString TextOfRows(const tarnwick::TextLines& lines, const RowRanges& ranges);

// The bytes of the rows' lines with a line end each.
std::size_t BytesOfRows(const tarnwick::TextLines& lines, const RowRanges& ranges);
// Whether copying that many bytes of lines fits the memory the process may still use: the text
// is held as UTF-16 (two bytes a byte) and the clipboard makes its UTF-8 for another program
// (up to three more).
bool CopyFits(std::size_t bytes);
constexpr std::size_t kCopyBytesPerByte = 5;

// Puts the text of the selected rows on the clipboard; nothing when none is selected. A text
// too large for the memory left is not made: a box over `parent` says so instead.
void CopyRows(const tarnwick::TextLines& lines, const QItemSelection& selection, QWidget* parent);

// The selected lines as the X primary selection: their text is made only when another program
// asks for it, so selecting a million lines costs nothing until then. Lines replaced since (the
// view's `generation` moved on) or a view gone give nothing.
class SelectedLinesMime : public QMimeData {
public:
    SelectedLinesMime(LineListView* view, RowRanges ranges,
                      std::shared_ptr<const unsigned> generation);

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override;

private:
    QPointer<LineListView> view_;
    RowRanges ranges_;
    std::shared_ptr<const unsigned> generation_;
    unsigned offered_;
};
