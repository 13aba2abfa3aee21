#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/catalogue/member_path.h"
#include "core/common/result.h"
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

// One Find Next of Find text. Starts over when findFileIndex is -1; goes on in findLines from
// findLineIndex, then file after file in Files order; members that fail the readability test
// are skipped silently (findLines keeps its old content, not searched; content whose lines went
// to a view window is gone with that window, and findLines is then empty).
//   Match:      findLineIndex is one past the matching line (select findLineIndex - 1) and
//               findLines holds the file of Files line findFileIndex.
//   Exhausted:  findFileIndex is files.size() (the viewer sets -1).
//   ReadFailed: findLines is empty and findFileIndex names that file, so the next step goes on
//               with the file after it.
// `index` is the loaded index's location; member names are written into it.
FindStepResult FindStep(const TextLines& files, IndexLocation& index, const LineMatcher& matcher,
                        std::int32_t& findFileIndex, std::int64_t& findLineIndex,
                        SearchedFile& findLines, FindStepObserver& observer);

}  // namespace tarnwick
