/*
 * Checks the byte classes against ranges written out by hand, over all 256 values, and the case
 * fold on sample bytes.
 */
#include <gtest/gtest.h>

#include "core/common/char_class.h"

namespace tarnwick {
namespace {

// Every byte value against the ASCII-only classes of the default C locale.
TEST(CharClass, classifiesEveryByteAsTheDefaultLocaleDoes) {
    // An int counter, as an unsigned char would wrap from 255 to 0 and never end the loop.
    for (int value = 0; value < 256; ++value) {
        const auto c = static_cast<unsigned char>(value);
        SCOPED_TRACE(value);
        const bool space = (value >= 0x09 && value <= 0x0D) || value == 0x20;
        const bool punct = (value >= 0x21 && value <= 0x2F) || (value >= 0x3A && value <= 0x40) ||
                           (value >= 0x5B && value <= 0x60) || (value >= 0x7B && value <= 0x7E);
        EXPECT_EQ(IsSpaceByte(c), space);
        EXPECT_EQ(IsPunctByte(c), punct);
        EXPECT_EQ(IsAlnumByte(c),
                  value < 0x80 && !space && !punct && value > 0x20 && value != 0x7F);
    }
}

TEST(CharClass, foldsOnlyTheAsciiLetters) {
    EXPECT_EQ(FoldCase('a'), 'A');
    EXPECT_EQ(FoldCase('z'), 'Z');
    EXPECT_EQ(FoldCase('Q'), 'Q');
    // '{' (0x7B) directly follows 'z': a fold whose range ran one too far would turn it into '['.
    EXPECT_EQ(FoldCase('{'), '{');
    EXPECT_EQ(FoldCase(0xE9), 0xE9);  // no letters beyond ASCII
}

}  // namespace
}  // namespace tarnwick
