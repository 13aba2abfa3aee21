#pragma once

#include <cstddef>
#include <string_view>

namespace tarnwick {

// An index file's bytes read as a text-mode stream: every CR is dropped wherever it stands,
// and a Ctrl-Z (0x1A) ends the file. The bytes are not copied; they must outlive the stream.
class IndexStream {
public:
    explicit IndexStream(std::string_view bytes);

    // Like fgets: copies characters up to and including the next LF, at most size-1 of them,
    // and a terminating NUL. Returns the number of characters copied; 0 means end of file
    // (nothing was left to read). A size of 0 copies nothing and returns 0; a size of 1
    // writes only the NUL.
    std::size_t ReadUpTo(char* buffer, std::size_t size);

    // Back to the first byte; clears the end-of-file condition.
    void Rewind() { position_ = 0; }

private:
    std::string_view bytes_;  // already cut at the first Ctrl-Z
    bool hasCarriageReturn_;  // when false, lines are copied without looking at each byte
    std::size_t position_ = 0;
};

}  // namespace tarnwick
