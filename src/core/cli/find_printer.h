#pragma once

#include <cstddef>
#include <cstdint>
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

class FindPrinter {
public:
    explicit FindPrinter(const FindPrintOptions& options);

    // Whether Match needs all the member's lines (for context lines).
    bool NeedsMemberLines() const { return context_ && !summaryOnly(); }
    // Whether the member's first match is all the printer uses (-l): the rest may be skipped.
    bool OneMatchPerMember() const { return options_.filesWithMatches; }
    // How many occurrences of a matching line Match looks at: all of them for colour.
    std::size_t OccurrencesWanted() const {
        return options_.color && !summaryOnly() ? SIZE_MAX : 0;
    }

    void BeginMember(std::string_view path);
    // A matching line: `line` counts from 1, `text` is its bytes, `occurrences` where it
    // matched (in order; as many as OccurrencesWanted()). `memberLines` are the member's lines
    // when NeedsMemberLines(), else unused (null will do).
    void Match(std::int64_t line, std::string_view text, std::span<const Occurrence> occurrences,
               const TextLines* memberLines, std::string& out);
    void EndMember(std::string& out);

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

    FindPrintOptions options_;
    bool context_ = false;
    std::string path_;
    std::int64_t matches_ = 0;      // in this member
    bool groupPrinted_ = false;     // any group, in any member: the next one gets "--"
    std::int64_t lastPrinted_ = 0;  // the member's last line printed, 0 before any
    std::int64_t afterUntil_ = 0;   // after-context is owed up to this line
    const TextLines* memberLines_ = nullptr;
};

}  // namespace tarnwick
