#include "ui/common/text_lines_model.h"

#include "ui/common/display_text.h"

namespace {

// The part of a line that a row can show: its first kMaxDisplayedBytes, cut before a UTF-8
// character that the limit would split, so that the text still decodes as UTF-8.
std::string_view DisplayedPart(std::string_view line) {
    std::size_t cut = TextLinesModel::kMaxDisplayedBytes;
    if (line.size() <= cut) return line;
    auto byte = [line](std::size_t i) { return static_cast<unsigned char>(line[i]); };
    std::size_t start = cut;
    while (start > cut - 3 && (byte(start) & 0xC0) == 0x80) --start;
    if ((byte(start) & 0xC0) == 0xC0) cut = start;
    return line.substr(0, cut);
}

}  // namespace

void TextLinesModel::setLines(tarnwick::TextLines lines) {
    beginResetModel();
    lines_ = std::make_shared<const tarnwick::TextLines>(std::move(lines));
    endResetModel();
}

int TextLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_->size());
}

QVariant TextLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= lines_->size())
        return {};
    if (role == Qt::DisplayRole)
        return DisplayText(DisplayedPart((*lines_)[static_cast<std::size_t>(index.row())]));
    return {};
}
