/*
 * Keeps the results in flat arrays and shows them as one list: a head row for each member, its
 * lines under it unless it is folded, then the problems. append copies a batch's records and keeps
 * its text as a chunk that they point into; rows are decoded when they are asked for.
 * visibleStart_ holds the row of each member's head, and place() and rowOf() use it to go between
 * rows and (member, match) pairs. Whatever changes the number of shown rows must therefore bring
 * visibleStart_ up to date between Qt's begin and end calls.
 */
#include "ui/search/find_all_model.h"

#include <QLocale>
#include <algorithm>
#include <string>
#include <vector>

#include "core/common/windows_1252.h"
#include "core/search/byte_search.h"
#include "core/viewer/tab_stops.h"
#include "ui/common/line_list_view.h"

namespace {

constexpr QChar kEllipsis(0x2026);
// Characters of a cut row shown before its first mark.
constexpr int kShownBefore = 24;

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Whether `bytes` is UTF-8 as the display decodes it (checked once per line, on the pass's
// thread, so that an excerpt decodes as the whole line would).
bool IsUtf8(std::string_view bytes) {
    return tarnwick::search_detail::IsValidUtf8(bytes);
}

// Bytes that are not UTF-8 become one UTF-16 unit each, which is what lets Units return the byte
// count for them.
QString Decode(std::string_view bytes, bool utf8) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (utf8) return QString::fromUtf8(bytes.data(), size);
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned char c : bytes)
        *out++ = QChar(static_cast<char16_t>(tarnwick::Windows1252ToUnicode(c)));
    return text;
}

// UTF-16 units of the first `bytes` bytes of an excerpt.
int Units(std::string_view text, std::size_t bytes, bool utf8) {
    if (!utf8) return static_cast<int>(bytes);
    int units = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A lead byte from 0xF0 starts a four-byte character, which takes a surrogate pair: "a",
        // "é" and an emoji are 7 bytes and 4 units.
        if (!IsContinuation(c)) units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

QString Number(std::int64_t n) {
    return QLocale(QLocale::English).toString(static_cast<qlonglong>(n));
}

// A match's line number is followed by ':', a context line's by '-', as grep -C prints them.
QString LineNumber(std::int64_t line, bool context) {
    return QStringLiteral("%1%2 ").arg(line + 1, 8).arg(QLatin1Char(context ? '-' : ':'));
}

// Expands the tabs of `shown`'s text after its first `prefix` units (the line number), drawn
// from `column`, and moves its marks with it.
void ExpandRowTabs(FindAllModel::Shown& shown, int prefix, long long column) {
    // A mark is a QPoint used as a pair: x is its start and y its length, both in UTF-16 units of
    // the text.
    if (!shown.text.contains(QLatin1Char('\t'))) return;
    const std::u16string_view body(reinterpret_cast<const char16_t*>(shown.text.utf16()) + prefix,
                                   static_cast<std::size_t>(shown.text.size() - prefix));
    std::vector<long long> columns;
    const std::u16string expanded =
        tarnwick::ExpandTabs(body, tarnwick::kDefaultTabWidth, column, &columns);
    for (QPoint& mark : shown.marks) {
        const auto x = static_cast<std::size_t>(std::max(0, mark.x() - prefix));
        // The last entry of `columns` serves as the end of the text. With a tab width of 8, column
        // 0 and prefix 10, the body "\tfoo" with a mark at (11, 3) has x 1 and end 4; these stand
        // at 8 and 11 after expansion, so the mark becomes (18, 3).
        const auto end = std::min(columns.size() - 1, x + static_cast<std::size_t>(mark.y()));
        mark = QPoint(prefix + static_cast<int>(columns[x]),
                      static_cast<int>(columns[end] - columns[x]));
    }
    shown.text = shown.text.left(prefix) +
                 QString::fromUtf16(expanded.data(), static_cast<qsizetype>(expanded.size()));
}

// A tip's text with the tabs after its first `prefix` characters (the line's own text) expanded,
// broken into lines of at most `width` characters, at a space where one comes near the end.
QString WrapTip(const QString& text, qsizetype prefix, int width) {
    // `prefix` must not be more than the text's length, or the size left over would wrap around.
    const std::u16string expanded = tarnwick::ExpandTabs(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()) + prefix,
                            static_cast<std::size_t>(text.size() - prefix)),
        tarnwick::kDefaultTabWidth);
    const QString flat =
        text.left(prefix) +
        QString::fromUtf16(expanded.data(), static_cast<qsizetype>(expanded.size()));
    QString out;
    qsizetype at = 0;
    while (flat.size() - at > width) {
        qsizetype cut = at + width;
        const qsizetype space = flat.lastIndexOf(QLatin1Char(' '), cut - 1);
        // With a width of 100, a space is taken from the 76th place after `at` on; an earlier one
        // would leave the line too short, so the text is cut at 100 in the middle of a word. The
        // space stays at the end of its line, and as `cut` is past `at` the loop ends.
        if (space > at + width * 3 / 4) cut = space + 1;
        out += flat.mid(at, cut - at);
        out += QLatin1Char('\n');
        at = cut;
    }
    return out + flat.mid(at);
}

