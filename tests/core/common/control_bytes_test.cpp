#include "core/common/control_bytes.h"

#include <string>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::string_literals;

TEST(EscapeControlBytes, keepsOneLineAndEveryOtherByte) {
    EXPECT_EQ(EscapeControlBytes("plain name.c"), "plain name.c");
    EXPECT_EQ(EscapeControlBytes("a\tb\nc\rd"), "a\\tb\\nc\\rd");
    EXPECT_EQ(EscapeControlBytes("x\x01y\x7f"
                                 "z\x1b"),
              "x\\x01y\\x7Fz\\x1B");
    EXPECT_EQ(EscapeControlBytes("back\\slash"), "back\\\\slash");
    EXPECT_EQ(EscapeControlBytes("nul\0end"s), "nul\\x00end");
    EXPECT_EQ(EscapeControlBytes("caf\xc3\xa9 \xe9"), "caf\xc3\xa9 \xe9");  // 8-bit bytes stay
}

// C1 controls (0x80-0x9F; 0x9B is CSI to some terminals) are escaped as bytes and as the
// characters U+0080-U+009F in UTF-8, while a character whose later bytes fall in that range
// is kept whole.
TEST(EscapeControlBytes, escapesC1ControlsAsBytesAndInUtf8) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    for (const Case& c : {
             Case{"a\x9b"
                  "2Jb",
                  "a\\x9B2Jb"},
             Case{"\x80\x9f", "\\x80\\x9F"},
             Case{"a\xc2\x9b"
                  "2Jb",
                  "a\\xC2\\x9B2Jb"},
             Case{"\xc2\x80\xc2\x9f", "\\xC2\\x80\\xC2\\x9F"},
             Case{"\xc2\xa0\xc2\xbf", "\xc2\xa0\xc2\xbf"},  // U+00A0, U+00BF: no controls
             Case{"\xc4\x9b\xc5\x80", "\xc4\x9b\xc5\x80"},  // U+011B, U+0140
             Case{"\xe2\x80\x9c", "\xe2\x80\x9c"},          // U+201C
             Case{"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // U+1F600
             Case{"\xe2\x80", "\xe2\\x80"},                 // cut short: bytes again
             Case{"\xe0\x80\x9b", "\xe0\\x80\\x9B"},        // overlong: bytes
             Case{"\xed\xa0\x80", "\xed\xa0\\x80"},         // a surrogate: bytes
             Case{"\xc2", "\xc2"},                          // a lone lead byte stays
             Case{"\xe9\x9b", "\xe9\\x9B"},                 // Windows-1252 text
         })
        EXPECT_EQ(EscapeControlBytes(c.text), c.escaped) << c.text;
}

// The same controls, each one '?': C0, DEL, C1 as a byte and as a UTF-8 character.
TEST(MaskControlBytes, masksWhatEscapingEscapesAndKeepsTheRest) {
    struct Case {
        const char* text;
        const char* masked;
    };
    for (const Case& c : {
             Case{"\x1b]0;PWN\a", "?]0;PWN?"},
             Case{"a\tb\nc\x7f", "a?b?c?"},
             Case{"a\x9b"
                  "2J\xc2\x9b"
                  "b",
                  "a?2J?b"},
             Case{"back\\slash", "back\\slash"},
             Case{"caf\xc3\xa9 \xe9\xe2\x80\x9c", "caf\xc3\xa9 \xe9\xe2\x80\x9c"},
             Case{"\xe0\x80\x9b", "\xe0??"},
         })
        EXPECT_EQ(MaskControlBytes(c.text), c.masked) << c.text;
}

}  // namespace
}  // namespace tarnwick
