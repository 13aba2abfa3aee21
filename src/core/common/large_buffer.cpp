#include "core/common/large_buffer.h"

#include "core/common/test_hooks.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace tarnwick {
namespace {

constexpr std::uintptr_t kHugePage = ByteBlock::kAlignment;

// Whether the kernel grants huge pages to a block that asks for them ("madvise" or "always").
bool HugePagesGranted() {
    static const bool granted = [] {
        std::string setting;
        std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), setting);
        return setting.find("[always]") != std::string::npos ||
               setting.find("[madvise]") != std::string::npos;
    }();
    return granted;
}

constexpr std::size_t kAllowAll = static_cast<std::size_t>(-1);

// Atomic: the readers of a pass and the pieces of a large read allocate on threads of their
// own, and a lost decrement would let one allocation more through than the test allowed.
std::atomic<std::size_t> allocationsAllowed{kAllowAll};

}  // namespace

void FailAllocationsAfterForTesting(std::size_t allowed) {
    allocationsAllowed.store(allowed, std::memory_order_relaxed);
}

void CheckAllocationForTesting() {
    std::size_t left = allocationsAllowed.load(std::memory_order_relaxed);
    while (left != kAllowAll) {
        if (left == 0) throw std::bad_alloc();
        if (allocationsAllowed.compare_exchange_weak(left, left - 1, std::memory_order_relaxed))
            return;
    }
}

void AdviseHugePages(void* data, std::size_t size) {
    if (size < kHugePageWorthIt) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
    if (last <= first) return;
    if (HugePagesGranted() &&
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0)
        return;
#if defined(MADV_POPULATE_WRITE)
    // Older kernels refuse the advice; the block then faults page by page as before.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

ByteBlock::ByteBlock(const ByteBlock& other) {
    reserve(other.size_);
    if (other.size_ != 0) std::memcpy(data_, other.data_, other.size_);
    size_ = other.size_;
}

ByteBlock& ByteBlock::operator=(const ByteBlock& other) {
    if (this != &other) {
        ByteBlock copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ByteBlock::ByteBlock(ByteBlock&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
}

ByteBlock& ByteBlock::operator=(ByteBlock&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = other.data_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.data_ = nullptr;
        other.size_ = other.capacity_ = 0;
    }
    return *this;
}

ByteBlock::~ByteBlock() {
    std::free(data_);
}

void ByteBlock::reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    CheckAllocationForTesting();
    if (data_ != nullptr) {
        // A large block is mapped memory, which grows without a copy where it can.
        void* grown = std::realloc(data_, capacity);
        if (grown == nullptr) throw std::bad_alloc();
        data_ = static_cast<char*>(grown);
        capacity_ = capacity;
        return;
    }
    void* fresh = nullptr;
    if (capacity >= kHugePageWorthIt) {
        const std::size_t rounded = (capacity + kAlignment - 1) / kAlignment * kAlignment;
        if (rounded < capacity) throw std::bad_alloc();
        fresh = std::aligned_alloc(kAlignment, rounded);
        if (fresh != nullptr) capacity = rounded;
    } else {
        fresh = std::malloc(capacity);
    }
    if (fresh == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(fresh);
    capacity_ = capacity;
}

void ByteBlock::shrinkToFit() {
    if (size_ == capacity_ || data_ == nullptr) return;
    if (size_ == 0) {
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
        return;
    }
    if (void* smaller = std::realloc(data_, size_)) {
        data_ = static_cast<char*>(smaller);
        capacity_ = size_;
    }
}

}  // namespace tarnwick
