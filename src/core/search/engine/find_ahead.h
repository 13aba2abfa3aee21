#pragma once

#include <cstddef>
#include <cstdint>

#include "core/catalogue/member_path.h"
#include "core/common/text_lines.h"
#include "core/search/find_step.h"
#include "core/search/matcher.h"

namespace tarnwick {

// One Find Next of Find text, as FindStep does it, with the files after findLines read and
// searched ahead on `threads` threads (0: the processors this process may use) by an
// OrderedPass that stops at the first file with a match or a read failure. Everything the
// caller sees is FindStep's: the outcome, findFileIndex, findLineIndex, findLines, the member
// name in `index`, and the observer's calls in the same order, one pair per file the step
// reaches (a file read ahead past the stop is not reached). A read failure is reported only
// when the step reaches that file with no match before it.
FindStepResult FindStepAhead(const TextLines& files, IndexLocation& index,
                             const LineMatcher& matcher, std::int32_t& findFileIndex,
                             std::int64_t& findLineIndex, SearchedFile& findLines,
                             FindStepObserver& observer, std::size_t threads = 0);

}  // namespace tarnwick
