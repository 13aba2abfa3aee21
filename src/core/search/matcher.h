#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tarnwick {

// Where the bytes of one accepted occurrence lie in a line.
struct Occurrence {
    std::size_t start;
    std::size_t length;
};

// What decides which lines a search finds, and where in them. The searcher, the pass, the sinks
// and the printers see only this, so any matcher (fixed text, a regular expression) plugs in.
// A matcher is shared by every thread of a pass: its const members must be safe to call at once.
class LineMatcher {
public:
    virtual ~LineMatcher() = default;

    // Whether `line` (one line, without its end) matches.
    virtual bool Matches(std::string_view line) const = 0;

    // Appends to `out` the accepted occurrences in `line` that start in [from, to), in order, at
    // most `most` of them. A line that matches may have none (a text that matches every line
    // marks nothing).
    virtual void AppendOccurrences(std::string_view line, std::size_t from, std::size_t to,
                                   std::size_t most, std::vector<Occurrence>& out) const = 0;

    // For the whole-buffer searches: the first position at or after `from` where an accepted
    // occurrence may begin, ignoring line ends; text.size() when there is none. Only the lines
    // holding such a position are tried with Matches, so returning `from` is always right.
    virtual std::size_t NextCandidate(std::string_view text, std::size_t from) const = 0;

    // The most bytes an occurrence that NextCandidate finds can take, or kUnbounded. With a
    // bound, a search may cut a long line into blocks and ask NextCandidate of each block with
    // this many bytes less one past its end, so that a stop is seen inside one line too; without
    // one, a block runs on to the end of its last line.
    static constexpr std::size_t kUnbounded = SIZE_MAX;

    // Whether CountMatchingLines can count lines without trying them one by one.
    virtual bool CountsInBulk() const { return false; }
    // With CountsInBulk: how many lines of `text` match (whole lines by the member-line rule; a
    // last line without its end counts).
    virtual std::size_t CountMatchingLines(std::string_view /*text*/) const { return 0; }
    virtual std::size_t LongestCandidate() const { return kUnbounded; }

    std::vector<Occurrence> OccurrencesIn(std::string_view line, std::size_t from, std::size_t to,
                                          std::size_t most = SIZE_MAX) const {
        std::vector<Occurrence> found;
        AppendOccurrences(line, from, to, most, found);
        return found;
    }

protected:
    LineMatcher() = default;
    LineMatcher(const LineMatcher&) = default;
    LineMatcher& operator=(const LineMatcher&) = default;
};

}  // namespace tarnwick
