/*
 * Holds the rows of Go to member and paints them. The model keeps file numbers into a shared
 * member table, together with the query they were found for, and makes each text when it is asked
 * for. The delegate fetches the name, the description, the marks and the place through separate
 * roles and draws them as three columns over the style's own background. Marks start as byte
 * positions in the member's raw text and become character positions before they reach the
 * delegate.
 */
#include "ui/search/goto_member_rows.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "core/search/locate_step.h"
#include "ui/common/display_text.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/navigation/groups.h"
#include "ui/navigation/sections.h"
#include "ui/viewer/row_formats.h"

namespace {

// The characters of DisplayText(bytes) at the given byte positions: one character a byte,
// unless the bytes are shown as UTF-8, where a sequence is one character (two for one beyond
// the 16-bit range).
QList<int> CharacterPositions(std::string_view bytes, const std::vector<std::size_t>& positions,
                              const QString& shown) {
    QList<int> characters;
    // Equal lengths mean that byte and character positions agree, so the walk below is needed only
    // for text with longer sequences.
    if (static_cast<std::size_t>(shown.size()) == bytes.size()) {
        for (const std::size_t p : positions) characters << static_cast<int>(p);
        return characters;
    }
    std::vector<int> at(bytes.size(), 0);
    int character = -1;
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        const auto c = static_cast<unsigned char>(bytes[b]);
        // A continuation byte keeps the number of the character it belongs to. For the bytes 61 C3
        // A9 62 the table becomes 0, 1, 1, 2, so a match on the last byte marks character 2.
        if ((c & 0xC0) != 0x80) character += c >= 0xF0 ? 2 : 1;
        // A text that begins with a continuation byte would otherwise give -1.
        at[b] = std::max(character, 0);
    }
    for (const std::size_t p : positions) characters << at[p];
    return characters;
}

// Reads the lists as they stand now, not the row's table, so the rows must belong to the loaded
// index; the form clears them when the Files list is reset.
QString PlaceOf(std::int32_t file) {
    const tarnwick::TextLines& groups = GroupsForm->GroupList->lines();
    const tarnwick::TextLines& sections = SectionsForm->SectionList->lines();
    if (groups.empty() || sections.empty()) return {};
    const std::int32_t g = tarnwick::GroupOfFilesLine(GroupsForm->FirstFile, file);
    const std::int32_t s = tarnwick::SectionOfGroup(SectionsForm->FirstGroup, g);
    // A negative index becomes huge in the cast, so this one test refuses it too.
    if (static_cast<std::size_t>(g) >= groups.size() ||
        static_cast<std::size_t>(s) >= sections.size())
        return {};
    return DisplayText(sections[static_cast<std::size_t>(s)]) + QStringLiteral(" / ") +
           DisplayText(groups[static_cast<std::size_t>(g)]);
}

// Draws `text` from x in `rect`, cut at the rect's right edge, the characters at `marks` in
// bold and in the highlight colour.
void DrawMarked(QPainter* painter, const QRect& rect, const QString& text, const QList<int>& marks,
                const QFont& font, const QColor& markColour) {
    QTextLayout layout(text, font);
    QList<QTextLayout::FormatRange> ranges;
    for (const int m : marks) {
        if (m < 0 || m >= text.size()) continue;
        // Neighbouring marks grow one range, which relies on ascending order: 2, 3, 4, 7 give a
        // range of three from 2 and a range of one at 7.
        if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == m) {
            ++ranges.last().length;
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = m;
        range.length = 1;
        range.format.setFontWeight(QFont::Bold);
        range.format.setForeground(markColour);
        ranges << range;
    }
    layout.setFormats(ranges);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Only one line is created, so it is made too wide to wrap; the clip below does the cutting.
    line.setLineWidth(1e6);
    layout.endLayout();
    painter->save();
    painter->setClipRect(rect);
    const qreal y = rect.top() + (rect.height() - line.height()) / 2;
    layout.draw(painter, QPointF(rect.left(), y));
    painter->restore();
}

}  // namespace

int GoToMemberModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

void GoToMemberModel::setRows(std::shared_ptr<const tarnwick::MemberTable> table, std::string query,
                              std::vector<std::int32_t> files) {
    beginResetModel();
    table_ = std::move(table);
    query_ = std::move(query);
    files_ = std::move(files);
    // Marks belong to a table, a query and a row together, so new rows drop them all.
    marks_.assign(files_.size(), std::nullopt);
    endResetModel();
}

