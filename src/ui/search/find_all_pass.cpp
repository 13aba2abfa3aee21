#include "ui/search/find_all_pass.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#include "core/search/match_sink.h"
#include "core/search/skipped_member.h"

// What the pass's threads share with the window: the rows the window has not taken yet.
struct FindAllPass::Shared {
    std::shared_ptr<const tarnwick::TextLines> files;
    tarnwick::FilesRange scope;
    tarnwick::MemberGlob glob;
    tarnwick::IndexLocation index;  // a copy: Find text writes member names into the program's
    std::shared_ptr<const tarnwick::LineMatcher> matcher;
    tarnwick::PassOptions options;
    std::int64_t mostKept = 0;

    std::mutex mutex;
    FindAllBatch ready;
    std::vector<Problem> problems;
    bool noticed = false;  // the window has been told of what is ready and has not taken it
    std::atomic<std::int64_t> searched{0};
    std::atomic<std::int64_t> total{-1};
};

namespace {

// The pass's sink: gathers what the pass reports into batches for the window, one lock per
// member (and per many lines within a member of very many), never per line. The pass calls it
// one call at a time, from whichever of its threads hands the member over.
class FindAllCollector : public tarnwick::MatchSink {
public:
    // The pass runs over `files`; its member k is Files line fileOf[k] (k itself when fileOf is
    // empty).
    FindAllCollector(FindAllPass::Shared& shared, const tarnwick::TextLines& files,
                     const std::vector<std::size_t>& fileOf, std::function<void()> notify)
        : shared_(shared), files_(files), fileOf_(fileOf), notify_(std::move(notify)) {}

    // Each member is counted after what it gave is in the shared part: a window that has seen
    // the count also finds its rows and problems there.
    bool Skipped(const tarnwick::MemberInfo& member) override {
        if (member.name.empty()) {
            count();
            return true;
        }
        const tarnwick::IndexLocation& index = shared_.index;
        const std::string path =
            index.IndexPath.substr(0, index.IndexNamePart) + std::string(member.name);
        const tarnwick::SkippedMember why = tarnwick::WhySkipped(path);
        problem(filesLine(member.file), why.missing,
                why.missing ? "Missing file \"" + path + "\": listed in the index, not on disk"
                            : "Cannot read file \"" + path + "\": " + why.reason);
        count();
        return true;
    }
    bool ReadFailed(const tarnwick::MemberInfo& member, std::string_view error) override {
        problem(filesLine(member.file), false, std::string(error));
        count();
        return true;
    }
    bool BeginMember(const tarnwick::MemberInfo& member, const tarnwick::SearchedFile&) override {
        file_ = member.file;
        name_ = member.name;
        headed_ = false;
        return true;
    }
    // The marks are the occurrences the pass found: the window searches nothing again.
    bool Match(const tarnwick::LineMatch& match) override {
        if (!headed_ || batch_.empty()) {
            batch_.beginMember(static_cast<std::int64_t>(filesLine(file_)), name_, files_[file_],
                               headed_);
            headed_ = true;
        }
        const bool keep = kept_ < shared_.mostKept;
        batch_.addMatch(match.line, match.text, match.occurrences, keep);
        if (keep) ++kept_;
        if (batch_.matches.size() >= kMostInBatch) publish();
        return true;
    }
    bool EndMember(const tarnwick::MemberInfo&, tarnwick::SearchedFile&, std::int64_t) override {
        publish();
        count();
        return true;
    }
    void Finish() { publish(); }

private:
    static constexpr std::size_t kMostInBatch = 65536;

    std::size_t filesLine(std::size_t file) const { return fileOf_.empty() ? file : fileOf_[file]; }
    void count() {
        shared_.searched.fetch_add(1, std::memory_order_release);
        std::unique_lock lock(shared_.mutex);
        notice(lock);
    }
    void problem(std::size_t file, bool missing, std::string text) {
        std::lock_guard lock(shared_.mutex);
        shared_.problems.push_back({static_cast<std::int64_t>(file), missing, std::move(text)});
    }
    void publish() {
        if (batch_.empty()) return;
        std::unique_lock lock(shared_.mutex);
        shared_.ready.append(std::move(batch_));
        batch_ = FindAllBatch{};
        notice(lock);
    }
    // One notice is in flight at a time: the window takes everything gathered when it comes.
    void notice(std::unique_lock<std::mutex>& lock) {
        if (shared_.noticed) return;
        shared_.noticed = true;
        lock.unlock();
        notify_();
    }

