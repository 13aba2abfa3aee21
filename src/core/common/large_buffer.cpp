#include "core/common/large_buffer.h"

#include <cstdint>

#include <sys/mman.h>

namespace tarnwick {

void AdviseHugePages(const void* data, std::size_t size) {
    constexpr std::uintptr_t HugePage = std::uintptr_t{1} << 21;
    if (size < 4 * HugePage) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (start + size) & ~(HugePage - 1);
    // Where the kernel refuses, the block simply keeps normal pages.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void ReserveLargeBuffer(std::string& buffer, std::size_t size) {
    buffer.reserve(size);
    AdviseHugePages(buffer.data(), size);
}

}  // namespace tarnwick
