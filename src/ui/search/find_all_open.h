#pragma once

// Opening a Find all result: the member shown at the line, with the match marked as Find text
// marks it, in the member's view window when one is open, in a new one when none is.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/search/matcher.h"

class TViewFileForm;

// The shown view window of the member at `memberPath`, or null. Find text's own window counts
// as any other: it shows the member too.
TViewFileForm* ShownViewOf(std::string_view memberPath);

// Shows Files line `filesLine`'s member with line `line` (from 0) selected and in sight and
// `pattern`'s first occurrence on it marked; brings the window to the front. Null when the
// member cannot be opened (the usual box or report has said why).
TViewFileForm* ShowFindAllResult(std::string_view filesLine, std::int64_t line,
                                 std::shared_ptr<const tarnwick::LineMatcher> pattern);
