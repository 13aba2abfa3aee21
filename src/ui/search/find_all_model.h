#pragma once

// The results of Find all as rows for a list view: a row per member with matches (foldable,
// with its counts), a row per matching line under it, and after them a row per listed member
// that is missing or cannot be read. A matching line is kept as a bounded excerpt around its
// first occurrence, in chunks of text that arrive a batch at a time from the pass: no row owns
// a string, and no paint, tip or copy decodes more than an excerpt.

#include <QAbstractListModel>
#include <QList>
#include <QPoint>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/search/find_all_batch.h"

class FindAllModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind : std::uint8_t { Member, Match, Context, Missing, Unreadable };
    static constexpr int kMarksRole = Qt::UserRole + 1;   // QList<QPoint>: (start, length)
    static constexpr int kKindRole = Qt::UserRole + 2;    // int(Kind)
    static constexpr int kFoldedRole = Qt::UserRole + 3;  // bool, member rows

    explicit FindAllModel(QObject* parent = nullptr);
    ~FindAllModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void clear();
    void append(FindAllBatch batch);
    // A listed member that was not searched: missing, or there and not readable.
    void appendProblem(std::int64_t file, bool missing, const QString& text);

    // What a row is. `match` is the member's matching line from 0, -1 on its own row.
    struct Place {
        Kind kind = Kind::Member;
        std::int64_t member = -1;  // index among the members with matches
        std::int64_t match = -1;
    };
    Place place(int row) const;
    Kind kind(int row) const { return place(row).kind; }
    // The Files line of a member, match or problem row; -1 for none.
    std::int64_t fileOf(int row) const;
    // A match row's line number, from 0; -1 for other rows.
    std::int64_t lineOf(int row) const;
    // The row that shows a member's head or one of its matches; -1 when folded away.
    int rowOf(std::int64_t member, std::int64_t match = -1) const;
    std::int64_t memberCount() const { return static_cast<std::int64_t>(members_.size()); }
    // Rows kept under a member: its matching lines and their context.
    std::int64_t keptMatches(std::int64_t member) const;

    // The text of a row as painted: a match row's line number and its excerpt, cut with "…"
    // where its line goes on, and its marks in characters of that text. With `columns` above
    // 0 a row whose first mark would end past that many characters starts shortly before it.
    struct Shown {
        QString text;
        QList<QPoint> marks;
    };
    Shown shown(int row, int columns = 0) const;
    // A tip's lines are at most this wide.
    static constexpr int kTipColumns = 100;
    // The line as far as it is kept (1 KB), for a tip: tabs expanded, wrapped at kTipColumns.
    QString tip(int row) const;
    // The row as grep prints it: "NAME:LINE:TEXT", a member row as "NAME".
    QString grepLine(int row) const;
    // Member `member`'s matching line `match` (its own row for -1) so, named by `path` when
    // one is given: the one place these lines are made.
    QString grepLine(std::int64_t member, std::int64_t match, const QString& path = {}) const;
    QString memberName(std::int64_t member) const;
    // The next (+1) or previous (-1) matching line after `at`, wrapping round, as if every
    // member were unfolded; lines of context are stepped over. Member -1: none.
    Place NextResult(Place at, int direction) const;
    // A member's row k (from 0, under its head): a line of context, not a match; its line.
    bool isContext(std::int64_t member, std::int64_t match) const;
    std::int64_t lineOf(std::int64_t member, std::int64_t match) const;
    // A member's Files line, as the index has it.
    std::string_view filesLine(std::int64_t member) const;
    // The text of the n-th missing or unreadable member's row.
    QString problemText(std::int64_t n) const;
    std::int64_t problemCount() const { return static_cast<std::int64_t>(problems_.size()); }

    // Folding: a member's matching lines show under it or not.
    bool isFolded(int row) const;
    void setFolded(int row, bool folded);
    void setAllFolded(bool folded);

    // Counted over the whole pass, kept rows or not.
    std::int64_t occurrences() const { return occurrences_; }
    std::int64_t lines() const { return lines_; }
    std::int64_t missing() const { return missing_; }
    std::int64_t unreadable() const { return unreadable_; }
    std::uint64_t generation() const { return generation_; }

private:
    struct Member {
        std::int64_t file;
        std::int64_t occurrences;
        std::int64_t lines;
        std::uint32_t firstMatch;  // into matches_
        std::uint32_t matchCount;
        std::uint32_t chunk;
        std::uint32_t name, nameLength, filesLine, filesLineLength;
        bool folded = false;
    };
    struct Problem {
        std::int64_t file;
        Kind kind;
        QString text;
    };

    std::string_view chunkText(std::uint32_t chunk, std::uint32_t offset,
                               std::uint32_t length) const;
    QString memberName(const Member& m) const;
    QString excerptText(const FindAllBatch::Match& m, std::size_t from, std::size_t to) const;
    std::int64_t visibleRows(const Member& m) const { return 1 + (m.folded ? 0 : m.matchCount); }
    void restartVisible(std::size_t fromMember);
    std::int64_t membersEnd() const;
    QString memberHead(const Member& m) const;

    std::vector<std::string> chunks_;
    std::vector<Member> members_;
    std::vector<std::int64_t> visibleStart_;  // the row of each member's head
    FindAllChunked<FindAllBatch::Match> matches_;
    FindAllChunked<FindAllBatch::Mark> marks_;
    std::vector<Problem> problems_;
    std::int64_t occurrences_ = 0;
    std::int64_t lines_ = 0;
    std::int64_t missing_ = 0;
    std::int64_t unreadable_ = 0;
    std::uint64_t generation_ = 0;
};
