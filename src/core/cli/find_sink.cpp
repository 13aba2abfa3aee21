#include "core/cli/find_sink.h"

#include <new>
#include <optional>
#include <utility>

#include "core/cli/shell_path.h"

namespace tarnwick {

// The member's lines around its latest match, walked to from that match (before it) or from the
// last line given (after it): a context line costs its own bytes, never a split of the member.
class FindPrintSink::Around final : public MemberContext {
public:
    explicit Around(const SearchedFile& content) : content_(content) {}

    // The match on line `line` (from 1), whose bytes start at `start` in the text.
    void Anchor(std::int64_t line, std::size_t start) {
        anchor_ = {line, start};
        if (!cursor_) cursor_ = anchor_;
    }

    std::optional<std::string_view> Line(std::int64_t n) override {
        // From the nearer of the line last given and the match.
        const auto distance = [n](const Place& place) {
            return place.line < n ? n - place.line : place.line - n;
        };
        Place from = distance(*cursor_) < distance(anchor_) ? *cursor_ : anchor_;
        while (from.line < n) {
            const std::optional<std::size_t> next = content_.LineStartAfter(from.start);
            if (!next) return std::nullopt;
            from = {from.line + 1, *next};
        }
        while (from.line > n) {
            const std::optional<std::size_t> before = content_.LineStartBefore(from.start);
            if (!before) return std::nullopt;
            from = {from.line - 1, *before};
        }
        cursor_ = from;
        return content_.LineFrom(from.start);
    }

private:
    struct Place {
        std::int64_t line = 1;
        std::size_t start = 0;
    };
    const SearchedFile& content_;
    Place anchor_;
    std::optional<Place> cursor_;
};

FindPrintSink::FindPrintSink(FindPrinter& printer, std::string indexArgument, Write write,
                             NotSearched notSearched)
    : printer_(printer),
      indexArgument_(std::move(indexArgument)),
      write_(std::move(write)),
      notSearched_(std::move(notSearched)) {
    // A long piece of a line is written as it stands in the member.
    printer_.SetLongPiece([this](std::string& out, std::string_view piece) {
        if (!out.empty() && !writeFailed_) writeFailed_ = !write_(out);
        out.clear();
        if (!writeFailed_) writeFailed_ = !write_(piece);
    });
}

FindPrintSink::~FindPrintSink() {
    printer_.SetLongPiece(nullptr);
}

bool FindPrintSink::Flush() {
    // After one failed write the callback is not called again; later text is dropped and each
    // Flush returns false.
    if (!out_.empty() && !writeFailed_) writeFailed_ = !write_(out_);
    out_.clear();
    return !writeFailed_;
}

bool FindPrintSink::Skipped(const MemberInfo& member) {
    if (!Flush()) return false;
    notSearched_(member, nullptr, false);
    return true;
}

bool FindPrintSink::ReadFailed(const MemberInfo& member, std::string_view error) {
    if (!Flush()) return false;
    notSearched_(member, &error, false);
    return true;
}

bool FindPrintSink::BeginMember(const MemberInfo& member, const SearchedFile& content) {
    name_ = member.name;
    member_ = member;
    memberName_.assign(member.name);
    content_ = &content;
    begun_ = false;
    return true;
}

bool FindPrintSink::PrintMatch(const LineMatch& match) {
    if (!begun_) {
        begun_ = true;
        anyMatch_ = true;
        printer_.BeginMember(ShellPath(indexArgument_, name_));
        around_.reset();
        if (printer_.NeedsMemberLines()) around_ = std::make_unique<Around>(*content_);
    }
    if (around_)
        around_->Anchor(match.line + 1,
                        static_cast<std::size_t>(match.text.data() - content_->Text().data()));
    printer_.Match(match.line + 1, match.text, match.occurrences, around_.get(), out_);
    if (out_.size() >= kWriteAt && !Flush()) return false;
    return !printer_.OneMatchPerMember() && !writeFailed_;
}

bool FindPrintSink::Match(const LineMatch& match) {
    try {
        return PrintMatch(match);
    } catch (const std::bad_alloc&) {
        // What was printed of the member stands; the rest of it is not searched, and it is said.
        out_.clear();
        out_.shrink_to_fit();
        begun_ = false;
        around_.reset();
        notSearched_(member_, nullptr, true);
        return false;
    }
}

bool FindPrintSink::EndMember(const MemberInfo&, SearchedFile&, std::int64_t matches) {
    // A pass that only counts calls no Match: the count comes here.
    if (!begun_ && printer_.CountsOnly() && matches > 0) {
        anyMatch_ = true;
        printer_.PrintCount(ShellPath(indexArgument_, name_), matches, out_);
        return Flush();
    }
    if (!begun_) return !writeFailed_;
    printer_.EndMember(out_);
    begun_ = false;
    around_.reset();
    return Flush();
}

}  // namespace tarnwick
