#pragma once

// The common folder's entry points for tests, benchmarks and fuzz targets: the program calls
// none of them. Each is defined beside what it reaches into.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/result.h"

namespace tarnwick {

// ReadWholeFileBlock with the content as a string (one copy more).
Result<std::string> ReadWholeFile(const std::string& path);

// Called on the reading thread after fstat and before the first byte is read, with the size
// fstat gave, so that a test can make the file shrink or grow under the read.
void SetWholeFileReadHookForTesting(std::function<void(std::size_t size)> hook);

// Called on the reading thread after the stat that found a regular file and before it is
// opened, so that a test can take the file away in between.
void SetBeforeOpenHookForTesting(std::function<void()> hook);

// UsableMemory() from the texts of /proc/meminfo and of the cgroup's memory limit and use files
// (empty where absent), and the physical memory.
std::size_t UsableMemoryFrom(std::string_view meminfo, std::string_view cgroupLimit,
                             std::string_view cgroupUsage, std::size_t physical);
// The address space that an RLIMIT_AS of `limit` bytes leaves, from the text of /proc/self/statm
// (its first figure: the pages mapped now).
std::size_t AddressSpaceLeftFrom(std::size_t limit, std::string_view statm, std::size_t pageSize);
// Makes UsableMemory() return `bytes` (the member limit is then half of it); none ends it.
void SetUsableMemoryForTesting(std::optional<std::size_t> bytes);

// The next `allowed` large-buffer allocations (ByteBlock, line tables) succeed and every one
// after them throws std::bad_alloc, as under memory pressure; npos allows all again. The count
// is shared by every thread: a pass's readers allocate on their own threads.
void FailAllocationsAfterForTesting(std::size_t allowed);

}  // namespace tarnwick
