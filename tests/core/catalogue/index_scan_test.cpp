#include "core/catalogue/index_line_bits.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tarnwick {
namespace {

// The in-place scan's block test in both forms, with and without NUL bits and the check for
// CR, Ctrl-Z and NUL, on random blocks of the bytes that matter to it.
TEST(IndexScan, simdAndScalarBlockTestsAgree) {
#if defined(__SSE2__)
    std::mt19937 random(11);
    const char alphabet[] = {'a', '\n', '\0', '\r', '\x1A', ' ', 'a', 'a'};
    std::string block(64, ' ');
    for (int round = 0; round < 20000; ++round) {
        if (round % 2 == 0) {
            for (char& c : block) c = alphabet[random() % sizeof alphabet];
        } else {  // one byte that matters among plain ones, as in most blocks of an index
            block.assign(64, 'a');
            block[random() % 64] = alphabet[1 + random() % 4];
        }
        for (const bool nul : {false, true}) {
            for (const bool checks : {false, true}) {
                bool simdSpecial = false;
                bool scalarSpecial = false;
                ASSERT_EQ(index_line_bits::Sse2(block.data(), nul, checks, simdSpecial),
                          index_line_bits::Scalar(block.data(), 64, nul, checks, scalarSpecial))
                    << round;
                ASSERT_EQ(simdSpecial, scalarSpecial) << round;
            }
        }
    }
#else
    GTEST_SKIP() << "no SSE2 form on this machine";
#endif
}

}  // namespace
}  // namespace tarnwick
