#include "core/search/fuzzy_ranking.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/catalogue/member_path.h"
#include "core/common/char_class.h"
#include "core/common/side_by_side.h"
#include "core/search/fuzzy_match.h"

namespace tarnwick {
namespace {

constexpr std::size_t kNameColumn = 2;
// How many members pass between two looks at `stop`.
constexpr std::size_t kStopEvery = 2048;
// A ranking of a large index runs in up to four slices side by side, each of at least this
// many members (below it the threads would cost more than they save).
constexpr std::size_t kMembersPerPiece = 16384;
constexpr std::size_t kMostPieces = 4;

// A null `stop` means the ranking cannot be cancelled. Relaxed order is enough because the flag
// guards no other data.
bool Stopped(const std::atomic<bool>* stop) {
    return stop && stop->load(std::memory_order_relaxed);
}

// Letters take bits 0 to 25, digits 26 to 35, and all other bytes share 36 to 63. Sharing can let
// a hopeless member through to the exact tests but cannot drop a matching one: '_' (95) and the
// apostrophe (39) both leave 11 and land on bit 47.
int CharacterBit(unsigned char c) {
    const unsigned char folded = FoldCase(c);
    if (folded >= 'A' && folded <= 'Z') return folded - 'A';
    if (folded >= '0' && folded <= '9') return 26 + (folded - '0');
    return 36 + folded % 28;
}

// A member that matched every word: where each word matched (bit w set: on the name).
struct Candidate {
    std::int32_t file;
    std::int32_t nameWords;
    std::uint64_t onName;
    std::int32_t score;
    std::uint32_t nameLength;
};

// fzf's order: of equal scores the shorter name first (`stdio` means stdio.h sooner than
// stdio-ldbl.h), then the Files order.
bool Before(const Candidate& a, const Candidate& b) {
    if (a.nameWords != b.nameWords) return a.nameWords > b.nameWords;
    if (a.score != b.score) return a.score > b.score;
    if (a.nameLength != b.nameLength) return a.nameLength < b.nameLength;
    return a.file < b.file;
}

// The rows of a query of no words: the members in Files order.
Ranking EveryMember(std::size_t members, std::size_t mostRows) {
    Ranking ranking;
    ranking.matches = members;
    const std::size_t rows = std::min(mostRows, members);
    for (std::size_t f = 0; f < rows; ++f)
        ranking.rows.push_back({static_cast<std::int32_t>(f), 0, 0});
    return ranking;
}

// Slice `piece` of `pieces` of [0, size).
std::pair<std::size_t, std::size_t> Slice(std::size_t size, std::size_t pieces, std::size_t piece) {
    return {size * piece / pieces, size * (piece + 1) / pieces};
}

// Every member that matches all the words (each on the name where it matches the name), in
// Files order, unscored. The members are cut into a few slices tested side by side; a slice's
// candidates stay in Files order, and so do the slices. Sets `stopped` (and gives nothing)
// when `stop` was set.
std::vector<Candidate> FindCandidates(const MemberTable& table,
                                      const std::vector<std::string>& words,
                                      const std::atomic<bool>* stop, std::atomic<bool>& stopped) {
    std::uint64_t queryMask = 0;
    for (const std::string& word : words) queryMask |= CharacterMaskOf(word);
    const std::size_t pieces = PiecesOf(table.size(), kMembersPerPiece, kMostPieces);
    std::vector<std::vector<Candidate>> found(pieces);
    RunSideBySide(pieces, [&](std::size_t piece) {
        const auto [from, to] = Slice(table.size(), pieces, piece);
        std::vector<Candidate>& into = found[piece];
        for (std::size_t f = from; f < to; ++f) {
            if ((f - from) % kStopEvery == 0 && Stopped(stop)) {
                stopped = true;
                return;
            }
            if ((queryMask & ~table.CharacterMask(f)) != 0) continue;
            // The member's test is left whole in the loop: it is the one pass over every member,
            // read top to bottom as filter, name, description; as a function of its own (inlined
            // all the same) it made the Go to member benchmark some 10 % slower.
            const std::string_view name = table.Name(f);
            const std::string_view description = table.Description(f);
            std::uint64_t onName = 0;
            std::int32_t nameWords = 0;
            bool matched = true;
            for (std::size_t w = 0; w < words.size(); ++w) {
                if (FuzzyContains(name, words[w])) {
                    onName |= std::uint64_t{1} << w;
                    ++nameWords;
                } else if (!FuzzyContains(description, words[w])) {
                    matched = false;
                    break;
                }
            }
            if (matched)
                into.push_back({static_cast<std::int32_t>(f), nameWords, onName, 0,
                                static_cast<std::uint32_t>(name.size())});
        }
    });
    std::vector<Candidate> candidates;
    if (stopped) return candidates;
    std::size_t matches = 0;
    for (const std::vector<Candidate>& piece : found) matches += piece.size();
    candidates.reserve(matches);
    for (const std::vector<Candidate>& piece : found)
        candidates.insert(candidates.end(), piece.begin(), piece.end());
    return candidates;
}

// Rows go by the words matched on the name first, so candidates with fewer of them than the
// last of `mostRows` rows can have are never shown: they are left out before scoring.
void DropLowerTiers(std::vector<Candidate>& candidates, std::size_t wordCount,
                    std::size_t mostRows) {
    std::vector<std::size_t> perTier(wordCount + 1, 0);
    for (const Candidate& c : candidates) ++perTier[static_cast<std::size_t>(c.nameWords)];
    std::int32_t lowestTier = 0;
    for (std::size_t tier = wordCount, above = 0; tier > 0; --tier) {
        above += perTier[tier];
        if (above >= mostRows) {
            lowestTier = static_cast<std::int32_t>(tier);
            break;
        }
    }
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const Candidate& c) { return c.nameWords < lowestTier; }),
                     candidates.end());
}

