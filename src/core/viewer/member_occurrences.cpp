/*
 * Turns a find request into a matcher, runs it over a member's lines and keeps one entry per line
 * that matches, with the count of matches before it. FindMemberOccurrences fills hits_ and total_
 * in one pass; At, FirstFrom and NumberOf then answer by binary search, which relies on line
 * numbers and counts both rising from entry to entry.
 */
#include "core/viewer/member_occurrences.h"

#include <algorithm>
#include <utility>

#include "core/search/regex_pattern.h"
#include "core/search/search_pattern.h"

namespace tarnwick {

Result<std::shared_ptr<const LineMatcher>> MatcherFor(const FindInMemberRequest& request) {
    // An empty text is a success holding a null pointer, so a caller has to test the pointer as
    // well as ok().
    if (request.typed.empty()) return std::shared_ptr<const LineMatcher>();
    const SearchOptions options{request.matchCase, request.wholeWord};
    if (!request.regularExpression)
        return std::shared_ptr<const LineMatcher>(std::make_shared<const SearchPattern>(
            SearchPattern::FromTypedText(request.typed, options)));
    RegexSource source;
    source.patterns = {request.typed};
    source.options = options;
    auto compiled = RegexPattern::Compile(source);
    if (!compiled.ok()) return Failure{compiled.error()};
    return std::shared_ptr<const LineMatcher>(std::move(compiled).value());
}

MemberOccurrences::Place MemberOccurrences::At(std::uint64_t k) const {
    // The last line whose occurrences begin at or before k.
    const auto after =
        std::upper_bound(hits_.begin(), hits_.end(), k,
                         [](std::uint64_t n, const LineHits& h) { return n < h.before; });
    // The first entry has before == 0, so upper_bound cannot return begin() while k < size(). With
    // counts 0, 2, 5 and k = 4 it stops at the 5; the entry before gives inLine 4 - 2 = 2.
    const LineHits& hit = *(after - 1);
    return {static_cast<std::size_t>(hit.line), static_cast<std::size_t>(k - hit.before)};
}

std::uint64_t MemberOccurrences::FirstFrom(std::size_t line) const {
    const auto at = std::lower_bound(hits_.begin(), hits_.end(), line,
                                     [](const LineHits& h, std::size_t l) { return h.line < l; });
    return at == hits_.end() ? total_ : at->before;
}

std::uint64_t MemberOccurrences::NumberOf(std::size_t line, std::size_t inLine) const {
    return FirstFrom(line) + inLine;
}

std::optional<MemberOccurrences> FindMemberOccurrences(const TextLines& lines,
                                                       const LineMatcher& matcher,
                                                       const std::function<bool()>& stopped) {
    constexpr std::size_t kLinesBetweenLooks = 4096;
    MemberOccurrences found;
    std::vector<Occurrence> inLine;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % kLinesBetweenLooks == 0 && stopped && stopped()) return std::nullopt;
        const std::string_view line = lines[i];
        inLine.clear();
        matcher.AppendOccurrences(line, 0, line.size(), SIZE_MAX, inLine);
        if (inLine.empty()) continue;
        // Takes total_ before this line's own matches are added.
        found.hits_.push_back({i, found.total_});
        found.total_ += inLine.size();
    }
    return found;
}

}  // namespace tarnwick
