#include <ctype.h>
#include <gtest/gtest.h>
#include <locale.h>

#include "core/common/char_class.h"

namespace tarnwick {
namespace {

// Every byte value against the C library's own classes in the C locale (asked for by name, so
// whatever locale the test runs under does not matter).
TEST(CharClass, classifiesEveryByteAsTheDefaultLocaleDoes) {
    const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    ASSERT_NE(c_locale, locale_t{});
    for (int value = 0; value < 256; ++value) {
        const auto c = static_cast<unsigned char>(value);
        SCOPED_TRACE(value);
        EXPECT_EQ(IsSpaceByte(c), isspace_l(value, c_locale) != 0);
        EXPECT_EQ(IsPunctByte(c), ispunct_l(value, c_locale) != 0);
        EXPECT_EQ(IsAlnumByte(c), isalnum_l(value, c_locale) != 0);
        EXPECT_EQ(FoldCase(c), toupper_l(value, c_locale));
    }
    freelocale(c_locale);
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
