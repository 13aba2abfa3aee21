#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/common/large_buffer.h"

namespace tarnwick {

// A growable array of trivial entries that is never zero-filled: entries past those written
// are uninitialised. Grows with realloc, which moves a large table without copying it.
template <class T>
class RawArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    RawArray() = default;
    RawArray(const RawArray& other) {
        resizeUninitialised(other.size_);
        if (size_ != 0) std::memcpy(data_, other.data_, size_ * sizeof(T));
    }
    RawArray& operator=(const RawArray& other) {
        if (this != &other) {
            RawArray copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    RawArray(RawArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    RawArray& operator=(RawArray&& other) noexcept {
        if (this != &other) {
            std::free(data_);
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    ~RawArray() { std::free(data_); }

    std::size_t size() const { return size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& operator[](std::size_t i) { return data_[i]; }

    // Room for `capacity` entries; throws std::bad_alloc.
    void reserve(std::size_t capacity) {
        if (capacity <= capacity_) return;
        if (capacity > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
        CheckAllocationForTesting();
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (grown == nullptr) throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }
    // `size` entries, those past the old size uninitialised until written.
    void resizeUninitialised(std::size_t size) {
        reserve(size);
        size_ = size;
    }
    void push_back(const T& entry) {
        if (size_ == capacity_) reserve(capacity_ < 16 ? 16 : capacity_ * 2);
        data_[size_++] = entry;
    }
    void clear() { size_ = 0; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The lines of a TextLines: where each starts in the buffer and how long it is. Entries take
// 8 bytes (32-bit start and length) while the buffer is below 4 GiB, 16 bytes above.
class LineTable {
public:
    struct Narrow {
        std::uint32_t start;
        std::uint32_t length;
    };
    struct Wide {
        std::uint64_t start;
        std::uint64_t length;
    };
    static constexpr std::size_t kNarrowLimit = std::numeric_limits<std::uint32_t>::max();

    LineTable() = default;

    // `count` entries for a buffer of `bufferSize` bytes, not yet written (uninitialised, so a
    // table of millions of lines is not zero-filled first). Throws std::bad_alloc.
    static LineTable Uninitialised(std::size_t count, std::size_t bufferSize) {
        LineTable table;
        table.wide_ = bufferSize > kNarrowLimit;
        if (table.wide_) {
            table.wideEntries_.resizeUninitialised(count);
            AdviseHugePages(table.wideEntries_.data(), count * sizeof(Wide));
        } else {
            table.narrowEntries_.resizeUninitialised(count);
            AdviseHugePages(table.narrowEntries_.data(), count * sizeof(Narrow));
        }
        return table;
    }

    bool wide() const { return wide_; }
    std::size_t size() const { return wide_ ? wideEntries_.size() : narrowEntries_.size(); }
    // Bytes the table holds per line.
    std::size_t entrySize() const { return wide_ ? sizeof(Wide) : sizeof(Narrow); }
    // For filling an Uninitialised table: the entries of its width.
    Narrow* narrowData() { return narrowEntries_.data(); }
    Wide* wideData() { return wideEntries_.data(); }

    std::size_t start(std::size_t i) const {
        return wide_ ? wideEntries_[i].start : narrowEntries_[i].start;
    }
    std::size_t length(std::size_t i) const {
        return wide_ ? wideEntries_[i].length : narrowEntries_[i].length;
    }
    void set(std::size_t i, std::size_t start, std::size_t length) {
        if (wide_)
            wideEntries_[i] = {start, length};
        else
            narrowEntries_[i] = {static_cast<std::uint32_t>(start),
                                 static_cast<std::uint32_t>(length)};
    }

    void reserve(std::size_t count) {
        if (wide_)
            wideEntries_.reserve(count);
        else
            narrowEntries_.reserve(count);
    }
    void push_back(std::size_t start, std::size_t length) {
        if (!wide_ && start + length > kNarrowLimit) widen();
        if (wide_)
            wideEntries_.push_back({start, length});
        else
            narrowEntries_.push_back(
                {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length)});
    }
    void clear() {
        narrowEntries_ = {};
        wideEntries_ = {};
        wide_ = false;
    }

private:
    void widen() {
        RawArray<Wide> wide;
        wide.resizeUninitialised(narrowEntries_.size());
        for (std::size_t i = 0; i < narrowEntries_.size(); ++i)
            wide[i] = {narrowEntries_[i].start, narrowEntries_[i].length};
        wideEntries_ = std::move(wide);
        narrowEntries_ = {};
        wide_ = true;
    }

    bool wide_ = false;
    RawArray<Narrow> narrowEntries_;
    RawArray<Wide> wideEntries_;
};

// An ordered list of byte lines held in one buffer with one small entry per line, so a list of
// a million lines costs two allocations, not a million. Lines are bytes, kept exactly.
class TextLines {
public:
    TextLines() = default;

    // Takes `bytes` as the buffer and `lines` as the lines inside it; nothing is copied.
    // Every line must lie inside `bytes`.
    TextLines(std::string bytes, LineTable lines)
        : text_(std::move(bytes)), lines_(std::move(lines)) {}
    TextLines(ByteBlock bytes, LineTable lines)
        : block_(std::move(bytes)), inBlock_(true), lines_(std::move(lines)) {}

    void reserve(std::size_t lineCount, std::size_t byteCount) {
        lines_.reserve(lineCount);
        if (!inBlock_) text_.reserve(byteCount);
    }
    void append(std::string_view line) {
        if (inBlock_) moveIntoText();
        lines_.push_back(text_.size(), line.size());
        text_.append(line);
    }
    void clear() {
        lines_.clear();
        text_.clear();
        block_ = ByteBlock();
        inBlock_ = false;
    }

    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.size() == 0; }
    std::string_view operator[](std::size_t i) const {
        return {base() + lines_.start(i), lines_.length(i)};
    }

    // The whole buffer, including any bytes between lines (line ends of a member file).
    std::size_t bufferSize() const { return inBlock_ ? block_.size() : text_.size(); }
    // Bytes the table holds per line (8 below a 4 GiB buffer).
    std::size_t entrySize() const { return lines_.entrySize(); }

private:
    const char* base() const { return inBlock_ ? block_.data() : text_.data(); }
    void moveIntoText() {
        text_.assign(block_.data(), block_.size());
        block_ = ByteBlock();
        inBlock_ = false;
    }

    std::string text_;
    ByteBlock block_;
    bool inBlock_ = false;
    LineTable lines_;
};

}  // namespace tarnwick
