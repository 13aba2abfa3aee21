// Runs the built tarnwick-ndx binary: these are the contracts scripts rely on (bytes on
// stdout, messages on stderr, exit codes).

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/version.h"
#include "tests/core/support/temp_dir.h"
#include "tests/tools/tool_run.h"

namespace tarnwick {
namespace {

using tarnwick_test::ReadBytes;
using tarnwick_test::RunTool;
using tarnwick_test::ToolRun;

// These strings are initialized in the order they stand here, so Data must come before the paths
// built from it.
const std::string Data = TARNWICK_TEST_DATA;
const std::string WorkedExample = Data + "/catalogue/worked_example.ndx";
const std::string WorkedDump = Data + "/catalogue/worked_example.dump";

// Tests that name files relatively pass the directory the names start from; this keeps temporary
// paths out of the expected messages, because the tool prints a path as it was given.
ToolRun Ndx(const std::vector<std::string>& arguments, const std::string& workingDirectory = {}) {
    return RunTool(TARNWICK_NDX, arguments, workingDirectory);
}

TEST(TarnwickNdxDump, printsTheWorkedExampleExactlyAsTheReferenceDump) {
    const std::string expected = ReadBytes(WorkedDump);
    // Without this, an empty reference would match a tool that prints nothing.
    ASSERT_FALSE(expected.empty());
    const ToolRun run = Ndx({"dump", WorkedExample});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

// One dump run and the file that holds its exact stdout. Two indexes may share a dump file, as the
// CR LF copy of the worked example does to show that line ends make no difference.
struct DumpCase {
    const char* index;  // under tests/data
    const char* dump;   // the expected stdout, under tests/data
};

void PrintTo(const DumpCase& c, std::ostream* os) {
    *os << c.index;
}

class TarnwickNdxDumpFixture : public ::testing::TestWithParam<DumpCase> {};

TEST_P(TarnwickNdxDumpFixture, printsTheExpectedBytes) {
    const std::string expected = ReadBytes(Data + "/" + GetParam().dump);
    ASSERT_FALSE(expected.empty());
    const ToolRun run = Ndx({"dump", Data + "/" + GetParam().index});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TarnwickNdxDumpFixture,
    ::testing::Values(
        // Header blocks without titles: Sections and Groups print their label alone, the
        // tables print nothing after the colon.
        DumpCase{"tools/empty_lists.ndx", "tools/empty_lists.dump"},
        // Ends right after a group header block: a Files label alone, empty Notes lines.
        DumpCase{"tools/no_files.ndx", "tools/no_files.dump"},
        // Tabs and every byte from 0x80 to 0xFF come out unchanged.
        DumpCase{"tools/high_bytes.ndx", "tools/high_bytes.dump"},
        // CR LF line ends give the same lists as LF.
        DumpCase{"tools/worked_example_crlf.ndx", "catalogue/worked_example.dump"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, and names must
        // be unique in the suite. "tools/no_files.ndx" becomes "no_files"; two indexes with the
        // same stem in different directories would clash.
        std::string name = std::filesystem::path(info.param.index).stem().string();
        // The cast is needed because isalnum is undefined for a negative char other than EOF.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// One command line with its expected status and streams. nullptr is a check of its own, that the
// stream is empty, and not a way to skip the stream.
struct ExitCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* outStart;     // what stdout begins with; nullptr: stdout stays empty
    const char* errContains;  // what stderr contains; nullptr: stderr stays empty
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class TarnwickNdxExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(TarnwickNdxExit, exitsWithTheDocumentedStatus) {
    const ExitCase& c = GetParam();
    const ToolRun run = Ndx(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // rfind with position 0 can match only at the very start, so this is a prefix test: it gives 0
    // or npos. Help texts can therefore grow after their first line without breaking a case.
    if (c.outStart == nullptr)
        EXPECT_EQ(run.out, "");
    else
        EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
    if (c.errContains == nullptr)
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
}

// The table stores only the c_str() pointer of this string, so it has to live as long as the tests
// do; a temporary built inside the table would leave the pointer dangling.
const std::string Version = std::string("tarnwick-ndx ") + tarnwick::kVersion + "\n";
const char* const Usage = "Usage: tarnwick-ndx";
const std::string RefusedIndex = Data + "/tools/refused_group_block.ndx";
const std::string MissingIndex = Data + "/tools/no_such_file.ndx";

// The statuses separate three outcomes: 0 for success, 1 for an index that is refused, 2 for a
// command line that is wrong. A refusal by dump goes to stderr and leaves stdout empty, while
// check reports it on stdout as a result, which is why the last case expects text there and
// nothing on stderr. The hint after a usage error names the subcommand once it is known, even when
// the bad option stands before it.
INSTANTIATE_TEST_SUITE_P(
    Table, TarnwickNdxExit,
    ::testing::Values(
        ExitCase{"refusedIndex", {"dump", RefusedIndex}, 1, nullptr, "inside a group header block"},
        ExitCase{"missingFile", {"dump", MissingIndex}, 1, nullptr, "no_such_file.ndx"},
        ExitCase{"directory", {"dump", Data + "/tools"}, 1, nullptr, "directory"},
        ExitCase{"help", {"--help"}, 0, Usage, nullptr},
        ExitCase{"helpAfterSubcommand", {"dump", WorkedExample, "-h"}, 0, Usage, nullptr},
        ExitCase{"version", {"--version"}, 0, Version.c_str(), nullptr},
        ExitCase{"noArguments", {}, 2, nullptr, "\nTry 'tarnwick-ndx --help'.\n"},
        ExitCase{"unknownOption",
                 {"--frobnicate", "dump", WorkedExample},
                 2,
                 nullptr,
                 "'--frobnicate'\nTry 'tarnwick-ndx dump --help'.\n"},
        ExitCase{"unknownOptionAfterFile", {"dump", WorkedExample, "-q"}, 2, nullptr, "'-q'"},
        // The user's word is echoed escaped: the terminal is not cleared.
        ExitCase{"controlBytesOfAWordAreEscaped",
                 {"\x1b[2Jfoo"},
                 2,
                 nullptr,
                 "tarnwick-ndx: unknown subcommand '\\x1B[2Jfoo'\n"},
        ExitCase{"unknownSubcommand",
                 {"list", WorkedExample},
                 2,
                 nullptr,
                 "'list'\nTry 'tarnwick-ndx --help'.\n"},
        ExitCase{"dumpWithoutIndex", {"dump"}, 2, nullptr, "\nTry 'tarnwick-ndx dump --help'.\n"},
        ExitCase{"dumpWithTwoIndexes",
                 {"dump", WorkedExample, WorkedExample},
                 2,
                 nullptr,
                 "\nTry 'tarnwick-ndx dump --help'.\n"},
        ExitCase{
            "checkWithoutIndex", {"check"}, 2, nullptr, "\nTry 'tarnwick-ndx check --help'.\n"},
        ExitCase{
            "dumpHelpIsItsOwn", {"dump", "--help"}, 0, "Usage: tarnwick-ndx dump INDEX\n", nullptr},
        ExitCase{"checkHelpIsItsOwn",
                 {"check", "-h"},
                 0,
                 "Usage: tarnwick-ndx check [--strict] [--unlisted] INDEX...\n",
                 nullptr},
        ExitCase{
            "newHelpIsItsOwn", {"--help", "new"}, 0, "Usage: tarnwick-ndx new [DIR]\n", nullptr},
        ExitCase{"helpAfterDoubleDashIsAFile",
                 {"check", "--", "--help"},
                 1,
                 "--help: refused: ",
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A usage error is short: the fault and where to read more, never the whole help.
TEST(TarnwickNdxUsageError, isTwoLinesOnStandardError) {
    // Each list is wrong in a different way: no subcommand, an unknown option, a missing text, a
    // value for an option that takes none, a bad value, one argument too many. The bad value holds
    // a line feed, so echoing it raw would give a third line and fail the count below.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"find", "-z", "x", "y"},
                                               {"find", "-i"},
                                               {"check", "--unlisted=3", "a"},
                                               {"find", "--color=x\n\x1b]52;c;YQ==\a", "t"},
                                               {"new", "a", "b"}}) {
        const ToolRun run = Ndx(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // One line feed ends the fault and one ends the hint.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_EQ(run.err.rfind("tarnwick-ndx: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find("Usage:"), std::string::npos) << run.err;
    }
}

TEST(TarnwickNdxOptions, doubleDashLetsAFileBeNamedLikeAnOption) {
    // The directory is named after the running test, so tests that share the temporary directory
    // do not collide. Creating it again and overwriting the copy are both harmless, so leftovers
    // of an interrupted run do not matter.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        ("tarnwick-ndx-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(WorkedExample, dir / "-x.ndx",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string expected = ReadBytes(WorkedDump);

    // The tool runs inside the directory because the argument itself must begin with a dash; a
    // full path would never look like an option.
    const ToolRun asOption = Ndx({"dump", "-x.ndx"}, dir.string());
    EXPECT_EQ(asOption.exitCode, 2);
    EXPECT_EQ(asOption.out, "");

    // The marker works on either side of the subcommand: in the second list both later words are
    // plain, and the first of them is still taken as the subcommand.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{"dump", "--", "-x.ndx"},
                                                                       {"--", "dump", "-x.ndx"}}) {
        const ToolRun run = Ndx(arguments, dir.string());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, expected);
    }
    std::filesystem::remove_all(dir);
}

TEST(TarnwickNdxCheck, printsOneLinePerIndexAndFailsWhenOneIsRefused) {
    // Two indexes that load and two that are refused, mixed, so the test also shows that a refusal
    // does not stop the ones after it.
    const ToolRun run = Ndx({"check", "catalogue/worked_example.ndx", "tools/refused_no_notes.ndx",
                             "tools/empty_lists.ndx", "tools/missing.ndx"},
                            Data);
    EXPECT_EQ(run.exitCode, 1);
    // The members of these fixtures are not there: each loaded index has warnings, in the
    // form INDEX:LINE: warning: TEXT, and only those.
    for (std::size_t start = 0; start < run.err.size();) {
        const std::size_t end = run.err.find('\n', start);
        // This also keeps the loop finite: npos + 1 wraps to 0, and the scan would start over for
        // ever. The assertion leaves the test before that can happen.
        ASSERT_NE(end, std::string::npos);
        const std::string line = run.err.substr(start, end - start);
        // regex_match must cover the whole line, and only the two loaded indexes are allowed as
        // prefix, so a refusal that leaked to stderr would fail here.
        EXPECT_TRUE(std::regex_match(
            line, std::regex("(catalogue/worked_example|tools/empty_lists)\\.ndx:[0-9]+: "
                             "warning: .+")))
            << line;
        start = end + 1;
    }
    // The loop above passes on an empty stderr too; this makes sure that at least one known
    // warning was printed.
    EXPECT_NE(run.err.find("catalogue/worked_example.ndx:13: warning: no file \"QSORT3.C\""),
              std::string::npos)
        << run.err;

    std::vector<std::string> lines;
    for (std::size_t start = 0; start < run.out.size();) {
        const std::size_t end = run.out.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "last line without LF";
        lines.push_back(run.out.substr(start, end - start));
        start = end + 1;
    }
    // Fatal, because the lines are indexed below. There is one line per argument, in argument
    // order.
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0], "catalogue/worked_example.ndx: 2 sections, 2 groups, 5 files, 5 notes");
    EXPECT_EQ(lines[1],
              "tools/refused_no_notes.ndx: refused: file ends at line 4: no |NOTES: line from "
              "line 3 on");
    EXPECT_EQ(lines[2], "tools/empty_lists.ndx: 0 sections, 0 groups, 2 files, 1 notes");
    // The reason for a missing file is not pinned to a wording; the size check only demands that
    // some reason follows the prefix.
    EXPECT_EQ(lines[3].rfind("tools/missing.ndx: refused: ", 0), 0u) << lines[3];
    EXPECT_GT(lines[3].size(), std::string("tools/missing.ndx: refused: ").size());
}

TEST(TarnwickNdxCheck, succeedsWhenEveryIndexIsComplete) {
    const ToolRun run = Ndx({"check", WorkedExample, Data + "/tools/no_files.ndx"});
    // Warnings alone do not fail check: the worked example lacks members and the status is still
    // 0. It takes --strict to change that.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, WorkedExample + ": 2 sections, 2 groups, 5 files, 5 notes\n" + Data +
                           "/tools/no_files.ndx: 1 sections, 1 groups, 0 files, 5 notes\n");
}

// A collection directory for check and new: two members, one file that no index lists.
class TarnwickNdxCollection : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts from its own
    // directory and may add files freely.
    void SetUp() override {
        for (const char* name : {"A.C", "hello.sh", "EXTRA.C", "A_NAME_TOO_LONG.C"})
            std::ofstream(dir.path() + "/" + name) << "int x;\n";
        std::ofstream(dir.path() + "/c.ndx", std::ios::binary)
            << "| +++ T\n| ~~~ s\n|NOTES: n\n\n***\n*  S\n***\n=== G ===\n===\n"
               "  A.C         fine\n  HELLO.SH    the other case\n  GONE.C      not there";
    }
    ToolRun Run(const std::vector<std::string>& arguments) { return Ndx(arguments, dir.path()); }
    tarnwick_test::TempDir dir;
};

TEST_F(TarnwickNdxCollection, checkPrintsTheSummaryThenEachWarningAtItsLine) {
    const ToolRun run = Run({"check", "c.ndx"});
    EXPECT_EQ(run.exitCode, 0);  // accepted, warnings or not
    // GONE.C is not counted, and no missing-file warning is given for it, because its unterminated
    // line is not read. The three unlisted files are A_NAME_TOO_LONG.C, EXTRA.C and hello.sh; the
    // index itself is not among them.
    EXPECT_EQ(run.out, "c.ndx: 1 sections, 1 groups, 2 files, 4 notes\n");
    EXPECT_EQ(run.err,
              "c.ndx:11: warning: no file \"HELLO.SH\", but there is \"hello.sh\": names are "
              "case-sensitive\n"
              "c.ndx:12: warning: line 12 has no line end, so the reader does not read it: end it "
              "with a line feed\n"
              "c.ndx:12: warning: 3 files of the index's directory are listed by no Files line "
              "(--unlisted names them)\n");
}

TEST_F(TarnwickNdxCollection, strictFailsOnAWarningAndUnlistedNamesTheFiles) {
    // Same index and same warnings as in the test above; only the status differs.
    const ToolRun strict = Run({"check", "--strict", "c.ndx"});
    EXPECT_EQ(strict.exitCode, 1);
    const ToolRun unlisted = Run({"check", "--unlisted", "c.ndx"});
    EXPECT_EQ(unlisted.exitCode, 0);
    // The text spans three lines, so it pins their order as well: by byte value, with capitals
    // before small letters.
    EXPECT_NE(unlisted.err.find("c.ndx:12: warning: no Files line names \"A_NAME_TOO_LONG.C\", a "
                                "file of the index's directory\nc.ndx:12: warning: no Files line "
                                "names \"EXTRA.C\", a file of the index's directory\n"
                                "c.ndx:12: warning: no Files line names \"hello.sh\""),
              std::string::npos)
        << unlisted.err;
}

TEST_F(TarnwickNdxCollection, checkEscapesControlBytesInTheNamesItPrints) {
    std::filesystem::copy_file(dir.path() + "/c.ndx", dir.path() + "/two\nlines.ndx");
    const ToolRun run = Run({"check", "two\nlines.ndx"});
    // The line feed is printed as a backslash and an n, which keeps the promise of one output line
    // per index.
    EXPECT_EQ(run.out, "two\\nlines.ndx: 1 sections, 1 groups, 2 files, 4 notes\n");
    EXPECT_EQ(run.err.rfind("two\\nlines.ndx:11: warning: ", 0), 0u) << run.err;

    // C1 controls too, as a byte and in UTF-8; and in the reason of a refusal, which names
    // the path again.
    const std::string c1 =
        "c1\x9b"
        "2J\xc2\x9b"
        "2J.ndx";
    // The literal of this name is split because a hex escape swallows every hex digit after it:
    // "\x9b2" would be read as a single escape.
    std::filesystem::copy_file(dir.path() + "/c.ndx", dir.path() + "/" + c1);
    const ToolRun escaped = Run({"check", c1, "gone\x1b[2J.ndx"});
    // The two-byte UTF-8 form is escaped byte by byte, as \xC2\x9B. The refused name appears twice
    // in its line, as prefix and inside the reason, and both must be escaped.
    EXPECT_EQ(escaped.out,
              "c1\\x9B2J\\xC2\\x9B2J.ndx: 1 sections, 1 groups, 2 files, 4 notes\n"
              "gone\\x1B[2J.ndx: refused: Cannot read file \"gone\\x1B[2J.ndx\": No such file or "
              "directory\n");
    EXPECT_EQ(escaped.err.rfind("c1\\x9B2J\\xC2\\x9B2J.ndx:11: warning: ", 0), 0u) << escaped.err;
}

// What new prints, redirected into the directory, is an index that check accepts with no
// warning but the name that cannot be listed.
TEST_F(TarnwickNdxCollection, newPipedIntoCheckRoundTrips) {
    const ToolRun made = Run({"new"});
    EXPECT_EQ(made.exitCode, 0);
    // The directory's own name becomes the title. Of its five files three are listed: the index
    // c.ndx is passed over in silence, the long name with a warning.
    EXPECT_EQ(made.out.rfind("| +++ " + std::filesystem::path(dir.path()).filename().string() +
                                 "\n| ~~~ A collection of 3 files\n|NOTES:\n\n",
                             0),
              0u)
        << made.out;
    // Each name is filled up to 12 columns, so "A.C" is followed by nine spaces and "hello.sh" by
    // four.
    EXPECT_NE(made.out.find("===\n  A.C         \n  EXTRA.C     \n  hello.sh    \n"),
              std::string::npos)
        << made.out;
    EXPECT_EQ(made.err,
              "A_NAME_TOO_LONG.C: warning: left out: its 17 bytes do not fit the 12 columns of "
              "the name field\n");

    // The shell gets the tool as $0 and the directory as $1, so neither needs quoting inside the
    // script. It creates Pellicor.ndx for the redirection before new starts; the count of 3 files
    // below shows that new does not list its own output. check runs only if new succeeded.
    const ToolRun piped = RunTool(
        "/bin/sh",
        {"-c", "\"$0\" new \"$1\" > \"$1/Pellicor.ndx\" && \"$0\" check \"$1/Pellicor.ndx\"",
         TARNWICK_NDX, dir.path()});
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, dir.path() + "/Pellicor.ndx: 1 sections, 1 groups, 3 files, 4 notes\n");
    // The first warning comes from new and the second from check. With a directory argument new
    // puts that path before the name, unlike the bare name in the run above. Only the long name
    // counts as unlisted, although c.ndx lies there too.
    EXPECT_EQ(piped.err, dir.path() +
                             "/A_NAME_TOO_LONG.C: warning: left out: its 17 bytes do not "
                             "fit the 12 columns of the name field\n" +
                             dir.path() +
                             "/Pellicor.ndx:12: warning: 1 file of the index's "
                             "directory is listed by no Files line (--unlisted "
                             "names them)\n");
}

TEST_F(TarnwickNdxCollection, newOfADirectoryThatCannotBeReadFails) {
    const ToolRun run = Run({"new", "no-such-dir"});
    EXPECT_EQ(run.exitCode, 1);
    // Nothing on stdout means that a redirected run leaves no half-written index behind. The
    // message is compared only up to the system's reason.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("tarnwick-ndx: cannot read the directory \"no-such-dir\": ", 0), 0u)
        << run.err;
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. The second test is
// nested because a preprocessor without __has_feature could not parse the call, even behind a
// defined() in the same condition.
#define TARNWICK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_ASAN 1
#endif
#endif

// dump streams its output: a 62 MB index is dumped in an address space of 200 MB, where
// building the whole text first (about four times the index) ran out of memory.
TEST(TarnwickNdxDump, streamsALargeIndexWithinAModestAddressSpace) {
#ifdef TARNWICK_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
    tarnwick_test::TempDir dir;
    const std::string path = dir.path() + "/big.ndx";
    {
        // The inner block closes the file and frees the text before the tool starts; otherwise the
        // end of the file could still sit in the stream's buffer.
        std::string index = "| +++ B\n| ~~~ b\n|NOTES: n\n\n***\n*  S\n***\n=== G ===\n===\n";
        char line[64];
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 1200000; ++i) {
            // Each line is 52 bytes with its line feed, so 1,200,000 of them make 62,400,000
            // bytes. With the terminating null it takes 53 of the buffer's 64 bytes, and the
            // counter stays within its seven digits.
            std::snprintf(line, sizeof line, "  F%07d.C   a description of a file, long enough\n",
                          i);
            index += line;
        }
        out << index;
    }
    // ulimit -v counts in units of 1024 bytes. The && makes a limit that cannot be set fail the
    // test instead of running without it, and exec makes the status the tool's own. The dump goes
    // to /dev/null, so the test does not have to hold it.
    const ToolRun run = RunTool(
        "/bin/sh",
        {"-c", "ulimit -v 200000 && exec \"$0\" dump \"$1\" >/dev/null", TARNWICK_NDX, path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

TEST(TarnwickNdxWrite, aFailedWriteOfDumpOrCheckExitsWith2) {
    for (const char* subcommand : {"dump", "check"}) {
        // On Linux every write to /dev/full fails as if the disk were full. Small output may stay
        // buffered until the end, so the tool has to notice a failed final flush too. The index
        // itself is good, and the status must be 2, not the 1 of a refused index.
        const ToolRun run = RunTool("/bin/sh", {"-c", "exec \"$0\" \"$1\" \"$2\" >/dev/full",
                                                TARNWICK_NDX, subcommand, WorkedExample});
        EXPECT_EQ(run.exitCode, 2) << subcommand;
        EXPECT_NE(run.err.find("tarnwick-ndx: cannot write to standard output"), std::string::npos)
            << subcommand;
    }
}

}  // namespace
}  // namespace tarnwick
