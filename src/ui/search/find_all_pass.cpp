#include "ui/search/find_all_pass.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "core/search/match_sink.h"
#include "core/search/skipped_member.h"
#include "ui/search/test_hooks.h"

// What the pass's threads share with the window: the rows the window has not taken yet.
struct FindAllPass::Shared {
    std::shared_ptr<const tarnwick::TextLines> files;
    tarnwick::FilesRange scope;
    tarnwick::MemberGlob glob;
    tarnwick::IndexLocation index;  // a copy: Find text writes member names into the program's
    std::shared_ptr<const tarnwick::LineMatcher> matcher;
    tarnwick::PassOptions options;
    std::int64_t mostKept = 0;
    std::int64_t context = 0;  // lines shown around each match

    std::mutex mutex;
    FindAllBatch ready;
    std::vector<Problem> problems;
    bool noticed = false;  // the window has been told of what is ready and has not taken it
    bool stopped = false;  // nothing is taken any more
    std::condition_variable taken;  // a take, or the stop: for the hand-over hook
    std::int64_t searched = 0;      // members done, their rows in `ready` or taken
    std::atomic<std::int64_t> total{-1};
    Progress progress;  // under mutex
};

namespace {

std::function<void(std::size_t, std::size_t)> ProgressHook;
std::function<void()> HandOverHook;

// The line before the one that starts at `start` (> 0) in `text`, by the member-line rule (CR LF,
// CR or LF end a line).
std::string_view LineBefore(std::string_view text, std::size_t start) {
    std::size_t end = start - 1;
    if (text[end] == '\n' && end > 0 && text[end - 1] == '\r') --end;
    std::size_t begin = end;
    while (begin > 0 && text[begin - 1] != '\n' && text[begin - 1] != '\r') --begin;
    return text.substr(begin, end - begin);
}

// Where the line after the one that ends at `end` starts, or npos when there is none.
std::size_t NextLineStart(std::string_view text, std::size_t end) {
    if (end >= text.size()) return std::string_view::npos;
    const std::size_t next =
        end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return next < text.size() ? next : std::string_view::npos;
}

// The pass's sink: gathers what the pass reports into batches for the window, one lock per
// member (and per many lines within a member of very many), never per line. The pass calls it
// one call at a time, from whichever of its threads hands the member over.
class FindAllCollector : public tarnwick::MatchSink {
public:
    // The pass runs over `files`; its member k is Files line fileOf[k] (k itself when fileOf is
    // empty).
    FindAllCollector(FindAllPass::Shared& shared, const tarnwick::TextLines& files,
                     const std::vector<std::size_t>& fileOf, std::function<void()> notify)
        : shared_(shared),
          files_(files),
          fileOf_(fileOf),
          notify_(std::move(notify)),
          context_(shared.context),
          progressHook_(ProgressHook),
          handOverHook_(HandOverHook) {}

    // A member that was not searched is counted apart from the searched ones, with its reason.
    bool Skipped(const tarnwick::MemberInfo& member) override {
        if (member.name.empty()) {
            count();
            return true;
        }
        const tarnwick::IndexLocation& index = shared_.index;
        const std::string path =
            index.IndexPath.substr(0, index.IndexNamePart) + std::string(member.name);
        const tarnwick::SkippedMember why =
            member.skipped ? *member.skipped : tarnwick::WhySkipped(path);
        problem(filesLine(member.file), why.missing,
                why.missing ? "Missing file \"" + path + "\": listed in the index, not on disk"
                            : "Cannot read file \"" + path + "\": " + why.reason);
        return true;
    }
    bool ReadFailed(const tarnwick::MemberInfo& member, std::string_view error) override {
        problem(filesLine(member.file), false, std::string(error));
        return true;
    }
    bool BeginMember(const tarnwick::MemberInfo& member,
                     const tarnwick::SearchedFile& content) override {
        file_ = member.file;
        name_ = member.name;
        headed_ = false;
        text_ = content.Text();
        last_ = lastMatch_ = -1;
        lastEnd_ = 0;
        return true;
    }
    // How far into a large member the pass is: for the status, and a test's hook.
    void Progress(const tarnwick::MemberInfo& member, std::size_t searched,
                  std::size_t size) override {
        {
            std::unique_lock lock(shared_.mutex);
            shared_.progress = {std::string(member.name), searched, size};
            notice(lock);
        }
        if (progressHook_) progressHook_(searched, size);
    }
    // The marks are the occurrences the pass found: the window searches nothing again.
    bool Match(const tarnwick::LineMatch& match) override {
        if (!headed_ || batch_.empty()) {
            batch_.beginMember(static_cast<std::int64_t>(filesLine(file_)), name_, files_[file_],
                               headed_);
            headed_ = true;
        }
        const bool keep = kept_ < shared_.mostKept;
        const bool withContext = keep && context_ > 0 && Inside(match.text);
        if (withContext) AddContextBefore(match);
        batch_.addMatch(match.line, match.text, match.occurrences, keep);
        if (keep) ++kept_;
        if (withContext) {
            last_ = lastMatch_ = match.line;
            lastEnd_ =
                static_cast<std::size_t>(match.text.data() - text_.data()) + match.text.size();
        }
        if (batch_.matches.size() >= kMostInBatch) publish();
        return true;
    }
    bool EndMember(const tarnwick::MemberInfo&, tarnwick::SearchedFile&, std::int64_t) override {
        AddContextAfter(INT64_MAX);
        count();
        return true;
    }
    void Finish() { publish(); }

private:
    static constexpr std::size_t kMostInBatch = 65536;

