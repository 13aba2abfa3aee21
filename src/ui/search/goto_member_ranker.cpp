#include "ui/search/goto_member_ranker.h"

#include <utility>

GoToMemberRanker::GoToMemberRanker(QObject* parent) : QObject(parent) {}

GoToMemberRanker::~GoToMemberRanker() = default;

void GoToMemberRanker::Rank(std::shared_ptr<const tarnwick::MemberTable> table, std::string query,
                            std::size_t mostRows) {
    // The ranking that runs is for an older text: cancelling it stops it and drops its result.
    job_ = std::make_unique<BackgroundJob>();
    const std::uint64_t serial = waitingFor_ = ++serial_;
    begun_ = std::make_shared<std::atomic<bool>>(false);
    job_->Start([this, serial, table = std::move(table), query = std::move(query), mostRows,
                 begun = begun_](BackgroundJob::Link& link) {
        begun->store(true);
        auto stop = std::make_shared<std::atomic<bool>>(false);
        link.OnCancel([stop] { stop->store(true); });
        tarnwick::Ranking ranking = tarnwick::RankMembers(*table, query, mostRows, stop.get());
        if (ranking.stopped) return;
        // Runs only while this job is the ranker's own: a newer request, Cancel and the
        // ranker's end all cancel it first.
        link.Post([this, serial, query, ranking = std::move(ranking)] {
            if (serial != waitingFor_) return;
            waitingFor_ = 0;
            emit Ranked(query, ranking);
        });
    });
}

void GoToMemberRanker::Cancel() {
    waitingFor_ = 0;
    job_.reset();
}

bool GoToMemberRanker::queued() const {
    return begun_ && !begun_->load();
}
