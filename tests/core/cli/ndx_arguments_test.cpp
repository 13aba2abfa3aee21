/*
 * Checks how a tarnwick-ndx command line becomes an NdxArguments, and what the user reads when it
 * is refused. Three tables drive three parameterised tests: whole command lines with the action
 * and files they yield, options of find with the fields they set, and faulty lines with their
 * complete error text. Each table row becomes a test of its own, named after the row, and passes
 * its words straight to ParseNdxArguments, without a program name in front. Two plain tests at the
 * end hold the help texts to their first line, their fallback and their width.
 */
#include "core/cli/ndx_arguments.h"
#include "core/cli/ndx_help.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Action = NdxArguments::Action;

// One command line and its outcome. Rows that end in Help, Version or UsageError expect no files,
// even where the words held operands: "dump a b" is refused with an empty list, not with a and b.
struct ParseCase {
    // Serves as the suffix of the test's name, so it has to be unique within its table and made of
    // letters, digits or underscores, as GoogleTest demands of parameter names.
    const char* name;
    // The words after the program name, already split as a shell would hand them over; "*.c" is a
    // literal word here, with no expansion.
    std::vector<std::string> words;
    Action action;
    // Compared in order and in full. For find and locate the search text is not among them: "find
    // x a b" leaves a and b.
    std::vector<std::string> files;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. Without it a failing row would be shown as a dump of the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds nothing to the base but the parameter type. TEST_P and INSTANTIATE_TEST_SUITE_P both refer
// to the class by name, so a rename has to reach all three places.
class ParseNdxArgumentsTest : public ::testing::TestWithParam<ParseCase> {};

// The same three checks run for every row, so a new rule of the command line usually needs just a
// new row.
TEST_P(ParseNdxArgumentsTest, readsTheCommandLineConventionally) {
    const NdxArguments arguments = ParseNdxArguments(GetParam().words);
    // On a mismatch the parser's own message is printed, which tells why a line expected to pass
    // was refused.
    EXPECT_EQ(arguments.action, GetParam().action) << arguments.error;
    EXPECT_EQ(arguments.files, GetParam().files);
    // Holds in both directions: a usage error must carry a message, and any other outcome, Help
    // and Version included, must leave it empty.
    EXPECT_EQ(arguments.error.empty(), GetParam().action != Action::UsageError);
}

// Order decides several rows. In "check a -- --help --" the first "--" ends the options, so
// "--help" and the second "--" are files. In "-z --help" the unknown option is met first and wins
// over the help, while "--version --help" stops at the version. In "find -A 2 x a" the 2 belongs
// to -A, so x is the text and a the only file. The lambda at the end turns each row's name into
// the test's name.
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
        ParseCase{"checkNeedsAnIndex", {"check", "--"}, Action::UsageError, {}},
        ParseCase{"findSeveralIndexes", {"find", "x", "a", "b"}, Action::Find, {"a", "b"}},
        ParseCase{"locateSeveralIndexes", {"locate", "x", "a", "b"}, Action::Locate, {"a", "b"}},
        // Without INDEX, as the viewer starts: Pellicor.ndx of the current directory.
        ParseCase{"findWithoutIndex", {"find", "x"}, Action::Find, {"Pellicor.ndx"}},
        ParseCase{"locateTakesAGlob", {"locate", "-g", "*.c", "x", "a"}, Action::Locate, {"a"}},
        ParseCase{"locateWithoutIndex", {"locate", "-w", "x"}, Action::Locate, {"Pellicor.ndx"}},
        ParseCase{"findNeedsText", {"find", "-w"}, Action::UsageError, {}},
        ParseCase{"numberInTheNextWord", {"find", "-A", "2", "x", "a"}, Action::Find, {"a"}},
        ParseCase{"numberLeftOut", {"find", "x", "a", "-A"}, Action::UsageError, {}},
        ParseCase{"newWithoutDir", {"new"}, Action::New, {}},
        ParseCase{"newWithDir", {"new", "d"}, Action::New, {"d"}},
        ParseCase{"newWithTwoDirs", {"new", "d", "e"}, Action::UsageError, {}},
        ParseCase{"checkStrict", {"check", "--strict", "a"}, Action::Check, {"a"}},
        ParseCase{
            "strictGoesWithCheckOnly", {"find", "--strict", "x", "a"}, Action::UsageError, {}},
        ParseCase{"countGoesWithFindOnly", {"locate", "-c", "x", "a"}, Action::UsageError, {}},
        ParseCase{"optionBeforeTheSubcommand", {"-w", "find", "x", "a"}, Action::Find, {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What each option sets, one row per spelling; the rest of the line is "find x a.ndx".
struct OptionCase {
    const char* name;
    // Goes between "find" and "x a.ndx". An option that needs a value must bring it along in the
    // row, or it would take the "x" that follows.
    std::vector<std::string> options;
    // A plain function pointer, which a lambda converts to only while it captures nothing. It uses
    // EXPECT checks, which report to the running test and let the remaining ones go on.
    void (*expect)(const NdxArguments&);
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class NdxOptionsTest : public ::testing::TestWithParam<OptionCase> {};

// Builds the full line around the row's options: {"-A", "3"} becomes "find -A 3 x a.ndx".
TEST_P(NdxOptionsTest, setsWhatTheOptionSays) {
    std::vector<std::string> words{"find"};
    words.insert(words.end(), GetParam().options.begin(), GetParam().options.end());
    words.insert(words.end(), {"x", "a.ndx"});
    const NdxArguments arguments = ParseNdxArguments(words);
    // Stops here when the line was refused, since the row's checks on the fields would then only
    // add misleading failures.
    ASSERT_EQ(arguments.action, Action::Find) << arguments.error;
    // Shows that the option took neither too much nor too little. With "--color" alone the next
    // word is "x", and it must remain the text, not become the value of the option; with "-A 3"
    // the 3 must not become the text.
    EXPECT_EQ(arguments.text, "x");
    EXPECT_EQ(arguments.files, std::vector<std::string>{"a.ndx"});
    GetParam().expect(arguments);
}

using Color = NdxArguments::Color;

// Most rows look only at the fields their option should change, so the first row, with no options,
// pins the defaults that the others start from.
INSTANTIATE_TEST_SUITE_P(
    Table, NdxOptionsTest,
    ::testing::Values(
        OptionCase{"none",
                   {},
                   [](const NdxArguments& a) {
                       // One condition for six flags: any one of them set fails the row, though
                       // the report does not tell which.
                       EXPECT_FALSE(a.matchCase || a.wholeWord || a.rawBytes || a.count ||
                                    a.filesWithMatches || a.nullAfterPath);
                       EXPECT_EQ(a.before + a.after, 0u);
                       // Kept apart from the two counts, because a count of 0 can also be asked
                       // for explicitly, and then this flag is true.
                       EXPECT_FALSE(a.context);
                       // The default equals what a bare "--color" gives, so that row shows the
                       // option is accepted without a value rather than a change of setting.
                       EXPECT_EQ(a.color, Color::Auto);
                   }},
        OptionCase{"s", {"-s"}, [](const NdxArguments& a) { EXPECT_TRUE(a.matchCase); }},
        OptionCase{
            "matchCase", {"--match-case"}, [](const NdxArguments& a) { EXPECT_TRUE(a.matchCase); }},
        OptionCase{"lastOfSAndIWins",
                   {"-s", "-i"},
                   [](const NdxArguments& a) { EXPECT_FALSE(a.matchCase); }},
        OptionCase{"lastOfIAndSWins",
                   {"--ignore-case", "-s"},
                   [](const NdxArguments& a) { EXPECT_TRUE(a.matchCase); }},
        OptionCase{"bundle",
                   {"-swn"},
                   [](const NdxArguments& a) { EXPECT_TRUE(a.matchCase && a.wholeWord); }},
        OptionCase{
            "wholeWord", {"--whole-word"}, [](const NdxArguments& a) { EXPECT_TRUE(a.wholeWord); }},
        OptionCase{"lineNumberChangesNothing",
                   {"-n", "--line-number"},
                   [](const NdxArguments& a) { EXPECT_FALSE(a.matchCase || a.wholeWord); }},
        OptionCase{"bytes", {"--bytes"}, [](const NdxArguments& a) { EXPECT_TRUE(a.rawBytes); }},
        OptionCase{"count", {"-c"}, [](const NdxArguments& a) { EXPECT_TRUE(a.count); }},
        OptionCase{"countLong", {"--count"}, [](const NdxArguments& a) { EXPECT_TRUE(a.count); }},
        OptionCase{"files", {"-l"}, [](const NdxArguments& a) { EXPECT_TRUE(a.filesWithMatches); }},
        OptionCase{"filesLong",
                   {"--files-with-matches"},
                   [](const NdxArguments& a) { EXPECT_TRUE(a.filesWithMatches); }},
        OptionCase{"after",
                   {"-A", "3"},
                   [](const NdxArguments& a) {
                       EXPECT_EQ(a.after, 3u);
                       // -A touches one side only, unlike -C, which sets both.
                       EXPECT_EQ(a.before, 0u);
                   }},
        OptionCase{"afterJoined", {"-A3"}, [](const NdxArguments& a) { EXPECT_EQ(a.after, 3u); }},
        OptionCase{"afterLongEquals",
                   {"--after-context=12"},
                   [](const NdxArguments& a) { EXPECT_EQ(a.after, 12u); }},
        OptionCase{"beforeLongNextWord",
                   {"--before-context", "4"},
                   [](const NdxArguments& a) {
                       EXPECT_EQ(a.before, 4u);
                       EXPECT_EQ(a.after, 0u);
                   }},
        OptionCase{"context",
                   {"-C", "2"},
                   [](const NdxArguments& a) {
                       EXPECT_EQ(a.before, 2u);
                       EXPECT_EQ(a.after, 2u);
                   }},
        OptionCase{"contextInABundle",
                   {"-wC2"},
                   [](const NdxArguments& a) {
                       // In "-wC2" the w is a flag of its own, and C, which takes a number, claims
                       // the rest of the word: 2.
                       EXPECT_TRUE(a.wholeWord);
                       EXPECT_EQ(a.before, 2u);
                   }},
        OptionCase{"laterContextWins",
                   {"-C", "2", "-A", "5"},
                   [](const NdxArguments& a) {
                       // -C 2 gives 2 lines on both sides, then -A 5 replaces the count after the
                       // match and leaves the one before it at 2.
                       EXPECT_EQ(a.before, 2u);
                       EXPECT_EQ(a.after, 5u);
                   }},
        // -A and -B win over -C, whichever comes first, as in grep.
        OptionCase{"afterWinsOverALaterContext",
                   {"-A", "1", "-C", "2"},
                   [](const NdxArguments& a) {
                       // The 1 from -A stands although -C 2 comes later; -C fills only the side
                       // that no option of its own has set.
                       EXPECT_EQ(a.after, 1u);
                       EXPECT_EQ(a.before, 2u);
                   }},
        OptionCase{"beforeWinsOverALaterContext",
                   {"-B0", "--context=3"},
                   [](const NdxArguments& a) {
                       // An explicit 0 counts as given. A parser that took 0 to mean "not set"
                       // would let --context=3 raise this to 3.
                       EXPECT_EQ(a.before, 0u);
                       EXPECT_EQ(a.after, 3u);
                   }},
        // A context of 0 lines is context all the same ("--" between groups).
        OptionCase{"contextZero",
                   {"-C", "0"},
                   [](const NdxArguments& a) {
                       // Has to be checked apart from the counts, which look the same here as with
                       // no option at all.
                       EXPECT_TRUE(a.context);
                       EXPECT_EQ(a.before + a.after, 0u);
                   }},
        OptionCase{"afterZero", {"-A0"}, [](const NdxArguments& a) { EXPECT_TRUE(a.context); }},
        OptionCase{"beforeZero",
                   {"--before-context=0"},
                   [](const NdxArguments& a) { EXPECT_TRUE(a.context); }},
        OptionCase{"null", {"-0"}, [](const NdxArguments& a) { EXPECT_TRUE(a.nullAfterPath); }},
        OptionCase{
            "nullLong", {"--null"}, [](const NdxArguments& a) { EXPECT_TRUE(a.nullAfterPath); }},
        OptionCase{"colorAlone",
                   {"--color"},
                   [](const NdxArguments& a) { EXPECT_EQ(a.color, Color::Auto); }},
        OptionCase{"colorAlways",
                   {"--color=always"},
                   [](const NdxArguments& a) { EXPECT_EQ(a.color, Color::Always); }},
        OptionCase{"colourNever",
                   {"--colour=never"},
                   [](const NdxArguments& a) { EXPECT_EQ(a.color, Color::Never); }},
        OptionCase{
            "globsInOrder",
            {"-g", "*.C", "-g!TEST*", "--glob=*.h, *.c", "--glob", "-x"},
            [](const NdxArguments& a) {
                // Globs pile up in the order written instead of the last one winning. "*.h, *.c"
                // stays one entry, not split at the comma, and "-x" is taken as the value of
                // --glob despite its dash. The parentheses around the vector keep the macro from
                // reading the commas in its braces as argument separators.
                EXPECT_EQ(a.globs, (std::vector<std::string>{"*.C", "!TEST*", "*.h, *.c", "-x"}));
            }},
        OptionCase{"noGlob", {}, [](const NdxArguments& a) { EXPECT_TRUE(a.globs.empty()); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A usage error is one line that names what was wrong, and the help it points to.
struct ErrorCase {
    const char* name;
    std::vector<std::string> words;
    // The complete text with both line ends, so a change of wording in the parser or in
    // NdxUsageErrorText shows up here.
    const char* text;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Separate from the parse table, which checks only that some message exists; here its exact words
// count.
class NdxUsageErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(NdxUsageErrorTest, namesTheFaultAndTheHelpToRead) {
    const NdxArguments arguments = ParseNdxArguments(GetParam().words);
    // The text is worth comparing only for a line that was refused, so any other action ends the
    // row here.
    ASSERT_EQ(arguments.action, Action::UsageError);
    EXPECT_EQ(NdxUsageErrorText(arguments), GetParam().text);
}

// The second line points to the help of the subcommand when it is a known one, even if the fault
// comes before it: "-wq locate t a" blames '-q' alone and still names locate. With no subcommand
// or an unknown one it points to the general help. Options are quoted as typed, without their
// value. In the row with \x9b the literal is broken up because "2" is a hex digit and would
// otherwise join the escape; the bytes are then escaped one by one, also where \xc2\x9b forms a
// single UTF-8 character.
INSTANTIATE_TEST_SUITE_P(
    Table, NdxUsageErrorTest,
    ::testing::Values(
        ErrorCase{"unknownShort",
                  {"find", "-x", "t", "a"},
                  "tarnwick-ndx: unknown option '-x'\nTry 'tarnwick-ndx find --help'.\n"},
        ErrorCase{"unknownInABundle",
                  {"-wq", "locate", "t", "a"},
                  "tarnwick-ndx: unknown option '-q'\nTry 'tarnwick-ndx locate --help'.\n"},
        ErrorCase{
            "unknownLong",
            {"check", "--frobnicate", "a"},
            "tarnwick-ndx: unknown option '--frobnicate'\nTry 'tarnwick-ndx check --help'.\n"},
        ErrorCase{"notANumber",
                  {"find", "-C", "two", "t", "a"},
                  "tarnwick-ndx: option '-C' takes a number of lines, not 'two'\n"
                  "Try 'tarnwick-ndx find --help'.\n"},
        ErrorCase{"numberWithTrailingJunk",
                  {"find", "-A", "3x", "t", "a"},
                  "tarnwick-ndx: option '-A' takes a number of lines, not '3x'\n"
                  "Try 'tarnwick-ndx find --help'.\n"},
        ErrorCase{"numberWithAUnit",
                  {"find", "-C2k", "t", "a"},
                  "tarnwick-ndx: option '-C' takes a number of lines, not '2k'\n"
                  "Try 'tarnwick-ndx find --help'.\n"},
        ErrorCase{"numberWithASpace",
                  {"find", "--before-context=2 ", "t", "a"},
                  "tarnwick-ndx: option '--before-context' takes a number of lines, not '2 '\n"
                  "Try 'tarnwick-ndx find --help'.\n"},
        ErrorCase{"globLeftOut",
                  {"find", "t", "a", "-g"},
                  "tarnwick-ndx: option '-g' needs a GLOB\nTry 'tarnwick-ndx find --help'.\n"},
        ErrorCase{"globGoesWithSearchesOnly",
                  {"check", "--glob=*.c", "a"},
                  "tarnwick-ndx: option '--glob' does not go with check\n"
                  "Try 'tarnwick-ndx check --help'.\n"},
        ErrorCase{"negativeNumber",
                  {"find", "--context=-1", "t", "a"},
                  "tarnwick-ndx: option '--context' takes a number of lines, not '-1'\n"
                  "Try 'tarnwick-ndx find --help'.\n"},
        ErrorCase{"badWhen",
                  {"find", "--color=sometimes", "t", "a"},
                  "tarnwick-ndx: option '--color' takes auto, always or never, not "
                  "'sometimes'\nTry 'tarnwick-ndx find --help'.\n"},
        ErrorCase{
            "valueForAFlag",
            {"find", "--count=3", "t", "a"},
            "tarnwick-ndx: option '--count' takes no value\nTry 'tarnwick-ndx find --help'.\n"},
        ErrorCase{"optionOfAnother",
                  {"dump", "-w", "a"},
                  "tarnwick-ndx: option '-w' does not go with dump\n"
                  "Try 'tarnwick-ndx dump --help'.\n"},
        ErrorCase{
            "noSubcommand", {}, "tarnwick-ndx: no subcommand given\nTry 'tarnwick-ndx --help'.\n"},
        ErrorCase{"unknownSubcommand",
                  {"list", "a"},
                  "tarnwick-ndx: unknown subcommand 'list'\nTry 'tarnwick-ndx --help'.\n"},
        ErrorCase{"findWithoutText",
                  {"find"},
                  "tarnwick-ndx: find takes TEXT\nTry 'tarnwick-ndx find --help'.\n"},
        // The user's words are echoed escaped: one line, nothing the terminal obeys.
        ErrorCase{"escapeInASubcommand",
                  {"\x1b[2Jfoo"},
                  "tarnwick-ndx: unknown subcommand '\\x1B[2Jfoo'\nTry 'tarnwick-ndx --help'.\n"},
        ErrorCase{"lineEndAndOscInAValue",
                  {"find", "--color=x\n\x1b]52;c;YQ==\a", "t"},
                  "tarnwick-ndx: option '--color' takes auto, always or never, not "
                  "'x\\n\\x1B]52;c;YQ==\\x07'\nTry 'tarnwick-ndx find --help'.\n"},
        ErrorCase{"c1ControlsInAnOption",
                  {"check",
                   "--\x9b"
                   "2J\xc2\x9b"
                   "2J",
                   "a"},
                  "tarnwick-ndx: unknown option '--\\x9B2J\\xC2\\x9B2J'\n"
                  "Try 'tarnwick-ndx check --help'.\n"},
        ErrorCase{"dumpTwo",
                  {"dump", "a", "b"},
                  "tarnwick-ndx: dump takes exactly one INDEX\nTry 'tarnwick-ndx dump --help'.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NdxUsage, everySubcommandHasItsOwnHelp) {
    for (const char* subcommand : {"dump", "check", "find", "locate", "new"}) {
        const std::string help = NdxUsage(subcommand);
        // rfind with position 0 can match only at the very start, which makes it a test for a
        // prefix; find would accept the usage line further down as well.
        EXPECT_EQ(help.rfind(std::string("Usage: tarnwick-ndx ") + subcommand, 0), 0u) << help;
        // An unknown topic yields the general help, so this catches a subcommand that has no text
        // of its own and falls back to it.
        EXPECT_NE(help, NdxUsage());
        const NdxArguments asked = ParseNdxArguments({subcommand, "--help"});
        EXPECT_EQ(asked.action, Action::Help);
        // The subcommand has to survive a request for help, since it tells whose help was asked
        // for.
        EXPECT_EQ(asked.subcommand, subcommand);
    }
    // "list" is no subcommand, and its help is the general one rather than an empty text.
    EXPECT_EQ(NdxUsage("list"), NdxUsage());
}

// Walks each text line by line and reports the topic with the line that is too long. Lengths are
// counted in bytes, which equal columns as long as the help is plain ASCII.
TEST(NdxUsage, linesFitAnEightyColumnTerminal) {
    for (const char* topic : {"", "dump", "check", "find", "locate", "new"}) {
        const std::string help = NdxUsage(topic);
        for (std::size_t start = 0; start < help.size();) {
            // The index of the line end, which is itself not counted: a first line of 80
            // characters has its '\n' at 80, and 80 - 0 still passes.
            const std::size_t end = help.find('\n', start);
            EXPECT_LE(end - start, 80u) << topic << ": " << help.substr(start, end - start);
            // Steps over the '\n'; after the one that closes the text, start equals help.size()
            // and the loop ends.
            start = end + 1;
        }
    }
}

}  // namespace
}  // namespace tarnwick
