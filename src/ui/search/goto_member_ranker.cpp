/*
 * Ranks queries on a worker thread and hands the results to the UI thread. Rank leaves a job in
 * next_; Work takes it, ranks without holding the lock and puts the result in done_, and a write
 * to the eventfd makes the notifier call Arrived, which emits Ranked. Each request has a higher
 * serial than the last, and a result whose serial has been overtaken is dropped.
 */
#include "ui/search/goto_member_ranker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>

GoToMemberRanker::GoToMemberRanker(QObject* parent) : QObject(parent) {
    eventFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    notifier_ = new QSocketNotifier(eventFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &GoToMemberRanker::Arrived);
    thread_ = std::thread([this] { Work(); });
}

GoToMemberRanker::~GoToMemberRanker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        stop_ = true;
    }
    wake_.notify_one();
    // The thread may still write to the eventfd, so it has to end before that is closed.
    thread_.join();
    ::close(eventFd_);
}

void GoToMemberRanker::Rank(std::shared_ptr<const tarnwick::MemberTable> table, std::string query,
                            std::size_t mostRows) {
    waitingFor_ = ++serial_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        next_ = Job{serial_, std::move(table), std::move(query), mostRows};
        latest_ = serial_;
        // The ranking that runs is for an older text: it ends within a moment.
        stop_ = true;
    }
    wake_.notify_one();
}

bool GoToMemberRanker::queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    return next_.has_value();
}

void GoToMemberRanker::Cancel() {
    waitingFor_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    next_.reset();
    // No job carries this serial, so a ranking that finishes before it sees stop_ is dropped too.
    latest_ = ++serial_;
    stop_ = true;
}

void GoToMemberRanker::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || next_.has_value(); });
            if (quit_) return;
            job = std::move(*next_);
            next_.reset();
            // Cleared under the lock that takes the job: a Rank or Cancel that comes later sets it
            // again, and its stop is not lost.
            stop_ = false;
        }
        tarnwick::Ranking ranking =
            tarnwick::RankMembers(*job.table, job.query, job.mostRows, &stop_);
        std::lock_guard<std::mutex> lock(mutex_);
        if (ranking.stopped || job.serial != latest_) continue;
        done_ = Done{job.serial, std::move(job.query), std::move(ranking)};
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(eventFd_, &one, sizeof one);
    }
}

void GoToMemberRanker::Arrived() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(eventFd_, &count, sizeof count);
    std::optional<Done> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done.swap(done_);
    }
    // A newer request may have been made after the thread stored this result and before this call.
    if (!done || done->serial != waitingFor_) return;
    waitingFor_ = 0;
    emit Ranked(done->query, done->ranking);
}
