#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/text_lines.h"

namespace tarnwick {

// What Go to member ranks: every Files line's member name and description, copied out of the
// lines so that a ranking can run on a thread of its own while the lists are replaced.
//   "+ QSORT3.C    Three-way quicksort"  -> name "QSORT3.C", description "Three-way quicksort"
// The name is cut from the name field as ResolveMemberPath cuts it; the description is the rest
// of the line with its leading spaces left out. The Files list holds no line of a deleted
// group, so neither does the table.
class MemberTable {
public:
    MemberTable() = default;
    explicit MemberTable(const TextLines& files);

    std::size_t size() const { return members_.size(); }
    std::string_view Name(std::size_t member) const;
    std::string_view Description(std::size_t member) const;
    // Which characters the member's name and description hold (bits by folded character), for
    // passing over members that cannot match at all.
    std::uint64_t CharacterMask(std::size_t member) const { return members_[member].mask; }

private:
    struct Member {
        std::size_t start;  // the name, then at once the description
        std::uint32_t nameLength;
        std::uint32_t descriptionLength;
        std::uint64_t mask;
    };
    std::string text_;
    std::vector<Member> members_;
};

// The bit of each character in MemberTable::CharacterMask, ORed over a text.
std::uint64_t CharacterMaskOf(std::string_view text);

// One row of a ranking: the Files line, how many of the query's words matched its name, and
// the sum of the words' scores.
struct RankedMember {
    std::int32_t file = 0;
    std::int32_t nameWords = 0;
    std::int32_t score = 0;
};

struct Ranking {
    std::vector<RankedMember> rows;  // best first
    std::size_t matches = 0;         // every member that matched, also those cut off
    bool stopped = false;            // `stop` was set: no rows
};

// Ranks the members for a typed query. The query is cut into words at spaces; a member matches
// when every word matches its name or its description fuzzily (FuzzyScore), each word where it
// scores on the name if it matches the name at all. Rows go by the number of words matched on
// the name, then by the summed score, then the shorter name first, then in Files order; at most
// `mostRows` of them. A query
// of no words gives the members in Files order. A set `stop` ends the ranking within a moment.
Ranking RankMembers(const MemberTable& table, std::string_view query, std::size_t mostRows,
                    const std::atomic<bool>* stop = nullptr);

// Where the query's words matched a member, for marking them: positions in Name() and in
// Description(), ascending, each word where RankMembers scored it.
struct MemberMarks {
    std::vector<std::size_t> name;
    std::vector<std::size_t> description;
};
MemberMarks MarkMember(const MemberTable& table, std::size_t member, std::string_view query);

// The query's words, folded as FuzzyScore takes them.
std::vector<std::string> QueryWords(std::string_view query);

}  // namespace tarnwick
