#include "core/search/engine/find_ahead.h"

#include <optional>
#include <utility>

#include "core/search/engine/ordered_pass.h"

namespace tarnwick {

FindStepResult FindStepAhead(const TextLines& files, IndexLocation& index,
                             const SearchPattern& pattern, std::int32_t& findFileIndex,
                             std::int64_t& findLineIndex, SearchedFile& findLines,
                             FindStepObserver& observer, std::size_t threads) {
    if (findFileIndex != -1) {
        const std::size_t from = findLineIndex > 0 ? static_cast<std::size_t>(findLineIndex) : 0;
        if (const std::optional<std::size_t> line = findLines.FindLine(pattern, from)) {
            findLineIndex = static_cast<std::int64_t>(*line + 1);
            return {FindOutcome::Match, {}};
        }
    }
    const auto fileCount = static_cast<std::int32_t>(files.size());
    FindStepResult result{FindOutcome::Exhausted, {}};
    if (findFileIndex + 1 < fileCount) {
        PassOptions options;
        options.threads = threads;
        options.from = static_cast<std::size_t>(findFileIndex + 1);
        options.firstMatchOnly = true;
        bool stopped = false;
        OrderedPass(files, index, pattern, options).Run([&](const MemberReport& member) {
            observer.LeavingFile();
            ++findFileIndex;
            findLineIndex = 0;
            index.ResolveMemberPath(files[static_cast<std::size_t>(findFileIndex)]);
            observer.SearchingFile(index.MemberName());
            switch (member.outcome) {
                case MemberOutcome::Skipped:
                    return true;  // findLines keeps its content, as FindStep leaves it
                case MemberOutcome::ReadFailed:
                    findLines.clear();
                    result = {FindOutcome::ReadFailed, std::string(member.error)};
                    stopped = true;
                    return false;
                case MemberOutcome::Searched:
                    break;
            }
            // FindStep reads each file into findLines; the file read ahead takes its place,
            // searched to the same point.
            std::swap(findLines, *member.content);
            if (member.matches->empty()) return true;
            findLineIndex = member.matches->front().line + 1;
            result = {FindOutcome::Match, {}};
            stopped = true;
            return false;
        });
        if (stopped) return result;
    }
    // Past the last file: FindStep leaves it too, and findFileIndex ends at the file count.
    observer.LeavingFile();
    ++findFileIndex;
    return result;
}

}  // namespace tarnwick
