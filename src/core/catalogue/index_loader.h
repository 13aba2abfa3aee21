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
// a buffer that the loader takes over: text mode is applied to it in place and the Files list
// keeps its lines in it.
LoadResult LoadIndexBytes(std::string_view bytes);

// Reads the index file whole (never blocking on a FIFO or device; anything but a regular
// file is refused), forms its full path from the current directory, and loads it.
LoadResult LoadIndexFile(const std::string& path);

}  // namespace tarnwick
