#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/member_path.h"
#include "core/common/text_lines.h"
#include "core/search/find_step.h"
#include "core/search/search_pattern.h"

namespace tarnwick {

// The processors this process may run on (its affinity mask), at least 1. Under taskset this
// is the cores given, where std::thread::hardware_concurrency() still says all of the machine's.
std::size_t UsableProcessors();

// One matching line of a member: its number (from 0) and its bytes, valid only during the call
// that reports it.
struct LineMatch {
    std::int64_t line = 0;
    std::string_view text;
};

enum class MemberOutcome {
    Skipped,     // failed the readability test: not searched, nothing to say
    Searched,    // read and searched; matches may be empty
    ReadFailed,  // passed the test but could not be read
};

// What the pass found in one member, handed to the consumer in Files order.
struct MemberReport {
    std::size_t file = 0;   // its Files line
    std::string_view name;  // the member name (the text at IndexNamePart)
    MemberOutcome outcome = MemberOutcome::Skipped;
    std::string_view error;                 // ReadFailed: names the file and the reason
    const std::vector<LineMatch>* matches;  // Searched: the matching lines in line order
    // Searched: the member as FindStep's findLines would hold it after the same search (its
    // text up to the first NUL, and where the last FindLine stopped). The consumer may take
    // its content by swapping it with its own; it is not looked at again.
    SearchedFile* content = nullptr;
};

struct PassOptions {
    // Threads that read and search; 0 means UsableProcessors(). With 1 the pass runs on the
    // calling thread alone.
    std::size_t threads = 0;
    // The Files lines searched: [from, to).
    std::size_t from = 0;
    std::size_t to = std::numeric_limits<std::size_t>::max();
    // Per member, stop at its first matching line.
    bool firstMatchOnly = false;
    // How far the readers may run ahead of the consumer: members, and bytes held. The member
    // the consumer waits for is always read, whatever its size.
    std::size_t windowFiles = 256;
    std::size_t windowBytes = std::size_t{128} << 20;
};

// One ordered pass over the members of an index: reader threads read members ahead into a
// bounded window of reused buffers and run the line matcher over them, and the consumer sees
// the results strictly in Files order, exactly as a pass of FindStep would meet them (the same
// members skipped, the same read failures, the same lines), on the thread that called Run.
class OrderedPass {
public:
    // The consumer: false stops the pass.
    using Consumer = std::function<bool(const MemberReport&)>;

    // `files`, `index` and `pattern` must outlive Run. `index` is copied: the pass never
    // writes the caller's.
    OrderedPass(const TextLines& files, const IndexLocation& index, const SearchPattern& pattern,
                PassOptions options = {});
    ~OrderedPass();
    OrderedPass(const OrderedPass&) = delete;
    OrderedPass& operator=(const OrderedPass&) = delete;

    // Runs the pass, calling `consume` for each member in order until the end, a false from
    // it, or Stop(). True when every member was handed over.
    bool Run(const Consumer& consume);

    // From any thread: the pass ends as soon as the member being handed over is done, and
    // readers drop what they have not finished.
    void Stop();

private:
    struct Slot;
    void Reader(IndexLocation where);
    void ReadMember(std::size_t file, IndexLocation& where, Slot& slot) const;
    bool RunHere(const Consumer& consume);

    const TextLines& files_;
    const IndexLocation& index_;
    const SearchPattern& pattern_;
    PassOptions options_;
    std::size_t end_;
    int directory_ = kNoDirectory;  // the index's directory, for the members' reads
    int ownedDirectory_ = -1;

    bool ReaderMayRead(std::size_t file) const;
    void ReadClaimed(std::size_t file, IndexLocation& where);
    void WakeReaders();

    // A member is handed from reader to consumer through its slot's ready flag alone; the
    // mutex and the two wakes are taken only by a side that has to sleep, and by the other
    // when it sees that one sleeps (both sides store, then look: neither misses the other).
    std::mutex mutex_;
    std::condition_variable readerWake_;
    std::condition_variable consumerWake_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::atomic<std::size_t> nextClaim_{0};  // the next Files line a reader takes
    std::atomic<std::size_t> consumed_{0};   // the next Files line handed to the consumer
    std::atomic<std::size_t> heldBytes_{0};  // bytes of members read and not yet handed over
    std::atomic<std::size_t> readersAsleep_{0};
    std::atomic<bool> consumerAsleep_{false};
    std::atomic<std::size_t> awaited_{0};  // the member the sleeping consumer waits for
    std::atomic<bool> stopped_{false};
};

}  // namespace tarnwick
