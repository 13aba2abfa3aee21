#pragma once

#include <cstddef>
#include <string>

namespace tarnwick::bench {

// A complete index with exactly `filesLines` Files lines in the usual layout: 20 Files lines
// to a group, 25 groups to a section, ruled header blocks, a continuation line for every
// tenth Files line; the markers take turns.
// The lines end in LF, or in CR LF when `crLf` is set.
std::string MakeLargeIndex(std::size_t filesLines, bool crLf = false);

}  // namespace tarnwick::bench
