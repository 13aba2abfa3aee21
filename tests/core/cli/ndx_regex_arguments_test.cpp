// The regex options of find: -E and -F, and -e TEXT given once or more.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cli/ndx_arguments.h"

namespace {

using tarnwick::NdxArguments;
using tarnwick::ParseNdxArguments;
using Action = NdxArguments::Action;
using Words = std::vector<std::string>;

// One find command line and what must come of it. The search text arrives in one of two places: an
// operand TEXT goes to `text`, while -e puts it in `patterns`.
struct RegexArgumentsCase {
    const char* name;
    Words words;
    // Set by -E and cleared by -F, the later one winning; -e alone leaves it false.
    bool regex;
    std::string text;
    // One entry for each -e or --regexp, in the order given. An empty TEXT is an entry too, so
    // {""} is not the same as {}.
    Words patterns;
    // With -e no operand is taken as TEXT, so in "find -e a x y" both x and y are indexes, while
    // in "find a x" only x is.
    Words files;
};

void PrintTo(const RegexArgumentsCase& c, std::ostream* os) {
    *os << c.name;
}

class NdxRegexArguments : public ::testing::TestWithParam<RegexArgumentsCase> {};

TEST_P(NdxRegexArguments, readsTheRegexOptions) {
    const RegexArgumentsCase& c = GetParam();
    const NdxArguments arguments = ParseNdxArguments(c.words);
    ASSERT_EQ(arguments.action, Action::Find) << arguments.error;
    EXPECT_EQ(arguments.regex, c.regex);
    EXPECT_EQ(arguments.text, c.text);
    EXPECT_EQ(arguments.patterns, c.patterns);
    EXPECT_EQ(arguments.files, c.files);
}

// -e takes the next word whatever it looks like: "-e -x" searches for "-x", and in "-we -s" the
// "-s" is the pattern and not an option. Joined text works as well, so "-ed" gives "d". After "--"
// a word with a dash is an operand: TEXT if there was no -e, an index if there was.
INSTANTIATE_TEST_SUITE_P(
    Table, NdxRegexArguments,
    ::testing::Values(
        RegexArgumentsCase{"fixedByDefault", {"find", "a.b", "x"}, false, "a.b", {}, {"x"}},
        RegexArgumentsCase{"extended", {"find", "-E", "a.b", "x"}, true, "a.b", {}, {"x"}},
        RegexArgumentsCase{
            "extendedLong", {"--extended-regexp", "find", "a", "x"}, true, "a", {}, {"x"}},
        RegexArgumentsCase{
            "lastOfEAndFWins", {"find", "-E", "-F", "a", "x"}, false, "a", {}, {"x"}},
        RegexArgumentsCase{
            "fixedLong", {"find", "-E", "--fixed-strings", "a", "x"}, false, "a", {}, {"x"}},
        RegexArgumentsCase{"bundledWithI", {"find", "-iE", "a", "x"}, true, "a", {}, {"x"}},
        RegexArgumentsCase{"oneE", {"find", "-e", "a", "x", "y"}, false, "", {"a"}, {"x", "y"}},
        RegexArgumentsCase{"severalE",
                           {"find", "-E", "-e", "a", "--regexp", "b", "--regexp=c", "-ed", "x"},
                           true,
                           "",
                           {"a", "b", "c", "d"},
                           {"x"}},
        RegexArgumentsCase{"eWithoutIndexTakesTheDefault",
                           {"find", "-e", "a"},
                           false,
                           "",
                           {"a"},
                           {"Pellicor.ndx"}},
        RegexArgumentsCase{"eTakesADash", {"find", "-e", "-x", "x"}, false, "", {"-x"}, {"x"}},
        RegexArgumentsCase{"eTakesTheEmptyText", {"find", "-e", "", "x"}, false, "", {""}, {"x"}},
        RegexArgumentsCase{"eInABundle", {"find", "-we", "-s", "x"}, false, "", {"-s"}, {"x"}},
        RegexArgumentsCase{
            "doubleDashStillEndsOptions", {"find", "-E", "--", "-x", "y"}, true, "-x", {}, {"y"}},
        RegexArgumentsCase{
            "eThenDoubleDash", {"find", "-e", "a", "--", "-i.ndx"}, false, "", {"a"}, {"-i.ndx"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An -e with no word after it has nothing to take, even when an operand came earlier, as in "find
// x --regexp".
TEST(NdxRegexArguments, refusesWhatCannotBeRead) {
    struct Row {
        Words words;
        const char* error;
    };
    for (const Row& row : std::vector<Row>{
             {{"find", "-e"}, "option '-e' needs a TEXT"},
             {{"find", "x", "--regexp"}, "option '--regexp' needs a TEXT"},
             {{"locate", "-E", "a", "x"}, "option '-E' does not go with locate"},
             {{"locate", "-e", "a", "x"}, "option '-e' does not go with locate"},
         }) {
        const NdxArguments arguments = ParseNdxArguments(row.words);
        EXPECT_EQ(arguments.action, Action::UsageError) << row.error;
        // The bare message, with neither the program's name nor the line about the help.
        EXPECT_EQ(arguments.error, row.error);
        // A failed parse hands back no patterns, not even the "a" of "locate -e a x".
        EXPECT_TRUE(arguments.patterns.empty());
    }
}

}  // namespace
