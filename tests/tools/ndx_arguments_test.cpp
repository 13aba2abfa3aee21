/*
 * Feeds word lists to ParseNdxArguments and checks the action, files and error text it returns,
 * without starting the tool. One parameterized test walks a table whose rows pair a word list with
 * the expected action and files. The words start at the subcommand or first option, with no
 * program name in front.
 */
#include "tools/ndx_arguments.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Action = NdxArguments::Action;

struct ParseCase {
    const char* name;
    std::vector<std::string> words;
    Action action;
    std::vector<std::string> files;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the case's name instead
// of the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseNdxArgumentsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNdxArgumentsTest, readsTheCommandLineConventionally) {
    const NdxArguments arguments = ParseNdxArguments(GetParam().words);
    EXPECT_EQ(arguments.action, GetParam().action) << arguments.error;
    EXPECT_EQ(arguments.files, GetParam().files);
    // An error text and UsageError come together or not at all: {"dump", "a", "b"} must give both.
    EXPECT_EQ(arguments.error.empty(), GetParam().action != Action::UsageError);
}

// The first decisive word wins: -z before --help is a UsageError, --version before --help is
// Version. Help drops files already named, as in "check a --help".
INSTANTIATE_TEST_SUITE_P(
    Table, ParseNdxArgumentsTest,
    ::testing::Values(
        ParseCase{"dump", {"dump", "a.ndx"}, Action::Dump, {"a.ndx"}},
        ParseCase{"checkSeveral", {"check", "a", "b", "c"}, Action::Check, {"a", "b", "c"}},
        ParseCase{"loneDashIsAFile", {"dump", "-"}, Action::Dump, {"-"}},
        ParseCase{"doubleDashBeforeSubcommand", {"--", "check", "-x"}, Action::Check, {"-x"}},
        ParseCase{"doubleDashAfterSubcommand",
                  {"check", "a", "--", "--help", "--"},
                  Action::Check,
                  {"a", "--help", "--"}},
        ParseCase{"helpAnywhere", {"check", "a", "--help"}, Action::Help, {}},
        ParseCase{"shortHelp", {"-h"}, Action::Help, {}},
        ParseCase{"firstOfHelpAndVersionWins", {"--version", "--help"}, Action::Version, {}},
        ParseCase{"unknownOptionBeforeHelp", {"-z", "--help"}, Action::UsageError, {}},
        ParseCase{"optionSpelledAsPrefix", {"--vers", "dump", "a"}, Action::UsageError, {}},
        ParseCase{"nothing", {}, Action::UsageError, {}},
        ParseCase{"subcommandIsCaseSensitive", {"DUMP", "a"}, Action::UsageError, {}},
        ParseCase{"dumpTakesOneIndex", {"dump", "a", "b"}, Action::UsageError, {}},
        ParseCase{"checkNeedsAnIndex", {"check", "--"}, Action::UsageError, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
