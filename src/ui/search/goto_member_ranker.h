#pragma once

#include <QObject>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/search/fuzzy_ranking.h"
#include "ui/common/background_job.h"

// Ranks Go to member's queries off the UI thread, so that typing never waits for one: each
// request is a BackgroundJob of its own. A new request cancels the one before, which stops its
// ranking within a moment; only the newest request's ranking arrives.
class GoToMemberRanker : public QObject {
    Q_OBJECT
public:
    explicit GoToMemberRanker(QObject* parent = nullptr);
    ~GoToMemberRanker() override;

    void Rank(std::shared_ptr<const tarnwick::MemberTable> table, std::string query,
              std::size_t mostRows);
    // Drops whatever was asked: nothing arrives until the next Rank.
    void Cancel();
    // A request whose ranking has not arrived yet.
    bool busy() const { return waitingFor_ != 0; }
    // The newest request's task has not begun yet.
    bool queued() const;

signals:
    // On the UI thread, for the newest request only.
    void Ranked(const std::string& query, const tarnwick::Ranking& ranking);

private:
    std::unique_ptr<BackgroundJob> job_;
    std::shared_ptr<std::atomic<bool>> begun_;
    std::uint64_t serial_ = 0;
    std::uint64_t waitingFor_ = 0;
};
