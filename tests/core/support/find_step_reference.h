#pragma once

#include <cstdint>
#include <utility>

#include "core/catalogue/member_path.h"
#include "core/common/text_lines.h"
#include "core/search/find_step.h"
#include "core/search/matcher.h"
#include "core/search/searched_file.h"

namespace tarnwick_test {

// One Find Next of Find text read file by file on the calling thread, as the viewer's step is
// described: the reference the program's FindStepAhead is held against. Starts over when
// findFileIndex is -1; goes on in findLines from findLineIndex, then file after file in Files
// order; members that fail the readability test are skipped silently (findLines keeps its old
// content, not searched).
//   Match:      findLineIndex is one past the matching line and findLines holds the file of
//               Files line findFileIndex.
//   Exhausted:  findFileIndex is files.size() (the viewer sets -1).
//   ReadFailed: findLines is empty and findFileIndex names that file.
inline tarnwick::FindStepResult FindStep(const tarnwick::TextLines& files,
                                         tarnwick::IndexLocation& index,
                                         const tarnwick::LineMatcher& matcher,
                                         std::int32_t& findFileIndex, std::int64_t& findLineIndex,
                                         tarnwick::SearchedFile& findLines,
                                         tarnwick::FindStepObserver& observer) {
    using tarnwick::FindOutcome;
    using tarnwick::MemberRead;
    const auto fileCount = static_cast<std::int32_t>(files.size());
    bool nextFile = findFileIndex == -1;
    for (;;) {
        if (nextFile) {
            observer.LeavingFile();
            ++findFileIndex;
            if (findFileIndex >= fileCount) return {FindOutcome::Exhausted, {}};
            findLineIndex = 0;
            index.ResolveMemberPath(files[static_cast<std::size_t>(findFileIndex)]);
            observer.SearchingFile(index.MemberName());
            tarnwick::MemberReadResult read = findLines.ReadMember(index);
            if (read.outcome == MemberRead::Unreadable) continue;  // skipped silently
            if (read.outcome == MemberRead::Failed)
                return {FindOutcome::ReadFailed, std::move(read.error)};
        }
        if (tarnwick::FindNextInFile(matcher, findLines, findLineIndex))
            return {FindOutcome::Match, {}};
        nextFile = true;
    }
}

}  // namespace tarnwick_test
