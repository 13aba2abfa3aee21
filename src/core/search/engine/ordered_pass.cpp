#include "core/search/engine/ordered_pass.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include "core/common/path_at.h"

namespace tarnwick {

std::size_t UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<std::size_t>(count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// One member in the window: read by a reader, handed over by the consumer, then reused.
struct OrderedPass::Slot {
    SearchedFile content;  // the member's bytes, through the same read as FindStep's
    std::string name;
    MemberOutcome outcome = MemberOutcome::Skipped;
    std::string error;
    std::vector<LineMatch> matches;
    std::size_t bytes = 0;  // counted in heldBytes_ while ready
    std::atomic<bool> ready{false};
};

OrderedPass::OrderedPass(const TextLines& files, const IndexLocation& index,
                         const SearchPattern& pattern, PassOptions options)
    : files_(files),
      index_(index),
      pattern_(pattern),
      options_(options),
      end_(std::min(options.to, files.size())) {
    if (options_.threads == 0) options_.threads = UsableProcessors();
    options_.windowFiles = std::max<std::size_t>(options_.windowFiles, 1);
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
    stopped_ = true;
    std::lock_guard lock(mutex_);
    readerWake_.notify_all();
    consumerWake_.notify_all();
}

bool OrderedPass::ReaderMayRead(std::size_t file) const {
    if (stopped_) return true;
    const std::size_t consumed = consumed_;
    if (file >= consumed + options_.windowFiles) return false;
    return heldBytes_ < options_.windowBytes || file == consumed;
}

void OrderedPass::WakeReaders() {
    if (readersAsleep_ == 0) return;
    std::lock_guard lock(mutex_);
    readerWake_.notify_all();
}

void OrderedPass::ReadMember(std::size_t file, IndexLocation& where, Slot& slot) const {
    slot.matches.clear();
    slot.error.clear();
    where.ResolveMemberPath(files_[file]);
    slot.name.assign(where.MemberName());
    MemberReadResult read = slot.content.ReadMember(where, directory_);
    if (read.outcome != MemberRead::Read) {
        slot.error = std::move(read.error);
        slot.outcome = read.outcome == MemberRead::Unreadable ? MemberOutcome::Skipped
                                                              : MemberOutcome::ReadFailed;
        slot.bytes = 0;
        return;
    }
    slot.outcome = MemberOutcome::Searched;
    std::size_t from = 0;
    while (const std::optional<std::size_t> line = slot.content.FindLine(pattern_, from)) {
        slot.matches.push_back({static_cast<std::int64_t>(*line), slot.content.Line(*line)});
        if (options_.firstMatchOnly) break;
        from = *line + 1;
    }
    slot.bytes = slot.content.Text().size();
}

namespace {

MemberReport ReportOf(std::size_t file, const std::string& name, MemberOutcome outcome,
                      const std::string& error, const std::vector<LineMatch>& matches,
                      SearchedFile& content) {
    MemberReport report;
    report.file = file;
    report.name = name;
    report.outcome = outcome;
    report.error = error;
    report.matches = &matches;
    report.content = outcome == MemberOutcome::Searched ? &content : nullptr;
    return report;
}

}  // namespace

bool OrderedPass::RunHere(const Consumer& consume) {
    Slot slot;
    IndexLocation where = index_;
    for (std::size_t file = consumed_; file < end_; ++file) {
        if (stopped_) return false;
        ReadMember(file, where, slot);
        if (!consume(
                ReportOf(file, slot.name, slot.outcome, slot.error, slot.matches, slot.content)))
            return false;
    }
    return true;
}

void OrderedPass::Reader(IndexLocation where) {
    for (;;) {
        const std::size_t file = nextClaim_.fetch_add(1);
        if (file >= end_ || stopped_) return;
        if (!ReaderMayRead(file)) {
            std::unique_lock lock(mutex_);
            ++readersAsleep_;
            readerWake_.wait(lock, [&] { return ReaderMayRead(file); });
            --readersAsleep_;
        }
        if (stopped_) return;
        ReadClaimed(file, where);
    }
}

void OrderedPass::ReadClaimed(std::size_t file, IndexLocation& where) {
    // A slot whose buffer grew past its share of the budget is given back once handed over, so
    // that one large member does not keep its memory for the rest of the pass.
    Slot& slot = *slots_[file % slots_.size()];
    if (slot.bytes > options_.windowBytes / options_.windowFiles) slot.content = SearchedFile();
    ReadMember(file, where, slot);
    heldBytes_ += slot.bytes;
    slot.ready = true;
    if (consumerAsleep_ && awaited_ == file) {
        std::lock_guard lock(mutex_);
        consumerWake_.notify_one();
    }
}

bool OrderedPass::Run(const Consumer& consume) {
    if (options_.threads <= 1 || end_ - consumed_ <= 1) return RunHere(consume);

    const std::size_t window = std::min(options_.windowFiles, end_ - consumed_);
    slots_.clear();
    for (std::size_t k = 0; k < window; ++k) slots_.push_back(std::make_unique<Slot>());
    std::vector<std::thread> readers;
    try {
        for (std::size_t k = 0; k < std::min(options_.threads, window); ++k)
            readers.emplace_back(&OrderedPass::Reader, this, index_);
    } catch (const std::exception&) {
        // Fewer threads than asked for: those that started do the work.
    }
    if (readers.empty()) return RunHere(consume);

    // Readers waiting for room are woken this often while the consumer keeps up, and always
    // before it sleeps itself.
    const std::size_t wakeEvery = std::max<std::size_t>(1, window / 8);
    bool complete = true;
    for (std::size_t file = consumed_; file < end_; ++file) {
        Slot& slot = *slots_[file % slots_.size()];
        if (!slot.ready && !stopped_) {
            // Only the reader of this member wakes the consumer: by then those after it are
            // often in too, and are handed over without another sleep.
            WakeReaders();
            std::unique_lock lock(mutex_);
            awaited_ = file;
            consumerAsleep_ = true;
            consumerWake_.wait(lock, [&] { return stopped_ || slot.ready; });
            consumerAsleep_ = false;
        }
        if (stopped_) {
            complete = false;
            break;
        }
        const bool more = consume(
            ReportOf(file, slot.name, slot.outcome, slot.error, slot.matches, slot.content));
        slot.ready = false;
        heldBytes_ -= slot.bytes;
        consumed_ = file + 1;
        if (!more) {
            complete = file + 1 >= end_;
            break;
        }
        if ((file + 1) % wakeEvery == 0) WakeReaders();
    }
    stopped_ = true;
    {
        std::lock_guard lock(mutex_);
        readerWake_.notify_all();
    }
    for (std::thread& reader : readers) reader.join();
    return complete;
}

}  // namespace tarnwick
