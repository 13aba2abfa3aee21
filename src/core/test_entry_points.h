#pragma once

// The core's entry points for tests, benchmarks and fuzz targets: the program never calls
// them. Each is defined beside what it reaches into; only this header declares them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/catalogue/index_loader.h"
#include "core/common/result.h"

namespace tarnwick {

// --- catalogue ---

// LoadIndexBytes for a buffer that the loader may take over: text mode is applied to it in
// place and the Files list keeps its lines in it, so they are not copied. The Files list's
// buffer therefore holds the whole index (TextLines::bufferSize).
LoadResult LoadIndexBuffer(std::string bytes);

// LoadIndexBuffer with the index cut into `pieces` pieces (at least one) for both passes, as
// a large index is, whatever its size: any count gives the same result. `piecesRead`, when
// given, receives the number of pieces the index was read in: fewer where the cuts could not
// be proved and it was read again in one piece (or an index holding a NUL is read in one).
LoadResult LoadIndexBufferInPieces(std::string bytes, std::size_t pieces,
                                   std::size_t* piecesRead = nullptr);

// The index reader counts as if `lines` lines came before an index's first, so that a test
// reaches line numbers past 2^31 without such a file; 0 ends it.
void SetIndexLinesBeforeForTesting(std::int64_t lines);

// An index with a list of more than `lines` lines is refused, as one with more than 2^31 - 1
// is; 0 restores that bound.
void SetMostListLinesForTesting(std::size_t lines);

// ApplyTextMode on a whole string, which is cut to the result; returns `mayHoldNul`.
bool ApplyTextMode(std::string& bytes);

// --- common ---

// ReadWholeFileBlock with the content as a string (one copy more).
Result<std::string> ReadWholeFile(const std::string& path);

// Called on the reading thread after fstat and before the first byte is read, with the size
// fstat gave, so that a test can make the file shrink or grow under the read.
void SetWholeFileReadHookForTesting(std::function<void(std::size_t size)> hook);

// UsableMemory() from the texts of /proc/meminfo and of the cgroup's memory limit and use files
// (empty where absent), and the physical memory.
std::size_t UsableMemoryFrom(std::string_view meminfo, std::string_view cgroupLimit,
                             std::string_view cgroupUsage, std::size_t physical);
// Makes UsableMemory() return `bytes` (the member limit is then half of it); none ends it.
void SetUsableMemoryForTesting(std::optional<std::size_t> bytes);

// The next `allowed` large-buffer allocations (ByteBlock, line tables) succeed and every one
// after them throws std::bad_alloc, as under memory pressure; npos allows all again.
void FailAllocationsAfterForTesting(std::size_t allowed);

// --- viewer ---

// Every member file read after this is taken as if `hook(path)` empty lines came before its
// text (for the line counts and numbers only: the lines are not made), so that a test reaches
// line numbers and counts past 2^31 without such a file. An empty hook ends it.
void SetTestLinesBeforeForTesting(std::function<std::size_t(const std::string& path)> hook);

}  // namespace tarnwick
