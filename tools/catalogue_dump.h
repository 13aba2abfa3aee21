#pragma once

#include <string>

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
std::string FormatCatalogueDump(const Catalogue& catalogue);

}  // namespace tarnwick