// Each candidate's summed score, each word scored where it matched; in slices side by side.
// Sets `stopped` when `stop` was set.
void ScoreCandidates(const MemberTable& table, const std::vector<std::string>& words,
                     std::vector<Candidate>& candidates, const std::atomic<bool>* stop,
                     std::atomic<bool>& stopped) {
    const std::size_t pieces = PiecesOf(candidates.size(), kMembersPerPiece / 4, kMostPieces);
    RunSideBySide(pieces, [&](std::size_t piece) {
        const auto [from, to] = Slice(candidates.size(), pieces, piece);
        FuzzyScorer scorer;
        for (std::size_t n = from; n < to; ++n) {
            if ((n - from) % kStopEvery == 0 && Stopped(stop)) {
                stopped = true;
                return;
            }
            Candidate& c = candidates[n];
            const auto f = static_cast<std::size_t>(c.file);
            int score = 0;
            for (std::size_t w = 0; w < words.size(); ++w) {
                const bool onName = (c.onName >> w) & 1;
                score += scorer.Score(onName ? table.Name(f) : table.Description(f), words[w]);
            }
            c.score = score;
        }
    });
}

// The best `mostRows` candidates in the ranking's order, as rows.
std::vector<RankedMember> TopRows(std::vector<Candidate>& candidates, std::size_t mostRows) {
    const std::size_t rows = std::min(mostRows, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(rows),
                      candidates.end(), Before);
    std::vector<RankedMember> top;
    top.reserve(rows);
    for (std::size_t n = 0; n < rows; ++n)
        top.push_back({candidates[n].file, candidates[n].nameWords, candidates[n].score});
    return top;
}

}  // namespace

std::uint64_t CharacterMaskOf(std::string_view text) {
    std::uint64_t mask = 0;
    for (const char c : text)
        mask |= std::uint64_t{1} << CharacterBit(static_cast<unsigned char>(c));
    return mask;
}

