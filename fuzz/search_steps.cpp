// The Find and Locate steps against plain scans of the same lines. Find: a member text's
// lines are those of the member-line rule, and FindLine walks exactly the lines that FindInLine
// matches, in order, from any starting line. Locate: LocateStep stops at exactly the matching
// Files lines, in order, and names for each the group and section that hold it.

#include <algorithm>
#include <string>

#include "core/search/find_in_line.h"
#include "core/search/find_step.h"
#include "core/search/locate_step.h"
#include "fuzz/fuzz_support.h"

namespace {

using tarnwick_fuzz::InputReader;

// Non-decreasing entries from 0 to `bound`, as a load makes them; how many, the input says.
std::vector<std::int32_t> Table(InputReader& reader, std::size_t bound) {
    std::vector<std::int32_t> table(reader.Byte() % 9);
    for (std::int32_t& entry : table)
        entry = static_cast<std::int32_t>(bound == 0 ? 0 : reader.Byte() % (bound + 1));
    std::sort(table.begin(), table.end());
    return table;
}

// The last entry <= value, 0 when there is none.
std::int32_t PlainOwner(const std::vector<std::int32_t>& table, std::int32_t value) {
    std::int32_t owner = 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] <= value) owner = static_cast<std::int32_t>(i);
    return owner;
}

void CheckFind(const tarnwick::SearchPattern& pattern, std::string_view needle,
               const tarnwick::SearchOptions& options, std::string_view text, std::size_t start) {
    const std::vector<std::string_view> plain = tarnwick_fuzz::PlainMemberLines(text);
    std::vector<std::size_t> matching;
    for (std::size_t n = 0; n < plain.size(); ++n)
        if (tarnwick::FindInLine(plain[n], needle, options.matchCase, options.wholeWord) != -1)
            matching.push_back(n);

    tarnwick::SearchedFile file;
    file.Assign(text);
    FUZZ_CHECK(file.empty() == plain.empty());
    FUZZ_CHECK(tarnwick_fuzz::SameLines(file.Lines(), plain));

    // From the first line, then from a line the input chooses, then from the first again: the
    // step's place from the walk before must not change what a new walk finds.
    for (std::size_t from : {std::size_t{0}, start, std::size_t{0}}) {
        auto expected = std::lower_bound(matching.begin(), matching.end(), from);
        for (;;) {
            const std::optional<std::size_t> found = file.FindLine(pattern, from);
            if (!found) {
                FUZZ_CHECK(expected == matching.end());
                break;
            }
            FUZZ_CHECK(expected != matching.end() && *found == *expected);
            FUZZ_CHECK(file.Line(*found) == plain[*found]);
            from = *found + 1;
            ++expected;
        }
    }
    FUZZ_CHECK(file.Line(start) == (start < plain.size() ? plain[start] : std::string_view{}));
}

void CheckLocate(const tarnwick::SearchPattern& pattern, InputReader& reader,
                 std::string_view text) {
    tarnwick::TextLines files;
    for (std::string_view line : tarnwick_fuzz::PlainMemberLines(text)) files.append(line);
    const std::vector<std::int32_t> firstFile = Table(reader, files.size());
    const std::vector<std::int32_t> firstGroup = Table(reader, firstFile.size());

    std::int32_t LocateIndex = 0;
    std::size_t next = 0;
    for (;;) {
        while (next < files.size() && !pattern.Matches(files[next])) ++next;
        const std::optional<tarnwick::LocateHit> hit =
            tarnwick::LocateStep(files, firstFile, firstGroup, pattern, LocateIndex);
        if (!hit) {
            FUZZ_CHECK(next == files.size());
            FUZZ_CHECK(static_cast<std::size_t>(LocateIndex) == files.size());
            break;
        }
        FUZZ_CHECK(static_cast<std::size_t>(hit->file) == next);
        FUZZ_CHECK(LocateIndex == hit->file + 1);
        FUZZ_CHECK(hit->group == PlainOwner(firstFile, hit->file));
        FUZZ_CHECK(hit->section == PlainOwner(firstGroup, hit->group));
        ++next;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader reader(tarnwick_fuzz::Bytes(data, size));
    const std::uint8_t choice = reader.Byte();
    const tarnwick::SearchOptions options{(choice & 1) != 0, (choice & 2) != 0};
    const std::string_view typed = reader.Piece(16);
    const std::size_t start = reader.Byte() % 16;
    InputReader tables(reader.Piece(20));
    const std::string_view text = reader.Rest();

    const tarnwick::SearchPattern pattern = tarnwick::SearchPattern::FromBytes(typed, options);
    CheckFind(pattern, typed, options, text, start);
    CheckLocate(pattern, tables, text);
    return 0;
}
