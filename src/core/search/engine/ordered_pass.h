#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/catalogue/member_path.h"
#include "core/common/processors.h"
#include "core/common/text_lines.h"
#include "core/search/match_sink.h"
#include "core/search/matcher.h"
#include "core/search/searched_file.h"

namespace tarnwick {

struct PassOptions {
    // Threads that read and search, the calling one among them; 0 means UsableProcessors().
    // With 1 the pass runs on the calling thread alone.
    std::size_t threads = 0;
    // The Files lines searched: [from, to).
    std::size_t from = 0;
    std::size_t to = std::numeric_limits<std::size_t>::max();
    // Per member, stop at its first matching line.
    bool firstMatchOnly = false;
    // How many occurrences of each matching line the sink is told of: 0, 1 or all (SIZE_MAX).
    std::size_t occurrences = 0;
    // How many matching lines of a member waiting in the window are kept; its search goes on
    // from there when it is handed over. kKeptFromWindow: a share of windowBytes.
    static constexpr std::size_t kKeptFromWindow = std::numeric_limits<std::size_t>::max();
    std::size_t keptMatches = kKeptFromWindow;
    // How far the threads may read ahead of the member the sink waits for: members, and bytes
    // held (each member's size is reserved before it is read). The member the sink waits for
    // is always read, whatever its size.
    std::size_t windowFiles = 256;
    std::size_t windowBytes = std::size_t{128} << 20;
    // Every member's content goes to BeginMember and EndMember, also one without a match (Find
    // Next takes it). Otherwise such a member's buffer is reused as soon as it is searched, and
    // the sink is shown an empty content for it.
    bool contentOfEveryMember = false;
    // Only how many lines of each member match is wanted: the sink gets no Match, and
    // EndMember's count is the member's whole count (lines are counted in bulk where the
    // matcher can).
    bool countOnly = false;
};

// One ordered pass over the members of an index: threads read members ahead into a bounded
// window of reused buffers and search them, and the sink sees the results strictly in Files
// order, exactly as a pass of FindStep would meet them (the same members skipped, the same read
// failures, the same lines). There is no consumer thread: the thread that completes the member
// the sink waits for hands over every member that is then ready, in order. A member's matches
// are kept while it waits only up to a small share of the window; the rest of its search is
// done by the thread that hands it over, straight into the sink.
class OrderedPass {
public:
    // `files`, `index` and `matcher` must outlive Run. `index` is copied: the pass never
    // writes the caller's.
    OrderedPass(const TextLines& files, const IndexLocation& index, const LineMatcher& matcher,
                PassOptions options = {});
    ~OrderedPass();
    OrderedPass(const OrderedPass&) = delete;
    OrderedPass& operator=(const OrderedPass&) = delete;

    // Runs the pass into `sink` until the end, a false from the sink, or Stop(); returns when
    // every thread it started has ended. True when every member was handed over. An exception
    // thrown by the sink ends the pass and is thrown on from here; one met while a member is
    // read or searched (memory) makes that member a read failure.
    bool Run(MatchSink& sink);

    // From any thread: the pass ends soon, in the middle of a member's read or search if need
    // be (its threads look between blocks of a few MB); the sink is called no more.
    void Stop();

    // How many of its threads wait for room in the window just now (tests).
    std::size_t waitingForRoomForTesting() const { return sleepers_; }

private:
    struct Slot;
    struct Buffer;
    struct Pool;
    void Work(MatchSink& sink, Pool& pool);
    void GiveBack(Slot& slot, bool early);
    template <class Take>
    std::optional<std::size_t> SearchLines(Slot& slot, std::size_t from,
                                           const SearchedFile::SearchProgress& progress,
                                           Take&& take);
    void ReadAndSearch(std::size_t file, IndexLocation& where, Slot& slot, bool budgeted);
    bool Admit(std::size_t file, std::size_t size, Slot& slot);
    void HandOver(MatchSink& sink);
    bool Deliver(MatchSink& sink, std::size_t file, Slot& slot);
    bool RunHere(MatchSink& sink);
    void WakeSleepers();
    void SleepUntil(const std::function<bool()>& ready);
    bool RoomFor(std::size_t file) const;

    const TextLines& files_;
    const IndexLocation& index_;
    const LineMatcher& matcher_;
    MatchSink* sink_ = nullptr;  // Run's
    PassOptions options_;
    std::size_t end_;
    std::size_t keptMatches_;       // per member waiting in the window
    int directory_ = kNoDirectory;  // the index's directory, for the members' reads
    int ownedDirectory_ = -1;

    // The sink is called by whichever thread holds handingOver_; a member passes from its
    // reader to the hand-over through its slot's ready flag. A thread sleeps only when the
    // window is full (by members or bytes) and is woken when the hand-over makes room.
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<std::unique_ptr<Pool>> pools_;  // one per thread; outlive the threads
    std::atomic<std::size_t> nextClaim_{0};     // the next Files line a thread takes
    std::atomic<std::size_t> consumed_{0};      // the next Files line handed to the sink
    std::atomic<std::size_t> heldBytes_{0};     // bytes reserved by members not yet handed over
    std::atomic<bool> handingOver_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> stopAsked_{false};  // by Stop()
    std::exception_ptr sinkError_;
    std::mutex mutex_;
    std::condition_variable room_;
    std::atomic<std::size_t> sleepers_{0};
};

}  // namespace tarnwick
