#pragma once

// The results of Find all as rows for a list view: a row per member with matches (foldable,
// with its counts), a row per matching line under it, and after them a row per listed member
// that is missing or cannot be read. A matching line is kept as a bounded excerpt around its
// first occurrence, in chunks of text that arrive a batch at a time from the pass: no row owns
// a string, and no paint, tip or copy decodes more than an excerpt.

#include <QAbstractListModel>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QItemSelection;
class QMimeData;

// What the pass hands to the window in one go: matching lines with their text, grouped into
// the members they belong to. The first member may continue the last one the model holds (a
// member whose matches arrive over several batches).
struct FindAllBatch {
    struct Member {
        std::int64_t file = 0;  // its Files line
        std::int64_t occurrences = 0;
        std::int64_t lines = 0;  // matching lines, kept or not
        std::uint32_t rows = 0;  // its matching lines in this batch's `matches`
        std::uint32_t name = 0;  // its name in `text`: offset, length
        std::uint32_t nameLength = 0;
        std::uint32_t filesLine = 0;  // its Files line in `text`
        std::uint32_t filesLineLength = 0;
        bool continues = false;  // more of the model's last member
    };
    struct Match {
        std::int64_t line = 0;     // from 0
        std::uint32_t chunk = 0;   // set by the model
        std::uint32_t offset = 0;  // the excerpt in its chunk
        std::uint32_t length = 0;
        std::uint32_t firstMark = 0;  // into `marks`
        std::uint32_t marks = 0;
        bool cutBefore = false;  // the line goes on before / after the excerpt
        bool cutAfter = false;
        bool utf8 = true;  // the line decodes as UTF-8 (else as Windows-1252)
    };
    struct Mark {
        std::uint32_t start;  // bytes in the excerpt
        std::uint32_t length;
    };

    std::string text;
    std::vector<Member> members;
    std::vector<Match> matches;
    std::vector<Mark> marks;

    bool empty() const { return members.empty(); }
    // Takes `more`'s members and lines after this batch's own (its first member continuing
    // this one's last when it says so).
    void append(FindAllBatch&& more);

    // Bytes of a line kept around its first occurrence, and how many of them come before it.
    static constexpr std::size_t kKeptBytes = 1024;
    static constexpr std::size_t kKeptBefore = 256;
    // Marks kept per line: more than a row shows.
    static constexpr std::uint32_t kMostMarks = 256;

    // Starts a member's rows (or goes on with it, when it is the model's last member).
    void beginMember(std::int64_t file, std::string_view name, std::string_view filesLine,
                     bool continues);
    // Adds a matching line of the current member, keeping an excerpt around `occurrences`
    // (byte ranges in `line`, in order; the first is the one the excerpt is placed by).
    // `keep` false counts the line without a row.
    template <typename Occurrences>
    void addMatch(std::int64_t line, std::string_view text, const Occurrences& occurrences,
                  bool keep) {
        Member& member = members.back();
        ++member.lines;
        member.occurrences += static_cast<std::int64_t>(std::size(occurrences));
        if (!keep) return;
        const std::size_t first = std::empty(occurrences) ? 0 : std::begin(occurrences)->start;
        const std::size_t from = addExcerpt(line, text, first);
        const std::size_t to = from + matches.back().length;
        for (const auto& o : occurrences) {
            if (o.start >= to || matches.back().marks >= kMostMarks) break;
            const std::size_t start = std::max<std::size_t>(o.start, from);
            const std::size_t end = std::min<std::size_t>(o.start + o.length, to);
            if (end <= start) continue;
            marks.push_back({static_cast<std::uint32_t>(start - from),
                             static_cast<std::uint32_t>(end - start)});
            ++matches.back().marks;
        }
    }

private:
    // Keeps the excerpt of `text` around byte `first` as a new match row; where it starts.
    std::size_t addExcerpt(std::int64_t line, std::string_view text, std::size_t first);
};

// A growing array that never moves what it holds: it adds fixed blocks instead of reallocating,
// so that a million rows arriving costs the window no copy of the rows before them.
template <typename T>
class FindAllChunked {
public:
    static constexpr std::size_t kBlock = 1 << 16;
    std::size_t size() const { return size_; }
    const T& operator[](std::size_t n) const { return blocks_[n / kBlock][n % kBlock]; }
    void push_back(const T& value) {
        if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<T[]>(kBlock));
        blocks_[size_ / kBlock][size_ % kBlock] = value;
        ++size_;
    }
    void clear() {
        blocks_.clear();
        size_ = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

class FindAllModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind : std::uint8_t { Member, Match, Missing, Unreadable };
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
    // Matching lines kept as rows for a member.
    std::int64_t keptMatches(std::int64_t member) const;

    // The text of a row as painted: a match row's line number and its excerpt, cut with "…"
    // where its line goes on, and its marks in characters of that text. With `columns` above
    // 0 a row whose first mark would end past that many characters starts shortly before it.
    struct Shown {
        QString text;
        QList<QPoint> marks;
    };
    Shown shown(int row, int columns = 0) const;
    // The line as far as it is kept, for a tip.
    QString tip(int row) const;
    // The row as grep prints it: "NAME:LINE:TEXT", a member row as "NAME".
    QString grepLine(int row) const;

    // Folding: a member's matching lines show under it or not.
    bool isFolded(int row) const;
    void setFolded(int row, bool folded);
    void setAllFolded(bool folded);

    // The copy of the selected rows (or all rows), built when it is first asked for; it gives
    // nothing once the model has been cleared.
    QMimeData* copyOf(const QItemSelection& selection) const;
    QMimeData* copyOfAll() const;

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
    friend class FindAllCopy;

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

// Paints a row as FindAllModel::shown gives it: every occurrence marked, readable on a
// selected row too, a member row with its fold arrow; the text is cut to the row's width
// around the first mark.
class FindAllDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // What paint draws for `index` in `option`'s rectangle.
    static FindAllModel::Shown paintedText(const QStyleOptionViewItem& option,
                                           const QModelIndex& index);
    // The width of the fold arrow at a member row's left.
    static int arrowWidth(const QFont& font);
};
