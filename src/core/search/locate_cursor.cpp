#include "core/search/locate_cursor.h"

#include <algorithm>
#include <cstddef>

namespace tarnwick {
namespace {

// The last i >= 1 whose entry is <= value, else 0: the step-by-step walk from entry 1 that stops
// at the first entry above value. The tables are non-decreasing, so a binary search finds the
// same entry, and a million-line Files list with many groups costs no walk per match.
std::int32_t LastEntryAtOrBefore(std::span<const std::int32_t> table, std::int32_t value) {
    if (table.size() < 2) return 0;
    const auto above = std::upper_bound(table.begin() + 1, table.end(), value);
    return static_cast<std::int32_t>(above - table.begin()) - 1 > 0
               ? static_cast<std::int32_t>(above - table.begin()) - 1
               : 0;
}

}  // namespace

std::int32_t GroupOfFilesLine(std::span<const std::int32_t> FirstFile, std::int32_t f) {
    return LastEntryAtOrBefore(FirstFile, f);
}

std::int32_t SectionOfGroup(std::span<const std::int32_t> FirstGroup, std::int32_t g) {
    return LastEntryAtOrBefore(FirstGroup, g);
}

std::optional<LocateHit> LocateStep(const TextLines& files,
                                    std::span<const std::int32_t> FirstFile,
                                    std::span<const std::int32_t> FirstGroup,
                                    const SearchPattern& pattern, std::int32_t& LocateIndex) {
    const auto count = static_cast<std::int32_t>(files.size());
    if (LocateIndex < 0) LocateIndex = 0;
    while (LocateIndex < count) {
        const std::int32_t f = LocateIndex++;
        if (pattern.Matches(files[static_cast<std::size_t>(f)])) {
            const std::int32_t g = GroupOfFilesLine(FirstFile, f);
            return LocateHit{f, g, SectionOfGroup(FirstGroup, g)};
        }
    }
    return std::nullopt;
}

}  // namespace tarnwick
