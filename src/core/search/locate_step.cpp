#include "core/search/locate_step.h"

#include <algorithm>
#include <cstddef>

namespace tarnwick {
namespace {

// The last i >= 1 whose entry is <= value, else 0: the step-by-step walk from entry 1 that stops
// at the first entry above value. The tables are non-decreasing, so a binary search finds the
// same entry, and a million-line Files list with many groups costs no walk per match.
std::int32_t LastEntryAtOrBefore(std::span<const std::int32_t> table, std::int32_t value) {
    if (table.size() < 2) return 0;
    // The search starts at entry 1, so `above` is at least entry 1 and the result at least 0.
    const auto above = std::upper_bound(table.begin() + 1, table.end(), value);
    return static_cast<std::int32_t>(above - table.begin() - 1);
}

}  // namespace

std::int32_t GroupOfFilesLine(std::span<const std::int32_t> FirstFile, std::int32_t f) {
    return LastEntryAtOrBefore(FirstFile, f);
}

std::int32_t SectionOfGroup(std::span<const std::int32_t> FirstGroup, std::int32_t g) {
    return LastEntryAtOrBefore(FirstGroup, g);
}

std::optional<LocateHit> LocateStep(const TextLines& files, std::span<const std::int32_t> FirstFile,
                                    std::span<const std::int32_t> FirstGroup,
                                    const SearchPattern& pattern, std::int32_t& locateIndex) {
    const std::size_t count = files.size();
    std::size_t f = locateIndex > 0 ? static_cast<std::size_t>(locateIndex) : 0;
    // A run of lines that lie in order in the list's buffer (a loaded index keeps them so, and
    // whatever lies between them is inside that buffer too) is searched as one text; only the
    // lines that hold a candidate are matched one by one. Runs start short and grow, so a
    // press that stops soon walks few lines and one that finds nothing makes few calls.
    std::size_t runLines = 16;
    while (f < count) {
        const char* const runStart = files[f].data();
        const char* runEnd = runStart + files[f].size();
        std::size_t runStop = f + 1;
        for (; runStop < count && runStop - f < runLines; ++runStop) {
            const std::string_view line = files[runStop];
            if (line.data() < runEnd) break;
            runEnd = line.data() + line.size();
        }
        const std::string_view run(runStart, static_cast<std::size_t>(runEnd - runStart));
        std::size_t from = 0;
        while (f < runStop) {
            const std::size_t candidate = pattern.NextCandidate(run, from);
            if (candidate >= run.size()) break;
            const char* at = runStart + candidate;
            // Lines that end before the candidate hold none (an empty line matches nothing).
            while (f < runStop && files[f].data() + files[f].size() <= at) ++f;
            if (f == runStop) break;
            const std::string_view line = files[f];
            if (at >= line.data()) {
                if (pattern.Matches(line)) {
                    locateIndex = static_cast<std::int32_t>(f + 1);
                    const auto file = static_cast<std::int32_t>(f);
                    const std::int32_t group = GroupOfFilesLine(FirstFile, file);
                    return LocateHit{file, group, SectionOfGroup(FirstGroup, group)};
                }
                ++f;
            }
            // On from the next line's start: between lines lie bytes of no line.
            if (f < runStop) from = static_cast<std::size_t>(files[f].data() - runStart);
        }
        f = runStop;
        runLines = std::min<std::size_t>(runLines * 2, 4096);
    }
    locateIndex = static_cast<std::int32_t>(count);
    return std::nullopt;
}

}  // namespace tarnwick
