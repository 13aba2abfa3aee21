#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/search/matcher.h"
#include "core/search/search_pattern.h"

namespace re2 {
class RE2;
}

namespace tarnwick {

class MultiLiteral;

// What a regex search looks for: one or more patterns (a line matches when any of them does),
// how they are written, and the dialog's two options.
struct RegexSource {
    std::vector<std::string> patterns;
    SearchOptions options;
    // True: the text is typed (UTF-8, as Qt and a terminal give it) and each line is searched
    // in the form it is shown in, as the fixed-text search does: a valid UTF-8 line for the
    // pattern as typed, any other line for its Windows-1252 form (a pattern with a character
    // that Windows-1252 lacks never matches such a line). A pattern that is not valid UTF-8,
    // or typed false, is bytes for every line (RE2's Latin-1 mode: one byte, one character).
    bool typed = true;
    // True: each pattern is fixed text, matched as FindInLine matches it (grep -F with several
    // -e): the regex engine is only the way to look for several texts at once.
    bool literal = false;
    // Look for candidate lines by the literals every match holds, where there are any
    // (benchmarks and the equivalence tests turn it off to compare).
    bool prefilter = true;
};

// A compiled regular-expression search (RE2 syntax: linear time in the line whatever the
// pattern, no backtracking). Its rules follow the fixed-text search's where they can:
//   match case off:  the 26 ASCII letters match either case and nothing else folds
//                    ("[a-c]x" matches "BX"; "é" does not match "É")
//   whole word:      an occurrence is accepted only when the byte before it and the byte after
//                    it are not ASCII letters or digits; any occurrence may be the accepted one
//                    ("max" finds the second max in "imax max"; "m[a-z]*" matches "a max")
//   empty matches:   a pattern that matches the empty string ("", "a*") matches every line,
//                    the empty one too, as grep -E's does
// Compiled once, it is read by many threads at once.
class RegexPattern final : public LineMatcher {
public:
    // As ripgrep's limit: deeper patterns are not written by hand, and RE2's time and stack
    // grow with the depth.
    static constexpr std::size_t kMostNesting = 250;

    // The patterns compiled, or why not: "invalid regular expression 'a[b' at position 2:
    // missing ]: [b" (the position counts characters from 1), one whose groups nest deeper
    // than kMostNesting, or one over the memory that a compiled pattern may take.
    static Result<std::shared_ptr<const RegexPattern>> Compile(const RegexSource& source);

    RegexPattern(const RegexPattern&) = delete;
    RegexPattern& operator=(const RegexPattern&) = delete;
    ~RegexPattern();

    const SearchOptions& options() const { return options_; }

    bool Matches(std::string_view line) const override;

    // The occurrences that make `line` match, left to right and not overlapping (each search
    // goes on where the last occurrence ended), that start in [from, to), at most `most`.
    // Empty occurrences are not given: there is nothing to mark.
    void AppendOccurrences(std::string_view line, std::size_t from, std::size_t to,
                           std::size_t most, std::vector<Occurrence>& out) const override;
    using LineMatcher::OccurrencesIn;

    // A position at or after `from` in the line that holds the first match in `text` at or
    // after `from` (where a literal of it stands, or where it begins), or in a line before
    // that one; text.size() when no line from there on can match. A search need only try the
    // line that holds the result, then ask again after it.
    std::size_t NextCandidate(std::string_view text, std::size_t from) const override;
    // Bounded where NextCandidate finds fixed text or the prefilter's literals: the longest of
    // them; unbounded where it asks the automaton.
    std::size_t LongestCandidate() const override;

    // The literals (ASCII; lower case and compared folded, except under match case) by which
    // NextCandidate finds its lines, one of which every match holds; none when the automaton
    // looks for them itself.
    const std::vector<std::string>& prefilter() const { return prefilter_; }

private:
    struct Forms;
    RegexPattern();
    const re2::RE2* LineRegex(std::string_view line) const;

    SearchOptions options_;
    std::unique_ptr<Forms> forms_;
    std::vector<std::string> prefilter_;
    bool prefilterMatchCase_ = false;  // its literals are compared as they are
    // Fixed text, and patterns that are plain text, are searched as fixed text.
    std::unique_ptr<const MultiLiteral> literal_;
};

}  // namespace tarnwick
