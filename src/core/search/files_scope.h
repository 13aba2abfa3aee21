#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarnwick {

// The Files lines [first, end) that a part of the catalogue covers; empty when it names no line.
struct FilesRange {
    std::size_t first = 0;
    std::size_t end = 0;
    bool operator==(const FilesRange&) const = default;
};

// The Files lines of groups [g0, g1): from FirstFile[g0] to FirstFile[g1] (the end of the list
// past the last group), both cut to fileCount, so that an index whose tables disagree gives a
// range within the list:
//   FirstFile 0,3,3 of 5 lines: groups [0,1) -> [0,3), [1,2) -> [3,3), [2,3) -> [3,5)
FilesRange GroupsFiles(std::span<const std::int32_t> FirstFile, std::size_t g0, std::size_t g1,
                       std::size_t fileCount);

// Group `group`'s lines; empty for a group out of range (-1: none selected).
FilesRange GroupFiles(std::span<const std::int32_t> FirstFile, std::int64_t group,
                      std::size_t fileCount);

// The lines of every group of section `section` (FirstGroup[s] to the next section's first
// group); empty for a section out of range.
FilesRange SectionFiles(std::span<const std::int32_t> FirstGroup,
                        std::span<const std::int32_t> FirstFile, std::int64_t section,
                        std::size_t fileCount);

}  // namespace tarnwick