    std::size_t filesLine(std::size_t file) const { return fileOf_.empty() ? file : fileOf_[file]; }
    bool Inside(std::string_view line) const {
        return line.data() >= text_.data() &&
               line.data() + line.size() <= text_.data() + text_.size();
    }
    // The lines before `match` back to `context_` of them, after what is already listed (the
    // lines after the last match first): context that overlaps is listed once.
    void AddContextBefore(const tarnwick::LineMatch& match) {
        AddContextAfter(match.line - 1);
        const std::int64_t first = std::max(match.line - context_, last_ + 1);
        std::vector<std::string_view> before;
        std::size_t start = static_cast<std::size_t>(match.text.data() - text_.data());
        for (std::int64_t line = match.line - 1; line >= first && start > 0; --line) {
            before.push_back(LineBefore(text_, start));
            start = static_cast<std::size_t>(before.back().data() - text_.data());
        }
        std::int64_t line = match.line - static_cast<std::int64_t>(before.size());
        for (auto it = before.rbegin(); it != before.rend(); ++it) batch_.addContext(line++, *it);
    }
    // The lines after the last match, up to `context_` of them and no further than `until`.
    void AddContextAfter(std::int64_t until) {
        if (lastMatch_ < 0) return;
        const std::int64_t end = std::min(lastMatch_ + context_, until);
        while (last_ < end) {
            const std::size_t start = NextLineStart(text_, lastEnd_);
            if (start == std::string_view::npos) break;
            std::size_t stop = start;
            while (stop < text_.size() && text_[stop] != '\n' && text_[stop] != '\r') ++stop;
            if (!headed_ || batch_.empty()) {
                batch_.beginMember(static_cast<std::int64_t>(filesLine(file_)), name_,
                                   files_[file_], headed_);
                headed_ = true;
            }
            batch_.addContext(++last_, text_.substr(start, stop - start));
            lastEnd_ = stop;
        }
    }
    // The member's last rows and its count go in under one lock: whatever the window takes,
    // every member counted has its rows there.
    void count() {
        std::unique_lock lock(shared_.mutex);
        if (!batch_.empty()) {
            shared_.ready.append(std::move(batch_));
            batch_ = FindAllBatch{};
        }
        ++shared_.searched;
        shared_.progress = {};
        notice(lock);
    }
    void problem(std::size_t file, bool missing, std::string text) {
        std::unique_lock lock(shared_.mutex);
        shared_.problems.push_back({static_cast<std::int64_t>(file), missing, std::move(text)});
        shared_.progress = {};
        notice(lock);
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
        if (!shared_.noticed) {
            shared_.noticed = true;
            lock.unlock();
            notify_();
        }
        if (!handOverHook_) return;
        if (!lock.owns_lock()) lock.lock();
        shared_.taken.wait(lock, [this] { return !shared_.noticed || shared_.stopped; });
        lock.unlock();
        handOverHook_();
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
    // Context: the member's text, the last line listed (a match or context) and where it ends,
    // and the last match's line.
    const std::int64_t context_;
    std::string_view text_;
    std::int64_t last_ = -1;
    std::size_t lastEnd_ = 0;
    std::int64_t lastMatch_ = -1;
    const std::function<void(std::size_t, std::size_t)> progressHook_;
    const std::function<void()> handOverHook_;
};

}  // namespace

void SetFindAllProgressHookForTesting(
    std::function<void(std::size_t searched, std::size_t size)> hook) {
    ProgressHook = std::move(hook);
}

void SetFindAllHandOverHookForTesting(std::function<void()> hook) {
    HandOverHook = std::move(hook);
}

FindAllPass::FindAllPass(std::shared_ptr<const tarnwick::TextLines> files,
                         tarnwick::FilesRange scope, tarnwick::MemberGlob glob,
                         tarnwick::IndexLocation index,
                         std::shared_ptr<const tarnwick::LineMatcher> matcher,
                         tarnwick::PassOptions options, std::int64_t mostKept, int context,
                         std::function<void()> arrived, std::function<void()> finished)
    : shared_(std::make_shared<Shared>()), arrived_(std::move(arrived)) {
    shared_->files = std::move(files);
    shared_->scope = scope;
    shared_->glob = std::move(glob);
    shared_->index = std::move(index);
    shared_->matcher = std::move(matcher);
    shared_->options = options;
    shared_->mostKept = mostKept;
    shared_->context = context;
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
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopped = true;
    }
    shared_->taken.notify_all();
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
    arrived.total = shared_->total.load(std::memory_order_acquire);
    std::lock_guard lock(shared_->mutex);
    arrived.searched = shared_->searched;
    std::swap(arrived.batch, shared_->ready);
    arrived.problems.swap(shared_->problems);
    arrived.progress = shared_->progress;
    shared_->noticed = false;
    shared_->taken.notify_all();
    return arrived;
}