MemberTable::MemberTable(const TextLines& files) {
    members_.reserve(files.size());
    text_.reserve(files.bufferSize());
    IndexLocation cut;  // no directory: ResolveMemberPath leaves the name alone in IndexPath
    for (std::size_t f = 0; f < files.size(); ++f) {
        const std::string_view line = files[f];
        cut.ResolveMemberPath(line);
        const std::string_view name = cut.MemberName();
        // The min keeps substr from throwing on a line that ends before the description. For "+
        // QSORT3.C    Three-way quicksort" the cut is at 2 + 8 = 10, and the four spaces there are
        // skipped below.
        std::string_view description =
            line.substr(std::min(line.size(), kNameColumn + name.size()));
        const std::size_t text = description.find_first_not_of(' ');
        description =
            text == std::string_view::npos ? std::string_view{} : description.substr(text);
        // The start is an offset taken before the two appends. Offsets, unlike views, stay valid
        // when text_ grows or the table is copied.
        Member member{text_.size(), static_cast<std::uint32_t>(name.size()),
                      static_cast<std::uint32_t>(description.size()),
                      CharacterMaskOf(name) | CharacterMaskOf(description)};
        text_.append(name);
        text_.append(description);
        members_.push_back(member);
    }
}

std::string_view MemberTable::Name(std::size_t member) const {
    const Member& m = members_[member];
    return std::string_view(text_).substr(m.start, m.nameLength);
}

std::string_view MemberTable::Description(std::size_t member) const {
    const Member& m = members_[member];
    return std::string_view(text_).substr(m.start + m.nameLength, m.descriptionLength);
}

// Runs of spaces yield no empty words: "  qs  3" gives "QS" and "3".
std::vector<std::string> QueryWords(std::string_view query) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < query.size()) {
        while (i < query.size() && IsSpaceByte(static_cast<unsigned char>(query[i]))) ++i;
        const std::size_t start = i;
        while (i < query.size() && !IsSpaceByte(static_cast<unsigned char>(query[i]))) ++i;
        if (i > start) words.push_back(FoldedWord(query.substr(start, i - start)));
    }
    return words;
}

Ranking RankMembers(const MemberTable& table, std::string_view query, std::size_t mostRows,
                    const std::atomic<bool>* stop) {
    // Words beyond 64 would not fit the bit set of where they matched; nobody types them.
    std::vector<std::string> words = QueryWords(query);
    if (words.size() > 64) words.resize(64);
    if (words.empty()) return EveryMember(table.size(), mostRows);

    Ranking ranking;
    std::atomic<bool> stopped{false};
    // First only which members match, and which words on their names: cheap tests in order.
    std::vector<Candidate> candidates = FindCandidates(table, words, stop, stopped);
    if (!stopped) {
        ranking.matches = candidates.size();
        DropLowerTiers(candidates, words.size(), mostRows);
        ScoreCandidates(table, words, candidates, stop, stopped);
    }
    if (stopped) {
        ranking.stopped = true;
        return ranking;
    }
    ranking.rows = TopRows(candidates, mostRows);
    return ranking;
}

MemberMarks MarkMember(const MemberTable& table, std::size_t member, std::string_view query) {
    MemberMarks marks;
    const std::string_view name = table.Name(member);
    const std::string_view description = table.Description(member);
    FuzzyScorer scorer;
    std::vector<std::size_t> positions;
    for (const std::string& word : QueryWords(query)) {
        const bool onName = FuzzyContains(name, word);
        // Unlike in a ranking, a word that matches neither text is passed over and the other words
        // are still marked.
        if (scorer.Score(onName ? name : description, word, positions) == kNoFuzzyMatch) continue;
        std::vector<std::size_t>& into = onName ? marks.name : marks.description;
        into.insert(into.end(), positions.begin(), positions.end());
    }
    // Two words can claim the same character: in QSORT3.C "qs" marks 0 and 1, "so" marks 1 and 2,
    // and the list becomes 0, 1, 2. Sorting comes first because unique removes just adjacent
    // duplicates.
    for (std::vector<std::size_t>* list : {&marks.name, &marks.description}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    return marks;
}

}  // namespace tarnwick
