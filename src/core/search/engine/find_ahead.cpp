#include "core/search/engine/find_ahead.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "core/search/engine/ordered_pass.h"
#include "core/search/match_sink.h"

namespace tarnwick {
namespace {

// Notes where the pass ended (the member with the first match or read failure) and what
// findLines is to hold. The observer is told of the members reached afterwards, on the
// caller's thread, and findLines is set after that, as FindStep's order has it (leaving a file
// may clear findLines).
class FirstFinding : public MatchSink {
public:
    bool ReadFailed(const MemberInfo& member, std::string_view error) override {
        Reach(member);
        result = {FindOutcome::ReadFailed, std::string(error)};
        return false;
    }
    bool Skipped(const MemberInfo& member) override {
        Reach(member);
        skippedAfter = true;
        return true;
    }
    bool BeginMember(const MemberInfo& member, const SearchedFile&) override {
        Reach(member);
        return true;
    }
    bool Match(const LineMatch& match) override {
        line = match.line;
        return false;
    }
    bool EndMember(const MemberInfo&, SearchedFile& content, std::int64_t matches) override {
        // FindStep reads each file into findLines; the file read ahead takes its place,
        // searched to the same point.
        std::swap(taken, content);
        searchedAny = true;
        skippedAfter = false;
        if (matches == 0) return true;
        result = {FindOutcome::Match, {}};
        return false;
    }

    void Reach(const MemberInfo& member) {
        last = member.file;
        reached.store(member.file + 1, std::memory_order_release);
    }

    std::optional<std::size_t> last;  // the last member reached
    // One past the last member reached, for the caller's thread while the pass still runs.
    std::atomic<std::size_t> reached{0};
    std::int64_t line = 0;
    FindStepResult result{FindOutcome::Exhausted, {}};
    SearchedFile taken;  // the last member searched
    bool searchedAny = false;
    bool skippedAfter = false;  // a member failed the readability test after it
};

// Runs the pass on a thread of its own while the caller's thread tells the observer of the
// members reached so far, every kProgressEvery: the viewer's status line names each file as
// the press reaches it, not all of them once the press is over. The sink is not woken per
// member; the caller only looks now and then.
constexpr std::chrono::milliseconds kProgressEvery{16};

void RunWithProgress(OrderedPass& pass, FirstFinding& finding,
                     const std::function<void(std::size_t reached)>& progress) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    std::thread runner([&] {
        try {
            pass.Run(finding);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, kProgressEvery, [&] { return done; })) {
        lock.unlock();
        progress(finding.reached.load(std::memory_order_acquire));
        lock.lock();
    }
    lock.unlock();
    runner.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

FindStepResult FindStepAhead(const TextLines& files, IndexLocation& index,
                             const LineMatcher& matcher, std::int32_t& findFileIndex,
                             std::int64_t& findLineIndex, SearchedFile& findLines,
                             FindStepObserver& observer, std::size_t threads) {
    if (findFileIndex != -1 && FindNextInFile(matcher, findLines, findLineIndex))
        return {FindOutcome::Match, {}};
    const auto fileCount = static_cast<std::int32_t>(files.size());
    FirstFinding finding;
    // The members reached, each left and searched as FindStep does it, in order.
    auto reachUpTo = [&](std::size_t reachedEnd) {
        while (static_cast<std::size_t>(findFileIndex + 1) < reachedEnd) {
            observer.LeavingFile();
            ++findFileIndex;
            findLineIndex = 0;
            index.ResolveMemberPath(files[static_cast<std::size_t>(findFileIndex)]);
            observer.SearchingFile(index.MemberName());
        }
    };
    if (findFileIndex + 1 < fileCount) {
        PassOptions options;
        options.threads = threads;
        options.from = static_cast<std::size_t>(findFileIndex + 1);
        options.firstMatchOnly = true;
        options.contentOfEveryMember = true;  // findLines is the last member searched
        // The pass reads by a copy of its own: the caller's is resolved for the observer
        // meanwhile.
        const IndexLocation passIndex = index;
        OrderedPass pass(files, passIndex, matcher, options);
        RunWithProgress(pass, finding, reachUpTo);
    }
    reachUpTo(finding.result.outcome == FindOutcome::Exhausted ? files.size() : *finding.last + 1);
    if (finding.result.outcome == FindOutcome::ReadFailed) {
        findLines.clear();
        return finding.result;
    }
    if (finding.searchedAny) std::swap(findLines, finding.taken);
    if (finding.skippedAfter) findLines.ClearUnlessKept();  // as FindStep's read leaves it
    if (finding.result.outcome == FindOutcome::Match) {
        findLineIndex = finding.line + 1;
        return finding.result;
    }
    // Past the last file: FindStep leaves it too, and findFileIndex ends at the file count.
    observer.LeavingFile();
    ++findFileIndex;
    return finding.result;
}

}  // namespace tarnwick
