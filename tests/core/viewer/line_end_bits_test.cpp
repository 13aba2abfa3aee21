#include "core/viewer/line_end_bits.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tarnwick {
namespace {

// Line ends of random blocks, CR LF pairs across every 16-byte step and across the block's
// first byte included: the form built on the byte masks against the byte-by-byte one.
TEST(LineEndBits, maskAndScalarFormsAgreeOnRandomBlocks) {
    std::mt19937 random(5);
    const char alphabet[] = {'a', '\r', '\n', '\0', '\r', '\n'};
    std::string bytes(1 + line_end_bits::kBlock, ' ');
    for (int round = 0; round < 20000; ++round) {
        for (char& c : bytes) c = alphabet[random() % sizeof alphabet];
        const char* block = bytes.data() + 1;  // bytes[0] is the byte before the block
        ASSERT_EQ(line_end_bits::Of(block), line_end_bits::Scalar(block)) << round;
    }
}

}  // namespace
}  // namespace tarnwick
