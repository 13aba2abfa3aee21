#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// Fuzzy matching of one typed word against one text, scored the way fzf scores: the word's
// characters must all appear in the text in order, not necessarily adjacent, with the 26 ASCII
// letters compared without regard to case. Of all the ways they appear, the best one counts:
//   each character matched                        +16
//   a character at a word start                   +10 after a space or at the text's start,
//                                                  +9 after / , : ; |, +8 after any other
//                                                  punctuation ('_', '-', '.'), +7 at a
//                                                  lower-to-upper change or a digit after a
//                                                  non-digit (doubled for the word's first
//                                                  character)
//   a character right after the one before        at least +4, and the word start bonus of
//                                                  the run it continues
//   a gap between two matched characters          -3, and -1 for each further character
// So "qs3" scores QSORT3.C (start, consecutive, digit) above SQUARES3.C, and "sort" SORTNET.C
// above QSORT3.C.
inline constexpr int kNoFuzzyMatch = std::numeric_limits<int>::min();

// `word` with the ASCII letters upper-cased, as the functions below take it.
std::string FoldedWord(std::string_view word);

// Whether the characters of `foldedWord` all appear in `text` in order (the cheap test that a
// score exists). An empty word appears in every text.
bool FuzzyContains(std::string_view text, std::string_view foldedWord);

// Scores words against texts, keeping its working memory from call to call (a ranking over a
// whole index scores one text after another).
class FuzzyScorer {
public:
    // The best score of `foldedWord` in `text`, or kNoFuzzyMatch. An empty word scores 0.
    int Score(std::string_view text, std::string_view foldedWord);
    // The same, and the positions in `text` of the characters of the best way, ascending
    // (empty without a match). Of ways that score the same, the one that ends first.
    int Score(std::string_view text, std::string_view foldedWord,
              std::vector<std::size_t>& positions);

private:
    int Run(std::string_view text, std::string_view word, std::vector<std::size_t>* positions);

    std::vector<std::size_t> first_, last_, gapFrom_, from_;
    std::vector<int> matched_, run_, gap_, nextMatched_, nextRun_;
};

// FuzzyScorer's two calls on a scorer of their own.
int FuzzyScore(std::string_view text, std::string_view foldedWord);

int FuzzyScore(std::string_view text, std::string_view foldedWord,
               std::vector<std::size_t>& positions);

}  // namespace tarnwick
