// What a member may take is half of what the process may still use: the least of the kernel's
// MemAvailable, the cgroup's limit less its use, and physical memory, from the files as the
// kernel words them.

#include <gtest/gtest.h>

#include <string>

#include "core/common/test_hooks.h"
#include "core/common/whole_file.h"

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

}  // namespace
