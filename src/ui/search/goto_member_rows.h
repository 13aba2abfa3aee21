#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/search/fuzzy_ranking.h"

// The rows of Go to member: members of the table by their Files line, each with its name, its
// description and where the query matched them, and the section and group it stands in. Text
// and marks are made only for the rows asked for (the ones on screen).
class GoToMemberModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kNameRole = Qt::UserRole + 1;         // QString
    static constexpr int kDescriptionRole = Qt::UserRole + 2;  // QString
    static constexpr int kPlaceRole = Qt::UserRole + 3;        // "Section / Group"
    static constexpr int kNameMarksRole = Qt::UserRole + 4;    // QList<int>: characters marked
    static constexpr int kDescriptionMarksRole = Qt::UserRole + 5;
    static constexpr int kFileRole = Qt::UserRole + 6;  // the Files line

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The rows for `query` over `table`, in order.
    void setRows(std::shared_ptr<const tarnwick::MemberTable> table, std::string query,
                 std::vector<std::int32_t> files);
    void clear();
    std::int32_t file(int row) const { return files_[static_cast<std::size_t>(row)]; }

private:
    const tarnwick::MemberMarks& marks(int row) const;

    std::shared_ptr<const tarnwick::MemberTable> table_;
    std::string query_;
    std::vector<std::int32_t> files_;
    mutable std::vector<std::optional<tarnwick::MemberMarks>> marks_;
};

// Paints a row: the name, the description with the matched characters marked, and the place,
// dimmed, at the right.
class GoToMemberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