// Whether a row's text decodes as UTF-8: known for a cut line, its excerpt's own for a whole
// one (`bytes`, the row's excerpt).
bool RowIsUtf8(const FindAllBatch::Match& m, std::string_view bytes) {
    return m.utf8Known ? m.utf8 : IsUtf8(bytes);
}

}  // namespace

FindAllModel::FindAllModel(QObject* parent) : QAbstractListModel(parent) {}
FindAllModel::~FindAllModel() = default;

// The number of rows the members take, which is also the row of the first problem.
std::int64_t FindAllModel::membersEnd() const {
    if (members_.empty()) return 0;
    return visibleStart_.back() + visibleRows(members_.back());
}

int FindAllModel::rowCount(const QModelIndex& parent) const {
    // The list is flat for Qt: a valid parent has no children, and the tree is told by the rows'
    // kinds.
    if (parent.isValid()) return 0;
    return static_cast<int>(membersEnd() + static_cast<std::int64_t>(problems_.size()));
}

FindAllModel::Place FindAllModel::place(int row) const {
    Place p;
    if (row < 0) return p;
    const std::int64_t r = row;
    const std::int64_t end = membersEnd();
    // Rows past the members are problems, numbered from 0 in `match` with member -1. A row past
    // those leaves the Place as it was constructed.
    if (r >= end) {
        const auto n = static_cast<std::size_t>(r - end);
        if (n < problems_.size()) {
            p.kind = problems_[n].kind;
            p.member = -1;
            p.match = static_cast<std::int64_t>(n);
        }
        return p;
    }
    // The last head at or above the row. With heads at 0, 4 and 5, row 2 gives member 0, match 1,
    // and row 4 gives member 1, match -1, its head. The first head is at row 0, so there is one to
    // step back to.
    const auto it = std::upper_bound(visibleStart_.begin(), visibleStart_.end(), r) - 1;
    p.member = it - visibleStart_.begin();
    p.match = r - *it - 1;
    if (p.match < 0) {
        p.kind = Kind::Member;
    } else {
        const Member& m = members_[static_cast<std::size_t>(p.member)];
        p.kind = matches_[m.firstMatch + static_cast<std::size_t>(p.match)].context ? Kind::Context
                                                                                    : Kind::Match;
    }
    return p;
}

std::int64_t FindAllModel::fileOf(int row) const {
    const Place p = place(row);
    if (p.member >= 0) return members_[static_cast<std::size_t>(p.member)].file;
    // For a problem's row, `match` is its index in problems_.
    if (p.match >= 0 && static_cast<std::size_t>(p.match) < problems_.size())
        return problems_[static_cast<std::size_t>(p.match)].file;
    return -1;
}