void GoToMemberModel::clear() {
    setRows(nullptr, {}, {});
}

// Worked out at the first request for a row and kept until the next setRows, so rows that are
// never painted cost no matching. The caller must have checked the row and that there is a table,
// as data() does.
const tarnwick::MemberMarks& GoToMemberModel::marks(int row) const {
    std::optional<tarnwick::MemberMarks>& marks = marks_[static_cast<std::size_t>(row)];
    if (!marks) marks = tarnwick::MarkMember(*table_, static_cast<std::size_t>(file(row)), query_);
    return *marks;
}

QVariant GoToMemberModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || !table_) return {};
    const int row = index.row();
    const auto member = static_cast<std::size_t>(file(row));
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // The whole row as one phrase, which the form also reads for its notice; painting uses
            // the separate roles below.
            return DisplayText(table_->Name(member)) + QStringLiteral("  ") +
                   DisplayText(table_->Description(member));
        case kNameRole:
            return DisplayText(table_->Name(member));
        case kDescriptionRole:
            return DisplayText(table_->Description(member));
        case kPlaceRole:
            return PlaceOf(file(row));
        case kNameMarksRole: {
            const std::string_view name = table_->Name(member);
            return QVariant::fromValue(
                CharacterPositions(name, marks(row).name, DisplayText(name)));
        }
        case kDescriptionMarksRole: {
            const std::string_view description = table_->Description(member);
            return QVariant::fromValue(
                CharacterPositions(description, marks(row).description, DisplayText(description)));
        }
        case kFileRole:
            return file(row);
        default:
            return {};
    }
}

void GoToMemberDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    // The style paints the row's background and selection; the texts are drawn here.
    o.text.clear();
    const QWidget* widget = o.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Has to come before the texts, which its background would otherwise cover.
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);

    const bool selected = o.state & QStyle::State_Selected;
    const QPalette::ColorRole textRole = selected ? QPalette::HighlightedText : QPalette::Text;
    const QColor text = o.palette.color(textRole);
    QColor dimmed = text;
    dimmed.setAlphaF(0.55f);
    // On a selected row the marks keep the row's text colour and stand out by weight alone;
    // either way at the lightness that reads on the row.
    const QColor row = o.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor mark = ReadableOn(selected ? text : o.palette.color(QPalette::Link), row);

    const QFontMetrics metrics(o.font);
    const int margin = metrics.horizontalAdvance(QLatin1Char(' '));
    QRect area = o.rect.adjusted(margin, 0, -margin, 0);
    const QString place = index.data(GoToMemberModel::kPlaceRole).toString();
    // The place takes at most three tenths of the row: 180 pixels of 600.
    const int placeWidth = std::min(metrics.horizontalAdvance(place), area.width() * 3 / 10);
    const int nameWidth = metrics.horizontalAdvance(QLatin1Char('M')) * 13;

    painter->save();
    painter->setPen(text);
    const QRect nameRect(area.left(), area.top(), std::min(nameWidth, area.width()), area.height());
    DrawMarked(painter, nameRect, index.data(GoToMemberModel::kNameRole).toString(),
               index.data(GoToMemberModel::kNameMarksRole).value<QList<int>>(), o.font, mark);
    // The description gets what the other two columns leave. With an area of 600, a name of 104, a
    // place of 120 and margins of 8 that is 360; a very narrow row gives 0, not a negative width.
    const QRect descriptionRect(
        nameRect.right() + margin, area.top(),
        std::max(0, area.width() - nameRect.width() - placeWidth - 2 * margin), area.height());
    DrawMarked(painter, descriptionRect, index.data(GoToMemberModel::kDescriptionRole).toString(),
               index.data(GoToMemberModel::kDescriptionMarksRole).value<QList<int>>(), o.font,
               mark);
    painter->setPen(dimmed);
    const QRect placeRect(area.right() - placeWidth, area.top(), placeWidth, area.height());
    // Cut from the left, so a long place loses its section first and keeps the end of its group.
    painter->drawText(placeRect, Qt::AlignRight | Qt::AlignVCenter,
                      metrics.elidedText(place, Qt::ElideLeft, placeWidth));
    painter->restore();
}