    FindAllPass::Shared& shared_;
    const tarnwick::TextLines& files_;
    const std::vector<std::size_t>& fileOf_;
    std::function<void()> notify_;
    FindAllBatch batch_;
    std::int64_t kept_ = 0;
    std::size_t file_ = 0;
    std::string_view name_;
    bool headed_ = false;
};

}  // namespace

FindAllPass::FindAllPass(std::shared_ptr<const tarnwick::TextLines> files,
                         tarnwick::FilesRange scope, tarnwick::MemberGlob glob,
                         tarnwick::IndexLocation index,
                         std::shared_ptr<const tarnwick::LineMatcher> matcher,
                         tarnwick::PassOptions options, std::int64_t mostKept,
                         std::function<void()> arrived, std::function<void()> finished)
    : shared_(std::make_shared<Shared>()), arrived_(std::move(arrived)) {
    shared_->files = std::move(files);
    shared_->scope = scope;
    shared_->glob = std::move(glob);
    shared_->index = std::move(index);
    shared_->matcher = std::move(matcher);
    shared_->options = options;
    shared_->mostKept = mostKept;
    later_.setSingleShot(true);
    QObject::connect(&later_, &QTimer::timeout, [this] {
        lastShown_ = std::chrono::steady_clock::now();
        arrived_();
    });
    job_.Start(
        [shared = shared_, self = this](BackgroundJob::Link& link) {
            // Everything the pass reads is the job's own: a new index or the program's end
            // never waits for it. Without a glob the pass runs over the scope of the whole
            // list; with one, over a list of the chosen members.
            tarnwick::ChosenMembers chosen;
            const tarnwick::TextLines* files = shared->files.get();
            tarnwick::PassOptions options = shared->options;
            if (shared->glob.empty()) {
                options.from = shared->scope.first;
                options.to = shared->scope.end;
                shared->total = static_cast<std::int64_t>(shared->scope.end - shared->scope.first);
            } else {
                chosen = tarnwick::ChooseMembers(*files, shared->scope, shared->glob);
                files = &chosen.files;
                shared->total = static_cast<std::int64_t>(chosen.files.size());
            }
            tarnwick::OrderedPass pass(*files, shared->index, *shared->matcher, options);
            link.OnCancel([&pass] { pass.Stop(); });
            FindAllCollector collector(*shared, *files, chosen.fileOf, [&link, self] {
                // `self` is only used on the UI thread, where a cancel drops the call first.
                link.Post([self] { self->Notified(); });
            });
            try {
                pass.Run(collector);
                collector.Finish();
            } catch (const std::exception&) {
                // What arrived stays; the summary reads as a stopped pass's would.
            }
            link.DropCancelHooks();  // before the pass goes
        },
        [this, finished = std::move(finished)] {
            later_.stop();
            finished();
        });
}

FindAllPass::~FindAllPass() {
    Stop();
}

void FindAllPass::Stop() {
    job_.Cancel();
    later_.stop();
}

void FindAllPass::Notified() {
    const auto now = std::chrono::steady_clock::now();
    const auto since = now - lastShown_;
    if (since < kShowEvery) {
        if (!later_.isActive())
            later_.start(std::chrono::duration_cast<std::chrono::milliseconds>(kShowEvery - since));
        return;
    }
    lastShown_ = now;
    arrived_();
}

FindAllPass::Arrived FindAllPass::Take() {
    Arrived arrived;
    // The count first: the rows of every member it counts are then in the batch taken.
    arrived.searched = shared_->searched.load(std::memory_order_acquire);
    arrived.total = shared_->total.load(std::memory_order_acquire);
    std::lock_guard lock(shared_->mutex);
    std::swap(arrived.batch, shared_->ready);
    arrived.problems.swap(shared_->problems);
    shared_->noticed = false;
    return arrived;
}
