#pragma once

#include <string>
#include <string_view>

#include "core/catalogue/index_loader.h"

namespace tarnwick {

// What an index load came to, in one line without its LF: `tarnwick-ndx check` prints it, and
// the viewer's status line says it after refusing an index:
//   "a.ndx: 2 sections, 2 groups, 5 files, 5 notes"
//   "b.ndx: refused: file ends at line 3: no |NOTES: line from line 3 on"
// The counts keep their plural form for every number, so scripts can split the line. Control
// bytes in the path and in the reason are escaped (EscapeControlBytes), so that it stays one
// line.
std::string IndexSummaryLine(std::string_view path, const LoadResult& result);

}  // namespace tarnwick
