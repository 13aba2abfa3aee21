#include "common/text_lines_model.h"

#include "common/display_text.h"

void TextLinesModel::setLines(tarnwick::TextLines lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int TextLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant TextLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= lines_.size())
        return {};
    if (role == Qt::DisplayRole)
        return DisplayText(lines_[static_cast<std::size_t>(index.row())]);
    return {};
}
