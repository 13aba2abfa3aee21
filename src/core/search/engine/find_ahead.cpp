#include "core/search/engine/find_ahead.h"

#include <optional>
#include <utility>

#include "core/search/engine/ordered_pass.h"

namespace tarnwick {

FindStepResult FindStepAhead(const TextLines& files, IndexLocation& index,
                             const SearchPattern& pattern, std::int32_t& FindFileIndex,
                             std::int64_t& FindLineIndex, SearchedFile& FindLines,
                             FindStepObserver& observer, std::size_t threads) {
    if (FindFileIndex != -1) {
        const std::size_t from = FindLineIndex > 0 ? static_cast<std::size_t>(FindLineIndex) : 0;
        if (const std::optional<std::size_t> line = FindLines.FindLine(pattern, from)) {
            FindLineIndex = static_cast<std::int64_t>(*line + 1);
            return {FindOutcome::Match, {}};
        }
    }
    const auto fileCount = static_cast<std::int32_t>(files.size());
    FindStepResult result{FindOutcome::Exhausted, {}};
    if (FindFileIndex + 1 < fileCount) {
        PassOptions options;
        options.threads = threads;
        options.from = static_cast<std::size_t>(FindFileIndex + 1);
        options.firstMatchOnly = true;
        bool stopped = false;
        OrderedPass(files, index, pattern, options).Run([&](const MemberReport& member) {
            observer.LeavingFile();
            ++FindFileIndex;
            FindLineIndex = 0;
            index.ResolveMemberPath(files[static_cast<std::size_t>(FindFileIndex)]);
            observer.SearchingFile(index.MemberName());
            switch (member.outcome) {
                case MemberOutcome::Skipped:
                    return true;  // FindLines keeps its content, as FindStep leaves it
                case MemberOutcome::ReadFailed:
                    FindLines.clear();
                    result = {FindOutcome::ReadFailed, std::string(member.error)};
                    stopped = true;
                    return false;
                case MemberOutcome::Searched:
                    break;
            }
            // FindStep reads each file into FindLines; the file read ahead takes its place,
            // searched to the same point.
            std::swap(FindLines, *member.content);
            if (member.matches->empty()) return true;
            FindLineIndex = member.matches->front().line + 1;
            result = {FindOutcome::Match, {}};
            stopped = true;
            return false;
        });
        if (stopped) return result;
    }
    // Past the last file: FindStep leaves it too, and FindFileIndex ends at the file count.
    observer.LeavingFile();
    ++FindFileIndex;
    return result;
}

}  // namespace tarnwick
