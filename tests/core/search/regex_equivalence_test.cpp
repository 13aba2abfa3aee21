// The regex search held to the fixed-text search: a pattern of escaped literals finds what the
// fixed text finds, on random lines of both kinds (valid UTF-8 and Windows-1252), every option;
// and over whole members the pass's way of asking (NextCandidate, then Matches) finds what a
// plain line-by-line loop finds, with the prefilter and without.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/search/multi_literal.h"
#include "core/search/regex_pattern.h"
#include "core/search/search_pattern.h"
#include "core/search/searched_file.h"
#include "core/viewer/member_lines.h"
#include "tests/core/support/line_vector.h"

namespace {

using tarnwick::RegexPattern;
using tarnwick::RegexSource;
using tarnwick::SearchOptions;
using tarnwick::SearchPattern;

// Pieces of text of both kinds: ASCII (letters either case, digits, punctuation the regex
// syntax gives meaning to), UTF-8 characters that Windows-1252 has and one it lacks, and
// bytes that make a line invalid UTF-8.
const std::vector<std::string> kTyped = {"a",       "A", "b",        "x",        "X",
                                         "1",       "_", " ",        ".",        "*",
                                         "(",       ")", "[",        "]",        "\\",
                                         "|",       "^", "$",        "?",        "+",
                                         "{",       "-", "\xC3\xA9", "\xC3\x89", "\xE2\x82\xAC",
                                         "\xCF\x89"};
const std::vector<std::string> kWindows1252 = {"\xE9", "\xC9", "\x80", "\xFF"};

// The test's own escaping: every ASCII character that is not a letter or digit after '\'.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && !std::isalnum(byte)) out += '\\';
        out += c;
    }
    return out;
}

class RegexEquivalence : public ::testing::Test {
protected:
    std::string Text(std::size_t most, bool windows1252) {
        std::string out;
        const std::size_t n = Pick(most);
        for (std::size_t i = 0; i < n; ++i) {
            if (windows1252 && Pick(5) == 0)
                out += kWindows1252[Pick(kWindows1252.size() - 1)];
            else
                out += kTyped[Pick(kTyped.size() - 1)];
        }
        return out;
    }
    std::size_t Pick(std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(0, high)(random_);
    }
    std::mt19937 random_{271828};
};

TEST_F(RegexEquivalence, escapedLiteralsFindWhatTheFixedTextFinds) {
    int matched = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string typed = Text(3, false);
        if (typed.empty()) typed = "a";  // the empty pattern has rules of its own
        const SearchOptions options{Pick(1) == 1, Pick(1) == 1};
        const SearchPattern fixed = SearchPattern::FromTypedText(typed, options);
        RegexSource source;
        source.options = options;
        // In a group, so that the automaton runs it rather than the fixed-text search.
        source.patterns = {"(?:" + Escaped(typed) + ")"};
        const auto regex = RegexPattern::Compile(source);
        ASSERT_TRUE(regex.ok()) << regex.error();
        source.patterns = {Escaped(typed)};
        const auto plain = RegexPattern::Compile(source);
        ASSERT_TRUE(plain.ok()) << plain.error();
        source.patterns = {typed};
        source.literal = true;
        const auto literal = RegexPattern::Compile(source);
        ASSERT_TRUE(literal.ok()) << literal.error();
        for (int k = 0; k < 20; ++k) {
            // Most lines hold the text somewhere, in the line's own form or in the other case.
            const bool windows1252 = Pick(1) == 1;
            std::string line = Text(4, windows1252);
            if (Pick(2) != 0) line += Pick(1) ? typed : std::string(1, 'A') + typed;
            line += Text(4, windows1252);
            const bool expected = fixed.Matches(line);
            matched += expected;
            const std::string what = "'" + typed + "' in '" + line + "' case " +
                                     std::to_string(options.matchCase) + " word " +
                                     std::to_string(options.wholeWord);
            ASSERT_EQ(regex.value()->Matches(line), expected) << what;
            ASSERT_EQ(literal.value()->Matches(line), expected) << what;
            ASSERT_EQ(plain.value()->Matches(line), expected) << what;
            // The first occurrence is where the fixed search stops.
            const auto first = fixed.OccurrencesIn(line, 0, line.size(), 1);
            const auto found = regex.value()->OccurrencesIn(line, 0, line.size(), 1);
            ASSERT_EQ(found.size(), first.size()) << what;
            if (!first.empty()) {
                ASSERT_EQ(found[0].start, first[0].start) << what;
                ASSERT_EQ(found[0].length, first[0].length) << what;
            }
        }
    }
    EXPECT_GT(matched, 10000);  // the rounds did test matches, not only misses
}

