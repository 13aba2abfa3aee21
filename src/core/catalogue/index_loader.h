#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/index_reader.h"

namespace tarnwick {

struct LoadResult {
    // Set when the index was loaded; absent when it was refused.
    std::optional<Catalogue> catalogue;
    // The full path of the index (set when loaded from a file).
    std::string IndexPath;
    // Why it was refused: a readable sentence for the command-line tool and for tests.
    std::string refusalText;
    // Set when the refusal was an incomplete index (not an unreadable file).
    std::optional<IndexRefusal> refusal;

    bool loaded() const { return catalogue.has_value(); }
};

// Both passes over bytes already in memory: count (and prove complete), then fill tables
// sized exactly by the count. Pure: no files, no globals. The bytes are copied once, into
// the buffer that LoadIndexBuffer takes over.
LoadResult LoadIndexBytes(std::string_view bytes);

// LoadIndexBytes for a buffer that the loader may take over: text mode is applied to it in
// place and the Files list keeps its lines in it, so they are not copied. The Files list's
// buffer therefore holds the whole index (TextLines::bufferSize).
LoadResult LoadIndexBuffer(std::string bytes);

// LoadIndexBuffer with the index cut into `pieces` pieces (at least one) for both passes, as
// a large index is: any count gives the same result. For tests.
LoadResult LoadIndexBufferInPieces(std::string bytes, std::size_t pieces);

// Reads the index file whole (never blocking on a FIFO or device; anything but a regular
// file is refused), forms its full path from the current directory, and loads it.
LoadResult LoadIndexFile(const std::string& path);

}  // namespace tarnwick
