#include "core/search/fuzzy_match.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/common/char_class.h"

namespace tarnwick {
namespace {

constexpr int kScoreMatch = 16;
constexpr int kGapStart = -3;
constexpr int kGapExtension = -1;
constexpr int kBonusBoundary = kScoreMatch / 2;
constexpr int kBonusNonWord = kScoreMatch / 2;
constexpr int kBonusCamel = kBonusBoundary + kGapExtension;
// A run of matched characters is worth at least what a gap would have cost.
constexpr int kBonusConsecutive = -(kGapStart + kGapExtension);
constexpr int kBonusBoundaryWhite = kBonusBoundary + 2;
constexpr int kBonusBoundaryDelimiter = kBonusBoundary + 1;
constexpr int kFirstCharMultiplier = 2;
// Below any score a real way can reach, and far enough from INT_MIN that adding to it is safe.
constexpr int kImpossible = std::numeric_limits<int>::min() / 4;

enum CharClass : unsigned char { kWhite, kNonWord, kDelimiter, kLower, kUpper, kLetter, kNumber };
constexpr int kClassCount = 7;

constexpr CharClass ClassOf(unsigned char c) {
    if (c >= 'a' && c <= 'z') return kLower;
    if (c >= 'A' && c <= 'Z') return kUpper;
    if (c >= '0' && c <= '9') return kNumber;
    if (IsSpaceByte(c)) return kWhite;
    if (c == '/' || c == ',' || c == ':' || c == ';' || c == '|') return kDelimiter;
    // Bytes above 0x7F are letters of some code page: they start no word.
    if (c >= 0x80) return kLetter;
    return kNonWord;
}

constexpr int BonusFor(CharClass previous, CharClass current) {
    if (current > kDelimiter) {
        if (previous == kWhite) return kBonusBoundaryWhite;
        if (previous == kDelimiter) return kBonusBoundaryDelimiter;
        if (previous == kNonWord) return kBonusBoundary;
    }
    if ((previous == kLower && current == kUpper) || (previous != kNumber && current == kNumber))
        return kBonusCamel;
    if (current == kNonWord || current == kDelimiter) return kBonusNonWord;
    if (current == kWhite) return kBonusBoundaryWhite;
    return 0;
}

struct Tables {
    std::array<unsigned char, 256> classOf{};
    std::array<unsigned char, 256> fold{};
    std::array<std::array<signed char, kClassCount>, kClassCount> bonus{};
};

constexpr Tables MakeTables() {
    Tables t;
    for (int c = 0; c < 256; ++c) {
        t.classOf[static_cast<std::size_t>(c)] = ClassOf(static_cast<unsigned char>(c));
        t.fold[static_cast<std::size_t>(c)] = FoldCase(static_cast<unsigned char>(c));
    }
    for (int p = 0; p < kClassCount; ++p)
        for (int c = 0; c < kClassCount; ++c)
            t.bonus[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] =
                static_cast<signed char>(
                    BonusFor(static_cast<CharClass>(p), static_cast<CharClass>(c)));
    return t;
}

constexpr Tables kTables = MakeTables();

inline unsigned char Folded(char c) {
    return kTables.fold[static_cast<unsigned char>(c)];
}

// The word start bonus of text[j]: the text's start counts as a space before it.
inline int BonusAt(std::string_view text, std::size_t j) {
    const unsigned char previous = j == 0
                                       ? static_cast<unsigned char>(kWhite)
                                       : kTables.classOf[static_cast<unsigned char>(text[j - 1])];
    return kTables.bonus[previous][kTables.classOf[static_cast<unsigned char>(text[j])]];
}

// Where each character of the word can stand at all: from its earliest place in order to its
// latest place that leaves room for the rest. Only that window is scored. False when the word
// does not appear in order.
bool FindWindow(std::string_view text, std::string_view word, std::size_t* first,
                std::size_t* last) {
    const std::size_t n = text.size();
    const std::size_t m = word.size();
    std::size_t j = 0;
    for (std::size_t i = 0; i < m; ++i, ++j) {
        while (j < n && Folded(text[j]) != static_cast<unsigned char>(word[i])) ++j;
        if (j == n) return false;
        first[i] = j;
    }
    j = n;
    for (std::size_t i = m; i-- > 0;) {
        do --j;
        while (Folded(text[j]) != static_cast<unsigned char>(word[i]));
        last[i] = j;
    }
    return true;
}

// The word's first character matched at each place of its window: the word start bonus
// counts double.
void ScoreFirstCharacter(std::string_view text, unsigned char c, std::size_t first,
                         std::size_t last, int* matched, int* run) {
    for (std::size_t k = first; k <= last; ++k) {
        if (Folded(text[k]) != c) {
            matched[k] = kImpossible;
            continue;
        }
        const int bonus = BonusAt(text, k);
        matched[k] = kScoreMatch + bonus * kFirstCharMultiplier;
        run[k] = bonus;
    }
}

// The best gap ending at each place from just after `previousFirst` to `gapEnd`, over the
// previous character's row `matched` (readable up to `previousLast`), and where it opened.
void ScoreGaps(const int* matched, std::size_t previousFirst, std::size_t previousLast,
               std::size_t gapEnd, int* gap, std::size_t* gapFrom) {
    gap[previousFirst] = kImpossible;
    for (std::size_t k = previousFirst + 1; k <= gapEnd; ++k) {
        const int opened = k - 1 <= previousLast ? matched[k - 1] + kGapStart : kImpossible;
        const int extended = gap[k - 1] + kGapExtension;
        if (opened >= extended) {
            gap[k] = opened;
            gapFrom[k] = k - 1;
        } else {
            gap[k] = extended;
            gapFrom[k] = gapFrom[k - 1];
        }
    }
}

// One character of the word matched at one place: its score, the word start bonus of the run
// it belongs to, and where the character before it matched.
struct Step {
    int score;
    int run;
    std::size_t from;
};

// The previous character's row as the next one reads it: matched (readable up to `last`), the
// bonus of each match's run, and the best gaps after it.
struct PreviousRow {
    const int* matched;
    const int* run;
    const int* gap;
    const std::size_t* gapFrom;
    std::size_t last;
};

// The best way to match a character with word start bonus `bonus` at place k > 0: right after
// the previous character's match at k - 1, or after a gap.
inline Step StepAt(const PreviousRow& previous, std::size_t k, int bonus) {
    Step step{kImpossible, bonus, 0};
    if (k - 1 <= previous.last && previous.matched[k - 1] > kImpossible / 2) {
        // Right after the character before: the run's own bonus carries on, unless this place
        // starts a word of its own that is worth more.
        int runBonus = previous.run[k - 1];
        int add = bonus;
        if (bonus >= kBonusBoundary && bonus > runBonus)
            runBonus = bonus;
        else
            add = std::max({bonus, kBonusConsecutive, runBonus});
        step = {previous.matched[k - 1] + kScoreMatch + add, runBonus, k - 1};
    }
    if (previous.gap[k - 1] > kImpossible / 2) {
        const int afterGap = previous.gap[k - 1] + kScoreMatch + bonus;
        if (afterGap > step.score) step = {afterGap, bonus, previous.gapFrom[k - 1]};
    }
    return step;
}

// A later character `c` of the word matched at each place of its window [first, last], into
// `matched` and `run`; `from` (when wanted) keeps where the character before it matched.
void ScoreCharacter(std::string_view text, unsigned char c, std::size_t first, std::size_t last,
                    const PreviousRow& previous, int* matched, int* run, std::size_t* from) {
    for (std::size_t k = first; k <= last; ++k) {
        if (Folded(text[k]) != c) {
            matched[k] = kImpossible;
            continue;
        }
        const Step step = StepAt(previous, k, BonusAt(text, k));
        matched[k] = step.score;
        run[k] = step.run;
        if (from) from[k] = step.from;
    }
}

// The place of the best match of the word's last character, the first of equal ones.
std::pair<int, std::size_t> BestEnd(const int* matched, std::size_t first, std::size_t last) {
    int best = kImpossible;
    std::size_t end = 0;
    for (std::size_t k = first; k <= last; ++k) {
        if (matched[k] > best) {
            best = matched[k];
            end = k;
        }
    }
    return {best, end};
}

}  // namespace

std::string FoldedWord(std::string_view word) {
    std::string folded(word);
    for (char& c : folded) c = static_cast<char>(Folded(c));
    return folded;
}

bool FuzzyContains(std::string_view text, std::string_view foldedWord) {
    std::size_t i = 0;
    const std::size_t m = foldedWord.size();
    if (m == 0) return true;
    for (const char c : text) {
        if (Folded(c) == static_cast<unsigned char>(foldedWord[i]) && ++i == m) return true;
    }
    return false;
}

int FuzzyScorer::Score(std::string_view text, std::string_view foldedWord) {
    return Run(text, foldedWord, nullptr);
}

int FuzzyScorer::Score(std::string_view text, std::string_view foldedWord,
                       std::vector<std::size_t>& positions) {
    return Run(text, foldedWord, &positions);
}

int FuzzyScorer::Run(std::string_view text, std::string_view word,
                     std::vector<std::size_t>* positions) {
    if (positions) positions->clear();
    const std::size_t n = text.size();
    const std::size_t m = word.size();
    if (m == 0) return 0;
    if (m > n) return kNoFuzzyMatch;
    first_.resize(m);
    last_.resize(m);
    if (!FindWindow(text, word, first_.data(), last_.data())) return kNoFuzzyMatch;

    // Two states for each place k: the word's character i matched at k (score, and the word
    // start bonus of the run it belongs to), and the best way whose last match lies before k
    // with every place up to k left out (a gap). A row is read only inside its window.
    if (matched_.size() < n) {
        for (std::vector<int>* row : {&matched_, &run_, &gap_, &nextMatched_, &nextRun_})
            row->resize(n);
        gapFrom_.resize(n);
    }
    if (positions) from_.assign(m * n, 0);
    int* matched = matched_.data();
    int* run = run_.data();
    int* nextMatched = nextMatched_.data();
    int* nextRun = nextRun_.data();

    ScoreFirstCharacter(text, static_cast<unsigned char>(word[0]), first_[0], last_[0], matched,
                        run);
    for (std::size_t i = 1; i < m; ++i) {
        // The gaps after character i - 1, as far as character i can follow them.
        ScoreGaps(matched, first_[i - 1], last_[i - 1], last_[i] - 1, gap_.data(), gapFrom_.data());
        const PreviousRow previous{matched, run, gap_.data(), gapFrom_.data(), last_[i - 1]};
        ScoreCharacter(text, static_cast<unsigned char>(word[i]), first_[i], last_[i], previous,
                       nextMatched, nextRun, positions ? from_.data() + i * n : nullptr);
        std::swap(matched, nextMatched);
        std::swap(run, nextRun);
    }

    auto [best, end] = BestEnd(matched, first_[m - 1], last_[m - 1]);
    if (best <= kImpossible / 2) return kNoFuzzyMatch;
    if (positions) {
        // Back from the last character's place along where each one's predecessor matched.
        positions->resize(m);
        for (std::size_t i = m; i-- > 0;) {
            (*positions)[i] = end;
            if (i > 0) end = from_[i * n + end];
        }
    }
    return best;
}

int FuzzyScore(std::string_view text, std::string_view foldedWord) {
    FuzzyScorer scorer;
    return scorer.Score(text, foldedWord);
}

int FuzzyScore(std::string_view text, std::string_view foldedWord,
               std::vector<std::size_t>& positions) {
    FuzzyScorer scorer;
    return scorer.Score(text, foldedWord, positions);
}

}  // namespace tarnwick
