#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/byte_mask.h"

namespace tarnwick {

// An index file's bytes read as a text-mode stream: every CR is dropped wherever it stands,
// and a Ctrl-Z (0x1A) ends the file. The bytes are not copied; they must outlive the stream.
class IndexStream {
public:
    explicit IndexStream(std::string_view bytes);

    // A stream over bytes that ApplyTextMode has prepared (no CR, no Ctrl-Z): nothing is
    // scanned up front, and every line can be read where it lies. `mayHoldNul` false (as
    // ApplyTextMode reports it) lets reads look for line feeds alone.
    static IndexStream OverTextModeBytes(std::string_view bytes, bool mayHoldNul = true);

    // A stream over bytes not yet looked at, for the common index that holds no CR, Ctrl-Z
    // or NUL: it reads in place and checks the bytes as it goes, so that they need no scan
    // of their own. At the first such byte it stops: every read from then on reports end of
    // file and MetSpecialByte() is true; what was read must then be read again from bytes
    // that ApplyTextMode has prepared.
    static IndexStream OverUncheckedBytes(std::string_view bytes);
    bool MetSpecialByte() const { return metSpecialByte_; }

    // Like fgets: copies characters up to and including the next LF, at most size-1 of them,
    // and a terminating NUL. Returns the number of characters copied; 0 means end of file
    // (nothing was left to read). A size of 0 copies nothing; a size of 1 writes only the NUL;
    // both return 0.
    std::size_t ReadUpTo(char* buffer, std::size_t size);

    // True when the bytes hold no CR, so that what a read takes lies in them unchanged.
    bool ReadsInPlace() const { return !hasCarriageReturn_; }

    // For a stream that ReadsInPlace(): what ReadUpTo(buffer, size) would copy, without the
    // copy and without the NUL, and whether it ends in a LF. `firstNul` is the offset of the
    // first NUL byte in the text, or npos. Empty at end of file (and always for a stream that
    // does not read in place). Inline: the reader runs it once per line of every index.
    std::string_view TakeUpTo(std::size_t size, std::size_t& firstNul, bool& endsInLineFeed);

private:
    static constexpr std::size_t NoMask = static_cast<std::size_t>(-1);
    IndexStream(std::string_view bytes, bool mayHoldNul, bool checksBytes);

    // LF (and, where the bytes may hold one, NUL) bytes of the 64-byte block at `base`, one
    // bit each. On a stream over unchecked bytes it also notes a CR, Ctrl-Z or NUL.
    std::uint64_t BlockMask(std::size_t base);

    std::string_view bytes_;  // already cut at the first Ctrl-Z (unless unchecked)
    bool hasCarriageReturn_;  // when false, lines are read without copying or per-byte work
    bool mayHoldNul_ = true;
    bool checksBytes_ = false;
    bool metSpecialByte_ = false;
    std::size_t position_ = 0;
    // TakeUpTo scans 64 bytes at a time: the block in hand and its LF/NUL bits from
    // position_ on. Bits before position_ are always clear.
    std::size_t maskBase_ = NoMask;
    std::uint64_t mask_ = 0;
};

// Applies text mode to an index file's bytes data[0, size) in place: cuts them at the first
// Ctrl-Z and removes every CR. An IndexStream reads the result exactly as it reads the
// original. Returns the new size, and in `mayHoldNul` whether the result may hold a NUL byte
// (false when it surely holds none).
std::size_t ApplyTextMode(char* data, std::size_t size, bool& mayHoldNul);

// Forced inline: these run once per 64 bytes and once per line of every index read, and a
// call each costs as much as the work.
// Bit k set when byte base + k is a LF (or a NUL, where the bytes may hold one); unchecked
// bytes are also looked at for a CR, Ctrl-Z or NUL, which stops the in-place read.
[[gnu::always_inline]] inline std::uint64_t IndexStream::BlockMask(std::size_t base) {
    using byte_mask::Equal;
    const char* block = bytes_.data() + base;
    const std::size_t n = bytes_.size() - base < 64 ? bytes_.size() - base : 64;
    if (checksBytes_ &&
        (n == 64 ? byte_mask::Any64(block, Equal('\r'), Equal('\x1A'), Equal('\0'))
                 : byte_mask::MaskUpTo(block, n, Equal('\r'), Equal('\x1A'), Equal('\0')) != 0))
        metSpecialByte_ = true;
    return mayHoldNul_ ? byte_mask::MaskUpTo(block, n, Equal('\n'), Equal('\0'))
                       : byte_mask::MaskUpTo(block, n, Equal('\n'));
}

[[gnu::always_inline]] inline std::string_view IndexStream::TakeUpTo(std::size_t size,
                                                                     std::size_t& firstNul,
                                                                     bool& endsInLineFeed) {
    firstNul = std::string_view::npos;
    endsInLineFeed = false;
    if (hasCarriageReturn_ || metSpecialByte_ || size <= 1 || position_ >= bytes_.size()) {
        return {};
    }
    const std::size_t start = position_;
    const std::size_t window = bytes_.size() - start < size - 1 ? bytes_.size() : start + size - 1;

    if (maskBase_ == NoMask || start >= maskBase_ + 64) {
        maskBase_ = start & ~std::size_t{63};
        mask_ = BlockMask(maskBase_) & (~std::uint64_t{0} << (start - maskBase_));
    }

    std::size_t readEnd = window;  // no LF within the window: the read ends at its limit
    for (;;) {
        if (mask_ == 0) {
            if (maskBase_ + 64 >= window) break;
            maskBase_ += 64;
            mask_ = BlockMask(maskBase_);
            continue;
        }
        const std::size_t hit = maskBase_ + static_cast<std::size_t>(std::countr_zero(mask_));
        if (hit >= window) break;
        mask_ &= mask_ - 1;
        if (!mayHoldNul_ || bytes_[hit] == '\n') {
            readEnd = hit + 1;
            endsInLineFeed = true;
            break;
        }
        if (firstNul == std::string_view::npos) firstNul = hit - start;
    }
    if (metSpecialByte_) {
        position_ = bytes_.size();
        return {};
    }
    position_ = readEnd;
    return bytes_.substr(start, readEnd - start);
}

}  // namespace tarnwick
