#pragma once

// Internal to the catalogue: the block test of the index stream's in-place line scan, 64 bytes
// at a time. Both forms are compiled everywhere: the byte-by-byte one takes a stream's last
// bytes and is the reference the SSE2 one is tested against.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarnwick::index_line_bits {

// Bit i set when block[i] (i < n <= 64) is a LF, or a NUL where `nul`; `special` is set when
// `checks` and a CR, Ctrl-Z or NUL is among the bytes.
[[gnu::always_inline]] inline std::uint64_t Scalar(const char* block, std::size_t n, bool nul,
                                                   bool checks, bool& special) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = block[i];
        if (c == '\n' || (nul && c == '\0')) mask |= std::uint64_t{1} << i;
        if (checks && (c == '\r' || c == 0x1A || c == '\0')) special = true;
    }
    return mask;
}

#if defined(__SSE2__)
// The same for a whole block of 64 bytes, 16 a step.
[[gnu::always_inline]] inline std::uint64_t Sse2(const char* block, bool nul, bool checks,
                                                 bool& special) {
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i ctrlZ = _mm_set1_epi8(0x1A);
    __m128i specials = _mm_setzero_si128();
    const auto bits = [&](int i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        __m128i hit = _mm_cmpeq_epi8(v, lineFeed);
        if (nul) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, zero));
        if (checks) {
            specials =
                _mm_or_si128(specials, _mm_or_si128(_mm_cmpeq_epi8(v, zero),
                                                    _mm_or_si128(_mm_cmpeq_epi8(v, carriageReturn),
                                                                 _mm_cmpeq_epi8(v, ctrlZ))));
        }
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(hit)));
    };
    const std::uint64_t mask = bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
    if (checks && _mm_movemask_epi8(specials) != 0) special = true;
    return mask;
}
#endif

// The fastest form compiled. Forced inline, as all of these: they run once per 64 bytes of
// every index read, and a call each costs as much as the work.
[[gnu::always_inline]] inline std::uint64_t Of64(const char* block, bool nul, bool checks,
                                                 bool& special) {
#if defined(__SSE2__)
    return Sse2(block, nul, checks, special);
#else
    return Scalar(block, 64, nul, checks, special);
#endif
}

}  // namespace tarnwick::index_line_bits
