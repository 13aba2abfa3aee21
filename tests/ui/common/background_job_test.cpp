// The background job on its own: its posts arrive on the UI thread in order and stop at a
// cancel, and neither a cancel nor the job's end waits for its task.
#include "ui/common/background_job.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/ui/support/ui_test_support.h"

namespace {

using tarnwick_test::WaitFor;

class BackgroundJobTest : public ::testing::Test {
protected:
    void SetUp() override { tarnwick_test::EnsureApplication(); }
    void TearDown() override {
        release = true;
        // A task may hold this fixture's flags: it must have ended before they go.
        ASSERT_TRUE(WaitFor([] { return BackgroundJob::LiveTasks() == 0; }));
    }
    // Runs what is already posted to the UI thread.
    static void Drain() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::atomic<bool> release{false};
};

TEST_F(BackgroundJobTest, postsArriveOnTheUiThreadInOrderAndFinishedComesAfterTheLast) {
    constexpr int kPosts = 5000;
    std::vector<int> arrived;
    bool onUiThread = true;
    int finishedAfter = -1;
    BackgroundJob job;
    job.Start(
        [&](BackgroundJob::Link& link) {
            for (int n = 0; n < kPosts; ++n)
                link.Post([&, n] {
                    onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
                    arrived.push_back(n);
                });
        },
        [&] { finishedAfter = static_cast<int>(arrived.size()); });
    EXPECT_TRUE(job.running());
    ASSERT_TRUE(WaitFor([&] { return !job.running(); }));
    ASSERT_EQ(arrived.size(), static_cast<std::size_t>(kPosts));
    for (int n = 0; n < kPosts; ++n) ASSERT_EQ(arrived[static_cast<std::size_t>(n)], n);
    EXPECT_TRUE(onUiThread);
    EXPECT_EQ(finishedAfter, kPosts);
}

TEST_F(BackgroundJobTest, afterACancelNothingPostedRunsAndTheTaskIsToldToStop) {
    std::atomic<int> posted{0};
    std::atomic<int> stopsCalled{0};
    int arrived = 0;
    bool finished = false;
    BackgroundJob job;
    job.Start(
        [&](BackgroundJob::Link& link) {
            link.OnCancel([&] { ++stopsCalled; });
            // Goes on well past the cancel's moment: at least a hundred posts are in flight.
            while (!link.Cancelled() || posted < 200) {
                link.Post([&] { ++arrived; });
                ++posted;
            }
            // Posts after the cancel are dropped too.
            for (int n = 0; n < 100; ++n) link.Post([&] { ++arrived; });
        },
        [&] { finished = true; });
    ASSERT_TRUE(WaitFor([&] { return arrived >= 10; }));
    job.Cancel();
    const int atCancel = arrived;
    EXPECT_FALSE(job.running());
    EXPECT_EQ(stopsCalled.load(), 1);
    ASSERT_TRUE(WaitFor([] { return BackgroundJob::LiveTasks() == 0; }));
    Drain();
    EXPECT_EQ(arrived, atCancel);
    EXPECT_FALSE(finished);
}

TEST_F(BackgroundJobTest, destroyingTheJobWhileItsTaskRunsReturnsAtOnceAndTheTaskEndsByItself) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    std::atomic<bool> started{false};
    int arrived = 0;
    bool finished = false;
    auto job = std::make_unique<BackgroundJob>();
    job->Start(
        [&, held = std::move(held)](BackgroundJob::Link& link) {
            started = true;
            // Looks at nothing the job says until the test lets it go: a destructor that
            // waited for it would never return.
            while (!release) std::this_thread::yield();
            link.Post([&] { ++arrived; });
            (void)held;
        },
        [&] { finished = true; });
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    job.reset();
    EXPECT_EQ(BackgroundJob::LiveTasks(), 1);
    EXPECT_FALSE(watch.expired());
    release = true;
    ASSERT_TRUE(WaitFor([] { return BackgroundJob::LiveTasks() == 0; }));
    // What the task held was freed by its own thread as it ended.
    EXPECT_TRUE(watch.expired());
    Drain();
    EXPECT_EQ(arrived, 0);
    EXPECT_FALSE(finished);
}

TEST_F(BackgroundJobTest, aTaskThatThrowsEndsAndItsPostsAndFinishedStillArrive) {
    int arrived = 0;
    bool finished = false;
    BackgroundJob job;
    job.Start(
        [](BackgroundJob::Link& link) {
            link.Post([] {});
            throw std::runtime_error("out of memory");
        },
        [&] { finished = true; });
    job.Start([&](BackgroundJob::Link&) { ++arrived; });  // a second start is ignored
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    EXPECT_EQ(arrived, 0);
    EXPECT_FALSE(job.running());
}

TEST_F(BackgroundJobTest, aStopAskedForAfterTheCancelIsCalledAtOnce) {
    std::atomic<int> stops{0};
    std::atomic<bool> asked{false};
    BackgroundJob job;
    job.Start([&](BackgroundJob::Link& link) {
        while (!link.Cancelled()) std::this_thread::yield();
        link.OnCancel([&] { ++stops; });
        asked = true;
    });
    job.Cancel();
    ASSERT_TRUE(WaitFor([&] { return asked.load(); }));
    EXPECT_EQ(stops.load(), 1);
}

}  // namespace
