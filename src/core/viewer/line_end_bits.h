#pragma once

// Internal to the member-line split: which of 64 bytes end a line. Both forms are compiled
// everywhere; the byte-by-byte one is the reference the SSE2 one is tested against.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
inline std::uint64_t Sse2(const char* block) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t ends = 0;
    for (std::size_t part = 0; part < kBlock; part += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + part - 1));
        const __m128i partEnds =
            _mm_or_si128(_mm_cmpeq_epi8(bytes, cr),
                         _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(bytes, lf)));
        ends |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(partEnds))} << part;
    }
    return ends;
}
#endif

// The fastest form compiled.
inline std::uint64_t Of(const char* block) {
#if defined(__SSE2__)
    return Sse2(block);
#else
    return Scalar(block);
#endif
}

}  // namespace tarnwick::line_end_bits
