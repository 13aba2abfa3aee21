#pragma once

// Internal to the member-line split: which of 64 bytes end a line, built on the core's byte
// mask. The byte-by-byte form is the reference the mask form is tested against.

#include <cstddef>
#include <cstdint>

#include "core/common/byte_mask.h"

namespace tarnwick::line_end_bits {

inline constexpr std::size_t kBlock = 64;

// Whether text[i] ends a line: a CR, or a LF that does not follow a CR; needs text[i - 1].
inline bool IsLineEndAfterFirstByte(const char* text, std::size_t i) {
    // (text + i)[-1], not text[i - 1]: for i = 0 the unsigned i - 1 would wrap.
    return text[i] == '\r' || (text[i] == '\n' && (text + i)[-1] != '\r');
}

// Bit k is set when byte k of the 64 bytes from `block` is a line end. Needs the byte before
// `block` (block[-1]) to be readable: it tells whether an LF at bit 0 follows a CR.
inline std::uint64_t Scalar(const char* block) {
    std::uint64_t ends = 0;
    for (std::size_t k = 0; k < kBlock; ++k)
        ends |= std::uint64_t{IsLineEndAfterFirstByte(block, k)} << k;
    return ends;
}

// The same from the masks of CRs and LFs: an LF ends a line unless the byte before is a CR.
[[gnu::always_inline]] inline std::uint64_t Of(const char* block) {
    const std::uint64_t carriageReturns = byte_mask::Mask64(block, byte_mask::Equal('\r'));
    const std::uint64_t lineFeeds = byte_mask::Mask64(block, byte_mask::Equal('\n'));
    const std::uint64_t afterCarriageReturn =
        carriageReturns << 1 | std::uint64_t{block[-1] == '\r'};
    return carriageReturns | (lineFeeds & ~afterCarriageReturn);
}

}  // namespace tarnwick::line_end_bits
