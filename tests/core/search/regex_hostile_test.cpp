// Patterns that make backtracking engines take exponential time, over 10 MB lines: the regex
// search hands each byte to the automaton a bounded number of times (a step budget, counted,
// not timed), whatever the options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/search/regex_pattern.h"
#include "core/search/searched_file.h"
#include "core/search/test_hooks.h"

namespace {

using tarnwick::RegexPattern;
using tarnwick::RegexSource;

struct HostileCase {
    const char* pattern;
    char fill;  // the line is 10 MB of this byte
    bool matches;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.pattern << " over " << c.fill;
}

class RegexHostile : public testing::TestWithParam<HostileCase> {};

constexpr std::size_t kLine = std::size_t{10} << 20;
// Each byte may be looked at by the line search, the candidate search and, for a matching
// line, the occurrences' search: a few times, never a number that grows with the line.
constexpr std::size_t kBudgetPerByte = 4;

TEST_P(RegexHostile, takesStepsLinearInTheLine) {
    const HostileCase& c = GetParam();
    const std::string line(kLine, c.fill);
    const std::string member = "first\n" + line + "\nlast\n";
    for (const bool matchCase : {false, true}) {
        for (const bool wholeWord : {false, true}) {
            RegexSource source;
            source.patterns = {c.pattern};
            source.options = {matchCase, wholeWord};
            const auto compiled = RegexPattern::Compile(source);
            ASSERT_TRUE(compiled.ok()) << compiled.error();
            const RegexPattern& regex = *compiled.value();

            const std::size_t before = tarnwick::RegexBytesScannedForTesting();
            EXPECT_EQ(regex.Matches(line), c.matches);
            EXPECT_LE(tarnwick::RegexBytesScannedForTesting() - before, kLine);

            // The way a pass searches a member: candidates, then the lines that hold them.
            const std::size_t passBefore = tarnwick::RegexBytesScannedForTesting();
            tarnwick::SearchedFile file;
            file.Assign(member);
            const tarnwick::RegexPattern& pattern = *compiled.value();
            std::size_t matched = 0;
            for (std::size_t from = 0;;) {
                const std::optional<std::size_t> found = file.FindLine(pattern, from);
                if (!found) break;
                ++matched;
                from = *found + 1;
            }
            EXPECT_EQ(matched, c.matches ? 1u : 0u);
            EXPECT_LE(tarnwick::RegexBytesScannedForTesting() - passBefore,
                      kBudgetPerByte * member.size());

            const std::size_t marksBefore = tarnwick::RegexBytesScannedForTesting();
            const auto marks = regex.OccurrencesIn(line, 0, line.size(), 1);
            EXPECT_EQ(marks.size(), c.matches ? 1u : 0u);
            EXPECT_LE(tarnwick::RegexBytesScannedForTesting() - marksBefore,
                      kBudgetPerByte * line.size());
        }
    }
}

// A long pattern that is plain text, and several long fixed texts, never reach the automaton
// (whose time grows with the pattern times the line there): they are searched as fixed text.
TEST(RegexLongPatterns, plainTextAndFixedTextsAreSearchedWithoutTheAutomaton) {
    const std::string line = "x" + std::string(40000, 'a') + "b";
    struct Row {
        std::vector<std::string> patterns;
        bool literal;
    };
    for (const Row& row :
         {Row{{std::string(32000, 'a') + "b"}, false},
          Row{{std::string(32000, 'a') + "\\.", std::string(32000, 'a') + "b"}, false},
          Row{{std::string(32000, 'a') + "c", std::string(32000, 'a') + "b"}, true},
          Row{{"c", "d", "e", "f", "g", "h", "i", "j", "k", std::string(32000, 'a') + "b"},
              true}}) {
        RegexSource source;
        source.patterns = row.patterns;
        source.literal = row.literal;
        const auto compiled = RegexPattern::Compile(source);
        ASSERT_TRUE(compiled.ok()) << compiled.error();
        const std::size_t before = tarnwick::RegexBytesScannedForTesting();
        EXPECT_TRUE(compiled.value()->Matches(line));
        EXPECT_EQ(compiled.value()->OccurrencesIn(line, 0, line.size()).size(), 1u);
        EXPECT_EQ(compiled.value()->NextCandidate(line, 0), 8001u);
        EXPECT_EQ(tarnwick::RegexBytesScannedForTesting(), before);
    }
}

// A long line is searched in blocks where the candidates are fixed text or the prefilter's
// literals: one that straddles a block's end is still found, by every kind of matcher.
TEST(RegexLongPatterns, aCandidateAcrossABlockEndInALongLineIsFound) {
    const std::size_t block = tarnwick::SearchedFile::kSearchBlock;
    struct Row {
        std::vector<std::string> patterns;
        bool literal;
        std::string text;  // put so that it runs across the first block's end
    };
    const std::string longText = "pivot_" + std::string(200, 'q') + "_end";
    for (const Row& row :
         {Row{{"zz", longText}, true, longText}, Row{{"pivot_q+_end"}, false, "pivot_qqqq_end"},
          Row{{"pivot\\.c"}, false, "pivot.c"}, Row{{"(pivot|median)_q+\\("}, false, "median_q("},
          Row{{"0", "1", "2", "3", "4", "5", "6", "7", "8", longText}, true, longText}}) {
        for (const std::size_t back : {std::size_t{1}, row.text.size() / 2, row.text.size() - 1}) {
            std::string member = "first\n" + std::string(3 * block, 'x');
            member.replace(6 + block - back, row.text.size(), row.text);
            member += "\nlast\n";
            RegexSource source;
            source.patterns = row.patterns;
            source.literal = row.literal;
            const auto compiled = RegexPattern::Compile(source);
            ASSERT_TRUE(compiled.ok()) << compiled.error();
            ASSERT_NE(compiled.value()->LongestCandidate(), tarnwick::LineMatcher::kUnbounded);
            tarnwick::SearchedFile file;
            file.Assign(member);
            EXPECT_EQ(file.FindLine(*compiled.value(), 0), std::optional<std::size_t>(1))
                << row.patterns.back() << " " << back;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RegexHostile,
                         testing::Values(HostileCase{"(a|aa)*b", 'a', false},
                                         HostileCase{"(x+x+)+y", 'x', false},
                                         HostileCase{"(a*)*b", 'a', false},
                                         HostileCase{"(a|a)*c|(.*a){20}z", 'a', false},
                                         HostileCase{"[a-q][^u-z]{13}x", 'a', false},
                                         HostileCase{"(a|aa)*a$", 'a', true},
                                         HostileCase{"^(x+x+)+$", 'x', true}));

}  // namespace
