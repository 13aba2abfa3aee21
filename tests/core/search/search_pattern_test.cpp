#include "core/search/search_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/common/windows_1252.h"
#include "core/search/find_in_line.h"

namespace {

using tarnwick::SearchOptions;
using tarnwick::SearchPattern;

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

struct EncodingCase {
    const char* what;
    std::string typed;  // UTF-8, as the dialog gives it
    std::string line;   // the line's bytes
    SearchOptions options;
    bool matches;
};

void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << c.what;
}

class TypedTextEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TypedTextEncoding, isLookedForAsTheLineIsShown) {
    const EncodingCase& c = GetParam();
    EXPECT_EQ(SearchPattern::FromTypedText(c.typed, c.options).Matches(c.line), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedTextEncoding,
    ::testing::Values(
        EncodingCase{"ascii in an ascii line", "Merge", "merge sort", {}, true},
        EncodingCase{"ascii in a Windows-1252 line", "sort", "tri \xE0 sort", {}, true},
        EncodingCase{"ascii in a UTF-8 line", "sort", "tri \xC3\xA0 sort", {}, true},
        // é is C3 A9 in a UTF-8 line and E9 in any other.
        EncodingCase{"UTF-8 line", "caf\xC3\xA9", "le caf\xC3\xA9 noir", {}, true},
        EncodingCase{"Windows-1252 line", "caf\xC3\xA9", "le caf\xE9 noir", {}, true},
        EncodingCase{"a line with both forms is no UTF-8",
                     "caf\xC3\xA9",
                     "caf\xE9 und caf\xC3\xA9",
                     {},
                     true},  // found by its E9
        EncodingCase{"Windows-1252 line, bytes of UTF-8 in it",
                     "caf\xC3\xA9",
                     "caf\xC3\xA9 \xFF",
                     {},
                     false},
        EncodingCase{
            "Windows-1252 line ending in the character", "caf\xC3\xA9", "caf\xE9", {}, true},
        EncodingCase{"euro sign in 1252",
                     "\xE2\x82\xAC"
                     "5",
                     "cost \x80"
                     "5",
                     {},
                     true},
        EncodingCase{"euro sign in UTF-8",
                     "\xE2\x82\xAC"
                     "5",
                     "cost \xE2\x82\xAC"
                     "5",
                     {},
                     true},
        // A character Windows-1252 lacks never matches a line that is not UTF-8.
        EncodingCase{"no 1252 form, 1252 line", "\xE2\x86\x92", "a \x80 b", {}, false},
        EncodingCase{"no 1252 form, UTF-8 line", "\xE2\x86\x92", "a \xE2\x86\x92 b", {}, true},
        // Bytes above 127 are never folded, whatever their meaning.
        EncodingCase{"no folding of \xC3\xA9", "\xC3\x89", "caf\xE9", {}, false},
        EncodingCase{"folding of ascii in a 1252 line", "CAF\xC3\xA9", "caf\xE9", {}, true},
        EncodingCase{"match case in a 1252 line", "CAF\xC3\xA9", "caf\xE9", {true, false}, false},
        EncodingCase{
            "whole word in a 1252 line", "\xC3\xA9t\xC3\xA9", "l'\xE9t\xE9!", {false, true}, true},
        EncodingCase{
            "whole word beside a high byte", "\xC3\xA9t", "\xE9t\xE9x", {false, true}, true},
        EncodingCase{
            "whole word rejected by a letter", "t\xC3\xA9", "at\xE9", {false, true}, false},
        // Text that is no valid UTF-8 is taken as bytes.
        EncodingCase{"invalid typed text", "caf\xE9", "caf\xE9", {}, true}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.what; *p != 0; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Every character that a non-UTF-8 line can show, typed, finds the byte it is shown for,
// the five unassigned bytes (shown as the C1 controls of the same value) included.
TEST(Windows1252, everyShownCharacterFindsItsByte) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char32_t shown = tarnwick::Windows1252ToUnicode(static_cast<unsigned char>(b));
        const std::string line(1, static_cast<char>(b));
        EXPECT_TRUE(SearchPattern::FromTypedText(Utf8(shown), {}).Matches(line)) << b;
        EXPECT_EQ(tarnwick::UnicodeToWindows1252(shown), b);
    }
    EXPECT_EQ(tarnwick::Windows1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(tarnwick::Windows1252ToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(tarnwick::Windows1252ToUnicode(0x81), U'\u0081');
    EXPECT_EQ(tarnwick::Windows1252ToUnicode(0x9D), U'\u009D');
    // C1 controls that the table maps elsewhere have no byte of their own.
    EXPECT_EQ(tarnwick::UnicodeToWindows1252(U'\u0080'), -1);
    EXPECT_EQ(tarnwick::UnicodeToWindows1252(U'\u2192'), -1);
}

TEST(SearchPatternBytes, areTakenExactlyAndCutAtANul) {
    const auto pattern = SearchPattern::FromBytes(std::string("ab\0cd", 5), {});
    EXPECT_EQ(pattern.bytes(), "ab");
    EXPECT_TRUE(pattern.Matches("xab"));
    // Bytes are bytes: no encoding rule for the command line.
    EXPECT_FALSE(SearchPattern::FromBytes("caf\xC3\xA9", {}).Matches("caf\xE9"));
    EXPECT_TRUE(SearchPattern::FromBytes("caf\xE9", {}).Matches("caf\xE9"));
}

// The UTF-8 check decides which bytes are looked for: one overlong form, surrogate, cut
// sequence or code point above U+10FFFF makes the whole line Windows-1252, and the UTF-8 bytes
// of the text are then not found in it.
TEST(SearchPatternEncoding, strictUtf8DecidesTheLinesForm) {
    const auto pattern = SearchPattern::FromTypedText("\xC3\xA9", {});
    EXPECT_TRUE(pattern.Matches("\xC3\xA9 \xF0\x9F\x98\x80"));  // valid: U+1F600
    EXPECT_TRUE(pattern.Matches("\xC3\xA9 \xEF\xBF\xBE"));      // valid: U+FFFE, shown as UTF-8 too
    EXPECT_FALSE(pattern.Matches("\xC3\xA9 \xC0\xAF"));         // overlong '/'
    EXPECT_FALSE(pattern.Matches("\xC3\xA9 \xED\xA0\x80"));     // a surrogate
    EXPECT_FALSE(pattern.Matches("\xC3\xA9 \xE2\x82"));         // cut short
    EXPECT_FALSE(pattern.Matches("\xC3\xA9 \xF4\x90\x80\x80"));  // above U+10FFFF
    EXPECT_TRUE(pattern.Matches("\xE9 \xC0\xAF"));               // found by its 1252 byte
}

}  // namespace

namespace {

// Every accepted position, tried one by one: the rule of FindInLine applied at each position.
std::vector<std::size_t> AcceptedPositions(std::string_view line, std::string_view bytes,
                                           SearchOptions options) {
    std::vector<std::size_t> found;
    for (std::size_t p = 0; p + bytes.size() <= line.size(); ++p) {
        // The bytes agree at p (FindInLine from p stops at once); whole word looks around.
        const int at = tarnwick::FindInLine(line.substr(p), bytes, options.matchCase, false);
        if (at != 0) continue;
        if (options.wholeWord) {
            auto alnum = [](char c) {
                const auto b = static_cast<unsigned char>(c);
                return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
            };
            if (p > 0 && alnum(line[p - 1])) continue;
            if (p + bytes.size() < line.size() && alnum(line[p + bytes.size()])) continue;
        }
        found.push_back(p);
    }
    return found;
}

TEST(SearchPatternOccurrences, areEveryAcceptedPositionAndTheFirstIsFindInLines) {
    std::mt19937 random(17);
    const std::string alphabet = "aAbB_1 .\xe9";
    for (int round = 0; round < 3000; ++round) {
        std::string line, typed;
        for (int i = static_cast<int>(random() % 24); i > 0; --i) line += alphabet[random() % 9];
        for (int i = 1 + static_cast<int>(random() % 3); i > 0; --i)
            typed += alphabet[random() % 6];
        const SearchOptions options{random() % 2 == 0, random() % 2 == 0};
        const SearchPattern pattern = SearchPattern::FromBytes(typed, options);
        std::vector<std::size_t> starts;
        for (const auto& found : pattern.OccurrencesIn(line, 0, line.size())) {
            EXPECT_EQ(found.length, typed.size());
            starts.push_back(found.start);
        }
        ASSERT_EQ(starts, AcceptedPositions(line, typed, options))
            << testing::PrintToString(line) << " " << testing::PrintToString(typed);
        const int first = tarnwick::FindInLine(line, typed, options.matchCase, options.wholeWord);
        EXPECT_EQ(first, starts.empty() ? -1 : static_cast<int>(starts.front()));
        // A part of the line gives the occurrences that start in it, at most as many as asked.
        const std::size_t from = line.size() / 3, to = line.size() * 2 / 3;
        std::vector<std::size_t> part;
        for (std::size_t s : starts)
            if (s >= from && s < to) part.push_back(s);
        const auto inPart = pattern.OccurrencesIn(line, from, to);
        ASSERT_EQ(inPart.size(), part.size());
        for (std::size_t i = 0; i < part.size(); ++i) EXPECT_EQ(inPart[i].start, part[i]);
        EXPECT_LE(pattern.OccurrencesIn(line, 0, line.size(), 1).size(), 1u);
    }
}

}  // namespace
