#include "ui/search/find_all_copy.h"

#include <QItemSelection>
#include <QMimeData>
#include <QPointer>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/search/find_all_model.h"

namespace {

// A run of one member's rows: its matching lines first..last, -1 for its own row.
struct Span {
    std::int64_t member;
    std::int64_t first;
    std::int64_t last;
};

// The text of a copy, made from the model when a program first asks for it.
class FindAllCopy : public QMimeData {
public:
    FindAllCopy(const FindAllModel& model, std::vector<Span> spans,
                std::vector<std::int64_t> problems)
        : model_(&model),
          generation_(model.generation()),
          spans_(std::move(spans)),
          problems_(std::move(problems)) {}

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& mime) const override {
        return mime == QLatin1String("text/plain");
    }

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override {
        if (!hasFormat(mime)) return {};
        if (!made_) {
            made_ = true;
            text_ = make();
        }
        if (type.id() == QMetaType::QByteArray) return text_.toUtf8();
        return text_;
    }

private:
    QString make() const {
        if (!model_ || model_->generation() != generation_) return {};
        QString out;
        for (const Span& span : spans_) {
            for (std::int64_t k = span.first; k <= span.last; ++k) {
                out += model_->grepLine(span.member, k);
                out += QLatin1Char('\n');
            }
        }
        for (std::int64_t p : problems_) {
            out += model_->problemText(p);
            out += QLatin1Char('\n');
        }
        return out;
    }

    QPointer<const FindAllModel> model_;
    std::uint64_t generation_;
    std::vector<Span> spans_;
    std::vector<std::int64_t> problems_;
    mutable bool made_ = false;
    mutable QString text_;
};

}  // namespace

QMimeData* FindAllCopyOf(const FindAllModel& model, const QItemSelection& selection) {
    // The selected rows, in row order, as spans of members' rows.
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& range : selection)
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    std::vector<Span> spans;
    std::vector<std::int64_t> problems;
    int done = -1;  // the last row taken
    for (auto [top, bottom] : ranges) {
        top = std::max(top, done + 1);
        for (int row = top; row <= bottom;) {
            const FindAllModel::Place p = model.place(row);
            if (p.member < 0) {
                if (p.match >= 0) problems.push_back(p.match);
                done = row++;
                continue;
            }
            const int head = model.rowOf(p.member);
            const std::int64_t shown = model.isFolded(head) ? 0 : model.keptMatches(p.member);
            const std::int64_t last = std::min<std::int64_t>(bottom, head + shown);
            spans.push_back({p.member, p.match, last - head - 1});
            done = static_cast<int>(last);
            row = done + 1;
        }
    }
    return new FindAllCopy(model, std::move(spans), std::move(problems));
}

QMimeData* FindAllCopyOfAll(const FindAllModel& model) {
    std::vector<Span> spans;
    spans.reserve(static_cast<std::size_t>(model.memberCount()));
    for (std::int64_t n = 0; n < model.memberCount(); ++n)
        spans.push_back({n, -1, model.keptMatches(n) - 1});
    std::vector<std::int64_t> problems;
    for (std::int64_t n = 0; n < model.problemCount(); ++n) problems.push_back(n);
    return new FindAllCopy(model, std::move(spans), std::move(problems));
}
