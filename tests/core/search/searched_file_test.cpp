// The searcher's blocks: wherever a block of the search ends (a line end, the LF of a CR LF, the
// middle of a long line), the lines found and their numbers are those of the member split whole.

#include "core/search/searched_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "core/search/find_in_line.h"
#include "core/search/search_pattern.h"
#include "core/viewer/member_lines.h"

namespace {

using tarnwick::SearchedFile;
using tarnwick::SearchPattern;

constexpr std::size_t kBlock = SearchedFile::kSearchBlock;

// The lines FindLine finds, one after another.
std::vector<std::size_t> Found(const std::string& bytes, const SearchPattern& pattern) {
    SearchedFile content;
    content.Assign(bytes);
    std::vector<std::size_t> lines;
    std::size_t from = 0;
    while (const std::optional<std::size_t> line = content.FindLine(pattern, from)) {
        lines.push_back(*line);
        from = *line + 1;
    }
    return lines;
}

// The reference: the member split into lines, each tried alone.
std::vector<std::size_t> Expected(const std::string& bytes, const SearchPattern& pattern) {
    const tarnwick::TextLines lines = tarnwick::SplitMemberLines(bytes, 1);
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (tarnwick::FindInLine(lines[k], pattern.bytes(), pattern.options().matchCase,
                                 pattern.options().wholeWord) != -1)
            found.push_back(k);
    return found;
}

struct BlockCase {
    const char* name;
    std::string bytes;
};

std::vector<BlockCase> Cases() {
    const std::string shortLines = [] {
        std::string text;
        while (text.size() < kBlock - 40) text += "hay stack\n";
        return text;
    }();
    std::string crlf = shortLines;
    crlf.resize(kBlock - 1, 'x');
    crlf += "\r\n";  // the CR ends the first block's reach, its LF is the next byte
    crlf += "needle\r\nhay\r\nneedle\n";
    crlf += std::string(kBlock, 'h') + "\nneedle\n";
    const std::string longLine(3 * kBlock, 'a');
    std::string across = longLine;
    across.replace(kBlock - 3, 6, "needle");  // across the place a long line is cut
    across += "\nneedle\r\nneedle";
    std::string crlfAtCut(2 * kBlock + 10, 'b');
    crlfAtCut[kBlock - 1] = '\r';
    crlfAtCut[kBlock] = '\n';
    crlfAtCut += "\nneedle\n";
    std::string lateInLongLine(3 * kBlock, 'c');
    lateInLongLine += "needle" + std::string(kBlock, 'c') + "\nx\nneedle\n";
    return {{"crLfOnABlocksReach", crlf},
            {"needleAcrossALongLinesCut", across},
            {"crLfWhereALongLineWouldBeCut", crlfAtCut},
            {"needleLateInALongLine", lateInLongLine}};
}

TEST(SearchedFileBlocks, findTheLinesTheWholeSplitNumbers) {
    const SearchPattern patterns[] = {SearchPattern::FromBytes("needle", {true, false}),
                                      SearchPattern::FromBytes("NEEDLE", {false, true})};
    for (const BlockCase& c : Cases())
        for (const SearchPattern& pattern : patterns) {
            const std::vector<std::size_t> expected = Expected(c.bytes, pattern);
            ASSERT_FALSE(expected.empty()) << c.name;
            EXPECT_EQ(Found(c.bytes, pattern), expected) << c.name << " " << pattern.bytes();
        }
}

// A matcher that sets the stop at the first block it is asked about and counts the bytes it is
// given to look through.
class StoppingMatcher : public tarnwick::LineMatcher {
public:
    explicit StoppingMatcher(std::atomic<bool>& stop) : stop_(stop) {}
    bool Matches(std::string_view line) const override { return pattern_.Matches(line); }
    void AppendOccurrences(std::string_view line, std::size_t from, std::size_t to,
                           std::size_t most,
                           std::vector<tarnwick::Occurrence>& out) const override {
        pattern_.AppendOccurrences(line, from, to, most, out);
    }
    std::size_t NextCandidate(std::string_view text, std::size_t from) const override {
        stop_ = true;
        looked += text.size() - from;
        return pattern_.NextCandidate(text, from);
    }
    std::size_t LongestCandidate() const override { return pattern_.LongestCandidate(); }
    mutable std::size_t looked = 0;

private:
    SearchPattern pattern_ = SearchPattern::FromBytes("needle", {true, false});
    std::atomic<bool>& stop_;
};

// One line of 40 MB without a match: a stop is seen after the first block, not at the line's
// end.
TEST(SearchedFileBlocks, aStopIsSeenInsideOneLongLine) {
    std::atomic<bool> stop{false};
    const StoppingMatcher matcher(stop);
    SearchedFile content;
    content.Assign(std::string(10 * kBlock, 'z'));
    EXPECT_EQ(content.FindLine(matcher, 0, &stop), std::nullopt);
    EXPECT_LE(matcher.looked, 2 * kBlock);
}

}  // namespace