std::int64_t FindAllModel::lineOf(int row) const {
    const Place p = place(row);
    if ((p.kind != Kind::Match && p.kind != Kind::Context) || p.member < 0) return -1;
    const Member& m = members_[static_cast<std::size_t>(p.member)];
    return matches_[m.firstMatch + static_cast<std::size_t>(p.match)].line;
}

// Gives -1 for a line that has no row because its member is folded; the head keeps its row. A
// match of -1 gives the head itself: with the head at 4, match -1 is row 4 and match 2 is row 7.
int FindAllModel::rowOf(std::int64_t member, std::int64_t match) const {
    if (member < 0 || member >= memberCount()) return -1;
    const Member& m = members_[static_cast<std::size_t>(member)];
    if (match >= 0 && (m.folded || match >= m.matchCount)) return -1;
    return static_cast<int>(visibleStart_[static_cast<std::size_t>(member)] + 1 + match);
}

std::int64_t FindAllModel::keptMatches(std::int64_t member) const {
    if (member < 0 || member >= memberCount()) return 0;
    return members_[static_cast<std::size_t>(member)].matchCount;
}

std::string_view FindAllModel::chunkText(std::uint32_t chunk, std::uint32_t offset,
                                         std::uint32_t length) const {
    // The view points into the chunk's own string and must not be used after clear().
    return std::string_view(chunks_[chunk]).substr(offset, length);
}

QString FindAllModel::memberName(const Member& m) const {
    return Decode(chunkText(m.chunk, m.name, m.nameLength),
                  IsUtf8(chunkText(m.chunk, m.name, m.nameLength)));
}

// `from` and `to` are bytes of the excerpt and should lie between characters. The encoding is
// decided on the whole excerpt and not on the slice, so that a row reads the same however it is
// cut.
QString FindAllModel::excerptText(const FindAllBatch::Match& m, std::size_t from,
                                  std::size_t to) const {
    const std::string_view bytes = chunkText(m.chunk, m.offset, m.length);
    const bool utf8 = RowIsUtf8(m, bytes);
    QString text;
    if (m.cutBefore || from > 0) text += kEllipsis;
    text += Decode(bytes.substr(from, to - from), utf8);
    if (m.cutAfter || to < bytes.size()) text += kEllipsis;
    return text;
}

