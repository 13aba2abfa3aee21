#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/common/text_lines.h"
#include "core/search/matcher.h"

namespace tarnwick {

// What the find bar of a view window looks for: the text as typed (UTF-8) with Find all's three
// options, made into the matcher Find all would make of them.
struct FindInMemberRequest {
    std::string typed;
    bool matchCase = false;
    bool wholeWord = false;
    bool regularExpression = false;
};
// The matcher, or the regular expression's error; none for an empty text.
Result<std::shared_ptr<const LineMatcher>> MatcherFor(const FindInMemberRequest& request);

// Every occurrence of a search in a member's lines, in file order, held by line: for a count
// ("3 of 17") and for going from one occurrence to the next without keeping each of them.
class MemberOccurrences {
public:
    // The total number of occurrences.
    std::uint64_t size() const { return total_; }
    bool empty() const { return total_ == 0; }

    // Occurrence k (0 <= k < size()): its line, and which of that line's occurrences it is.
    struct Place {
        std::size_t line;
        std::size_t inLine;
        bool operator==(const Place&) const = default;
    };
    Place At(std::uint64_t k) const;
    // The number of the first occurrence on a line at or after `line`; size() when none.
    std::uint64_t FirstFrom(std::size_t line) const;
    // The number of occurrence `inLine` of line `line`, which must hold that many.
    std::uint64_t NumberOf(std::size_t line, std::size_t inLine) const;
    // Lines holding an occurrence.
    std::size_t linesWithOccurrences() const { return hits_.size(); }

private:
    friend std::optional<MemberOccurrences> FindMemberOccurrences(const TextLines&,
                                                                  const LineMatcher&,
                                                                  const std::function<bool()>&);
    struct LineHits {
        std::uint64_t line;
        std::uint64_t before;  // occurrences on earlier lines
    };
    std::vector<LineHits> hits_;
    std::uint64_t total_ = 0;
};

// Looks through every line of `lines` for the matcher's occurrences (as the view marks them).
// `stopped` is asked every few thousand lines; none once it says true.
std::optional<MemberOccurrences> FindMemberOccurrences(const TextLines& lines,
                                                       const LineMatcher& matcher,
                                                       const std::function<bool()>& stopped);

}  // namespace tarnwick
