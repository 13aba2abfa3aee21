#include "core/search/engine/ordered_pass.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include "core/common/path_at.h"
#include "core/common/whole_file.h"
#include "core/search/searched_file.h"

namespace tarnwick {
namespace {

// ThreadSanitizer keeps one account of descriptors for the whole process: the same number open
// at once in two tables looks to it like one descriptor closed while in use. Under it the
// helpers share the process's table.
#if defined(__SANITIZE_THREAD__)
constexpr bool kOwnDescriptorTables = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kOwnDescriptorTables = false;
#else
constexpr bool kOwnDescriptorTables = true;
#endif
#else
constexpr bool kOwnDescriptorTables = true;
#endif

}  // namespace

// A buffer that members are read into, owned by one thread of the pass: that thread takes it
// for a member while it is free, and whoever is done with the member (its reader, or the
// thread that hands it over) frees it again. A few per thread, reused member after member, so
// a pass touches fresh pages only for its largest members.
struct OrderedPass::Buffer {
    SearchedFile content;
    std::atomic<bool> free{true};
};

struct OrderedPass::Pool {
    std::vector<std::unique_ptr<Buffer>> buffers;

    Buffer& Take() {
        for (const std::unique_ptr<Buffer>& buffer : buffers)
            if (buffer->free.load(std::memory_order_acquire)) {
                buffer->free.store(false, std::memory_order_relaxed);
                return *buffer;
            }
        buffers.push_back(std::make_unique<Buffer>());
        buffers.back()->free.store(false, std::memory_order_relaxed);
        return *buffers.back();
    }
};

// One member in the window: read and searched by a thread, handed over in order, then reused.
struct OrderedPass::Slot {
    SearchedFile own;              // the single thread's content
    SearchedFile none;             // what a member whose buffer went back early shows the sink
    SearchedFile* content = &own;  // the member's bytes, through the same read as FindStep's
    Buffer* buffer = nullptr;      // the pool's buffer that `content` is, while held
    std::string name;
    MemberRead outcome = MemberRead::Unreadable;
    int refusal = 0;  // Unreadable: why, as ReadMemberInto says
    std::string error;
    // The matching lines found while the member waited: offsets into content's text.
    struct Kept {
        std::int64_t line;
        std::size_t start, length;
        std::size_t firstOccurrence, occurrences;
    };
    std::vector<Kept> kept;
    std::vector<Occurrence> occurrences;
    bool searchedAll = true;   // else the search goes on from resumeLine when handed over
    std::int64_t counted = 0;  // with countOnly: the member's matching lines
    std::size_t resumeLine = 0;
    std::size_t reserved = 0;  // counted in heldBytes_
    std::size_t lastSize = 0;  // of the text last read into content
    std::atomic<bool> ready{false};
};

OrderedPass::OrderedPass(const TextLines& files, const IndexLocation& index,
                         const LineMatcher& matcher, PassOptions options)
    : files_(files),
      index_(index),
      matcher_(matcher),
      options_(options),
      end_(std::min(options.to, files.size())) {
    if (options_.threads == 0) options_.threads = UsableProcessors();
    options_.windowFiles = std::max<std::size_t>(options_.windowFiles, 1);
    // A kept match costs its line's place and its occurrences': a few dozen bytes.
    keptMatches_ =
        options_.keptMatches != PassOptions::kKeptFromWindow
            ? options_.keptMatches
            : std::max<std::size_t>(64, options_.windowBytes / options_.windowFiles / 64);
    nextClaim_ = consumed_ = std::min(options_.from, end_);
    // The members are opened by name in a descriptor of the index's directory, so the kernel
    // walks the directory's path once, not once per member. A directory that cannot be opened
    // so leaves each member to its path.
    if (index.IndexNamePart == 0) {
        directory_ = AT_FDCWD;
    } else {
        const std::size_t slash = index.IndexNamePart - 1;  // kept for the root alone
        const PathAt at(index.IndexPath.substr(0, slash == 0 ? 1 : slash));
        if (at.error() == 0) {
            const int fd = ::openat(at.directory(), at.name(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0) directory_ = ownedDirectory_ = fd;
        }
    }
}

OrderedPass::~OrderedPass() {
    if (ownedDirectory_ >= 0) ::close(ownedDirectory_);
}

void OrderedPass::Stop() {
    stopAsked_ = true;
    stopped_ = true;
    std::lock_guard lock(mutex_);
    room_.notify_all();
}

void OrderedPass::WakeSleepers() {
    if (sleepers_ == 0) return;
    std::lock_guard lock(mutex_);
    room_.notify_all();
}

// The waker changes what `ready` looks at, then looks at sleepers_; the sleeper counts itself
// in under the mutex, then looks at `ready`: one of them sees the other.
void OrderedPass::SleepUntil(const std::function<bool()>& ready) {
    std::unique_lock lock(mutex_);
    ++sleepers_;
    room_.wait(lock, [&] { return stopped_ || ready(); });
    --sleepers_;
}

bool OrderedPass::RoomFor(std::size_t file) const {
    return file < consumed_ + slots_.size();
}

// Reserves the member's bytes before they are read, so that what all threads hold together
// stays within the window's budget; the member the sink waits for is always let in.
bool OrderedPass::Admit(std::size_t file, std::size_t size, Slot& slot) {
    for (;;) {
        if (stopped_) return false;
        if (file == consumed_) {
            heldBytes_ += size;
            slot.reserved = size;
            return true;
        }
        std::size_t held = heldBytes_;
        while (held + size <= options_.windowBytes) {
            if (heldBytes_.compare_exchange_weak(held, held + size)) {
                slot.reserved = size;
                return true;
            }
        }
        SleepUntil([&] { return file == consumed_ || heldBytes_ + size <= options_.windowBytes; });
    }
}

// The one search loop, for the lines kept while a member waits and for the rest of it in the
// hand-over: each matching line from `from` on, its occurrences appended to the slot's (from
// `first` on), to `take` until it returns false. The line to go on from then; none once the
// member's end, or a stop, ended the search.
template <class Take>
std::optional<std::size_t> OrderedPass::SearchLines(Slot& slot, std::size_t from,
                                                    const SearchedFile::SearchProgress& progress,
                                                    Take&& take) {
    while (const std::optional<std::size_t> line =
               slot.content->FindLine(matcher_, from, &stopped_, &progress)) {
        const std::string_view matched = slot.content->Line(*line);
        const std::size_t first = slot.occurrences.size();
        if (options_.occurrences > 0)
            matcher_.AppendOccurrences(matched, 0, matched.size(), options_.occurrences,
                                       slot.occurrences);
        from = *line + 1;
        if (!take(*line, matched, first)) return from;
    }
    return std::nullopt;
}

void OrderedPass::ReadAndSearch(std::size_t file, IndexLocation& where, Slot& slot, bool budgeted) {
    slot.kept.clear();
    slot.occurrences.clear();
    slot.error.clear();
    slot.searchedAll = true;
    slot.resumeLine = 0;
    try {
        where.ResolveMemberPath(files_[file]);
        slot.name.assign(where.MemberName());
        const MemberAdmit admit = [&](std::size_t size) { return Admit(file, size, slot); };
        MemberReadResult read =
            slot.content->ReadMember(where, directory_, budgeted ? &admit : nullptr, &stopped_);
        slot.outcome = read.outcome;
        slot.refusal = read.refusal;
        slot.lastSize = slot.content->Text().size();
        // The member as read (it may have changed since its size was taken) is what counts.
        const std::size_t held = read.outcome == MemberRead::Read ? slot.lastSize : 0;
        if (budgeted && slot.reserved != held) {
            heldBytes_ += held;
            heldBytes_ -= slot.reserved;
            slot.reserved = held;
        }
        if (read.outcome != MemberRead::Read) {
            slot.error = std::move(read.error);
            return;
        }
        if (options_.countOnly) {
            const std::size_t size = slot.content->Text().size();
            const SearchedFile::SearchProgress progress = [&](std::size_t searched) {
                if (file == consumed_) sink_->Progress({file, slot.name}, searched, size);
            };
            slot.counted =
                static_cast<std::int64_t>(slot.content->CountLines(matcher_, &stopped_, &progress));
            return;
        }
        const std::size_t most = options_.firstMatchOnly ? 1 : keptMatches_;
        if (most == 0) {
            slot.searchedAll = false;
            return;
        }
        const std::string_view text = slot.content->Text();
        // Only the member the sink waits for is told of: one read ahead is not yet its concern.
        const SearchedFile::SearchProgress progress = [&](std::size_t searched) {
            if (file == consumed_) sink_->Progress({file, slot.name}, searched, text.size());
        };
        const std::optional<std::size_t> next = SearchLines(
            slot, 0, progress, [&](std::size_t line, std::string_view matched, std::size_t first) {
                slot.kept.push_back({static_cast<std::int64_t>(line),
                                     static_cast<std::size_t>(matched.data() - text.data()),
                                     matched.size(), first, slot.occurrences.size() - first});
                return !options_.firstMatchOnly && slot.kept.size() < most;
            });
        // Kept all it may: the rest is searched when the member is handed over.
        if (next && !options_.firstMatchOnly) {
            slot.searchedAll = false;
            slot.resumeLine = *next;
        }
    } catch (const std::bad_alloc&) {
        slot.content->clear();
        slot.outcome = MemberRead::Failed;
        slot.error = TooLargeError(where.IndexPath);
        slot.lastSize = 0;
    } catch (const std::exception& error) {
        slot.content->clear();
        slot.outcome = MemberRead::Failed;
        slot.lastSize = 0;
        slot.error = "Cannot read file \"" + where.IndexPath + "\": " + error.what();
    }
}

bool OrderedPass::Deliver(MatchSink& sink, std::size_t file, Slot& slot) {
    MemberInfo info{file, slot.name};
    try {
        if (slot.outcome == MemberRead::Unreadable) {
            const SkippedMember why = SkippedFor(slot.refusal);
            info.skipped = &why;
            return sink.Skipped(info);
        }
        if (slot.outcome == MemberRead::Failed) return sink.ReadFailed(info, slot.error);
        if (!sink.BeginMember(info, *slot.content)) return false;
        if (options_.countOnly) return sink.EndMember(info, *slot.content, slot.counted);
        const std::string_view text = slot.content->Text();
        std::int64_t count = 0;
        bool wanted = true;
        for (const Slot::Kept& kept : slot.kept) {
            ++count;
            const LineMatch match{kept.line, text.substr(kept.start, kept.length),
                                  std::span<const Occurrence>(slot.occurrences)
                                      .subspan(kept.firstOccurrence, kept.occurrences)};
            if (!sink.Match(match)) {
                wanted = false;
                break;
            }
        }
        if (wanted && !slot.searchedAll) {
            // The rest of the member is searched here, each line to the sink as it is found.
            std::size_t from = slot.resumeLine;
            const std::size_t size = text.size();
            const SearchedFile::SearchProgress progress = [&](std::size_t searched) {
                sink.Progress(info, searched, size);
            };
            slot.occurrences.clear();
            SearchLines(
                slot, from, progress, [&](std::size_t line, std::string_view matched, std::size_t) {
                    ++count;
                    const bool more =
                        sink.Match({static_cast<std::int64_t>(line), matched, slot.occurrences});
                    slot.occurrences.clear();
                    return more && !options_.firstMatchOnly;
                });
            // A member whose search a stop cut short was not searched to its end: it must not
            // be told as if it had been.
            if (stopped_) return false;
        }
        return sink.EndMember(info, *slot.content, count);
    } catch (...) {
        sinkError_ = std::current_exception();
        return false;
    }
}

// The slot's buffer back to its owner's pool, with its memory when it is past its share of the
// budget (what the window holds is then what the budget says). With `early`, before the member
// is handed over: its reserved bytes go back to the budget too.
void OrderedPass::GiveBack(Slot& slot, bool early) {
    if (!slot.buffer) return;
    if (slot.lastSize > options_.windowBytes / slots_.size()) slot.buffer->content = SearchedFile();
    slot.lastSize = 0;
    Buffer* buffer = slot.buffer;
    slot.buffer = nullptr;
    slot.content = &slot.none;
    if (early && slot.reserved != 0) {
        heldBytes_ -= slot.reserved;
        slot.reserved = 0;
    }
    buffer->free.store(true, std::memory_order_release);
}

// Whoever finds the awaited member ready hands over the run of ready members after it. A
// thread that finds the hand-over taken leaves its member to the one that holds it, which
// looks again once it has let go (both store, then look: neither misses the other).
void OrderedPass::HandOver(MatchSink& sink) {
    for (;;) {
        if (handingOver_.exchange(true)) return;
        while (!stopped_) {
            const std::size_t file = consumed_;
            if (file >= end_) break;
            Slot& slot = *slots_[file % slots_.size()];
            if (!slot.ready) break;
            const bool more = Deliver(sink, file, slot);
            GiveBack(slot, false);
            slot.ready = false;
            heldBytes_ -= slot.reserved;
            slot.reserved = 0;
            consumed_ = file + 1;
            if (!more) stopped_ = true;
            WakeSleepers();
        }
        handingOver_ = false;
        if (stopped_) {
            WakeSleepers();
            return;
        }
        const std::size_t next = consumed_;
        if (next >= end_ || !slots_[next % slots_.size()]->ready) return;
    }
}

void OrderedPass::Work(MatchSink& sink, Pool& pool) {
    // A helper thread opens and closes a member after member: with a descriptor table of its
    // own (a copy of the process's, taken now) those opens do not contend on one table's lock.
    // Descriptors open now stay usable here; one another thread opens later is not seen here.
    if (kOwnDescriptorTables && &pool != pools_.front().get()) ::unshare(CLONE_FILES);
    try {
        IndexLocation where = index_;
        for (;;) {
            if (stopped_) return;
            const std::size_t file = nextClaim_.fetch_add(1);
            if (file >= end_) return;
            if (!RoomFor(file)) SleepUntil([&] { return RoomFor(file); });
            if (stopped_) return;
            Slot& slot = *slots_[file % slots_.size()];
            Buffer& buffer = pool.Take();
            slot.buffer = &buffer;
            slot.content = &buffer.content;
            ReadAndSearch(file, where, slot, true);
            // A member the sink is given nothing of but its end needs no bytes while it waits.
            if (!options_.contentOfEveryMember &&
                (slot.outcome != MemberRead::Read || (slot.kept.empty() && slot.searchedAll)))
                GiveBack(slot, true);
            slot.ready = true;
            HandOver(sink);
        }
    } catch (...) {
        // Nothing but a failure to sleep lands here; the pass cannot go on without this
        // thread's member, so it ends with the error.
        std::lock_guard lock(mutex_);
        if (!sinkError_) sinkError_ = std::current_exception();
        stopped_ = true;
        room_.notify_all();
    }
}

bool OrderedPass::RunHere(MatchSink& sink) {
    slots_.clear();
    Slot slot;
    IndexLocation where = index_;
    for (std::size_t file = consumed_; file < end_; ++file) {
        if (stopped_) break;
        ReadAndSearch(file, where, slot, false);
        if (stopped_) break;
        const bool more = Deliver(sink, file, slot);
        consumed_ = file + 1;
        if (sinkError_) std::rethrow_exception(sinkError_);
        if (!more) break;
    }
    return consumed_ >= end_ && !stopAsked_;
}

bool OrderedPass::Run(MatchSink& sink) {
    sink_ = &sink;
    // One thread, or one member left: no window; each match goes to the sink as it is found.
    if (options_.threads <= 1 || end_ - consumed_ <= 1) {
        keptMatches_ = 0;
        return RunHere(sink);
    }

    // Several: this thread and its helpers read and search the members of the window, each
    // keeping a few matches per member until its turn (see the class's comment).
    const std::size_t window = std::min(options_.windowFiles, end_ - consumed_);
    slots_.clear();
    for (std::size_t k = 0; k < window; ++k) slots_.push_back(std::make_unique<Slot>());
    const std::size_t threads = std::min(options_.threads, window);
    pools_.clear();
    for (std::size_t k = 0; k < threads; ++k) pools_.push_back(std::make_unique<Pool>());
    std::vector<std::thread> helpers;
    try {
        for (std::size_t k = 1; k < threads; ++k)
            helpers.emplace_back(&OrderedPass::Work, this, std::ref(sink), std::ref(*pools_[k]));
    } catch (const std::exception&) {
        // Fewer threads than asked for: those that started do the work.
    }
    Work(sink, *pools_[0]);
    for (std::thread& helper : helpers) helper.join();
    if (sinkError_) std::rethrow_exception(sinkError_);
    return consumed_ >= end_ && !stopAsked_;
}

}  // namespace tarnwick
