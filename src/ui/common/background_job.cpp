#include "ui/common/background_job.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct BackgroundJob::Shared {
    std::atomic<bool> cancelled{false};
    // Guards stops and stopped; a stop is called under it, so that the task can drop its hooks
    // before what they touch goes.
    std::mutex mutex;
    std::vector<std::function<void()>> stops;
    bool stopped = false;
    // Receives the task's posts on the UI thread; the task's last post deletes it, so it is
    // there for every post before.
    QObject* relay = nullptr;
    bool started = false;  // UI thread only
    bool ended = false;    // UI thread only
};

namespace {

std::atomic<int> Live{0};

// Once the application object goes, nothing may be posted to the UI thread any more: a task
// still ending then drops its posts (and its relay with them), and the process ends without it.
std::mutex GateMutex;
bool GateClosed = false;
void CloseGate() {
    std::lock_guard lock(GateMutex);
    GateClosed = true;
}

// The post is made under the gate's lock, and its delivery takes that lock before it reads
// anything: Qt's event queue hands the call over under a lock of its own that ThreadSanitizer
// cannot see (Qt is not built with it), and this one it can.
template <typename F>
void PostToUi(QObject* relay, F&& deliver) {
    std::lock_guard lock(GateMutex);
    if (GateClosed) return;
    QMetaObject::invokeMethod(
        relay,
        [deliver = std::forward<F>(deliver)]() mutable {
            { std::lock_guard handedOver(GateMutex); }
            deliver();
        },
        Qt::QueuedConnection);
}

}  // namespace

bool BackgroundJob::Link::Cancelled() const {
    return shared_->cancelled.load(std::memory_order_acquire);
}

void BackgroundJob::Link::Post(std::function<void()> deliver) const {
    PostToUi(shared_->relay, [shared = shared_, deliver = std::move(deliver)] {
        if (!shared->cancelled.load(std::memory_order_acquire)) deliver();
    });
}

void BackgroundJob::Link::OnCancel(std::function<void()> stop) const {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopped)
        stop();
    else
        shared_->stops.push_back(std::move(stop));
}

void BackgroundJob::Link::DropCancelHooks() const {
    std::lock_guard lock(shared_->mutex);
    shared_->stops.clear();
}

BackgroundJob::BackgroundJob() : shared_(std::make_shared<Shared>()) {}

BackgroundJob::~BackgroundJob() {
    Cancel();
}

void BackgroundJob::Start(Task task, std::function<void()> finished) {
    static const bool gateWatched = [] {
        qAddPostRoutine(CloseGate);
        return true;
    }();
    (void)gateWatched;
    if (shared_->started) return;
    shared_->started = true;
    shared_->relay = new QObject;
    Live.fetch_add(1);
    std::thread([shared = shared_, task = std::move(task),
                 finished = std::move(finished)]() mutable {
        {
            // What the task holds is freed here, on its own thread, before it counts as ended.
            const Task run = std::move(task);
            Link link(shared);
            try {
                run(link);
            } catch (...) {
                // The task ends as if it had run to its end; what it posted stays posted.
            }
            link.DropCancelHooks();
        }
        PostToUi(shared->relay, [shared, finished = std::move(finished)] {
            shared->ended = true;
            if (!shared->cancelled.load(std::memory_order_acquire) && finished) finished();
            shared->relay->deleteLater();
            shared->relay = nullptr;
        });
        Live.fetch_sub(1);
    }).detach();
}

void BackgroundJob::Cancel() {
    shared_->cancelled.store(true, std::memory_order_release);
    std::lock_guard lock(shared_->mutex);
    shared_->stopped = true;
    for (auto& stop : shared_->stops) stop();
    shared_->stops.clear();
}

bool BackgroundJob::running() const {
    return shared_->started && !shared_->ended &&
           !shared_->cancelled.load(std::memory_order_acquire);
}

int BackgroundJob::LiveTasks() {
    return Live.load();
}
