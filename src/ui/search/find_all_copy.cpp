/*
 * Turns selected rows into spans of members' lines and puts them on the clipboard as text made on
 * demand. The spans name members and matches rather than view rows, so folding or unfolding after
 * the copy does not shift them. The text is built from the live model at the first request, and
 * the generation taken at construction tells whether the model still holds the same results.
 */
#include "ui/search/find_all_copy.h"

#include <QItemSelection>
#include <QMimeData>
#include <QPointer>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/common/display_text.h"
#include "ui/search/find_all_model.h"

namespace {

// A run of one member's rows: its rows first..last under its head, -1 for the head itself.
struct Span {
    // Both ends are included: first -1, last 1 is the head with its first two lines, and first 0,
    // last -1 is empty.
    std::int64_t member;
    std::int64_t first;
    std::int64_t last;
};

// The text of a copy, made from the model when a program first asks for it.
class FindAllCopy : public QMimeData {
public:
    FindAllCopy(const FindAllModel& model, std::vector<Span> spans, tarnwick::IndexLocation index,
                bool groups)
        : model_(&model),
          generation_(model.generation()),
          spans_(std::move(spans)),
          index_(std::move(index)),
          groups_(groups) {}

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& mime) const override {
        return mime == QLatin1String("text/plain");
    }

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override {
        if (!hasFormat(mime)) return {};
        // Made once and then kept, even when it came out empty, so a later request gives the same
        // text after the model has changed.
        if (!made_) {
            made_ = true;
            text_ = make();
        }
        if (type.id() == QMetaType::QByteArray) return text_.toUtf8();
        return text_;
    }

private:
    QString path(std::int64_t member) const {
        // Resolved on a copy, so that index_ stays the index's own location for the next member.
        tarnwick::IndexLocation where = index_;
        where.ResolveMemberPath(model_->filesLine(member));
        return DisplayText(where.IndexPath);
    }
    QString make() const {
        // clear() raises the generation, after which the spans' member numbers would mean other
        // results; the pointer is null once the model is destroyed.
        if (!model_ || model_->generation() != generation_) return {};
        QString out;
        std::int64_t lastMember = -1;
        std::int64_t lastLine = -1;
        for (const Span& span : spans_) {
            const QString name = path(span.member);
            for (std::int64_t k = std::max<std::int64_t>(span.first, 0); k <= span.last; ++k) {
                const std::int64_t line = model_->lineOf(span.member, k);
                if (groups_ && lastMember >= 0 &&
                    (span.member != lastMember || line != lastLine + 1))
                    out += QStringLiteral("--\n");
                out += model_->grepLine(span.member, k, name);
                out += QLatin1Char('\n');
                lastMember = span.member;
                lastLine = line;
            }
        }
        // A single copied line is enough to leave the selected heads' paths out.
        if (!out.isEmpty()) return out;
        // Member rows alone: their paths.
        for (const Span& span : spans_) {
            if (span.first >= 0) continue;
            out += path(span.member);
            out += QLatin1Char('\n');
        }
        return out;
    }

    QPointer<const FindAllModel> model_;
    std::uint64_t generation_;
    std::vector<Span> spans_;
    tarnwick::IndexLocation index_;
    bool groups_;
    mutable bool made_ = false;
    mutable QString text_;
};

}  // namespace

QMimeData* FindAllCopyOf(const FindAllModel& model, const QItemSelection& selection,
                         const tarnwick::IndexLocation& index, bool groups) {
    // The selected rows, in row order, as spans of members' rows.
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& range : selection)
        ranges.emplace_back(range.top(), range.bottom());
    // Sorted by top row, so that `done` can drop what overlapping ranges share: after 3..8, a
    // range 5..10 starts at 9.
    std::sort(ranges.begin(), ranges.end());
    std::vector<Span> spans;
    int done = -1;  // the last row taken
    for (auto [top, bottom] : ranges) {
        top = std::max(top, done + 1);
        for (int row = top; row <= bottom;) {
            const FindAllModel::Place p = model.place(row);
            if (p.member < 0) {  // a missing or unreadable member: not copied
                done = row++;
                continue;
            }
            const int head = model.rowOf(p.member);
            const std::int64_t shown = model.isFolded(head) ? 0 : model.keptMatches(p.member);
            // With the head at row 10 and three lines shown, a selection of 11..20 ends here at 13
            // and gives the span 0..2; the loop goes on at 14 with the next member. A folded head
            // ends at itself and brings none of its lines.
            const std::int64_t last = std::min<std::int64_t>(bottom, head + shown);
            spans.push_back({p.member, p.match, last - head - 1});
            done = static_cast<int>(last);
            row = done + 1;
        }
    }
    return new FindAllCopy(model, std::move(spans), index, groups);
}

QMimeData* FindAllCopyOfAll(const FindAllModel& model, const tarnwick::IndexLocation& index,
                            bool groups) {
    std::vector<Span> spans;
    spans.reserve(static_cast<std::size_t>(model.memberCount()));
    // Folded members' lines are included, as keptMatches does not look at folding. A member with
    // no kept line gives an empty span.
    for (std::int64_t n = 0; n < model.memberCount(); ++n)
        spans.push_back({n, 0, model.keptMatches(n) - 1});
    return new FindAllCopy(model, std::move(spans), index, groups);
}
