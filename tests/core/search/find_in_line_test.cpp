#include "core/search/find_in_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using tarnwick::FindInLine;

struct Case {
    std::string line;
    std::string pattern;
    bool matchCase;
    bool wholeWord;
    int expected;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << "line \"" << c.line << "\" pattern \"" << c.pattern << "\"";
}

class FindInLineTable : public ::testing::TestWithParam<Case> {};

TEST_P(FindInLineTable, givesTheFirstAcceptedPosition) {
    const Case& c = GetParam();
    EXPECT_EQ(FindInLine(c.line, c.pattern, c.matchCase, c.wholeWord), c.expected)
        << "line \"" << c.line << "\" pattern \"" << c.pattern << "\" matchCase " << c.matchCase
        << " wholeWord " << c.wholeWord;
}

// Columns: line, pattern, match case, whole word, result.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindInLineTable,
    ::testing::Values(
        // Whole word looks at the neighbouring bytes only; the underscore is no letter.
        Case{"max_len", "max", false, true, 0}, Case{"maximum", "max", false, true, -1},
        Case{"imax", "max", false, true, -1}, Case{"imax max", "max", false, true, 5},
        Case{"x = max", "max", false, true, 4}, Case{"max9", "max", false, true, -1},
        Case{"9max", "max", false, true, -1},
        // Case folding touches ASCII letters only.
        Case{"FOO", "Foo", false, false, 0}, Case{"foo", "Foo", false, false, 0},
        Case{"FOO", "Foo", true, false, -1}, Case{"xFoo", "Foo", true, false, 1},
        Case{"\xC9", "\xE9", false, false, -1}, Case{"\xE9", "\xE9", false, false, 0},
        Case{"a\xE9", "A\xE9", false, false, 0},
        Case{"[", "{", false, false, -1},  // 0x5B and 0x7B differ by the case bit, yet fold not
        Case{"@", "`", false, false, -1},
        // Bytes of 128 and above are no letters: they never block a whole word.
        Case{"\xE9max\xE9", "max", false, true, 1}, Case{"\xFFmax", "max", true, true, 1},
        // Lengths.
        Case{"ma", "max", false, false, -1}, Case{"max", "max", false, false, 0},
        Case{"", "max", false, false, -1},
        // The empty pattern.
        Case{"abc", "", false, false, 0}, Case{"a, b", "", false, true, 2},
        Case{"abc", "", false, true, -1}, Case{"abc d", "", false, true, -1},
        Case{" abc", "", false, true, 0}, Case{"", "", false, false, -1},
        Case{"", "", true, true, -1},
        // Overlapping occurrences: a rejected one does not hide one that starts inside it.
        Case{"aaa", "aa", true, false, 0}, Case{"xaa aa", "aa", true, true, 4},
        Case{"abab ab", "ab", false, true, 5}, Case{"aab", "ab", false, false, 1},
        // A pattern that begins or ends with a non-letter is still tested against neighbours.
        Case{"x(y", "(", false, true, -1}, Case{"x ( y", "(", false, true, 2},
        Case{"a.b", ".b", false, true, -1}, Case{"a .b!", ".b", false, true, 2},
        // A NUL ends either text, as the terminator would.
        Case{std::string("ab\0cd", 5), "cd", false, false, -1},
        Case{std::string("a b\0cd", 6), "b", false, true, 2},
        Case{"abcd", std::string("bc\0x", 4), false, false, 1},
        Case{std::string("\0abc", 4), "", false, false, -1}));

}  // namespace