QString FindAllModel::memberHead(const Member& m) const {
    const std::string_view line = chunkText(m.chunk, m.filesLine, m.filesLineLength);
    QString counts = Number(m.occurrences) +
                     (m.occurrences == 1 ? QStringLiteral(" match") : QStringLiteral(" matches"));
    // The lines are named when they differ in number from the matches: 3 matches on 2 lines gives
    // "(3 matches on 2 lines)", 2 on 2 gives "(2 matches)".
    if (m.lines != m.occurrences)
        counts += QStringLiteral(" on %1 %2")
                      .arg(Number(m.lines),
                           m.lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    return Decode(line, IsUtf8(line)) + QStringLiteral("   (%1)").arg(counts);
}

// A `columns` of 0 or less turns off both the shift to the first mark and the cut at the end, and
// the whole excerpt is shown.
FindAllModel::Shown FindAllModel::shown(int row, int columns) const {
    Shown shown;
    const Place p = place(row);
    switch (p.kind) {
        case Kind::Member:
            if (p.member >= 0)
                shown.text = memberHead(members_[static_cast<std::size_t>(p.member)]);
            return shown;
        case Kind::Missing:
        case Kind::Unreadable:
            if (p.match >= 0) shown.text = problems_[static_cast<std::size_t>(p.match)].text;
            return shown;
        case Kind::Match:
        case Kind::Context:
            break;
    }
    const Member& member = members_[static_cast<std::size_t>(p.member)];
    const FindAllBatch::Match& m = matches_[member.firstMatch + static_cast<std::size_t>(p.match)];
    const std::string_view bytes = chunkText(m.chunk, m.offset, m.length);
    const bool utf8 = RowIsUtf8(m, bytes);
    const QString number = LineNumber(m.line, m.context);
    // What stands before the excerpt's text: the number, and the "…" if the line was cut on the
    // left.
    const int lead = static_cast<int>(number.size()) + (m.cutBefore ? 1 : 0);

    // Where the shown text starts: at the excerpt's start, or shortly before the first mark
    // when that would end past the row's width.
    std::size_t from = 0;
    if (columns > 0 && m.marks > 0) {
        const FindAllBatch::Mark& first = marks_[m.firstMark];
        const int end = lead + Units(bytes, first.start + first.length, utf8);
        // Worked through for a whole ASCII line with 40 columns and its first mark at 100, 5 long:
        // the mark would end at 10 + 105 = 115, so `from` goes back 24 characters to 76. The text
        // then starts at 11, after the number and a "…", and the mark covers 35 to 40, just inside
        // the row.
        if (end > columns) {
            std::size_t start = first.start;
            int back = 0;
            while (start > 0 && back < kShownBefore) {
                --start;
                // Continuation bytes are stepped over without being counted, so `from` ends up on
                // a character's first byte.
                if (!utf8 || !IsContinuation(static_cast<unsigned char>(bytes[start]))) ++back;
            }
            from = start;
        }
    }
    // No more than a row can hold is decoded, with room for the cut's mark.
    std::size_t to = bytes.size();
    if (columns > 0) {
        std::size_t units = 0;
        std::size_t limit = static_cast<std::size_t>(columns) + 2;
        std::size_t i = from;
        for (; i < bytes.size() && units < limit; ++i)
            if (!utf8 || !IsContinuation(static_cast<unsigned char>(bytes[i]))) ++units;
        // Takes the rest of the last character in, so that the slice does not end inside it.
        while (i < bytes.size() && utf8 && IsContinuation(static_cast<unsigned char>(bytes[i])))
            ++i;
        to = i;
    }
    shown.text = number + excerptText(m, from, to);
    // Computed again because the shift above may have added a "…" that `lead` did not count.
    const int base = static_cast<int>(number.size()) + ((m.cutBefore || from > 0) ? 1 : 0);
    const int fromUnits = Units(bytes, from, utf8);
    for (std::uint32_t k = 0; k < m.marks; ++k) {
        const FindAllBatch::Mark& mark = marks_[m.firstMark + k];
        if (mark.start + mark.length <= from) continue;
        // The marks are in the order of their starts, so none after this one can be in the slice.
        // Those cut by an edge of the slice are clipped to it below.
        if (mark.start >= to) break;
        const std::size_t s = std::max<std::size_t>(mark.start, from);
        const std::size_t e = std::min<std::size_t>(mark.start + mark.length, to);
        const int x = Units(bytes, s, utf8) - fromUnits;
        const int w = Units(bytes, e, utf8) - Units(bytes, s, utf8);
        shown.marks.append(QPoint(base + x, w));
    }
    // Tabs to the view window's stops, counted from the line's start where the excerpt starts
    // there; the marks move with the text they cover.
    long long startColumn = 0;
    // Tab stops depend on what stands before the slice. When the line itself was cut on the left,
    // that text is not held, and the columns are counted from 0.
    if (!m.cutBefore && from > 0) {
        const QString before = Decode(bytes.substr(0, from), utf8);
        startColumn = tarnwick::ColumnAfter(
            std::u16string_view(reinterpret_cast<const char16_t*>(before.utf16()),
                                static_cast<std::size_t>(before.size())),
            tarnwick::kDefaultTabWidth);
    }
    ExpandRowTabs(shown, base, startColumn);
    return shown;
}

QString FindAllModel::tip(int row) const {
    const Place p = place(row);
    if (p.kind != Kind::Match && p.kind != Kind::Context) return shown(row).text;
    // NAME:LINE: before the line's text, whose tabs are counted from its start.
    const qsizetype prefix =
        memberName(p.member).size() + 2 + QString::number(lineOf(p.member, p.match) + 1).size();
    return WrapTip(grepLine(p.member, p.match), prefix, kTipColumns);
}

// A null `path` stands for the member's name, while an empty one that is not null is used as it
// is. A negative `match` gives the name or path alone; any other must be below
// keptMatches(member).
QString FindAllModel::grepLine(std::int64_t member, std::int64_t match, const QString& path) const {
    if (member < 0 || member >= memberCount()) return {};
    const Member& m = members_[static_cast<std::size_t>(member)];
    QString line = path.isNull() ? memberName(m) : path;
    if (match < 0) return line;
    const FindAllBatch::Match& row = matches_[m.firstMatch + static_cast<std::size_t>(match)];
    const QLatin1Char separator(row.context ? '-' : ':');
    line += separator;
    line += QString::number(row.line + 1);
    line += separator;
    line += excerptText(row, 0, row.length);
    return line;
}

QString FindAllModel::grepLine(int row) const {
    const Place p = place(row);
    switch (p.kind) {
        case Kind::Member:
        case Kind::Match:
        case Kind::Context:
            return grepLine(p.member, p.match);
        default:
            return shown(row).text;
    }
}

// Goes to the next match in `direction`, from the last around to the first and back. Folding is
// ignored, so the result may have no row until its member is unfolded. When there is a single
// match, it is found again from itself.
FindAllModel::Place FindAllModel::NextResult(Place at, int direction) const {
    const std::int64_t members = memberCount();
    if (members == 0) return {};
    // The (member, line) to go to, as if every member were unfolded.
    std::int64_t member = at.member;
    std::int64_t match = at.match;
    // From a problem's row, or from nowhere, the search starts outside the members: forwards it
    // enters the first, backwards the last. A problem's `match` is an index of another kind and is
    // dropped.
    if (member < 0) {
        member = direction > 0 ? -1 : members;
        match = 0;
    }
    auto advance = [&] {
        if (direction > 0) {
            if (member >= 0 && match + 1 < keptMatches(member)) {
                ++match;
                return;
            }
            member = (member + 1) % members;
            match = 0;
        } else {
            if (member < members && match > 0) {
                // Brings a `match` past the kept lines back to the last of them.
                match = std::min(match, keptMatches(member)) - 1;
                return;
            }
            member = (member - 1 + members) % members;
            // This is -1 for a member without kept lines, which `skipped` then passes over.
            match = keptMatches(member) - 1;
        }
    };
    // Members without kept lines, and lines of context, are stepped over.
    std::int64_t rows = members;
    for (std::int64_t n = 0; n < members; ++n) rows += keptMatches(n);
    const auto skipped = [&] { return keptMatches(member) == 0 || isContext(member, match); };
    advance();
    for (std::int64_t tries = 0; skipped() && tries < rows; ++tries) advance();
    if (skipped()) return {};
    return {Kind::Match, member, match};
}

bool FindAllModel::isContext(std::int64_t member, std::int64_t match) const {
    // Out-of-range numbers are answered with false; NextResult relies on this for a match of -1.
    if (member < 0 || member >= memberCount() || match < 0 || match >= keptMatches(member))
        return false;
    const Member& m = members_[static_cast<std::size_t>(member)];
    return matches_[m.firstMatch + static_cast<std::size_t>(match)].context;
}

std::int64_t FindAllModel::lineOf(std::int64_t member, std::int64_t match) const {
    if (member < 0 || member >= memberCount() || match < 0 || match >= keptMatches(member))
        return -1;
    const Member& m = members_[static_cast<std::size_t>(member)];
    return matches_[m.firstMatch + static_cast<std::size_t>(match)].line;
}

std::string_view FindAllModel::filesLine(std::int64_t member) const {
    if (member < 0 || member >= memberCount()) return {};
    const Member& m = members_[static_cast<std::size_t>(member)];
    // A view into the model's own text, to be copied by a caller that keeps it past clear().
    return chunkText(m.chunk, m.filesLine, m.filesLineLength);
}

QString FindAllModel::problemText(std::int64_t n) const {
    // `n` counts the problems from 0, as place() gives it in `match`; it is not a row.
    if (n < 0 || static_cast<std::size_t>(n) >= problems_.size()) return {};
    return problems_[static_cast<std::size_t>(n)].text;
}

QString FindAllModel::memberName(std::int64_t member) const {
    if (member < 0 || member >= memberCount()) return {};
    return memberName(members_[static_cast<std::size_t>(member)]);
}

QVariant FindAllModel::data(const QModelIndex& index, int role) const {
    // A view may still ask for a row that has gone, and such an index gets an empty value.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return shown(row).text;
        case Qt::ToolTipRole:
            return tip(row);
        case kMarksRole: {
            QVariantList marks;
            for (const QPoint& mark : shown(row).marks) marks.append(mark);
            return marks;
        }
        case kKindRole:
            return static_cast<int>(kind(row));
        case kFoldedRole:
            return isFolded(row);
        case Qt::FontRole: {
            QFont font = LineListView::fixedPitchFont();
            // The heads are bold and so wider; the delegate takes its font from this role to
            // measure the text as it is drawn.
            if (kind(row) == Kind::Member) font.setBold(true);
            return font;
        }
        default:
            return {};
    }
}

