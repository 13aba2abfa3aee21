#pragma once

// The catalogue's entry points for tests, benchmarks and fuzz targets: the program calls none
// of them. Each is defined beside what it reaches into.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/catalogue/index_loader.h"

namespace tarnwick {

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

}  // namespace tarnwick
