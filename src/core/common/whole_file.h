#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tarnwick {

struct WholeFile {
    bool ok = false;
    std::string bytes;  // the file's content when ok
    std::string error;  // when not ok: names the file and the reason
};

// Reads a regular file whole. Opening never blocks: a FIFO, device or directory is refused
// with an error rather than waited on. A file too large to hold is an error, not a crash.
WholeFile ReadWholeFile(const std::string& path);

// A buffer that many files are read into one after another. Its memory is kept from file to
// file and grows only for a larger one; it is never zero-filled, so a pass over thousands of
// files touches fresh pages only for the largest.
class FileBuffer {
public:
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }
    // Replaces the content with a copy of `bytes`. Throws bad_alloc when it cannot be held.
    void Assign(std::string_view bytes);

private:
    friend bool ReadWholeFileInto(const std::string& path, FileBuffer& buffer, std::string& error);
    // Room for at least `capacity` bytes; the first size_ are kept. Throws bad_alloc.
    void Reserve(std::size_t capacity);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// ReadWholeFile into `buffer`, replacing its content: the same rules and the same error texts.
// On failure returns false with the reason in `error`, and the buffer is empty.
bool ReadWholeFileInto(const std::string& path, FileBuffer& buffer, std::string& error);

}  // namespace tarnwick
