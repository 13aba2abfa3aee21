/*
 * Advances a search over the Files list to its next match, keeping its place between calls in the
 * caller's findFileIndex, findLineIndex and findLines. Each pass of the loop either loads the next
 * file or goes on in the one held, until a match, a failed read or the end of the list.
 */
#include "core/search/find_step.h"

#include <optional>
#include <utility>

namespace tarnwick {

FindStepResult FindStep(const TextLines& files, IndexLocation& index, const LineMatcher& matcher,
                        std::int32_t& findFileIndex, std::int64_t& findLineIndex,
                        SearchedFile& findLines, FindStepObserver& observer) {
    const auto fileCount = static_cast<std::int32_t>(files.size());
    bool nextFile = findFileIndex == -1;
    for (;;) {
        if (nextFile) {
            observer.LeavingFile();
            ++findFileIndex;
            if (findFileIndex >= fileCount) return {FindOutcome::Exhausted, {}};
            // Reset before the read: after a failed one, the next step searches the emptied
            // findLines from 0, finds nothing and moves on.
            findLineIndex = 0;
            index.ResolveMemberPath(files[static_cast<std::size_t>(findFileIndex)]);
            observer.SearchingFile(index.MemberName());
            MemberReadResult read = findLines.ReadMember(index);
            // nextFile is still true here, so the next pass advances again.
            if (read.outcome == MemberRead::Unreadable) continue;  // skipped silently
            if (read.outcome == MemberRead::Failed)
                return {FindOutcome::ReadFailed, std::move(read.error)};
        }
        const std::size_t from = findLineIndex > 0 ? static_cast<std::size_t>(findLineIndex) : 0;
        if (const std::optional<std::size_t> line = findLines.FindLine(matcher, from)) {
            findLineIndex = static_cast<std::int64_t>(*line + 1);  // always past the last one
            return {FindOutcome::Match, {}};
        }
        nextFile = true;
    }
}

}  // namespace tarnwick
