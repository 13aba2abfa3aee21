/*
 * Searches one file from a stored line and advances it past each match, so repeated calls step
 * through the matches.
 */
#include "core/search/find_step.h"

#include <optional>

namespace tarnwick {

bool FindNextInFile(const LineMatcher& matcher, SearchedFile& findLines,
                    std::int64_t& findLineIndex) {
    const std::size_t from = findLineIndex > 0 ? static_cast<std::size_t>(findLineIndex) : 0;
    const std::optional<std::size_t> line = findLines.FindLine(matcher, from);
    if (!line) return false;
    findLineIndex = static_cast<std::int64_t>(*line + 1);  // always past the last one
    return true;
}

}  // namespace tarnwick