void FindAllModel::clear() {
    beginResetModel();
    chunks_.clear();
    members_.clear();
    visibleStart_.clear();
    matches_.clear();
    marks_.clear();
    problems_.clear();
    occurrences_ = lines_ = missing_ = unreadable_ = 0;
    // Tells copies made earlier that their member numbers no longer apply.
    ++generation_;
    endResetModel();
}

void FindAllModel::append(FindAllBatch batch) {
    if (batch.empty()) return;
    // The places the batch's text and marks will get, read before anything is added.
    const auto chunk = static_cast<std::uint32_t>(chunks_.size());
    const auto markBase = static_cast<std::uint32_t>(marks_.size());
    // Every row a batch adds lies at the end of the members' rows, so that one insertion
    // covers the batch: the last member's further lines (unless it is folded), then new
    // members, unfolded, with their lines.
    std::int64_t added = 0;
    for (const FindAllBatch::Member& b : batch.members) {
        // Qt must be told the range before the rows exist, so they are counted first. This looks
        // at the last member as it is before the batch, so only the batch's first member may have
        // `continues` set. Continuing with 2 lines and then starting a member with 3 adds 2 + 1 +
        // 3 = 6 rows, or 4 if the continued one is folded.
        if (b.continues && !members_.empty())
            added += members_.back().folded ? 0 : b.rows;
        else
            added += 1 + b.rows;
    }
    // New rows go in above the problems, which move down. With 10 member rows and 6 added, the new
    // ones are 10 to 15.
    const std::int64_t at = membersEnd();
    if (added > 0) beginInsertRows({}, static_cast<int>(at), static_cast<int>(at + added - 1));
    std::size_t next = 0;  // the batch's next match
    int changedHead = -1;
    for (const FindAllBatch::Member& b : batch.members) {
        occurrences_ += b.occurrences;
        lines_ += b.lines;
        // With an empty model there is nothing to continue, and the member starts as a new one, as
        // it was counted above.
        if (b.continues && !members_.empty()) {
            changedHead = static_cast<int>(visibleStart_.back());
        } else {
            Member m{};
            m.file = b.file;
            // A member's matches lie side by side from here on. This holds because lines are added
            // to the last member alone.
            m.firstMatch = static_cast<std::uint32_t>(matches_.size());
            m.chunk = chunk;
            m.name = b.name;
            m.nameLength = b.nameLength;
            m.filesLine = b.filesLine;
            m.filesLineLength = b.filesLineLength;
            // Has to come before members_ grows: membersEnd() pairs the last start with the last
            // member, and the two must belong together.
            visibleStart_.push_back(membersEnd());
            members_.push_back(m);
        }
        Member& m = members_.back();
        m.occurrences += b.occurrences;
        m.lines += b.lines;
        for (std::uint32_t k = 0; k < b.rows; ++k) {
            FindAllBatch::Match match = batch.matches[next++];
            match.chunk = chunk;
            // The batch numbers its marks from 0; here they follow the ones the model has.
            match.firstMark += markBase;
            matches_.push_back(match);
        }
        m.matchCount += b.rows;
    }
    for (const FindAllBatch::Mark& mark : batch.marks) marks_.push_back(mark);
    // The text must be in place before endInsertRows, when the views may ask for the new rows.
    chunks_.push_back(std::move(batch.text));
    if (added > 0) endInsertRows();
    // A continued member's head shows its counts, which have changed even if it is folded and no
    // row was added.
    if (changedHead >= 0) emit dataChanged(index(changedHead), index(changedHead));
}

