// Go to member's scorer and ranking on arbitrary names and queries: no crash, the same score
// every time and with or without positions, positions that spell the word in order, a match
// exactly when the plain subsequence test says so, and a query that is a prefix of a member's
// name always matching that member.

#include <string>
#include <vector>

#include "core/common/char_class.h"
#include "core/search/fuzzy_match.h"
#include "core/search/fuzzy_ranking.h"
#include "fuzz/fuzz_support.h"

namespace {

// The plain form: each character of the word, folded, found in order.
bool PlainContains(std::string_view text, std::string_view foldedWord) {
    std::size_t i = 0;
    for (std::size_t j = 0; j < text.size() && i < foldedWord.size(); ++j)
        if (tarnwick::FoldCase(static_cast<unsigned char>(text[j])) ==
            static_cast<unsigned char>(foldedWord[i]))
            ++i;
    return i == foldedWord.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnwick_fuzz::InputReader reader(tarnwick_fuzz::Bytes(data, size));
    const std::string word = tarnwick::FoldedWord(reader.Piece(24));
    const std::string_view query = reader.Piece(40);
    const std::string_view text = reader.Rest();

    tarnwick::FuzzyScorer scorer;
    std::vector<std::size_t> positions;
    const int score = scorer.Score(text, word);
    FUZZ_CHECK(score == scorer.Score(text, word, positions));
    FUZZ_CHECK(score == tarnwick::FuzzyScore(text, word));
    FUZZ_CHECK((score != tarnwick::kNoFuzzyMatch) == PlainContains(text, word));
    FUZZ_CHECK((score != tarnwick::kNoFuzzyMatch) == tarnwick::FuzzyContains(text, word));
    if (score != tarnwick::kNoFuzzyMatch) {
        FUZZ_CHECK(positions.size() == word.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            FUZZ_CHECK(positions[i] < text.size());
            FUZZ_CHECK(i == 0 || positions[i] > positions[i - 1]);
            FUZZ_CHECK(tarnwick::FoldCase(static_cast<unsigned char>(text[positions[i]])) ==
                       static_cast<unsigned char>(word[i]));
        }
    } else {
        FUZZ_CHECK(positions.empty());
    }

    // The rest as Files lines: every prefix of a member's name (without spaces, so one word)
    // finds that member among all the matches, and ranking twice gives the same rows.
    tarnwick::TextLines files;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        files.append(text.substr(start, std::min<std::size_t>(end - start, 510)));
        start = end + 1;
    }
    const tarnwick::MemberTable table(files);
    FUZZ_CHECK(table.size() == files.size());
    const tarnwick::Ranking first = tarnwick::RankMembers(table, query, 50);
    const tarnwick::Ranking again = tarnwick::RankMembers(table, query, 50);
    FUZZ_CHECK(first.matches == again.matches && first.rows.size() == again.rows.size());
    for (std::size_t i = 0; i < first.rows.size(); ++i) {
        FUZZ_CHECK(first.rows[i].file == again.rows[i].file);
        FUZZ_CHECK(first.rows[i].score == again.rows[i].score);
        tarnwick::MarkMember(table, static_cast<std::size_t>(first.rows[i].file), query);
    }
    for (std::size_t m = 0; m < table.size() && m < 8; ++m) {
        const std::string_view name = table.Name(m);
        const std::size_t cut =
            std::min<std::size_t>(name.find_first_of(" \t\n\v\f\r"), 1 + query.size() % 12);
        const std::string_view prefix = name.substr(0, cut);
        if (prefix.empty()) continue;
        const tarnwick::Ranking ranking = tarnwick::RankMembers(table, prefix, table.size());
        bool found = false;
        for (const tarnwick::RankedMember& row : ranking.rows) {
            found = found || row.file == static_cast<std::int32_t>(m);
            // A prefix matches on the name, so that member is among the best tier.
            if (row.file == static_cast<std::int32_t>(m)) FUZZ_CHECK(row.nameWords == 1);
        }
        FUZZ_CHECK(found);
    }
    return 0;
}
