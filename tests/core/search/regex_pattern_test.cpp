#include "core/search/regex_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/search/regex_syntax.h"
#include "core/search/text_automaton.h"

namespace {

using tarnwick::RegexPattern;
using tarnwick::RegexSource;
using tarnwick::SearchOptions;

// The defaults stand for a pattern as a user types it: a regex, not fixed text, with the prefilter
// on. With typed false the pattern is matched byte by byte, and with literal true its punctuation
// has no regex meaning.
std::shared_ptr<const RegexPattern> Compiled(std::vector<std::string> patterns,
                                             SearchOptions options = {}, bool typed = true,
                                             bool literal = false, bool prefilter = true) {
    RegexSource source;
    source.patterns = std::move(patterns);
    source.options = options;
    source.typed = typed;
    source.literal = literal;
    source.prefilter = prefilter;
    auto compiled = RegexPattern::Compile(source);
    EXPECT_TRUE(compiled.ok()) << compiled.error();
    return compiled.value();
}

// The two flags are match case, then whole word.
constexpr SearchOptions kPlain{false, false};
constexpr SearchOptions kCase{true, false};
constexpr SearchOptions kWord{false, true};
constexpr SearchOptions kCaseWord{true, true};

struct MatchCase {
    const char* pattern;
    const char* line;
    SearchOptions options;
    bool matches;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case; without
// it the report would show the raw bytes of the struct.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << "'" << c.pattern << "' in '" << c.line << "' case " << c.options.matchCase << " word "
         << c.options.wholeWord;
}

class RegexMatches : public testing::TestWithParam<MatchCase> {};

TEST_P(RegexMatches, asTheRulesSay) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(Compiled({c.pattern}, c.options)->Matches(c.line), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegexMatches,
    testing::Values(
        // ASCII letters fold, in literals, escapes, classes and POSIX classes; nothing else.
        MatchCase{"swap_[a-z]+", "SWAP_INTS", kPlain, true},
        MatchCase{"swap_[a-z]+", "SWAP_INTS", kCase, false},
        MatchCase{"[^a-z]x", "Ax", kPlain, false},  // folded before it is negated
        MatchCase{"[^a-z]x", "Ax", kCase, true}, MatchCase{"\\x41b", "aB", kPlain, true},
        MatchCase{"\\101", "a", kPlain, true}, MatchCase{"[[:upper:]]", "q", kPlain, true},
        MatchCase{"[[:upper:]]", "q", kCase, false}, MatchCase{"[[:^upper:]]x", "Qx", kPlain, true},
        MatchCase{"\\Qa.B\\E+", "A.bb", kPlain, true}, MatchCase{"\\Qa.B\\E", "aXb", kPlain, false},
        MatchCase{"[a-]x", "-x", kPlain, true}, MatchCase{"[]a]", "]", kPlain, true},
        MatchCase{"(?P<Name>ab)", "AB", kPlain, true},
        MatchCase{"\xC3\xA9", "\xC3\x89", kPlain, false},  // é is not É
        MatchCase{"k", "\xE2\x84\xAA", kPlain, false},     // nor k KELVIN SIGN
        MatchCase{"s", "\xC5\xBF", kPlain, false},         // nor s LONG S
        // The pattern's own flags fold by the same rule, for the rest of their group.
        MatchCase{"(?-i)abc", "ABC", kPlain, false}, MatchCase{"(?-i)abc", "abc", kPlain, true},
        MatchCase{"(?i)k", "\xE2\x84\xAA", kCase, false}, MatchCase{"(?i)k", "K", kCase, true},
        MatchCase{"(?i)\xC3\xA9", "\xC3\x89", kCase, false},
        MatchCase{"(?i)[a-c]x", "BX", kCase, true}, MatchCase{"(?i)[[:lower:]]", "Q", kCase, true},
        MatchCase{"a(?i:b)c", "aBc", kCase, true}, MatchCase{"a(?i:b)c", "aBC", kCase, false},
        MatchCase{"(?i)a(?-i)b", "Ab", kCase, true}, MatchCase{"(?i)a(?-i)b", "AB", kCase, false},
        MatchCase{"(?:(?-i)a)b", "aB", kPlain, true}, MatchCase{"(?:(?-i)a)b", "AB", kPlain, false},
        MatchCase{"(?s-i:a.)B", "a\tb", kPlain, true}, MatchCase{"(?s-i:a.)", "A\t", kPlain, false},
        MatchCase{"(?P<n>(?-i)a)b|c", "aB", kPlain, true},
        MatchCase{"(?P<n>(?-i)a)b|c", "AB", kPlain, false},
        // Whole word: the bytes around an occurrence, and any occurrence may be the one.
        MatchCase{"max", "imax max", kWord, true}, MatchCase{"max", "imax maxi", kWord, false},
        MatchCase{"max", "max_len", kWord, true}, MatchCase{"m[a-z]*", "a max", kWord, true},
        MatchCase{"[a-z]+x", "aaxb", kWord, false}, MatchCase{"a+", "baaa aab", kWord, false},
        MatchCase{"a+", "baaa aa", kWord, true}, MatchCase{"ab|b", "xab", kWord, false},
        MatchCase{"-", "a-b", kWord, false}, MatchCase{"-", "a - b", kWord, true},
        MatchCase{"max", "\xE9max\xE9", kWord, true},  // bytes from 0x80 are not letters
        MatchCase{"Max", "imax Max", kCaseWord, true},
        // Empty matches match every line, the empty one too, as grep -E's do.
        MatchCase{"", "", kPlain, true}, MatchCase{"", "abc", kPlain, true},
        MatchCase{"a*", "", kPlain, true}, MatchCase{"a*", "xyz", kPlain, true},
        MatchCase{"", "abc", kWord, false}, MatchCase{"", "a, b", kWord, true},
        MatchCase{"", "", kWord, true},
        // Anchors are the line's.
        MatchCase{"^ab$", "ab", kPlain, true}, MatchCase{"^b", "ab", kPlain, false},
        MatchCase{"a$", "ab", kPlain, false}));

TEST(RegexPattern, linesThatAreNotUtf8AreMatchedInTheirWindows1252Form) {
    // "é€" typed is C3 A9 E2 82 AC in UTF-8 and E9 80 in Windows-1252.
    const auto pattern = Compiled({"\xC3\xA9[\xE2\x82\xAC]"});
    EXPECT_TRUE(pattern->Matches("x \xC3\xA9\xE2\x82\xAC"));
    EXPECT_TRUE(pattern->Matches("x \xE9\x80 \xFF"));
    EXPECT_FALSE(pattern->Matches("x \xC3\xA9\x80 \xFF"));
    // A dot is a character: two bytes in a UTF-8 line, one byte in any other.
    const auto dot = Compiled({"^.$"});
    EXPECT_TRUE(dot->Matches("\xC3\xA9"));
    EXPECT_TRUE(dot->Matches("\xE9"));
    EXPECT_FALSE(dot->Matches("\xE9\xE9"));
    // A character that Windows-1252 lacks never matches a line that is not UTF-8.
    const auto omega = Compiled({"\xCF\x89|a"});
    EXPECT_TRUE(omega->Matches("\xCF\x89"));
    EXPECT_FALSE(omega->Matches("a \xFF"));
    // Escapes and classes see such a line's bytes as Latin-1 characters: 0x80 is U+0080 to
    // them, not the euro sign it is shown as, and 0xA3 is the pound sign either way.
    EXPECT_TRUE(Compiled({"\xE2\x82\xAC"})->Matches("x\x80 \xFF"));
    EXPECT_TRUE(Compiled({"[\xE2\x82\xAC]"})->Matches("x\x80 \xFF"));
    EXPECT_TRUE(Compiled({"\\x{80}"})->Matches("x\x80 \xFF"));
    EXPECT_FALSE(Compiled({"\\x{20AC}"})->Matches("x\x80 \xFF"));
    EXPECT_FALSE(Compiled({"\\p{Sc}"})->Matches("x\x80 \xFF"));
    EXPECT_TRUE(Compiled({"\\p{Sc}"})->Matches("x\xA3 \xFF"));
    EXPECT_TRUE(Compiled({"\\x{20AC}"})->Matches("x\xE2\x82\xAC"));
}

TEST(RegexPattern, bytesAreBytesForEveryLine) {
    const auto dot = Compiled({"^.$"}, kPlain, false);
    // Typed, the same pattern matches this line; as bytes, C3 A9 is two and the dot takes one.
    EXPECT_FALSE(dot->Matches("\xC3\xA9"));
    EXPECT_TRUE(dot->Matches("\xE9"));
    // Typed text that is not valid UTF-8 is bytes too.
    const auto high = Compiled({"\xE9"});
    EXPECT_TRUE(high->Matches("caf\xE9"));
    // The UTF-8 form of the character holds no E9 byte, and a byte pattern is not converted to the
    // form of the line.
    EXPECT_FALSE(high->Matches("caf\xC3\xA9"));
}

TEST(RegexPattern, aLineMatchesWhenAnyPatternDoes) {
    const auto both = Compiled({"swap", "piv[a-z]t"});
    EXPECT_TRUE(both->Matches("a pivot"));
    EXPECT_TRUE(both->Matches("SWAP it"));
    EXPECT_FALSE(both->Matches("partition"));
    // As a regex "(x" would not compile for want of a closing parenthesis, and a.b would match
    // "axb"; as fixed text both are plain characters, still with case folded.
    const auto literal = Compiled({"a.b", "(x"}, kPlain, true, true);
    EXPECT_TRUE(literal->Matches("A.B"));
    EXPECT_TRUE(literal->Matches("f(x)"));
    EXPECT_FALSE(literal->Matches("axb"));
}

TEST(RegexPattern, theEmptyFixedTextKeepsItsOwnRuleBesideOthers) {
    // The empty fixed text matches a line that has at least one byte. This differs from the empty
    // regex, which matches the empty line too.
    const auto plain = Compiled({"", "zzz"}, kPlain, true, true);
    EXPECT_TRUE(plain->Matches("abc"));
    EXPECT_FALSE(plain->Matches(""));
    // With whole word, the empty text needs a byte in the line that is no letter or digit and does
    // not follow one. In "a, b" that is the space after the comma. In "abc d" the space follows c,
    // so the line fails, while "abc zzz" matches through the second pattern alone.
    const auto word = Compiled({"", "zzz"}, kWord, true, true);
    EXPECT_TRUE(word->Matches("a, b"));
    EXPECT_FALSE(word->Matches("a "));  // the end of the line is not a position
    EXPECT_FALSE(word->Matches("abc d"));
    EXPECT_TRUE(word->Matches("abc zzz"));
    // Inside a UTF-8 character a byte follows one that is not a letter or digit.
    EXPECT_TRUE(
        word->Matches("ab\xD0\x9A"
                      "c"));
}

struct ErrorCase {
    const char* pattern;
    const char* error;
};

class RegexErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(RegexErrors, nameThePatternAndThePosition) {
    RegexSource source;
    // The good pattern comes first, so the message has to name the one that failed and not just
    // the first in the list.
    source.patterns = {"fine", GetParam().pattern};
    const auto compiled = RegexPattern::Compile(source);
    ASSERT_FALSE(compiled.ok());
    EXPECT_EQ(compiled.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegexErrors,
    testing::Values(
        ErrorCase{"ab[cd", "invalid regular expression 'ab[cd' at position 3: missing ]: [cd"},
        ErrorCase{"[a]x[b", "invalid regular expression '[a]x[b' at position 5: missing ]: [b"},
        ErrorCase{"a)b", "invalid regular expression 'a)b' at position 2: unexpected ): a)b"},
        ErrorCase{"\xC3\xA9**",
                  "invalid regular expression '\xC3\xA9**' at position 2: bad repetition "
                  "operator: **"},
        ErrorCase{"x\\q",
                  "invalid regular expression 'x\\q' at position 2: invalid escape "
                  "sequence: \\q"},
        ErrorCase{"a\nb(\t[(]",
                  "invalid regular expression 'a\\nb(\\x09[(]' at position 4: missing ): "
                  "a\\nb(\\x09[(]"},
        ErrorCase{"(((a{100}){100}){100})",
                  "invalid regular expression '(((a{100}){100}){100})' at position 17: "
                  "invalid repetition size: {100}"},
        // An unpaired '(' is named by the outermost one.
        ErrorCase{"(a(b", "invalid regular expression '(a(b' at position 1: missing ): (a(b"},
        // A ')' inside a class after a POSIX class is no group's end.
        ErrorCase{"[[:alpha:])](a",
                  "invalid regular expression '[[:alpha:])](a' at position 13: missing ): "
                  "[[:alpha:])](a"},
        // A pattern that is not UTF-8 is Latin-1 bytes: one a character, counted from 1.
        ErrorCase{"\xE9(", "invalid regular expression '\xE9(' at position 2: missing ): \xE9("},
        ErrorCase{"\\pL{1000}",
                  "regular expression '\\pL{1000}' is too large: its compiled "
                  "form would take more than 4 MB"},
        ErrorCase{"\\pL{1000}\\pL{1000}",
                  "regular expression '\\pL{1000}\\pL{1000}' is too large: its compiled form "
                  "would take more than 4 MB"}));

TEST(RegexPattern, occurrencesGoLeftToRightWithoutOverlap) {
    using Occurrences = std::vector<std::pair<std::size_t, std::size_t>>;
    const auto spans = [](const RegexPattern& pattern, std::string_view line, std::size_t from = 0,
                          std::size_t to = SIZE_MAX, std::size_t most = SIZE_MAX) {
        Occurrences out;
        for (const auto& found : pattern.OccurrencesIn(line, from, to, most))
            out.emplace_back(found.start, found.length);
        return out;
    };
    EXPECT_EQ(spans(*Compiled({"a+"}), "baa a"), (Occurrences{{1, 2}, {4, 1}}));
    EXPECT_EQ(spans(*Compiled({"a*"}), "baa"), (Occurrences{{1, 2}}));  // empty ones unmarked
    EXPECT_EQ(spans(*Compiled({"aa"}), "aaaaa"), (Occurrences{{0, 2}, {2, 2}}));
    EXPECT_EQ(spans(*Compiled({"max"}, kWord), "imax max"), (Occurrences{{5, 3}}));
    // The bound before an occurrence may be the last byte of the one before it.
    EXPECT_EQ(spans(*Compiled({"-x-|-y"}, kWord), "-x--y"), (Occurrences{{0, 3}, {3, 2}}));
    EXPECT_EQ(spans(*Compiled({"-"}, kWord), "--"), (Occurrences{{0, 1}, {1, 1}}));
    EXPECT_EQ(spans(*Compiled({"(?:\xC3\xA9|x)"}, kWord), "\xC3\xA9x \xC3\xA9"),
              (Occurrences{{2, 1}, {4, 2}}));
    EXPECT_EQ(spans(*Compiled({"(?:\xC3\xA9|-)"}, kWord), "\xC3\xA9-"),
              (Occurrences{{0, 2}, {2, 1}}));
    EXPECT_EQ(spans(*Compiled({"x"}, kWord), "x x x"), (Occurrences{{0, 1}, {2, 1}, {4, 1}}));
    EXPECT_EQ(spans(*Compiled({"x"}), "x x x", 1, 4), (Occurrences{{2, 1}}));
    EXPECT_EQ(spans(*Compiled({"x"}), "x x x", 0, SIZE_MAX, 2), (Occurrences{{0, 1}, {2, 1}}));
    // The user's own groups do not move the occurrence.
    EXPECT_EQ(spans(*Compiled({"(a)(b)|c"}, kWord), "zab ab c"), (Occurrences{{4, 2}, {7, 1}}));
    EXPECT_EQ(spans(*Compiled({"", "x"}, kPlain, true, true), "axb"), (Occurrences{{1, 1}}));
}

// Where a search looks next: never past a line that matches.
TEST(RegexPattern, candidatesNeverPassAMatchingLine) {
    const std::string text = "one\r\ntwo words\rthree \xE9t\xE9\nFOUR_12\n\nlast";
    struct Row {
        std::vector<std::string> patterns;
        SearchOptions options;
    };
    for (const Row& row : std::vector<Row>{{{"^t"}, kPlain},
                                           {{"words$"}, kPlain},
                                           {{"[A-Z]+_[0-9]+"}, kCase},
                                           {{"four"}, kPlain},
                                           {{"^$"}, kPlain},
                                           {{"\xC3\xA9t"}, kPlain},
                                           {{"\\bla"}, kPlain},
                                           {{"pivot|three|median"}, kWord},
                                           {{"(?i)four"}, kCase},
                                           {{"zzz"}, kPlain}}) {
        for (const bool prefilter : {false, true}) {
            const auto pattern = Compiled(row.patterns, row.options, true, false, prefilter);
            std::size_t lineStart = 0;
            std::size_t from = 0;
            for (std::size_t i = 0; i <= text.size(); ++i) {
                if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
                const std::string_view line(text.data() + lineStart, i - lineStart);
                if (pattern->Matches(line)) {
                    EXPECT_LE(pattern->NextCandidate(text, from), i)
                        << row.patterns[0] << " line '" << line << "' prefilter " << prefilter;
                    from = i;
                }
                lineStart = i + 1;
                if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
                    ++lineStart;
                    ++i;
                }
            }
            if (row.patterns[0] == "zzz") {
                EXPECT_EQ(pattern->NextCandidate(text, 0), text.size());
            }
        }
    }
}

TEST(RegexPattern, literalsThatEveryMatchHoldsArePrefiltered) {
    using Atoms = std::vector<std::string>;
    EXPECT_EQ(Compiled({"swap_[a-z]+"})->prefilter(), (Atoms{"swap_"}));
    Atoms alternation = Compiled({"pivot|partition|median"})->prefilter();
    std::sort(alternation.begin(), alternation.end());
    EXPECT_EQ(alternation, (Atoms{"median", "partition", "pivot"}));
    EXPECT_TRUE(Compiled({"[A-Z][a-z]+_[0-9]+"})->prefilter().empty());
    // Without literals of three bytes, one shorter literal that every match holds, if it has
    // a rare byte.
    EXPECT_EQ(Compiled({"zq[a-z]+x"})->prefilter(), (Atoms{"zq"}));
    EXPECT_EQ(Compiled({"[a-z]{3}[0-9]{4}q"})->prefilter(), (Atoms{"q"}));
    EXPECT_EQ(Compiled({"[a-z]{3}[0-9]{4}Q"}, kCase)->prefilter(), (Atoms{"Q"}));
    EXPECT_TRUE(Compiled({"[a-z]{3}[0-9]{4}e"})->prefilter().empty());
    EXPECT_TRUE(Compiled({"th[a-z]+[0-9]{3}"})->prefilter().empty());
    EXPECT_TRUE(Compiled({"zq[a-z]+|x"})->prefilter().empty());
    EXPECT_TRUE(Compiled({"swap|x*"})->prefilter().empty());
    // An escape may name a character whose lower case is ASCII: no prefilter to trust.
    EXPECT_TRUE(Compiled({"\\x{212A}elvin"})->prefilter().empty());
    EXPECT_TRUE(Compiled({"swap_[a-z]+"}, kPlain, true, false, false)->prefilter().empty());
    // Under match case the literals keep their case, also in classes and escapes; a flag
    // that folds, or a range across the capitals' edge, takes the folded literals.
    EXPECT_EQ(Compiled({"Swap_[a-z]+"}, kCase)->prefilter(), (Atoms{"Swap_"}));
    EXPECT_EQ(Compiled({"\\QSw\\E\\x41p."}, kCase)->prefilter(), (Atoms{"SwAp"}));
    Atoms classes = Compiled({"[AB]xyz"}, kCase)->prefilter();
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (Atoms{"Axyz", "Bxyz"}));
    EXPECT_EQ(Compiled({"(?i)Swap"}, kCase)->prefilter(), (Atoms{"swap"}));
    EXPECT_EQ(Compiled({"[Z-a]*Swap"}, kCase)->prefilter(), (Atoms{"swap"}));
}

