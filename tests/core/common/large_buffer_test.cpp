// A test that lets a number of large-buffer allocations through gets exactly that number, also
// when they come from several threads at once, as a pass's readers make them.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>
#include <vector>

#include "core/common/large_buffer.h"
#include "core/common/test_hooks.h"

namespace tarnwick {
namespace {

constexpr std::size_t kAllowAll = static_cast<std::size_t>(-1);

struct AllowAllAgain {
    ~AllowAllAgain() { FailAllocationsAfterForTesting(kAllowAll); }
};

TEST(FailAllocationsAfter, letsTheAllowedNumberThroughThenThrowsUntilAllIsAllowedAgain) {
    AllowAllAgain restore;
    FailAllocationsAfterForTesting(2);
    ByteBlock first(16);
    ByteBlock second(16);
    EXPECT_THROW(ByteBlock(16), std::bad_alloc);
    EXPECT_THROW(ByteBlock(16), std::bad_alloc);
    FailAllocationsAfterForTesting(kAllowAll);
    EXPECT_NO_THROW(ByteBlock(16));
}

TEST(FailAllocationsAfter, countsEveryAllocationOfThreadsThatAllocateAtOnce) {
    AllowAllAgain restore;
    constexpr std::size_t kAllowed = 200000;
    constexpr int kThreads = 4;
    FailAllocationsAfterForTesting(kAllowed);
    std::atomic<std::size_t> succeeded{0};
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // All start together, so that their allocations overlap.
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            for (;;) {
                try {
                    ByteBlock block(16);
                } catch (const std::bad_alloc&) {
                    return;
                }
                succeeded.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(succeeded.load(), kAllowed);
}

}  // namespace
}  // namespace tarnwick
