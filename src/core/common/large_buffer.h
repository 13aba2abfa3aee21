#pragma once

#include <cstddef>
#include <string>

namespace tarnwick {

// Asks the kernel for huge pages for a large block that has not been touched yet: filling a
// fresh 70 MB block otherwise costs tens of thousands of page faults, more than reading an
// index twice. Where transparent huge pages are not granted, the block's pages are faulted in
// at once instead (one call rather than a trap per page). Only advice: nothing changes for
// blocks below kHugePageWorthIt, and a refusal leaves normal pages.
inline constexpr std::size_t kHugePageWorthIt = std::size_t{8} << 20;
void AdviseHugePages(void* data, std::size_t size);

// Throws std::bad_alloc where a test has said so (FailAllocationsAfterForTesting in
// core/common/test_hooks.h); called before each large-buffer allocation, on any thread.
void CheckAllocationForTesting();

// A block of bytes that is never zero-filled: its first size() bytes are the content, the rest
// up to capacity() is uninitialised. Large blocks are aligned to huge pages; whoever fills one
// advises it (AdviseHugePages), where the pages are first touched. Allocation failure throws
// std::bad_alloc (never a null block that is written through).
class ByteBlock {
public:
    static constexpr std::size_t kAlignment = std::size_t{2} << 20;

    ByteBlock() = default;
    explicit ByteBlock(std::size_t capacity) { reserve(capacity); }
    ByteBlock(const ByteBlock& other);
    ByteBlock& operator=(const ByteBlock& other);
    ByteBlock(ByteBlock&& other) noexcept;
    ByteBlock& operator=(ByteBlock&& other) noexcept;
    ~ByteBlock();

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }

    // `size` must not exceed capacity(); the bytes in between are whatever was written there.
    void setSize(std::size_t size) { size_ = size; }
    // Room for `capacity` bytes, keeping the content; throws std::bad_alloc.
    void reserve(std::size_t capacity);
    // Gives the memory past size() back (a large block shrinks in place).
    void shrinkToFit();

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace tarnwick