TEST(RegexPattern, groupsNestedPastTheLimitAreRefusedAtTheFirstTooDeep) {
    const auto nested = [](std::size_t depth, const std::string& before = "") {
        return before + std::string(depth, '(') + "a" + std::string(depth, ')');
    };
    RegexSource source;
    source.patterns = {nested(RegexPattern::kMostNesting)};
    EXPECT_TRUE(RegexPattern::Compile(source).ok());
    // Escaped and classed parentheses are not groups.
    source.patterns = {"\\(\\(\\([(]" + nested(RegexPattern::kMostNesting) + "[(]"};
    EXPECT_TRUE(RegexPattern::Compile(source).ok());
    for (const std::string& pattern :
         {nested(RegexPattern::kMostNesting + 1, "\xC3\xA9"), nested(30000, "\xC3\xA9")}) {
        source.patterns = {pattern};
        const auto refused = RegexPattern::Compile(source);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), "invalid regular expression '" + pattern +
                                       "' at position 252: groups nested deeper than 250");
    }
}

// The texts' automaton: where the first text begins, not where the first one ends; every
// occurrence by its end, longest first where several end at one place.
TEST(TextAutomaton, findsWhereTheFirstTextBeginsAndEveryOccurrence) {
    using tarnwick::search_detail::TextAutomaton;
    const TextAutomaton folded({"bcdef", "c", "cd", "CD", "xyz"}, false);
    EXPECT_EQ(folded.FirstStart("aBcdefg", 0), 1u);
    EXPECT_EQ(folded.FirstStart("aBcdefg", 2), 2u);
    EXPECT_EQ(folded.FirstStart("abxyxyz", 0), 4u);
    EXPECT_EQ(folded.FirstStart("bcdxyq", 0), 1u);
    EXPECT_EQ(folded.FirstStart("bxy", 0), 3u);
    const TextAutomaton exact({"bcdef", "c", "cd", "CD", "xyz"}, true);
    EXPECT_EQ(exact.FirstStart("BCDE", 0), 1u);
    EXPECT_EQ(exact.FirstStart("bCdef", 0), 5u);
    std::vector<std::pair<std::size_t, std::size_t>> found;  // (start, text)
    folded.ForEach("abcdefcd", 0, [&](std::size_t start, std::size_t text, std::size_t) {
        found.emplace_back(start, text);
        return false;
    });
    EXPECT_EQ(found, (std::vector<std::pair<std::size_t, std::size_t>>{
                         {2, 1}, {2, 2}, {1, 0}, {6, 1}, {6, 2}}));
}

