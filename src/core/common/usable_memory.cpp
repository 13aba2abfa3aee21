#include "core/common/usable_memory.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

#include "core/common/test_hooks.h"

namespace tarnwick {
namespace {

std::size_t PhysicalMemory() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

std::optional<std::size_t>& UsableMemoryForTesting() {
    static std::optional<std::size_t> bytes;
    return bytes;
}

std::string SmallFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The leading decimal number of `text` after any blanks, or none ("max" is none).
std::optional<std::size_t> LeadingNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos || text[i] < '0' || text[i] > '9') return std::nullopt;
    std::size_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > (std::numeric_limits<std::size_t>::max() - 9) / 10) return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    return value;
}

// The memory limit and use of this process's cgroup, as the kernel words them: memory.max and
// memory.current (cgroup v2), or memory.limit_in_bytes and memory.usage_in_bytes (v1). Empty
// where there is none to be read.
std::pair<std::string, std::string> CgroupMemory() {
    const std::string cgroups = SmallFile("/proc/self/cgroup");
    std::string_view rest(cgroups);
    std::pair<std::string, std::string> v2, v1;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        const std::size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string path(line.substr(second + 1));
        // Inside a container the path may not be there: the hierarchy's root is its own.
        const auto read = [&](const std::string& root, const char* limit, const char* usage) {
            for (const std::string& dir : {root + path, root}) {
                std::string max = SmallFile(dir + "/" + limit);
                if (!max.empty()) return std::pair{std::move(max), SmallFile(dir + "/" + usage)};
            }
            return std::pair<std::string, std::string>{};
        };
        if (controllers.empty() && line.substr(0, first) == "0")
            v2 = read("/sys/fs/cgroup", "memory.max", "memory.current");
        else if (std::string(",").append(controllers).append(",").find(",memory,") !=
                 std::string::npos)
            v1 = read("/sys/fs/cgroup/memory", "memory.limit_in_bytes", "memory.usage_in_bytes");
    }
    return v2.first.empty() ? v1 : v2;
}

// The soft RLIMIT_AS in bytes, or none when there is no limit.
std::optional<std::size_t> AddressSpaceLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

std::size_t UsableMemoryFrom(std::string_view meminfo, std::string_view cgroupLimit,
                             std::string_view cgroupUsage, std::size_t physical) {
    std::size_t usable = physical;
    const std::size_t at = meminfo.find("MemAvailable:");
    if (at != std::string_view::npos) {
        const std::optional<std::size_t> kilobytes =
            LeadingNumber(meminfo.substr(at + std::strlen("MemAvailable:")));
        if (kilobytes && *kilobytes < std::numeric_limits<std::size_t>::max() / 1024)
            usable = std::min(usable, *kilobytes * 1024);
    }
    // A cgroup without a limit says "max" (v2) or a number near 2^63 (v1).
    const std::optional<std::size_t> limit = LeadingNumber(cgroupLimit);
    if (limit && *limit < (std::size_t{1} << 60)) {
        const std::size_t used = LeadingNumber(cgroupUsage).value_or(0);
        usable = std::min(usable, *limit - std::min(*limit, used));
    }
    return usable;
}

std::size_t AddressSpaceLeftFrom(std::size_t limit, std::string_view statm, std::size_t pageSize) {
    // The first figure of /proc/self/statm is the address space mapped now, in pages.
    const std::size_t pages = LeadingNumber(statm).value_or(0);
    const std::size_t used =
        pages > std::numeric_limits<std::size_t>::max() / pageSize ? limit : pages * pageSize;
    return limit - std::min(limit, used);
}

void SetUsableMemoryForTesting(std::optional<std::size_t> bytes) {
    UsableMemoryForTesting() = bytes;
}

std::size_t UsableMemory() {
    if (UsableMemoryForTesting()) return *UsableMemoryForTesting();
    const auto [limit, usage] = CgroupMemory();
    std::size_t usable =
        UsableMemoryFrom(SmallFile("/proc/meminfo"), limit, usage, PhysicalMemory());
    // Under `ulimit -v` an allocation fails long before the machine runs short.
    if (const std::optional<std::size_t> space = AddressSpaceLimit()) {
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        usable =
            std::min(usable, AddressSpaceLeftFrom(*space, SmallFile("/proc/self/statm"),
                                                  pageSize > 0 ? static_cast<std::size_t>(pageSize)
                                                               : std::size_t{4096}));
    }
    return usable;
}

std::size_t MemberMemoryLimit() {
    return UsableMemory() / 2;
}

std::size_t IndexMemoryLimit() {
    return PhysicalMemory() / 8;
}

}  // namespace tarnwick
