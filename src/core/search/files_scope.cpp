/*
 * Turns a group or section number into a half-open range of Files lines through tables of starting
 * indexes. A section is first mapped to its span of groups, and both lookups end in GroupsFiles,
 * which clamps the bounds.
 */
#include "core/search/files_scope.h"

#include <algorithm>

namespace tarnwick {

FilesRange GroupsFiles(std::span<const std::int32_t> FirstFile, std::size_t g0, std::size_t g1,
                       std::size_t fileCount) {
    auto at = [&](std::size_t g) {
        if (g >= FirstFile.size() || FirstFile[g] < 0) return fileCount;
        return std::min(static_cast<std::size_t>(FirstFile[g]), fileCount);
    };
    const std::size_t first = at(g0);
    // Starts that run backwards give an empty range: 4 then 2 becomes [4, 4).
    return {first, std::max(first, at(g1))};
}

FilesRange GroupFiles(std::span<const std::int32_t> FirstFile, std::int64_t group,
                      std::size_t fileCount) {
    if (group < 0 || static_cast<std::size_t>(group) >= FirstFile.size()) return {};
    const auto g = static_cast<std::size_t>(group);
    return GroupsFiles(FirstFile, g, g + 1, fileCount);
}

FilesRange SectionFiles(std::span<const std::int32_t> FirstGroup,
                        std::span<const std::int32_t> FirstFile, std::int64_t section,
                        std::size_t fileCount) {
    if (section < 0 || static_cast<std::size_t>(section) >= FirstGroup.size()) return {};
    const auto s = static_cast<std::size_t>(section);
    auto group = [&](std::size_t n) {
        // A missing or negative entry counts as one past the last group, which GroupsFiles in turn
        // reads as fileCount.
        return n < FirstGroup.size() && FirstGroup[n] >= 0 ? static_cast<std::size_t>(FirstGroup[n])
                                                           : FirstFile.size();
    };
    const std::size_t g0 = group(s);
    return GroupsFiles(FirstFile, g0, std::max(g0, group(s + 1)), fileCount);
}

}  // namespace tarnwick
