#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/search/matcher.h"
#include "core/search/search_pattern.h"

namespace tarnwick {

namespace search_detail {
class TextAutomaton;
}

// Several fixed texts searched as fixed text (grep -F with several -e): a line matches when
// any text occurs in it by FindInLine's rule. Each text is looked for in the form the line is
// shown in when `typed` and every text is valid UTF-8 (as SearchPattern::FromTypedText does);
// otherwise as bytes in every line. Up to kFewTexts texts are looked for one by one with the
// byte-mask search (time: the line's length times the number of texts, whatever their
// length); more of them at once, by one automaton over all of them (Aho-Corasick: the line's
// length plus the texts' own).
class MultiLiteral final : public LineMatcher {
public:
    static constexpr std::size_t kFewTexts = 8;

    MultiLiteral(const std::vector<std::string>& texts, SearchOptions options, bool typed);
    ~MultiLiteral() override;
    MultiLiteral(const MultiLiteral&) = delete;
    MultiLiteral& operator=(const MultiLiteral&) = delete;

    bool Matches(std::string_view line) const override;

    // As a regex alternation of the texts marks them: left to right without overlap, at each
    // place the first text in the given order that is accepted there.
    void AppendOccurrences(std::string_view line, std::size_t from, std::size_t to,
                           std::size_t most, std::vector<Occurrence>& out) const override;
    using LineMatcher::OccurrencesIn;

    // The first position at or after `from` where any form of any text begins (folded unless
    // match case), ignoring whole word; `from` when a text is empty.
    std::size_t NextCandidate(std::string_view text, std::size_t from) const override;
    // The longest form of any text (at least 1).
    std::size_t LongestCandidate() const override;

private:
    struct Text {
        std::string utf8;                  // for valid UTF-8 lines; every line when !byEncoding_
        std::optional<std::string> other;  // for the rest; none: it never occurs there
    };
    // The bytes of text k that a line of this validity is searched for, or none.
    const std::string* FormOf(const Text& text, bool validUtf8) const;
    bool LineIsUtf8(std::string_view line) const;

    SearchOptions options_;
    std::vector<Text> texts_;
    bool byEncoding_ = false;
    bool anyEmpty_ = false;
    // With more than kFewTexts texts: the automata of the non-empty forms for valid UTF-8
    // lines and for the rest, and the text each of their texts is.
    std::unique_ptr<search_detail::TextAutomaton> utf8Automaton_;
    std::unique_ptr<search_detail::TextAutomaton> otherAutomaton_;
    std::vector<std::size_t> utf8Ids_;
    std::vector<std::size_t> otherIds_;
    std::size_t longestOther_ = 0;
};

}  // namespace tarnwick
