#include "core/common/byte_mask.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

namespace tarnwick {
namespace {

using byte_mask::ByteTest;
using byte_mask::Equal;

// Random blocks of the bytes the core's scans look for, with one, two and three tests at a
// time, exact and case-folded: the SSE2 form against the plain one, 16 and 64 bytes, and the
// tail of a scan (fewer than 64 bytes) against the byte-by-byte rule itself.
TEST(ByteMask, theSse2FormGivesThePlainFormsBitsOnRandomBlocks) {
    std::mt19937 random(23);
    const char alphabet[] = {'a', 'A', 'b', '\n', '\r', '\0', '\x1A', '\x80', '\xE1', ' '};
    const ByteTest folded{0x20, 'a'};  // 'a' and 'A'
    std::string bytes(64, ' ');
    for (int round = 0; round < 20000; ++round) {
        if (round % 2 == 0) {
            for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
        } else {  // one byte that matters among plain ones, as in most blocks of a file
            bytes.assign(64, 'x');
            bytes[random() % 64] = alphabet[random() % sizeof alphabet];
        }
        const char* block = bytes.data();
        const std::size_t n = random() % 65;
        std::uint64_t byRule = 0;
        for (std::size_t k = 0; k < n; ++k)
            if (block[k] == '\n' || folded(block[k])) byRule |= std::uint64_t{1} << k;
        ASSERT_EQ(byte_mask::MaskUpTo(block, n, Equal('\n'), folded), byRule) << round;
#if defined(__SSE2__)
        namespace plain = byte_mask::plain;
        namespace sse2 = byte_mask::sse2;
        ASSERT_EQ(sse2::Mask64(block, Equal('\n')), plain::Mask64(block, Equal('\n'))) << round;
        ASSERT_EQ(sse2::Mask64(block, Equal('\n'), Equal('\0')),
                  plain::Mask64(block, Equal('\n'), Equal('\0')))
            << round;
        ASSERT_EQ(sse2::Mask64(block, Equal('\r'), Equal('\x1A'), Equal('\0')),
                  plain::Mask64(block, Equal('\r'), Equal('\x1A'), Equal('\0')))
            << round;
        ASSERT_EQ(sse2::Mask64(block, folded), plain::Mask64(block, folded)) << round;
        ASSERT_EQ(sse2::Mask16(block + 48, folded, Equal('\r')),
                  plain::Mask16(block + 48, folded, Equal('\r')))
            << round;
        for (const char c : {'\0', '\r', 'A'})
            ASSERT_EQ(sse2::Any64(block, Equal(c), Equal('\x1A')),
                      plain::Any64(block, Equal(c), Equal('\x1A')))
                << round;
#endif
    }
}

// A letter's case bit maps exactly its two cases to the target: no other byte passes.
TEST(ByteMask, aFoldedTestPassesBothCasesOfItsLetterAndNothingElse) {
    const ByteTest folded{0x20, 'q'};
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(folded(static_cast<char>(c)), c == 'q' || c == 'Q') << c;
    const ByteTest exact = Equal('[');  // '[' | 0x20 is '{': an exact test keeps them apart
    for (int c = 0; c < 256; ++c) EXPECT_EQ(exact(static_cast<char>(c)), c == '[') << c;
}

TEST(ByteMask, countBitsIsPopcount) {
    std::mt19937_64 random(3);
    for (const std::uint64_t mask : {std::uint64_t{0}, ~std::uint64_t{0}, std::uint64_t{1} << 63})
        EXPECT_EQ(byte_mask::CountBits(mask), std::popcount(mask));
    for (int round = 0; round < 1000; ++round) {
        const std::uint64_t mask = random() & random();
        ASSERT_EQ(byte_mask::CountBits(mask), std::popcount(mask)) << mask;
    }
}

}  // namespace
}  // namespace tarnwick
