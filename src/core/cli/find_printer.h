#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <span>
#include "core/common/text_lines.h"

#include "core/search/matcher.h"

namespace tarnwick {

struct FindPrintOptions {
    bool count = false;             // PATH:N once per member with a match
    bool filesWithMatches = false;  // PATH once per member with a match (over count)
    bool nullAfterPath = false;     // NUL instead of the ':' after a path (-l: of the LF)
    bool color = false;             // grep's default colours
    bool context = false;           // context output, "--" between groups, even with 0 lines
    std::size_t before = 0;         // context lines before a match (any size: at most all)
    std::size_t after = 0;          // and after it
    bool escapeNames = false;       // paths escaped as messages are (output to a terminal)
};

// The printer of `tarnwick-ndx find`: what one search pass found, written grep's way. It
// only formats; the caller runs the search and writes `out` where it likes.
//   plain        "sample/QSORT3.C:4:    int pivot;"
//   context      "sample/QSORT3.C-3-{" before, "--" between groups that do not meet
//   count        "sample/QSORT3.C:2"
//   colour       ESC[35mESC[K path ESC[mESC[K, separators 36, line numbers 32, matches 01;31
// Members are given in search order: BeginMember, its matching lines in line order, then
// EndMember.
// Whether find's output is coloured: always and never as asked; auto only on a terminal, and
// not when NO_COLOR is set to anything but the empty string.
bool UseColor(bool always, bool never, bool outputIsTerminal, const char* noColorVariable);

// The lines of the member being printed, for context output: the searcher's own text, so a
// member is never split or copied to print a line either side of a match.
class MemberContext {
public:
    virtual ~MemberContext() = default;
    // Line n (from 1), or none past the member's last line.
    virtual std::optional<std::string_view> Line(std::int64_t n) = 0;
};

// A member's lines already split (tests, and callers that hold them).
class TextLinesContext final : public MemberContext {
public:
    explicit TextLinesContext(const TextLines& lines) : lines_(lines) {}
    std::optional<std::string_view> Line(std::int64_t n) override {
        if (n < 1 || static_cast<std::size_t>(n) > lines_.size()) return std::nullopt;
        return lines_[static_cast<std::size_t>(n - 1)];
    }

private:
    const TextLines& lines_;
};

class FindPrinter {
public:
    explicit FindPrinter(const FindPrintOptions& options);

    // Whether Match needs the member's lines around its matches (for context lines).
    bool NeedsMemberLines() const { return context_ && !summaryOnly(); }
    // Whether a member's count is all the printer uses (-c): PrintCount instead of Match.
    bool CountsOnly() const { return options_.count && !options_.filesWithMatches; }
    // A member's count, as BeginMember, `matches` calls of Match and EndMember print it.
    void PrintCount(std::string_view path, std::int64_t matches, std::string& out);
    // Whether the member's first match is all the printer uses (-l): the rest may be skipped.
    bool OneMatchPerMember() const { return options_.filesWithMatches; }
    // How many occurrences of a matching line Match looks at: all of them for colour.
    std::size_t OccurrencesWanted() const {
        return options_.color && !summaryOnly() ? SIZE_MAX : 0;
    }

    void BeginMember(std::string_view path);
    // A matching line: `line` counts from 1, `text` is its bytes, `occurrences` where it
    // matched (in order; as many as OccurrencesWanted()). `context` gives the member's lines
    // when NeedsMemberLines(), else unused (null will do); it must last until EndMember.
    void Match(std::int64_t line, std::string_view text, std::span<const Occurrence> occurrences,
               MemberContext* context, std::string& out);
    void EndMember(std::string& out);

    // Where a piece of a line of at least kLongPiece bytes goes instead of being appended to
    // `out`: the caller writes out what `out` holds, then the piece itself, so that a line of a
    // gigabyte is printed from the member's bytes and never copied. None: appended.
    static constexpr std::size_t kLongPiece = std::size_t{1} << 16;
    using LongPiece = std::function<void(std::string& out, std::string_view piece)>;
    void SetLongPiece(LongPiece longPiece) { longPiece_ = std::move(longPiece); }

private:
    bool summaryOnly() const { return options_.count || options_.filesWithMatches; }
    void Path(std::string& out) const;
    void Separator(char separator, std::string& out) const;
    void LineNumber(std::int64_t line, std::string& out) const;
    void Line(std::int64_t line, char separator, std::string_view text,
              std::span<const Occurrence> occurrences, std::string& out) const;
    void Highlighted(std::string_view text, std::span<const Occurrence> occurrences,
                     std::string& out) const;
    void ContextUpTo(std::int64_t last, std::string& out);
    void Append(std::string_view piece, std::string& out) const;

    FindPrintOptions options_;
    bool context_ = false;
    std::string path_;
    std::int64_t matches_ = 0;      // in this member
    bool groupPrinted_ = false;     // any group, in any member: the next one gets "--"
    std::int64_t lastPrinted_ = 0;  // the member's last line printed, 0 before any
    std::int64_t afterUntil_ = 0;   // after-context is owed up to this line
    MemberContext* contextLines_ = nullptr;
    LongPiece longPiece_;
};

}  // namespace tarnwick
