#pragma once

#include <cstdint>
#include <vector>

#include "core/common/text_lines.h"

namespace tarnwick {

// What one load of an index yields: the four lists and the two tables that tie them.
//   FirstGroup[s]: index in Groups of the first group title taken after section title s
//   FirstFile[g]:  index in Files of the first Files line taken after group title g
// Both tables are non-decreasing, with values from 0 to the size of the list they index.
struct Catalogue {
    TextLines Notes;
    TextLines Sections;
    TextLines Groups;
    TextLines Files;
    std::vector<std::int32_t> FirstGroup;
    std::vector<std::int32_t> FirstFile;
};

}  // namespace tarnwick