void FindAllModel::appendProblem(std::int64_t file, bool missing, const QString& text) {
    // A problem goes to the very end, after the members and the earlier problems.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    problems_.push_back({file, missing ? Kind::Missing : Kind::Unreadable, text});
    ++(missing ? missing_ : unreadable_);
    endInsertRows();
}

bool FindAllModel::isFolded(int row) const {
    const Place p = place(row);
    return p.kind == Kind::Member && p.member >= 0 &&
           members_[static_cast<std::size_t>(p.member)].folded;
}

void FindAllModel::restartVisible(std::size_t fromMember) {
    // Recomputes the heads' rows from `fromMember` on, trusting the one before it. Folding a first
    // member of 3 lines turns the starts 0, 4, 6 into 0, 1, 3.
    std::int64_t row =
        fromMember == 0 ? 0 : visibleStart_[fromMember - 1] + visibleRows(members_[fromMember - 1]);
    for (std::size_t n = fromMember; n < members_.size(); ++n) {
        visibleStart_[n] = row;
        row += visibleRows(members_[n]);
    }
}

void FindAllModel::setFolded(int row, bool folded) {
    // The row may be the head or any line under it; a problem's row is left alone.
    const Place p = place(row);
    if (p.member < 0) return;
    const auto n = static_cast<std::size_t>(p.member);
    Member& m = members_[n];
    if (m.folded == folded) return;
    const int head = static_cast<int>(visibleStart_[n]);
    // Qt does not take an empty range, so a member without lines just has its flag set. Lines that
    // arrive for it later stay hidden while it is folded.
    if (m.matchCount > 0) {
        const int last = head + static_cast<int>(m.matchCount);
        if (folded)
            beginRemoveRows({}, head + 1, last);
        else
            beginInsertRows({}, head + 1, last);
        m.folded = folded;
        // The member's own head stays where it is; the ones after it move.
        restartVisible(n + 1);
        if (folded)
            endRemoveRows();
        else
            endInsertRows();
    } else {
        m.folded = folded;
    }
    // The head's arrow is drawn from its folded state, so it has to be painted again.
    emit dataChanged(index(head), index(head));
}

void FindAllModel::setAllFolded(bool folded) {
    // One reset in place of a removal or insertion for each member. The views lose their current
    // row and selection with it, so a caller that wants them back must keep them as (member,
    // match). The generation stays, and copies made before still give their text.
    beginResetModel();
    for (Member& m : members_) m.folded = folded;
    restartVisible(0);
    endResetModel();
}
