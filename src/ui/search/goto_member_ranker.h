#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/search/fuzzy_ranking.h"

class QSocketNotifier;

// Ranks Go to member's queries on a thread of its own, so that typing never waits for one. A
// new request stops the ranking that runs, and only the newest request's ranking arrives: the
// thread only runs core code over a table it shares, and wakes the UI thread through an eventfd
// that a socket notifier watches there.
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
    // A request that the thread has not taken up yet.
    bool queued();

signals:
    // On the UI thread, for the newest request only.
    void Ranked(const std::string& query, const tarnwick::Ranking& ranking);

private:
    struct Job {
        std::uint64_t serial;
        std::shared_ptr<const tarnwick::MemberTable> table;
        std::string query;
        std::size_t mostRows;
    };
    struct Done {
        std::uint64_t serial;
        std::string query;
        tarnwick::Ranking ranking;
    };
    void Work();
    void Arrived();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> next_;
    std::optional<Done> done_;
    std::uint64_t latest_ = 0;  // the newest request's serial, read by the thread under mutex_
    bool quit_ = false;
    std::atomic<bool> stop_{false};
    std::uint64_t serial_ = 0;      // UI thread only
    std::uint64_t waitingFor_ = 0;  // UI thread only
    int eventFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::thread thread_;
};
