#pragma once

#include <string>

namespace tarnwick {

struct WholeFile {
    bool ok = false;
    std::string bytes;  // the file's content when ok
    std::string error;  // when not ok: names the file and the reason
};

// Reads a regular file whole. Opening never blocks: a FIFO, device or directory is refused
// with an error rather than waited on. A file too large to hold is an error, not a crash.
WholeFile ReadWholeFile(const std::string& path);

}  // namespace tarnwick