// Several fixed texts, searched as fixed text, mark what the regex automaton's alternation of
// the same texts marks: left to right without overlap, the first text given where two begin.
// A few texts are searched one by one; with texts that never occur added past that number,
// the same ones are searched by the multi-text automaton.
TEST_F(RegexEquivalence, severalFixedTextsMarkWhatTheAlternationMarks) {
    using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
    const auto spans = [](const RegexPattern& pattern, const std::string& line) {
        Spans out;
        for (const auto& found : pattern.OccurrencesIn(line, 0, line.size()))
            out.emplace_back(found.start, found.length);
        return out;
    };
    int marked = 0;
    for (int round = 0; round < 1500; ++round) {
        RegexSource source;
        source.options = {Pick(1) == 1, Pick(1) == 1};
        RegexSource alternation = source;
        const std::size_t count = 2 + Pick(3);
        for (std::size_t k = 0; k < count; ++k) {
            std::string text = Text(2, false);
            if (text.empty()) text = "a";
            source.patterns.push_back(text);
            // In a group, so that the regex automaton runs it.
            alternation.patterns.push_back("(?:" + Escaped(text) + ")");
        }
        source.literal = true;
        const auto few = RegexPattern::Compile(source);
        ASSERT_TRUE(few.ok()) << few.error();
        while (source.patterns.size() <= tarnwick::MultiLiteral::kFewTexts)
            source.patterns.push_back("\x01\x02");
        const auto many = RegexPattern::Compile(source);
        ASSERT_TRUE(many.ok()) << many.error();
        const auto regex = RegexPattern::Compile(alternation);
        ASSERT_TRUE(regex.ok()) << regex.error();
        for (int k = 0; k < 20; ++k) {
            const bool windows1252 = Pick(1) == 1;
            std::string line;
            for (int piece = 0; piece < 4; ++piece)
                line += Pick(1) ? source.patterns[Pick(count - 1)] : Text(2, windows1252);
            std::string what = "in '" + line + "' of";
            for (std::size_t t = 0; t < count; ++t) what += " '" + source.patterns[t] + "'";
            what += " case " + std::to_string(source.options.matchCase) + " word " +
                    std::to_string(source.options.wholeWord);
            const bool matches = regex.value()->Matches(line);
            ASSERT_EQ(few.value()->Matches(line), matches) << what;
            ASSERT_EQ(many.value()->Matches(line), matches) << what;
            const Spans expected = spans(*regex.value(), line);
            ASSERT_EQ(spans(*few.value(), line), expected) << what;
            ASSERT_EQ(spans(*many.value(), line), expected) << what << " (automaton)";
            // The candidates do not pass a line that matches (the member's last).
            const std::string member = Text(3, windows1252) + "\n" + line;
            if (matches) {
                ASSERT_LT(few.value()->NextCandidate(member, 0), member.size()) << what;
                ASSERT_LT(many.value()->NextCandidate(member, 0), member.size()) << what;
            }
            marked += !expected.empty();
        }
    }
    EXPECT_GT(marked, 10000);
}

// A member's matching lines as the pass finds them (SearchedFile::FindLine, which asks
// NextCandidate and then Matches) and as a plain loop over its lines finds them.
TEST_F(RegexEquivalence, wholeMembersFindWhatTheLinesMatch) {
    const std::vector<std::string> patterns = {"swap_[a-z]+",
                                               "pivot|partition|median",
                                               "[A-Z][a-z]+_[0-9]+",
                                               "^$",
                                               "a*",
                                               "\\bx",
                                               "\xC3\xA9.",
                                               "e$",
                                               "^[^a]",
                                               "(ab|cd)+e",
                                               "\xE2\x82\xAC|\xCF\x89",
                                               "Median|PARTITION",
                                               "Node_[0-9]+",
                                               "zq[a-z]+x",
                                               "[a-z]{3}[0-9]{4}q",
                                               "(zq|QZ)[a-z]*"};
    const std::vector<std::string> words = {"swap_ints", "pivot",
                                            "Median",    "Node_12",
                                            "ab",        "cde",
                                            "x",         "\xC3\xA9t\xC3\xA9",
                                            "\xE9t\xE9", "\xE2\x82\xAC",
                                            "\x80",      "PARTITION",
                                            " ",         "_",
                                            "zqab",      "x",
                                            "abc1234",   "q",
                                            "QZ",        "Zq"};
    const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
    for (int round = 0; round < 300; ++round) {
        std::string member;
        const std::size_t lines = Pick(12);
        for (std::size_t l = 0; l < lines; ++l) {
            const std::size_t n = Pick(4);
            for (std::size_t w = 0; w < n; ++w) member += words[Pick(words.size() - 1)];
            member += ends[Pick(ends.size() - 1)];
        }
        const std::vector<std::string> split =
            tarnwick_test::LineVector(tarnwick::SplitMemberLines(member, 1));
        for (const std::string& text : patterns) {
            for (const bool prefilter : {true, false}) {
                RegexSource source;
                source.patterns = {text};
                source.options = {Pick(1) == 1, Pick(1) == 1};
                source.prefilter = prefilter;
                const auto compiled = RegexPattern::Compile(source);
                ASSERT_TRUE(compiled.ok()) << compiled.error();
                const RegexPattern& pattern = *compiled.value();
                std::vector<std::size_t> expected;
                for (std::size_t n = 0; n < split.size(); ++n)
                    if (compiled.value()->Matches(split[n])) expected.push_back(n);
                tarnwick::SearchedFile file;
                file.Assign(member);
                std::vector<std::size_t> found;
                for (std::size_t from = 0;;) {
                    const std::optional<std::size_t> line = file.FindLine(pattern, from);
                    if (!line) break;
                    found.push_back(*line);
                    from = *line + 1;
                }
                ASSERT_EQ(found, expected)
                    << "'" << text << "' prefilter " << prefilter << " over '" << member << "'";
            }
        }
    }
}

}  // namespace
