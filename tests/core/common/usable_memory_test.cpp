// What a member may take is half of what the process may still use: the least of the kernel's
// MemAvailable, the cgroup's limit less its use, and physical memory, from the files as the
// kernel words them.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <sys/resource.h>

#include "core/common/test_hooks.h"
#include "core/common/usable_memory.h"

namespace {

constexpr std::size_t kGiB = std::size_t{1} << 30;

struct MemoryCase {
    const char* name;
    const char* meminfo;
    const char* limit;  // memory.max or memory.limit_in_bytes
    const char* usage;  // memory.current or memory.usage_in_bytes
    std::size_t usable;
};

const char* const kMeminfo =
    "MemTotal:       24000000 kB\nMemFree:         2000000 kB\nMemAvailable:    8388608 kB\n";

const MemoryCase kMemoryCases[] = {
    {"memAvailableWithoutACgroup", kMeminfo, "", "", 8 * kGiB},
    {"cgroupV2WithoutALimit", kMeminfo, "max\n", "1069703168\n", 8 * kGiB},
    {"cgroupV1WithoutALimit", kMeminfo, "9223372036854771712\n", "1069703168\n", 8 * kGiB},
    {"cgroupLimitLessItsUse", kMeminfo, "4294967296\n", "1073741824\n", 3 * kGiB},
    {"cgroupUsingAllItMay", kMeminfo, "1073741824\n", "2147483648\n", 0},
    {"noMemAvailableLine", "MemTotal: 1 kB\n", "", "", 16 * kGiB},
    {"nothingReadable", "", "", "", 16 * kGiB},
};

class UsableMemory : public testing::TestWithParam<MemoryCase> {};

TEST_P(UsableMemory, isTheLeastOfWhatTheKernelAndTheCgroupAllow) {
    const MemoryCase& c = GetParam();
    EXPECT_EQ(tarnwick::UsableMemoryFrom(c.meminfo, c.limit, c.usage, 16 * kGiB), c.usable);
}

INSTANTIATE_TEST_SUITE_P(Memory, UsableMemory, testing::ValuesIn(kMemoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The member limit follows what may be used now, not physical memory.
TEST(MemberMemoryLimit, isHalfOfWhatTheProcessMayStillUse) {
    tarnwick::SetUsableMemoryForTesting(kGiB);
    EXPECT_EQ(tarnwick::MemberMemoryLimit(), kGiB / 2);
    tarnwick::SetUsableMemoryForTesting(std::nullopt);
}

TEST(AddressSpaceLeft, isTheLimitLessWhatIsMappedNow) {
    struct Case {
        const char* statm;
        std::size_t left;
    } const cases[] = {
        {"262144 1000 500 10 0 2000 0\n", 3 * kGiB},  // 1 GiB mapped of 4
        {"2097152 1 1 1 0 1 0\n", 0},                 // 8 GiB mapped: nothing left
        {"", 4 * kGiB},                               // unreadable: the limit itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(tarnwick::AddressSpaceLeftFrom(4 * kGiB, c.statm, 4096), c.left) << c.statm;
}

// Under `ulimit -v` a member as large as the machine's memory allows cannot be held: the
// limit must say so before the allocation fails.
TEST(MemberMemoryLimit, countsTheAddressSpaceLimit) {
    EXPECT_EXIT(
        {
            const std::size_t before = tarnwick::MemberMemoryLimit();
            struct rlimit limit {};
            ::getrlimit(RLIMIT_AS, &limit);
            // What is mapped now and 512 MiB more.
            std::ifstream statm("/proc/self/statm");
            std::size_t pages = 0;
            statm >> pages;
            limit.rlim_cur = pages * 4096 + kGiB / 2;
            if (::setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
            const std::size_t after = tarnwick::MemberMemoryLimit();
            std::exit(after <= kGiB / 4 && after > 0 && after <= before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
