#pragma once

// The core's one vector primitive: which bytes of a block pass one of a few byte tests, as a
// bit mask (bit k for byte k). Every scan that looks for a few kinds of byte (line ends, NUL,
// CR, Ctrl-Z, a needle's first and last byte) is built on it. It comes in two forms that give
// the same bits: a plain one, compiled everywhere, and an SSE2 one. The build option
// TARNWICK_SIMD=OFF makes the plain form the one used, so that it also runs in full (the
// sanitizer build does this); both forms are always compiled where SSE2 exists, and a
// randomized test holds them equal.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if !defined(TARNWICK_SIMD)
#define TARNWICK_SIMD 1
#endif

namespace tarnwick::byte_mask {

// A byte x passes when (x | caseBit) == target. With caseBit 0 that is x == target; with a
// letter's case bit (0x20) set on both sides it maps exactly the letter's two cases (and no
// other byte) to the lower-case letter.
struct ByteTest {
    unsigned char caseBit = 0;
    unsigned char target = 0;

    constexpr bool operator()(char x) const {
        return static_cast<unsigned char>(static_cast<unsigned char>(x) | caseBit) == target;
    }
};

constexpr ByteTest Equal(char c) {
    return ByteTest{0, static_cast<unsigned char>(c)};
}

namespace plain {

// Bit k set when block[k] (k < n <= 64) passes any of the tests.
template <class... Tests>
[[gnu::always_inline]] inline std::uint64_t Mask(const char* block, std::size_t n, Tests... tests) {
    std::uint64_t mask = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const char x = block[k];
        mask |= std::uint64_t{(tests(x) || ...)} << k;
    }
    return mask;
}

template <class... Tests>
[[gnu::always_inline]] inline std::uint32_t Mask16(const char* block, Tests... tests) {
    return static_cast<std::uint32_t>(plain::Mask(block, 16, tests...));
}

template <class... Tests>
[[gnu::always_inline]] inline std::uint64_t Mask64(const char* block, Tests... tests) {
    return plain::Mask(block, 64, tests...);
}

template <class... Tests>
[[gnu::always_inline]] inline bool Any64(const char* block, Tests... tests) {
    return plain::Mask64(block, tests...) != 0;
}

}  // namespace plain

#if defined(__SSE2__)
namespace sse2 {

// 0xFF in each byte of the 16 at `block` that passes any of the tests.
template <class... Tests>
[[gnu::always_inline]] inline __m128i Passing(const char* block, Tests... tests) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
    const auto passing = [&bytes](ByteTest test) {
        // For an exact test the OR with zero folds away.
        const __m128i x = _mm_or_si128(bytes, _mm_set1_epi8(static_cast<char>(test.caseBit)));
        return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(test.target)));
    };
    __m128i any = _mm_setzero_si128();
    ((any = _mm_or_si128(any, passing(tests))), ...);
    return any;
}

template <class... Tests>
[[gnu::always_inline]] inline std::uint32_t Mask16(const char* block, Tests... tests) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(sse2::Passing(block, tests...)));
}

template <class... Tests>
[[gnu::always_inline]] inline std::uint64_t Mask64(const char* block, Tests... tests) {
    return std::uint64_t{sse2::Mask16(block, tests...)} |
           std::uint64_t{sse2::Mask16(block + 16, tests...)} << 16 |
           std::uint64_t{sse2::Mask16(block + 32, tests...)} << 32 |
           std::uint64_t{sse2::Mask16(block + 48, tests...)} << 48;
}

// One test for the four parts: most blocks of a scan hold none of the bytes looked for.
template <class... Tests>
[[gnu::always_inline]] inline bool Any64(const char* block, Tests... tests) {
    const __m128i any = _mm_or_si128(
        _mm_or_si128(sse2::Passing(block, tests...), sse2::Passing(block + 16, tests...)),
        _mm_or_si128(sse2::Passing(block + 32, tests...), sse2::Passing(block + 48, tests...)));
    return _mm_movemask_epi8(any) != 0;
}

}  // namespace sse2
#endif

// The form this build uses. Forced inline, as all of the above: they run once per 16 or 64
// bytes of every scan, and a call each would cost as much as the work.
#if TARNWICK_SIMD && defined(__SSE2__)
namespace chosen = sse2;
#else
namespace chosen = plain;
#endif

// Bit k set when block[k] (k < 16) passes any of the tests.
template <class... Tests>
[[gnu::always_inline]] inline std::uint32_t Mask16(const char* block, Tests... tests) {
    return chosen::Mask16(block, tests...);
}

// Bit k set when block[k] (k < 64) passes any of the tests.
template <class... Tests>
[[gnu::always_inline]] inline std::uint64_t Mask64(const char* block, Tests... tests) {
    return chosen::Mask64(block, tests...);
}

// Whether any of block[0, 64) passes any of the tests.
template <class... Tests>
[[gnu::always_inline]] inline bool Any64(const char* block, Tests... tests) {
    return chosen::Any64(block, tests...);
}

// Bit k set when block[k] (k < n <= 64) passes any of the tests: the tail of a scan.
template <class... Tests>
[[gnu::always_inline]] inline std::uint64_t MaskUpTo(const char* block, std::size_t n,
                                                     Tests... tests) {
    return n == 64 ? Mask64(block, tests...) : plain::Mask(block, n, tests...);
}

// The number of bits set: std::popcount without the library call it becomes where the
// instruction set has no popcount of its own.
constexpr int CountBits(std::uint64_t mask) {
    mask -= (mask >> 1) & 0x5555555555555555u;
    mask = (mask & 0x3333333333333333u) + ((mask >> 2) & 0x3333333333333333u);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((mask * 0x0101010101010101u) >> 56);
}

}  // namespace tarnwick::byte_mask
