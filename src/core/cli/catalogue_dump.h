#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/catalogue/catalogue.h"

namespace tarnwick {

// The catalogue as `tarnwick-ndx dump` prints it: the lists in the order Notes, Sections,
// Groups, Files, then the two tables. Line bytes are copied unchanged; every output line ends
// in LF. Scripts compare this text byte for byte, so the layout is fixed:
//   "Notes:     [0]  Sample Code Collection +++"   label padded to 11 columns
//   "           [1] "                              an empty line: "[i]" and one blank
//   "Sections:"                                    a list without lines: the label alone
//   "FirstGroup: 0 1"                              one blank before each entry
//   "FirstFile:"                                   a table without entries
// Handed to `write` one output line at a time, so that the dump of a large index never
// stands whole in memory; a false from `write` (a failed write) stops it, and the result
// says whether every line was written.
bool WriteCatalogueDump(const Catalogue& catalogue,
                        const std::function<bool(std::string_view line)>& write);

// The same text in one string.
std::string FormatCatalogueDump(const Catalogue& catalogue);

}  // namespace tarnwick
