// The fuzzy scorer on its own: what matches, which of two texts a word fits better, and where
// its characters are marked.
#include "core/search/fuzzy_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarnwick::FoldedWord;
using tarnwick::FuzzyContains;
using tarnwick::FuzzyScore;
using tarnwick::kNoFuzzyMatch;

// Folds the word, as the scorer expects, but passes the text as it stands: a lower-to-upper change
// in it counts as a word start, which folding would erase.
int Score(std::string_view text, std::string_view word) {
    return FuzzyScore(text, FoldedWord(word));
}

TEST(FuzzyMatch, theCharactersMustAllStandInOrder) {
    struct Case {
        const char* text;
        const char* word;
        bool matches;
    };
    // Each character of the word needs one of its own in the text, further on than the last: "qss"
    // fails on the single S of QSORT3.C, and "3qs" because no q follows the 3.
    const Case cases[] = {
        {"QSORT3.C", "qs3", true},    {"QSORT3.C", "3qs", false},   {"QSORT3.C", "qss", false},
        {"qsort3.c", "QS3", true},    {"QSORT3.C", "", true},       {"", "a", false},
        {"AB", "abc", false},         {"a-b_c.d/e", "abcde", true}, {"\xe9t\xe9", "\xe9\xe9", true},
        {"\xe9t\xe9", "\xc9", false},  // only the 26 ASCII letters are folded
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FuzzyContains(c.text, FoldedWord(c.word)), c.matches)
            << c.text << " / " << c.word;
        EXPECT_EQ(Score(c.text, c.word) != kNoFuzzyMatch, c.matches) << c.text << " / " << c.word;
    }
}

TEST(FuzzyMatch, theBetterFitScoresHigher) {
    struct Case {
        const char* word;
        const char* better;
        const char* worse;
        const char* why;
    };
    const Case cases[] = {
        {"sort", "SORTNET.C", "QSORT3.C", "start of the text"},
        {"sort", "XSORTX", "XSXOXRXTX", "consecutive"},
        {"sort", "S_O_R_T.C", "XSORTX", "four word starts beat a run inside a word"},
        {"bst", "BIST.C", "BIIIIST.C", "a shorter gap"},
        {"trim", "str trim", "strtrim", "after a space"},
        {"trim", "str_trim", "strtrim", "after '_'"},
        {"trim", "str-trim", "strtrim", "after '-'"},
        {"trim", "str.trim", "strtrim", "after '.'"},
        {"trim", "str/trim", "strtrim", "after '/'"},
        {"trim", "strTrim", "strtrim", "a lower-to-upper change"},
        {"trim", "str trim", "str_trim", "a space is the strongest word start"},
        {"3", "QSORT3.C", "Q3SORT.C", "equal: a digit after letters either way"},
        // The b at the start counts twice as a word start: it outweighs the B and F that start
        // bmoBfjx_.c's inner word together.
        {"bf", "beBuFF.c", "bmoBfjx_.c", "the first character's word start counts double"},
        // A run inside a word against letters that each start an inner word after a gap.
        {"img", "svimg.c", "tixMxxGo.c", "a run in a word beats camel starts with gaps"},
    };
    for (const Case& c : cases) {
        const int better = Score(c.better, c.word);
        const int worse = Score(c.worse, c.word);
        ASSERT_NE(better, kNoFuzzyMatch) << c.better;
        ASSERT_NE(worse, kNoFuzzyMatch) << c.worse;
        if (std::string_view(c.why).starts_with("equal"))
            EXPECT_EQ(better, worse) << c.word << ": " << c.why;
        else
            EXPECT_GT(better, worse)
                << c.word << ": " << c.better << " over " << c.worse << ", " << c.why;
    }
}

TEST(FuzzyMatch, marksTheBestWayNotTheFirst) {
    struct Case {
        const char* text;
        const char* word;
        std::vector<std::size_t> positions;
    };
    // Positions count bytes of the text from 0, in the word's order: in QSORT3.C the q, s and 3
    // stand at 0, 1 and 5.
    const Case cases[] = {
        {"QSORT3.C", "qs3", {0, 1, 5}},
        // The first s and o would do, but the word "sort" further on fits better.
        {"Insertion sort", "sort", {10, 11, 12, 13}},
        // The C after the dot starts a word; the one inside the name does not.
        {"BASIC.C", "c", {6}},
        {"abc", "", {}},
        {"abc", "x", {}},
    };
    for (const Case& c : cases) {
        // The leftover 99 shows that the scorer replaces what the vector held, and empties it when
        // the word is empty or does not match.
        std::vector<std::size_t> positions{99};
        FuzzyScore(c.text, FoldedWord(c.word), positions);
        EXPECT_EQ(positions, c.positions) << c.text << " / " << c.word;
    }
}

TEST(FuzzyMatch, theScoreWithPositionsIsTheScoreWithout) {
    // One scorer serves all the pairs, so anything it carried over from a longer text or an
    // earlier word could show as a difference. "zz" fits none of the texts, which puts the
    // no-match result to the same test.
    tarnwick::FuzzyScorer scorer;
    std::vector<std::size_t> positions;
    for (const char* text : {"Three-way quicksort, quick even when many keys are equal",
                             "CRC-32 as zip and PNG use it", "aaaaaaaaab", "a"}) {
        for (const char* word : {"q", "qui", "ck", "ea", "aab", "zz", "a"}) {
            const std::string folded = FoldedWord(word);
            EXPECT_EQ(scorer.Score(text, folded), scorer.Score(text, folded, positions))
                << text << " / " << word;
        }
    }
}

}  // namespace
