#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/catalogue/member_path.h"
#include "core/common/text_lines.h"
#include "core/common/whole_file.h"
#include "core/search/matcher.h"
#include "core/search/search_pattern.h"
#include "core/search/searched_file.h"

namespace tarnwick {

// What the step tells the viewer while it runs.
class FindStepObserver {
public:
    virtual ~FindStepObserver() = default;
    // Each time the step moves on to the next Files line, before findFileIndex is advanced:
    // the viewer closes and destroys FindView here, if there is one.
    virtual void LeavingFile() = 0;
    // For each file the step reaches, after its member path is resolved, with the member name
    // (the text at IndexNamePart): the viewer shows its status text here.
    virtual void SearchingFile(std::string_view memberName) = 0;
};

enum class FindOutcome { Match, Exhausted, ReadFailed };

struct FindStepResult {
    FindOutcome outcome = FindOutcome::Exhausted;
    std::string error;  // ReadFailed: names the file and the reason
};

// The part of a Find Next inside the file in findLines: true on a match from line findLineIndex
// on, findLineIndex then one past it (the match is line findLineIndex - 1).
bool FindNextInFile(const LineMatcher& matcher, SearchedFile& findLines,
                    std::int64_t& findLineIndex);

}  // namespace tarnwick
