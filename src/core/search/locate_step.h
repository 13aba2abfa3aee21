#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/common/text_lines.h"
#include "core/search/search_pattern.h"

namespace tarnwick {

// Where Locate file moves the three lists for a matching Files line.
struct LocateHit {
    std::int32_t file;     // the Files line
    std::int32_t group;    // the Groups line that holds it
    std::int32_t section;  // the Sections line that holds that group
};

// The last group whose FirstFile entry is <= f, 0 when there is none. Groups without files
// share their first index with the next group, so this is the group that really holds f:
//   FirstFile 0,3,3: f 2 -> 0, f 3 -> 2
std::int32_t GroupOfFilesLine(std::span<const std::int32_t> FirstFile, std::int32_t f);
// The same over FirstGroup: FirstGroup 0,0,2: g 0 -> 1, g 1 -> 1, g 2 -> 2
std::int32_t SectionOfGroup(std::span<const std::int32_t> FirstGroup, std::int32_t g);

// One Find Next of Locate file: tests the Files lines from locateIndex on, each whole as the
// list holds it. After a match locateIndex is one past the matching line; when none matched it
// is files.size() and the result is empty (the caller shows its box and sets it to 0).
std::optional<LocateHit> LocateStep(const TextLines& files, std::span<const std::int32_t> FirstFile,
                                    std::span<const std::int32_t> FirstGroup,
                                    const SearchPattern& pattern, std::int32_t& locateIndex);

}  // namespace tarnwick
