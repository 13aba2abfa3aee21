#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/matcher.h"

namespace tarnwick {

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// The text to find, prepared once for a whole search pass, with its options.
//
// Which bytes are looked for in a line follows how the line is shown: a line that is valid
// UTF-8 is searched for the UTF-8 bytes of the typed text, any other line for its Windows-1252
// bytes (a text with a character that Windows-1252 lacks never matches such a line). An ASCII
// text is the same bytes either way.
class SearchPattern final : public LineMatcher {
public:
    // The empty text, which matches as FindInLine says (every non-empty line without whole word).
    SearchPattern() = default;

    // The viewer: the dialog's text (UTF-8, as Qt gives it) under the rule above. Text that is
    // not valid UTF-8 is taken as bytes for every line.
    static SearchPattern FromTypedText(std::string_view utf8Text, SearchOptions options);
    // The command line: the bytes exactly as given, for every line.
    static SearchPattern FromBytes(std::string_view bytes, SearchOptions options);

    // FindInLine(line, <the bytes for this line>, matchCase, wholeWord) != -1
    bool Matches(std::string_view line) const override;

    const SearchOptions& options() const { return options_; }
    // The bytes looked for in a valid UTF-8 line (the given bytes for FromBytes), cut at a NUL.
    std::string_view bytes() const { return primary_; }
    bool empty() const { return primary_.empty(); }
    // The bytes that Matches looks for in `line` under the rule above; none when the line's
    // form of the text does not exist (a character that Windows-1252 lacks, in a line that is
    // not valid UTF-8). For showing where a matching line matched.
    std::optional<std::string_view> BytesFor(std::string_view line) const;

    using Occurrence = tarnwick::Occurrence;
    // The accepted occurrences in `line` (by FindInLine's rule, each tried on its own, so they
    // may overlap) that start in [from, to), in order, at most `most` of them. The first one of
    // a whole line is where FindInLine stops. The empty text has none: there is nothing to mark.
    void AppendOccurrences(std::string_view line, std::size_t from, std::size_t to,
                           std::size_t most, std::vector<Occurrence>& out) const override;
    using LineMatcher::OccurrencesIn;

    // For the whole-text searches: the first position at or after `from` where the bytes of any
    // line's form of the text begin (compared with case folding unless match case), ignoring
    // whole word and line ends; text.size() when there is none. Every accepted occurrence of
    // FindInLine in a line of `text` starts at such a position, so a search need only look at
    // the lines that hold one. The empty text begins everywhere: the result is `from`.
    std::size_t NextCandidate(std::string_view text, std::size_t from) const override;
    // Plain text (not whole word, one form for every line, no line end in it) counts in bulk.
    bool CountsInBulk() const override;
    std::size_t CountMatchingLines(std::string_view text) const override;
    // The longer of the text's forms (at least 1).
    std::size_t LongestCandidate() const override;

private:
    SearchOptions options_;
    std::string primary_;
    // Set when lines that are not valid UTF-8 are searched for other bytes than primary_.
    bool byEncoding_ = false;
    // With byEncoding_: the Windows-1252 bytes, absent when the text has a character that
    // Windows-1252 lacks.
    std::optional<std::string> windows1252_;
};

}  // namespace tarnwick