TEST(RegexSyntax, rewritesForAsciiFolding) {
    using tarnwick::search_detail::RegexRewrite;
    using tarnwick::search_detail::RewriteRegex;
    EXPECT_EQ(RewriteRegex("max_[0-9]+", RegexRewrite{true, false, false}), "[mM][aA][xX]_[0-9]+");
    EXPECT_EQ(RewriteRegex("[x-z]", RegexRewrite{true, false, false}), "[x-z\\x{58}-\\x{5A}]");
    EXPECT_EQ(RewriteRegex("^a\\b$", RegexRewrite{false, true, false}), "(?:)a(?:)(?:)");
    EXPECT_EQ(RewriteRegex("\\Qa.b", RegexRewrite{}), "a\\x{2E}b");
    EXPECT_EQ(tarnwick::search_detail::EscapeRegexLiteral("a.b"), "a\\x{2E}b");
    // The pattern's own 'i' flags are written out as folds and taken out of the flags.
    EXPECT_EQ(RewriteRegex("(?i)a(?-i:b)c", RegexRewrite{}), "(?:)[aA](?:b)[cC]");
    EXPECT_EQ(RewriteRegex("(?si)a(?U-i)b", RegexRewrite{}), "(?s)[aA](?U)b");
    EXPECT_EQ(RewriteRegex("(a(?-i)b)c", RegexRewrite{true, false, false}), "([aA](?:)b)[cC]");
}

TEST(RegexSyntax, plainTextIsFoundAsTheBytesItMatches) {
    using tarnwick::search_detail::PlainTextOfRegex;
    EXPECT_EQ(PlainTextOfRegex("a\\.b"), "a.b");
    EXPECT_EQ(PlainTextOfRegex("\\Qx(y\\E\\x41\\x{2e}\xC3\xA9"), "x(yA.\xC3\xA9");
    for (const char* operators : {"a.b", "a|b", "a+", "(a)", "[a]", "a{2}", "^a", "\\d", "\\n",
                                  "\\x{E9}", "(?i)a", "", "\\Qa\\\\b\\E"})
        EXPECT_EQ(PlainTextOfRegex(operators), std::nullopt) << operators;
}

}  // namespace
